// The writers of custom_style.xml and of the user's snippet file: the exact text
// they write, what the readers make of it, and an old file that is broken or a
// write that fails.
#include "core/LanguageFileWriters.h"
#include "core/LanguageFiles.h"
#include "core/MessageBoxes.h"
#include "core/Paths.h"
#include "core/TextConvert.h"
#include "tests/support/TestSupport.h"

namespace {

// Fixture for the writer tests. Every file they write or read goes through Path, WriteFile and
// ReadFile in the sandbox of qtest::SandboxTest. FillStyles builds the three kinds of language the
// writers must tell apart.
class LanguageFileWritersTest : public qtest::SandboxTest {
protected:
    // Language 3 customised with three styles, language 7 switched off and never
    // edited, language 9 loaded, shown and not customised (not written).
    void FillStyles(CAppSettings& settings)
    {
        ScintillaLexer& cpp = settings.lexers[3];
        cpp.loaded = true;
        cpp.lexerId = 3;
        cpp.name = "C/C++";
        cpp.customized = true;
        cpp.aa = false;
        cpp.extensions = {"cpp", "h"};
        // Style 0 only gets a name, so the expected text shows what the writer puts out for
        // colours and flags that were never set: fc="#000000", bc="#ffffff" and 0 for b, i and u,
        // with no ff or fs attribute.
        LexerStyle& plain = cpp.styles[0];
        plain.defined = true;
        plain.nameUtf8 = "Default";
        LexerStyle& keyword = cpp.styles[5];
        keyword.defined = true;
        keyword.nameUtf8 = "Keyword";
        keyword.foreColor = wxColour(255, 0, 0);
        keyword.fontSize = 12;
        keyword.bold = true;
        // A face and a size are set only on this style, and only its WordsStyle line carries ff
        // and fs. The writer leaves both out when they are not set.
        keyword.fontFace = "courier new";
        // Filled after style 5, yet written before it. The expected text lists WordsStyle elements
        // by sid (0, 1, 5), not in the order they were filled.
        LexerStyle& comment = cpp.styles[1];
        comment.defined = true;
        // A name that holds double quotes is written with single quotes around the attribute and
        // &quot; for each quote, as in n='Comment &quot;line&quot;'.
        comment.nameUtf8 = "Comment \"line\"";
        comment.backColor = wxColour(0x12, 0xab, 0xef);
        comment.italic = comment.underline = true;

        ScintillaLexer& hidden = settings.lexers[7];
        hidden.loaded = true;
        hidden.lexerId = 7;
        hidden.name = "SQL";
        // Hidden but not customised, so it is written as a bare, self-closing LexerType with
        // mm="0" and customized="0", and with no WordsStyle children.
        hidden.shown = false;

        ScintillaLexer& plainLanguage = settings.lexers[9];
        plainLanguage.loaded = true;
        plainLanguage.lexerId = 9;
        plainLanguage.name = "Perl";
        // Loaded, shown and not customised: this language has no entry in the expected text, even
        // though one of its styles is defined.
        plainLanguage.styles[0].defined = true;
    }

    // The version attribute of the root element holds this value, so the expected text does not
    // depend on a fixed version number.
    std::string Version() const { return GetSettingsVersion().utf8_string(); }
};

TEST_F(LanguageFileWritersTest, CustomStylesAreWrittenInTheFileFormat)
{
    CAppSettings settings;
    FillStyles(settings);
    // The file uses CR LF line ends and four spaces for each level. The ext value keeps a trailing
    // space after every extension ("cpp h "), and sb="5" is written for both languages.
    const std::string expected =
        "<LexerStyles version=\"" + Version() + "\">\r\n"
        "    <LexerType lid=\"3\" sb=\"5\" mm=\"1\" customized=\"1\" aa=\"0\" ext=\"cpp h \" n=\"C/C++\">\r\n"
        "        <WordsStyle n=\"Default\" sid=\"0\" fc=\"#000000\" bc=\"#ffffff\" b=\"0\" i=\"0\" u=\"0\" />\r\n"
        "        <WordsStyle n='Comment &quot;line&quot;' sid=\"1\" fc=\"#000000\" bc=\"#12abef\" b=\"0\" i=\"1\" u=\"1\" />\r\n"
        "        <WordsStyle n=\"Keyword\" sid=\"5\" fc=\"#ff0000\" bc=\"#ffffff\" b=\"1\" i=\"0\" u=\"0\" ff=\"courier new\" fs=\"12\" />\r\n"
        "    </LexerType>\r\n"
        "    <LexerType lid=\"7\" sb=\"5\" mm=\"0\" customized=\"0\" aa=\"1\" ext=\"\" n=\"SQL\" />\r\n"
        "</LexerStyles>\r\n";
    EXPECT_EQ(langdata::CustomStylesText(settings), expected);

    // Nothing customised or hidden: the root alone.
    CAppSettings untouched;
    // Loaded but neither customised nor hidden: the writer puts out only the root element, and
    // closes it on the same line.
    untouched.lexers[3].loaded = true;
    EXPECT_EQ(langdata::CustomStylesText(untouched), "<LexerStyles version=\"" + Version() + "\" />\r\n");
}

TEST_F(LanguageFileWritersTest, CustomStylesReadBackOverTheShippedOnes)
{
    CAppSettings settings;
    FillStyles(settings);
    const wxString path = wxString::FromUTF8(Path("custom_style.xml"));
    ASSERT_TRUE(langdata::SaveCustomStylesTo(settings, path));

    CAppSettings reread;
    // The third argument true reads the file as the user's own style file. Other tests show that
    // in this mode only the first entry of a language applies.
    langdata::LoadLexerStylesFrom(reread, path, true);
    const ScintillaLexer& cpp = reread.lexers[3];
    EXPECT_TRUE(cpp.customized);
    EXPECT_FALSE(cpp.aa);
    EXPECT_EQ(cpp.extensions, (std::vector<wxString>{"cpp", "h"}));
    // All three styles that FillStyles defined must come back with every attribute the writer puts
    // out.
    for (int sid : {0, 1, 5}) {
        const LexerStyle& a = settings.lexers[3].styles[sid];
        const LexerStyle& b = cpp.styles[sid];
        EXPECT_TRUE(b.defined) << sid;
        EXPECT_EQ(b.nameUtf8, a.nameUtf8) << sid;
        EXPECT_EQ(b.foreColor, a.foreColor) << sid;
        EXPECT_EQ(b.backColor, a.backColor) << sid;
        EXPECT_EQ(b.fontFace, a.fontFace) << sid;
        EXPECT_EQ(b.fontSize, a.fontSize) << sid;
        EXPECT_EQ(std::make_tuple(b.bold, b.italic, b.underline), std::make_tuple(a.bold, a.italic, a.underline));
    }
    // mm="0" in the written file reads back as a hidden language.
    EXPECT_FALSE(reread.lexers[7].shown);
}

TEST_F(LanguageFileWritersTest, SnippetTextsReadBackExactly)
{
    // Each text is a case the writer must keep: CR LF, a lone LF and a lone CR; backslash
    // sequences that must not turn into breaks; markup characters, including the end marker of a
    // CDATA section; tabs; an empty text; and non-ASCII UTF-8.
    const std::vector<std::string> texts = {
        "line\r\nbreaks\r\n",         // CR LF
        "lone\nfeed and lone\rreturn",
        "back\\slash \\r\\n not a break",
        "a > b && c < d; \"]]>\" ]]]]>> &gt; &amp;",
        "\ttab\t",
        "",
        "unicode \xc3\xa9\xe2\x82\xac",
    };
    CAppSettings settings;
    for (size_t i = 0; i < texts.size(); ++i) {
        auto snippet = std::make_unique<Snippet>();
        snippet->name = wxString::Format("s%zu", i);
        // The abbreviations differ from the names ("a00" against "s0"), so a read that fell back
        // to the name would show up at the check below.
        snippet->abbreviation = wxString::Format("a%zu0", i);
        snippet->text = wxString::FromUTF8(texts[i]);
        settings.lexers[3].snippets.push_back(std::move(snippet));
    }
    // Both quote kinds, <, > and & in a name must survive being written as an attribute, as the
    // check of the name below shows.
    settings.lexers[12].snippets.push_back(std::make_unique<Snippet>(Snippet{"x <\"&'>", "body", "x"}));

    const wxString path = wxString::FromUTF8(Path("snippet2.5.2.xml"));
    ASSERT_TRUE(langdata::SaveSnippetsTo(settings, path));
    const std::string written = ReadFile(path.utf8_string());
    // Languages are written in ascending id order: lid 3 comes before lid 12.
    EXPECT_LT(written.find("<Lexer lid=\"3\">"), written.find("<Lexer lid=\"12\">"));
    EXPECT_EQ(written.find("lid=\"0\""), std::string::npos) << "a language without snippets has no entry";

    CAppSettings reread;
    // An empty shipped path with false reads the user file alone, so every snippet checked below
    // comes from the file just written.
    langdata::LoadSnippetsFrom(reread, path, "", false);
    ASSERT_EQ(reread.lexers[3].snippets.size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(reread.lexers[3].snippets[i]->text.utf8_string(), texts[i]) << i;
        EXPECT_EQ(reread.lexers[3].snippets[i]->abbreviation, wxString::Format("a%zu0", i));
    }
    ASSERT_EQ(reread.lexers[12].snippets.size(), 1u);
    EXPECT_EQ(reread.lexers[12].snippets[0]->name, "x <\"&'>");

    // Written again from what was read: the same bytes.
    ASSERT_TRUE(langdata::SaveSnippetsTo(reread, path));
    EXPECT_EQ(ReadFile(path.utf8_string()), written);
}

TEST_F(LanguageFileWritersTest, BrokenOldFilesAreKeptAsideAndTheMarkKept)
{
    CAppSettings settings;
    FillStyles(settings);
    struct Case {
        const char* name;
        // The writers take an optional out-parameter for the error text. The test calls both
        // through this one signature.
        bool (*save)(const CAppSettings&, const wxString&, wxString*);
        std::string (*text)(const CAppSettings&);
    };
    for (const Case& c : {Case{"custom_style.xml", &langdata::SaveCustomStylesTo, &langdata::CustomStylesText},
                          Case{"snippet2.5.2.xml", &langdata::SaveSnippetsTo, &langdata::SnippetsText}}) {
        SCOPED_TRACE(c.name);
        // An unfinished document that no XML parser accepts.
        const std::string broken = "<LexerStyles><LexerType lid=\"3\">";
        const wxString path = wxString::FromUTF8(WriteFile(c.name, broken));
        wxString error;
        // A broken old file does not stop the save. The error text is streamed only to explain a
        // failure.
        ASSERT_TRUE(c.save(settings, path, &error)) << error;
        EXPECT_EQ(ReadFile(path.utf8_string()), c.text(settings)) << "a fresh file, nothing of the broken one";
        // The old content is moved aside to the same path with ".bad" appended, byte for byte.
        EXPECT_EQ(ReadFile(path.utf8_string() + ".bad"), broken);

        // A byte-order mark of the old file stays.
        ASSERT_TRUE(c.save(settings, path, &error));
        WriteFile(c.name, "\xEF\xBB\xBF" + ReadFile(path.utf8_string()));
        ASSERT_TRUE(c.save(settings, path, &error));
        EXPECT_EQ(ReadFile(path.utf8_string()), "\xEF\xBB\xBF" + c.text(settings));
    }
}

TEST_F(LanguageFileWritersTest, AFailedWriteLeavesTheOldFileAndSaysWhy)
{
    CAppSettings settings;
    FillStyles(settings);
    const std::string old = "<LexerStyles version=\"1\" />\r\n";
    const wxString path = wxString::FromUTF8(WriteFile("custom_style.xml", old));
    wxString error;
    {
        // Under this limit the full styles text cannot be written, so the save must fail.
        qtest::ScopedFileSizeLimit full(64);
        EXPECT_FALSE(langdata::SaveCustomStylesTo(settings, path, &error));
        // A folder that does not exist also makes the save fail. Both calls share error, so the
        // check below covers the message left by the last one.
        EXPECT_FALSE(langdata::SaveSnippetsTo(settings, wxString::FromUTF8(Path("no/such/folder/s.xml")), &error));
    }
    EXPECT_FALSE(error.empty());
    // A failed write leaves the old file byte for byte as it was: it is not cut short or emptied.
    EXPECT_EQ(ReadFile(path.utf8_string()), old);
}

// The files of the user folder, as the dialogs write them: a failure is told.
TEST_F(LanguageFileWritersTest, TheUserIsToldWhenAUserFileCannotBeWritten)
{
    struct Box : IMessageBox {
        int Ask(const wxString& text, const wxString&, long, const std::vector<wxString>&) override
        {
            told.push_back(text);
            return 0;
        }
        bool AskRename(const wxString&, bool, wxString&) override { return false; }
        int ChooseFilesToSave(const std::vector<wxString>&, const std::vector<wxString>&, std::vector<bool>&) override
        {
            return wxID_CANCEL;
        }
        std::vector<wxString> told;
    } box;
    // Installs the recording box for the dialogs' save functions; it is removed again before the
    // checks.
    SetMessageBox(&box);
    GetAppDataFolder(true);
    FillStyles(*GetAppSettings());
    GetAppSettings()->lexers[3].snippets.push_back(std::make_unique<Snippet>(Snippet{"s", "text", "s"}));
    {
        // 16 bytes is too small for either file, so both saves must fail.
        qtest::ScopedFileSizeLimit full(16);
        EXPECT_FALSE(SaveCustomStyleFile());
        EXPECT_FALSE(SaveUserSnippetFile());
    }
    FreeAppSettings();
    // A failed save of the custom style file leaves no file behind at its path.
    EXPECT_FALSE(qtest::SandboxTest::Exists(langdata::CustomStyleFilePath().utf8_string()));
    SetMessageBox(nullptr);
    // One message for each failed file, in the order of the calls, and each names the path it
    // could not write.
    ASSERT_EQ(box.told.size(), 2u);
    EXPECT_TRUE(box.told[0].Contains(langdata::CustomStyleFilePath())) << box.told[0];
    EXPECT_TRUE(box.told[1].Contains(langdata::UserSnippetFilePath())) << box.told[1];
}

}  // namespace
