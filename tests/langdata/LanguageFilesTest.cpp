// The language files: the shipped data end to end, the user's style file over the
// shipped one, snippets and keywords, and bad input.
#include "core/LanguageFiles.h"
#include "core/Paths.h"
#include "core/TextConvert.h"
#include "component/LexerMap.h"
#include "tests/support/TestSupport.h"
#include "tests/support/SourcePaths.h"

#include <map>
#include <set>

namespace {

// Builds the path of a data file in the folder of the test binary, converted from UTF-8 to a
// wxString.
wxString Shipped(const char* name)
{
    return Utf8ToCString((qtest::BinaryFolder() + "/" + name).c_str());
}

// Loads the shipped data: styles first, then snippets (empty user path, and true to take the
// shipped file), then keywords. Keywords also bring each language's comment markers, as the checks
// of lineComment show.
void LoadShipped(CAppSettings& settings)
{
    langdata::LoadLexerStylesFrom(settings, Shipped("style.xml"), false);
    langdata::LoadSnippetsFrom(settings, "", Shipped("snippet.xml"), true);
    langdata::LoadKeywordsFrom(settings, Shipped("keywords.xml"));
}

// Returns the first list with that set index, or nullptr if the language has none. More than one
// list can share an index, and the index can be -1 when an entry gave none.
const KeywordList* FindList(const ScintillaLexer& lexer, int index)
{
    for (const KeywordList& list : lexer.keywordLists)
        if (list.index == index)
            return &list;
    return nullptr;
}

bool HasWord(const KeywordList* list, const wxString& word)
{
    // Pads both sides with spaces so only whole words match: "int" is found in "int char" but "in"
    // is not. A null list never matches.
    return list && (" " + list->words + " ").Contains(" " + word + " ");
}

const Snippet* FindSnippet(const ScintillaLexer& lexer, const wxString& name)
{
    for (const auto& snippet : lexer.snippets)
        if (snippet->name == name)
            return snippet.get();
    return nullptr;
}

bool SameStyle(const LexerStyle& a, const LexerStyle& b)
{
    return a.defined == b.defined && a.nameUtf8 == b.nameUtf8 && a.foreColor == b.foreColor &&
           a.backColor == b.backColor && a.fontSize == b.fontSize && a.fontFace == b.fontFace &&
           a.bold == b.bold && a.italic == b.italic && a.underline == b.underline;
}

// Compares every style slot and the header fields. Keyword lists, snippets and comment markers are
// left out; the tests compare those on their own where they need them.
bool SameLanguage(const ScintillaLexer& a, const ScintillaLexer& b)
{
    for (int i = 0; i < kStylesPerLanguage; ++i)
        if (!SameStyle(a.styles[i], b.styles[i]))
            return false;
    return a.loaded == b.loaded && a.shown == b.shown && a.customized == b.customized &&
           a.name == b.name && a.extensions == b.extensions && a.styleBits == b.styleBits;
}

class LanguageFilesTest : public qtest::SandboxTest {
protected:
    // Every report from the language-file readers goes into m_reports. Tests expect it empty for
    // good input and one entry for each broken user file. TearDown removes the reporter before the
    // sandbox goes away.
    void SetUp() override
    {
        SandboxTest::SetUp();
        langdata::SetLanguageFileReporter([this](const wxString& message) { m_reports.push_back(message); });
    }
    void TearDown() override
    {
        langdata::SetLanguageFileReporter(nullptr);
        SandboxTest::TearDown();
    }
    // Writes the bytes into the sandbox and returns the path as a wxString, the form the loaders
    // take.
    wxString WriteWx(const std::string& name, const std::string& bytes)
    {
        return Utf8ToCString(WriteFile(name, bytes).c_str());
    }

    std::vector<wxString> m_reports;
};

// ---------------------------------------------------------------- shipped data

TEST_F(LanguageFilesTest, ShippedFilesDescribeTheMainLanguages)
{
    CAppSettings settings;
    LoadShipped(settings);

    struct Case {
        int id;
        const char* name;
        const char* extension;
        int keywordSet;
        const char* keyword;
        const char* lineComment;
        const char* snippet;
    };
    // HTML expects an empty line comment, so the keyword data gives it none.
    const Case cases[] = {
        {2, "Python", "py", 0, "lambda", "#", "def"},
        {3, "C/C++", "cpp", 0, "constexpr", "//", "main"},
        {4, "HTML", "html", 0, "div", "", "table"},
        {7, "SQL", "sql", 0, "select", "--", "select"},
        {30, "PHP", "php", 0, "foreach", "//", "foreach"},
        {62, "Shell", "sh", 0, "esac", "#", "for"},
        {89, "Java", "java", 0, "synchronized", "//", "main"},
        {90, "JavaScript", "js", 0, "typeof", "//", "function"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScintillaLexer& lexer = settings.lexers[c.id];
        EXPECT_TRUE(lexer.loaded);
        EXPECT_TRUE(lexer.shown);
        EXPECT_EQ(c.id, lexer.lexerId);
        EXPECT_EQ(c.name, lexer.name);
        EXPECT_TRUE(lexer.HasExtension(c.extension));
        EXPECT_TRUE(HasWord(FindList(lexer, c.keywordSet), c.keyword));
        EXPECT_EQ(c.lineComment, lexer.lineComment);
        EXPECT_NE(nullptr, FindSnippet(lexer, c.snippet));
        // Mapping the extension back to the id works only because no two shown languages claim the
        // same extension, which the next test checks.
        EXPECT_EQ(c.id, settings.FindLanguageByExtension(c.extension));
    }

    // A C comment is green, a keyword bold; Java's doc tags are in set 2.
    const ScintillaLexer& cpp = settings.lexers[3];
    EXPECT_TRUE(cpp.styles[wxSTC_C_COMMENT].defined);
    EXPECT_EQ(wxColour(0, 128, 0), cpp.styles[wxSTC_C_COMMENT].foreColor);
    EXPECT_TRUE(cpp.styles[wxSTC_C_WORD].bold);
    EXPECT_EQ("/*", cpp.blockCommentStart);
    EXPECT_EQ("*/", cpp.blockCommentEnd);
    // Java is language 89. Its doc tags are in the list with index 2, not in index 0.
    EXPECT_TRUE(HasWord(FindList(settings.lexers[89], 2), "param"));

    // The general language carries the predefined styles of every language.
    EXPECT_TRUE(settings.lexers[kGeneralLanguageId].styles[wxSTC_STYLE_LINENUMBER].defined);
    EXPECT_TRUE(settings.lexers[kGeneralLanguageId].styles[wxSTC_STYLE_BRACELIGHT].defined);

    // Snippet texts keep their line breaks, tabs and backslashes.
    const Snippet* main = FindSnippet(cpp, "main");
    ASSERT_NE(nullptr, main);
    EXPECT_EQ("main", main->abbreviation);
    // Shipped snippets keep CR LF and tab characters as real characters.
    EXPECT_TRUE(main->text.Contains("{\r\n\t\r\n\treturn 0;"));
    const Snippet* printfSnippet = FindSnippet(cpp, "printf");
    ASSERT_NE(nullptr, printfSnippet);
    // The backslash and the n stay two separate characters here; the shipped file does not turn
    // them into a line break.
    EXPECT_EQ("printf(\"%d\\n\", value);", printfSnippet->text);
}

TEST_F(LanguageFilesTest, EveryListedLanguageHasALexerAndItsOwnExtensions)
{
    CAppSettings settings;
    LoadShipped(settings);
    qtest::HiddenStc stc;

    std::map<wxString, int> owner;
    int listed = 0;
    // Ids below 2 are not checked, and neither are languages that are unloaded or hidden.
    for (int id = 2; id < kLanguageCount; ++id) {
        const ScintillaLexer& lexer = settings.lexers[id];
        if (!lexer.loaded || !lexer.shown)
            continue;
        ++listed;
        SCOPED_TRACE(lexer.name);
        EXPECT_FALSE(lexer.name.empty());
        EXPECT_FALSE(lexer.extensions.empty());
        for (const wxString& extension : lexer.extensions) {
            // The first language to claim an extension owns it. A second claim fails and names the
            // owner.
            auto [it, inserted] = owner.emplace(extension, id);
            EXPECT_TRUE(inserted) << extension << " is also claimed by language " << it->second;
        }
        // A language served by a lexer of ours still names a packaged one to fall back on.
        const component::LexerMapEntry& entry = component::LexerForLanguage(id);
        if (entry.kind == component::LexerKind::Own) {
            EXPECT_TRUE(entry.ownName && *entry.ownName);
        }
        // Setting the id on a hidden editor and reading it back proves the packaged component
        // knows that id. A language name of "null" would mean no lexer module is behind it.
        stc.Stc()->SetLexer(entry.packagedId);
        EXPECT_EQ(entry.packagedId, stc.Stc()->GetLexer());
        EXPECT_NE("null", stc.Stc()->GetLexerLanguage()) << "language " << id << " has no lexer module";
        int defined = 0;
        for (const LexerStyle& style : lexer.styles)
            defined += style.defined;
        EXPECT_GT(defined, 3);
    }
    EXPECT_GT(listed, 60);
    // Ids the packaged component numbers differently.
    EXPECT_EQ(wxSTC_LEX_CPP, component::LexerForLanguage(89).packagedId);
    EXPECT_EQ(wxSTC_LEX_CPP, component::LexerForLanguage(90).packagedId);
    EXPECT_EQ(wxSTC_LEX_HTML, component::LexerForLanguage(91).packagedId);
    EXPECT_EQ(wxSTC_LEX_HTML, component::LexerForLanguage(30).packagedId);
    EXPECT_EQ(wxSTC_LEX_NULL, component::LexerForLanguage(92).packagedId);
    EXPECT_EQ(wxSTC_LEX_NULL, component::LexerForLanguage(-1).packagedId);
}

TEST_F(LanguageFilesTest, CtagsKnowsEveryShippedCtagsLanguage)
{
    if (!wxFileExists("/usr/bin/ctags"))
        GTEST_SKIP() << "ctags is not installed";
    wxArrayString output, errors;
    ASSERT_EQ(0, wxExecute("/usr/bin/ctags --list-languages", output, errors, wxEXEC_SYNC | wxEXEC_NODISABLE));
    std::set<wxString> known;
    // ctags prints one language per line. Only the first word of each line is kept as the name.
    for (wxString line : output)
        known.insert(line.BeforeFirst(' ').Trim());

    CAppSettings settings;
    langdata::LoadLexerStylesFrom(settings, Shipped("style.xml"), false);
    for (const ScintillaLexer& lexer : settings.lexers) {
        if (!lexer.ctagsLanguage.empty()) {
            EXPECT_TRUE(known.count(lexer.ctagsLanguage)) << lexer.name << ": " << lexer.ctagsLanguage;
        }
    }
}

TEST_F(LanguageFilesTest, StartUpLoadersReadTheProgramAndUserFolders)
{
    // The user folder lies inside the sandbox root, so the files written below cannot touch the
    // real user folder.
    wxString userFolder = GetAppDataFolder(true);
    ASSERT_TRUE(userFolder.StartsWith(Utf8ToCString(Root().c_str())));
    WriteFile(CStringToUtf8(userFolder) + "/custom_style.xml",
              "<LexerStyles><LexerType lid=\"3\" customized=\"1\" n=\"Mine\" /></LexerStyles>");
    // With escape="1", the characters backslash and n in the CDATA are read as a line break
    // ("x\ny" below). The writer must therefore escape real backslashes, which the round-trip test
    // relies on.
    WriteFile(CStringToUtf8(userFolder) + "/snippet2.5.2.xml",
              "<Snippets escape=\"1\"><Lexer lid=\"3\"><Snippet name=\"own\"><![CDATA[x\\ny]]></Snippet></Lexer></Snippets>");
    EXPECT_EQ(userFolder + "/snippet2.5.2.xml", langdata::UserSnippetFilePath());

    // Frees the global settings so the loaders below start from fresh ones.
    FreeAppSettings();
    // Shipped styles first, then the user file over them. The reverse order would let the shipped
    // entry undo the user's name.
    LoadLexerStyles(false, nullptr);
    LoadLexerStyles(true, nullptr);
    LoadSnippets(false);
    LoadKeywords();
    const ScintillaLexer& cpp = GetAppSettings()->lexers[3];
    EXPECT_EQ("Mine", cpp.name);
    // The user entry names no styles, yet the shipped comment style stays defined: applying a user
    // entry does not clear the styles it leaves out.
    EXPECT_TRUE(cpp.styles[wxSTC_C_COMMENT].defined);
    // With false, the user snippet file replaces the shipped snippets instead of being added to
    // them.
    ASSERT_EQ(1u, cpp.snippets.size());
    EXPECT_EQ("x\ny", cpp.snippets[0]->text);
    EXPECT_EQ("//", cpp.lineComment);
    EXPECT_EQ("Python", GetAppSettings()->lexers[2].name);

    for (auto& lexer : GetAppSettings()->lexers)
        lexer.snippets.clear();
    // true loads the shipped snippets, which the user file did not have.
    LoadSnippets(true);
    EXPECT_NE(nullptr, FindSnippet(GetAppSettings()->lexers[3], "main"));
    FreeAppSettings();
}

// The start-up reads the shipped styles and keywords on a thread of their own
// while the window is built (and other files are parsed): the languages come
// out as the plain loaders make them.
TEST_F(LanguageFilesTest, ShippedFilesReadWhileStartingGiveTheSameLanguages)
{
    CAppSettings expected;
    langdata::LoadLexerStylesFrom(expected, Shipped("style.xml"), false);
    langdata::LoadKeywordsFrom(expected, Shipped("keywords.xml"));

    CAppSettings settings;
    CAppSettings other;
    const wxString custom = WriteWx("custom_style.xml", "<LexerStyles><LexerType lid=\"3\" n=\"Mine\" /></LexerStyles>");
    {
        // The shipped files are read on another thread while this one parses a user file 20 times
        // into other settings. Wait must return before the results are compared.
        langdata::ShippedStylesLoad load(settings);
        for (int i = 0; i < 20; ++i)
            langdata::LoadLexerStylesFrom(other, custom, true);
        load.Wait();
    }
    EXPECT_EQ("Mine", other.lexers[3].name);
    for (int id = 0; id < kLanguageCount; ++id) {
        const ScintillaLexer& a = expected.lexers[id];
        const ScintillaLexer& b = settings.lexers[id];
        EXPECT_TRUE(SameLanguage(a, b)) << "language " << id;
        EXPECT_EQ(a.lineComment, b.lineComment) << "language " << id;
        ASSERT_EQ(a.keywordLists.size(), b.keywordLists.size()) << "language " << id;
        for (size_t i = 0; i < a.keywordLists.size(); ++i)
            EXPECT_EQ(a.keywordLists[i].words, b.keywordLists[i].words) << "language " << id;
    }
    // The "Mine" entry parsed on this thread did not reach the settings filled by the other
    // thread.
    EXPECT_EQ("C/C++", settings.lexers[3].name);
    EXPECT_FALSE(settings.lexers[3].keywordLists.empty());
    EXPECT_TRUE(m_reports.empty());
}

// ---------------------------------------------------------------- styles

TEST_F(LanguageFilesTest, UserStyleFileOverridesExactlyTheLanguagesItLists)
{
    CAppSettings shippedOnly;
    langdata::LoadLexerStylesFrom(shippedOnly, Shipped("style.xml"), false);

    CAppSettings settings;
    langdata::LoadLexerStylesFrom(settings, Shipped("style.xml"), false);
    // Language 3 has two entries, and language 2 one that hides it, since mm="0" marks a hidden
    // language.
    wxString custom = WriteWx("custom_style.xml",
        "<LexerStyles version=\"020502\">\n"
        "    <LexerType lid=\"3\" sb=\"5\" mm=\"1\" customized=\"1\" aa=\"1\" ext=\"cpp h \" n=\"My C\">\n"
        "        <WordsStyle n=\"WORD\" sid=\"5\" fc=\"#ff0000\" bc=\"#ffffff\" b=\"0\" i=\"1\" u=\"0\" fs=\"14\" ff=\"DejaVu Sans Mono\" />\n"
        "    </LexerType>\n"
        "    <LexerType lid=\"3\" customized=\"1\" n=\"Second entry\" />\n"
        "    <LexerType lid=\"2\" sb=\"5\" mm=\"0\" customized=\"0\" aa=\"1\" ext=\"py \" n=\"Python\" />\n"
        "</LexerStyles>\n");
    langdata::LoadLexerStylesFrom(settings, custom, true);

    const ScintillaLexer& cpp = settings.lexers[3];
    // For the user file only the first entry of a language applies. In shipped mode every entry
    // applies, as RestoringOneLanguageReadsOnlyItsFirstEntry shows.
    EXPECT_EQ("My C", cpp.name);  // the second entry for the language is not applied
    EXPECT_TRUE(cpp.customized);
    EXPECT_EQ((std::vector<wxString>{"cpp", "h"}), cpp.extensions);
    const LexerStyle& word = cpp.styles[5];
    EXPECT_EQ(wxColour(255, 0, 0), word.foreColor);
    EXPECT_TRUE(word.italic);
    EXPECT_FALSE(word.bold);  // reset, then taken from the entry
    EXPECT_EQ(14, word.fontSize);
    EXPECT_EQ("DejaVu Sans Mono", word.fontFace);
    EXPECT_TRUE(SameStyle(shippedOnly.lexers[3].styles[1], cpp.styles[1]));  // the rest stays shipped

    EXPECT_FALSE(settings.lexers[2].shown);  // hidden by the user
    // Every language the user file does not list must stay exactly as shipped.
    for (int id = 0; id < kLanguageCount; ++id) {
        if (id != 2 && id != 3) {
            EXPECT_TRUE(SameLanguage(shippedOnly.lexers[id], settings.lexers[id])) << "language " << id;
        }
    }
    EXPECT_TRUE(m_reports.empty());
}

// A size the Highlight Settings dialog could not set is kept inside its range:
// applied as it stood, the largest made the text vanish.
TEST_F(LanguageFilesTest, FontSizesOfAUserStyleFileStayInTheDialogsRange)
{
    // Values at and just past each end of the range, and at the limits of a 32-bit int, so parsing
    // the extremes must neither overflow nor let a size outside the range through.
    const std::pair<const char*, int> cases[] = {
        {"2147483647", kMaxStyleFontSize}, {"49", kMaxStyleFontSize}, {"48", 48}, {"12", 12},
        {"1", 1}, {"0", kMinStyleFontSize}, {"-2147483648", kMinStyleFontSize},
    };
    for (const auto& [text, size] : cases) {
        SCOPED_TRACE(text);
        CAppSettings settings;
        wxString custom = WriteWx("custom_style.xml",
            std::string("<LexerStyles>\n    <LexerType lid=\"3\" n=\"C\">\n") +
            "        <WordsStyle n=\"WORD\" sid=\"5\" fs=\"" + text + "\" />\n    </LexerType>\n</LexerStyles>\n");
        langdata::LoadLexerStylesFrom(settings, custom, true);
        EXPECT_EQ(settings.lexers[3].styles[5].fontSize, size);
    }
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(LanguageFilesTest, LanguageTheUserShowedStaysShown)
{
    // Shipped hidden, switched on and restyled by the user.
    wxString shipped = WriteWx("style.xml",
        "<LexerStyles><LexerType lid=\"40\" n=\"Lout\" mm=\"0\" ext=\"lt\">"
        "<WordsStyle sid=\"1\" fc=\"#008000\" /></LexerType></LexerStyles>");
    wxString custom = WriteWx("custom_style.xml",
        "<LexerStyles><LexerType lid=\"40\" sb=\"5\" mm=\"1\" customized=\"1\" aa=\"1\" ext=\"lt \" n=\"Lout\">"
        "<WordsStyle n=\"c\" sid=\"1\" fc=\"#0000ff\" bc=\"#ffffff\" b=\"0\" i=\"0\" u=\"0\" /></LexerType></LexerStyles>");
    CAppSettings settings;
    // mm="0" in the shipped file hides language 40; mm="1" in the user's entry shows it again.
    langdata::LoadLexerStylesFrom(settings, shipped, false);
    ASSERT_FALSE(settings.lexers[40].shown);
    langdata::LoadLexerStylesFrom(settings, custom, true);
    EXPECT_TRUE(settings.lexers[40].shown);
    EXPECT_EQ(wxColour(0, 0, 255), settings.lexers[40].styles[1].foreColor);
}

TEST_F(LanguageFilesTest, RestoringOneLanguageReadsOnlyItsFirstEntry)
{
    wxString shipped = WriteWx("style.xml",
        "<LexerStyles>"
        "<LexerType lid=\"3\" n=\"C\" ext=\"c\"><WordsStyle sid=\"5\" fc=\"#0000ff\" /></LexerType>"
        "<LexerType lid=\"4\" n=\"HTML\" ext=\"html\" />"
        "<LexerType lid=\"3\" n=\"Second C\" ext=\"cc\" />"
        "</LexerStyles>");
    CAppSettings settings;
    langdata::LoadLexerStylesFrom(settings, shipped, false);
    // In shipped mode without a target, entries apply in file order, so the later entry for lid 3
    // wins.
    EXPECT_EQ("Second C", settings.lexers[3].name);  // without a target, every entry applies

    settings.lexers[4].name = "changed";
    ScintillaLexer working = settings.lexers[3];
    working.styles[5].foreColor = *wxRED;
    working.styles[7].defined = true;
    // With a target, only the first entry for that language is read, and it is written into
    // working alone. The settings keep the edit to language 4 and the name from the second entry.
    langdata::LoadLexerStylesFrom(settings, shipped, false, &working);

    EXPECT_EQ("C", working.name);
    EXPECT_EQ(std::vector<wxString>{"c"}, working.extensions);
    EXPECT_EQ(wxColour(0, 0, 255), working.styles[5].foreColor);
    EXPECT_TRUE(working.styles[7].defined);  // a style the entry does not name is left alone
    EXPECT_EQ("changed", settings.lexers[4].name);
    EXPECT_EQ("Second C", settings.lexers[3].name);
}

TEST_F(LanguageFilesTest, BadStyleEntriesAreSkippedOrDefaulted)
{
    CAppSettings settings;
    langdata::LoadLexerStylesFrom(settings, wxString::FromUTF8(qtest::TestDataPath("langdata/bad_entries_style.xml")),
                                  false);

    int loaded = 0;
    for (const ScintillaLexer& lexer : settings.lexers)
        loaded += lexer.loaded;
    // Of the entries in the bad-entries file, only two languages end up loaded.
    EXPECT_EQ(2, loaded);

    const ScintillaLexer& sql = settings.lexers[7];
    EXPECT_EQ("SQL", sql.name);
    EXPECT_EQ(5, sql.styleBits);            // "many" keeps the default
    EXPECT_TRUE(sql.extensions.empty());    // an empty ext empties the list
    EXPECT_FALSE(sql.styles[0].defined);
    EXPECT_FALSE(sql.styles[127].defined);

    const LexerStyle& badColours = sql.styles[1];
    EXPECT_TRUE(badColours.defined);
    EXPECT_EQ(*wxBLACK, badColours.foreColor);
    EXPECT_EQ(*wxWHITE, badColours.backColor);
    EXPECT_EQ(11, badColours.fontSize);
    EXPECT_FALSE(badColours.bold);          // only "1" is true

    const LexerStyle& shortColour = sql.styles[2];
    EXPECT_EQ(wxColour(0, 0, 255), shortColour.foreColor);  // "#ff" is 0x0000ff
    EXPECT_EQ(*wxWHITE, shortColour.backColor);
    EXPECT_EQ(14, shortColour.fontSize);
    EXPECT_TRUE(shortColour.italic);

    const LexerStyle& bare = sql.styles[3];
    EXPECT_TRUE(bare.defined);
    EXPECT_EQ("Courier New", bare.fontFace);

    EXPECT_EQ((std::vector<wxString>{"x", "y"}), settings.lexers[8].extensions);
}

TEST_F(LanguageFilesTest, UnreadableUserStyleFileIsKeptAndReportedOnce)
{
    CAppSettings settings;
    langdata::LoadLexerStylesFrom(settings, Shipped("style.xml"), false);
    CAppSettings shippedOnly;
    langdata::LoadLexerStylesFrom(shippedOnly, Shipped("style.xml"), false);

    const std::string broken = "<LexerStyles><LexerType lid=\"3\" n=\"x\">\n<WordsStyle sid=\"1\"\n";
    wxString custom = WriteWx("custom_style.xml", broken);
    langdata::LoadLexerStylesFrom(settings, custom, true);

    // The broken user file is moved to custom_style.xml.bad and reported once, by the name it now
    // has.
    EXPECT_FALSE(Exists(Path("custom_style.xml")));
    EXPECT_EQ(broken, ReadFile(Path("custom_style.xml.bad")));
    ASSERT_EQ(1u, m_reports.size());
    EXPECT_TRUE(m_reports[0].Contains("custom_style.xml.bad"));
    // Nothing of the broken entry is applied, not even its name "x": language 3 stays as shipped.
    EXPECT_TRUE(SameLanguage(shippedOnly.lexers[3], settings.lexers[3]));
}

// ---------------------------------------------------------------- snippets

TEST_F(LanguageFilesTest, UserSnippetFileReplacesTheShippedOne)
{
    wxString user = WriteWx("snippet2.5.2.xml",
        "<Snippets version=\"020502\" escape=\"1\">"
        "<Lexer lid=\"3\">"
        "<Snippet name=\"beta\" abbr=\"b\"><![CDATA[B]]></Snippet>"
        "<Snippet name=\"Alpha\"><![CDATA[A]]></Snippet>"
        "<Snippet abbr=\"noname\"><![CDATA[skipped]]></Snippet>"
        "<Snippet name=\"no text\" abbr=\"nt\"></Snippet>"
        "<Snippet name=\"gamma\" abbr=\"g\"><![CDATA[G]]></Snippet>"
        "</Lexer>"
        "<Lexer lid=\"95\"><Snippet name=\"x\"><![CDATA[x]]></Snippet></Lexer>"
        "<Lexer><Snippet name=\"y\"><![CDATA[y]]></Snippet></Lexer>"
        "</Snippets>");

    CAppSettings settings;
    langdata::LoadSnippetsFrom(settings, user, Shipped("snippet.xml"), false);
    const auto& snippets = settings.lexers[3].snippets;
    // A snippet without a name and one without text are dropped. The other three come back sorted
    // by name (file order beta, Alpha, gamma).
    ASSERT_EQ(3u, snippets.size());
    EXPECT_EQ("Alpha", snippets[0]->name);
    EXPECT_EQ("Alpha", snippets[0]->abbreviation);  // completed by its name
    EXPECT_EQ("beta", snippets[1]->name);
    EXPECT_EQ("gamma", snippets[2]->name);
    // When the user file is used, the shipped file is not read at all.
    EXPECT_TRUE(settings.lexers[2].snippets.empty());  // the shipped file was not read

    CAppSettings defaults;
    // true reads the shipped file alone and ignores the user's.
    langdata::LoadSnippetsFrom(defaults, user, Shipped("snippet.xml"), true);
    EXPECT_NE(nullptr, FindSnippet(defaults.lexers[2], "def"));
    EXPECT_EQ(nullptr, FindSnippet(defaults.lexers[3], "beta"));
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(LanguageFilesTest, UnreadableUserSnippetFileIsKeptReportedAndTheShippedOneUsed)
{
    const std::string broken = "<Snippets>\n  <Lexer lid=\"3\">\n    <Snippet name=\"a\"><![CDATA[x]]>\n";
    wxString user = WriteWx("snippet2.5.2.xml", broken);
    CAppSettings settings;
    langdata::LoadSnippetsFrom(settings, user, Shipped("snippet.xml"), false);

    EXPECT_EQ(broken, ReadFile(Path("snippet2.5.2.xml.bad")));
    EXPECT_FALSE(Exists(Path("snippet2.5.2.xml")));
    ASSERT_EQ(1u, m_reports.size());
    EXPECT_TRUE(m_reports[0].StartsWith("Error occurs while loading snippets.\nDescription: "));
    EXPECT_TRUE(m_reports[0].Contains("Location: " + user));
    EXPECT_FALSE(m_reports[0].Contains("line0, col 0"));
    // After the broken user file is set aside, the shipped snippets are loaded in its place.
    EXPECT_NE(nullptr, FindSnippet(settings.lexers[3], "main"));
}

TEST_F(LanguageFilesTest, TooDeepUserFilesAreKeptAsideAndToldWithThePlace)
{
    // Refused before the parser could recurse that deep, and not parsed again
    // without the guard for the message either.
    std::string deep = "<LexerStyles>\n";
    // 200000 nested elements. The loaders refuse this before parsing reaches that depth, and do
    // not parse it again without the guard to build the message.
    for (int i = 0; i < 200000; ++i)
        deep += "<a>";
    CAppSettings settings;
    langdata::LoadLexerStylesFrom(settings, WriteWx("custom_style.xml", deep), true);
    langdata::LoadSnippetsFrom(settings, WriteWx("snippet2.5.2.xml", deep), Shipped("snippet.xml"), false);
    EXPECT_EQ(deep, ReadFile(Path("custom_style.xml.bad")));
    EXPECT_EQ(deep, ReadFile(Path("snippet2.5.2.xml.bad")));
    ASSERT_EQ(2u, m_reports.size());
    for (const wxString& report : m_reports) {
        EXPECT_TRUE(report.Contains("nested too deeply")) << report;
        // Both reports give the place where the depth guard stopped the parse.
        EXPECT_TRUE(report.Contains("line2, col 298")) << report;
    }
    EXPECT_NE(nullptr, FindSnippet(settings.lexers[3], "main"));
}

// ---------------------------------------------------------------- keywords

TEST_F(LanguageFilesTest, KeywordEntriesAndTheirGaps)
{
    std::string huge;
    for (int i = 0; i < 100000; ++i)
        huge += "word" + std::to_string(i) + " ";
    wxString path = WriteWx("keywords.xml",
        "<keywords>"
        "<Lang id=\"3\" cl=\"//\" cs=\"/*\" ce=\"*/\">"
        "<wordlist index=\"0\" desc=\"primary\">int char</wordlist>"
        "<wordlist desc=\"no index\">extra</wordlist>"
        "<wordlist index=\"1\" />"
        "<wordlist index=\"9\">out of the component's sets</wordlist>"
        "<wordlist index=\"two\">not a number</wordlist>"
        "<wordlist index=\"2\">" + huge + "</wordlist>"
        "</Lang>"
        "<Lang cl=\"#\"><wordlist index=\"0\">no id</wordlist></Lang>"
        "<Lang id=\"95\" cl=\"#\" />"
        "<Other id=\"2\" cl=\"#\" />"
        "</keywords>");
    CAppSettings settings;
    langdata::LoadKeywordsFrom(settings, path);

    const ScintillaLexer& cpp = settings.lexers[3];
    // Lists are kept in file order. The list without an index gets -1 and the empty index 1 list
    // is kept. The index 9 list and the non-numeric index are dropped, and the huge list is kept
    // whole.
    ASSERT_EQ(4u, cpp.keywordLists.size());
    EXPECT_EQ(0, cpp.keywordLists[0].index);
    EXPECT_EQ("int char", cpp.keywordLists[0].words);
    EXPECT_EQ("primary", cpp.keywordLists[0].description);
    EXPECT_EQ(-1, cpp.keywordLists[1].index);
    EXPECT_EQ(1, cpp.keywordLists[2].index);
    EXPECT_TRUE(cpp.keywordLists[2].words.empty());
    EXPECT_EQ(huge.size(), cpp.keywordLists[3].words.size());
    EXPECT_EQ("//", cpp.lineComment);
    // The loader does not check element names: <Other id="2"> sets Python's line comment just as
    // <Lang> would.
    EXPECT_EQ("#", settings.lexers[2].lineComment);  // any element name is an entry
    int withLists = 0;
    for (const ScintillaLexer& lexer : settings.lexers)
        withLists += !lexer.keywordLists.empty();
    // Only language 3 gets lists. The Lang without an id gives none, and neither does id 95, which
    // has no wordlists.
    EXPECT_EQ(1, withLists);
}

TEST_F(LanguageFilesTest, MissingOrBrokenShippedFilesChangeNothing)
{
    wxString broken = WriteWx("keywords.xml", "<keywords><Lang id=\"3\" cl=\"//\">");
    CAppSettings settings;
    // A truncated keywords file, a wrong root element and missing style and snippet files each
    // leave the settings as they were.
    langdata::LoadKeywordsFrom(settings, broken);
    langdata::LoadKeywordsFrom(settings, WriteWx("wrong_root.xml", "<other><Lang id=\"3\" cl=\"//\" /></other>"));
    langdata::LoadLexerStylesFrom(settings, Utf8ToCString(Path("missing.xml").c_str()), false);
    langdata::LoadSnippetsFrom(settings, Utf8ToCString(Path("none.xml").c_str()),
                               Utf8ToCString(Path("missing.xml").c_str()), false);
    EXPECT_TRUE(settings.lexers[3].lineComment.empty());
    for (const ScintillaLexer& lexer : settings.lexers)
        EXPECT_FALSE(lexer.loaded);
    // Unlike the user files, a broken shipped file stays where it is and is not reported.
    EXPECT_TRUE(Exists(Path("keywords.xml")));  // a shipped file is never renamed
    EXPECT_TRUE(m_reports.empty());
}

}  // namespace
