// The settings object: defaults, language records and the small helpers.
#include "core/AppSettings.h"
#include "tests/support/TestSupport.h"

#include <utility>

// Frees the shared settings object after each test, before the sandbox goes, so the next test's
// GetAppSettings builds a fresh one.
class SettingsObjectTest : public qtest::SandboxTest {
protected:
    void TearDown() override
    {
        FreeAppSettings();
        qtest::SandboxTest::TearDown();
    }
};

TEST_F(SettingsObjectTest, FreshObjectHasNoLanguagesAndTheDocumentedDefaults)
{
    CAppSettings* s = GetAppSettings();
    // A second call returns the same object, not a new one.
    EXPECT_EQ(GetAppSettings(), s);
    for (const ScintillaLexer& lexer : s->lexers) {
        EXPECT_FALSE(lexer.loaded);
        EXPECT_TRUE(lexer.shown);
        EXPECT_EQ(lexer.lexerId, -1);
        EXPECT_EQ(lexer.styleBits, 5);
    }
    // The test samples a single slot of one language's style table to check the default font, size
    // and colours.
    const LexerStyle& style = s->lexers[3].styles[127];
    EXPECT_EQ(style.fontFace, "Courier New");
    EXPECT_EQ(style.fontSize, 11);
    EXPECT_EQ(style.foreColor, wxColour(0, 0, 0));
    EXPECT_EQ(style.backColor, wxColour(255, 255, 255));
    EXPECT_EQ(s->editorSettings->smartHome, 1);
    EXPECT_EQ(s->editorSettings->smartBackspace, 0);
    EXPECT_EQ(s->printFooters[2].align, 2);
    EXPECT_EQ(s->printHeaders[0].fontSize, 10);
    EXPECT_EQ(s->readOnlyTabColor, wxColour(230, 180, 180));
    EXPECT_FALSE(s->savepath.empty());
    EXPECT_TRUE(s->fileAssoGroups.empty());
    EXPECT_EQ(GetSettingsVersion(), "020502");
}

TEST_F(SettingsObjectTest, LanguageRecordsCopyTheirStylesWholeAndApart)
{
    // A style table is made when first written: copies of written and unwritten
    // records must still be whole and independent.
    ScintillaLexer written;
    written.styles[5].foreColor = wxColour(1, 2, 3);
    written.styles[5].defined = true;
    const ScintillaLexer unwritten;

    // Changing the copy's colour leaves the source's colour alone, so the two records do not share
    // one table.
    ScintillaLexer copy = written;
    copy.styles[5].foreColor = wxColour(9, 9, 9);
    EXPECT_EQ(written.styles[5].foreColor, wxColour(1, 2, 3));
    EXPECT_TRUE(copy.styles[5].defined);

    // Assigning a never-written record replaces the written table with a whole default one, and
    // later writes to the copy do not reach the source.
    copy = unwritten;
    EXPECT_FALSE(copy.styles[5].defined);
    EXPECT_EQ(copy.styles[5].foreColor, wxColour(0, 0, 0));
    copy.styles[7].bold = true;
    EXPECT_FALSE(unwritten.styles[7].bold);

    // Whole tables in and out, as the highlight settings edit them.
    LexerStyleTable::Array work = written.styles;
    work[6].italic = true;
    copy.styles = work;
    EXPECT_TRUE(copy.styles[6].italic);
    EXPECT_EQ(copy.styles[5].foreColor, wxColour(1, 2, 3));
    // Only slot 5 counts as defined: setting italic on slot 6 does not mark it defined.
    int defined = 0;
    for (const LexerStyle& style : std::as_const(copy).styles)
        defined += style.defined;
    EXPECT_EQ(defined, 1);

    // The moved-to record keeps the moved table's contents.
    ScintillaLexer moved = std::move(copy);
    EXPECT_TRUE(moved.styles[6].italic);
}

TEST_F(SettingsObjectTest, FindLanguageByExtensionIgnoresTheDotOnEitherSide)
{
    CAppSettings s;
    s.lexers[3].loaded = true;
    s.lexers[3].extensions = {".c", ".cpp", ".H"};
    s.lexers[9].loaded = true;
    s.lexers[9].extensions = {"py"};           // stored without its dot
    s.lexers[12].extensions = {".rb"};         // not loaded
    s.lexers[14].loaded = true;
    s.lexers[14].shown = false;
    s.lexers[14].extensions = {".pas"};
    s.lexers[20].loaded = true;
    s.lexers[20].extensions = {".cpp"};        // a later language with the same extension

    // ".cpp" gives 3 and not 20, so the first matching language wins. ".h" against ".H" shows the
    // match is case-sensitive. The result is 1 when nothing matches: the language is not loaded or
    // not shown, the extension is empty or only a dot, or it is unknown.
    const std::pair<const char*, int> cases[] = {
        {".cpp", 3}, {"cpp", 3}, {".py", 9}, {"py", 9}, {".h", 1}, {".H", 3},
        {".rb", 1},  {".pas", 1}, {"", 1},   {".", 1},  {".x", 1},
    };
    for (const auto& [extension, id] : cases)
        EXPECT_EQ(s.FindLanguageByExtension(extension), id) << extension;
}

TEST_F(SettingsObjectTest, SmallHelpers)
{
    CAppSettings s;
    // Adding the same path twice keeps one entry, while a path that differs only in case is added.
    s.AddFavorite("/a/b");
    s.AddFavorite("/a/b");
    s.AddFavorite("/A/b");
    EXPECT_EQ(s.favorites, (std::vector<wxString>{"/a/b", "/A/b"}));

    // No channel drops below 0, as the 19 and 20 inputs show.
    EXPECT_EQ(DarkenColor(wxColour(255, 255, 255)), wxColour(215, 215, 215));
    EXPECT_EQ(DarkenColor(wxColour(25, 19, 236)), wxColour(5, 0, 215));
    EXPECT_EQ(DarkenColor(wxColour(20, 235, 100)), wxColour(0, 215, 80));

    // The second call adds nothing: there are still 5 groups.
    AddDefaultFileAssociations(&s);
    AddDefaultFileAssociations(&s);
    ASSERT_EQ(s.fileAssoGroups.size(), 5u);
    EXPECT_EQ(s.fileAssoGroups[1]->types.size(), 14u);
    EXPECT_EQ(s.fileAssoGroups[3]->types[1]->extension, ".ps");
    EXPECT_EQ(s.fileAssoGroups[3]->types[1]->action, "Open");
    EXPECT_FALSE(s.fileAssoGroups[3]->types[1]->enable);

    TalFileAssoGroup group;
    // The double space makes an empty piece, so parsing stops after ".a" and ".b".
    AddFileTypes(group, ".a .b  .c");   // an empty piece ends the list
    EXPECT_EQ(group.types.size(), 2u);
}

TEST_F(SettingsObjectTest, CopiedLanguageRecordOwnsItsSnippets)
{
    ScintillaLexer a;
    a.name = "C";
    a.snippets.push_back(std::make_unique<Snippet>(Snippet{"for", "for () {}", "fo"}));
    // The copy gets its own snippets: changing and clearing the source's snippets leaves the
    // copy's text intact.
    ScintillaLexer b = a;
    a.snippets[0]->text = "changed";
    a.snippets.clear();
    ASSERT_EQ(b.snippets.size(), 1u);
    EXPECT_EQ(b.snippets[0]->text, "for () {}");
    EXPECT_EQ(b.name, "C");
}
