// The snippet text as the Snippet Editor stores it must read back unchanged, and
// files in the older form must still read as they always did.
#include "core/LanguageFiles.h"
#include "core/SnippetText.h"
#include "core/TextConvert.h"
#include "core/XmlFile.h"
#include "tests/support/TestSupport.h"

#include <tinyxml.h>

namespace {

class SnippetTextTest : public qtest::SandboxTest {};

// Writes one language's snippets as the snippet writer does: a marked root, one
// CDATA section per text.
std::string WriteSnippetFile(const std::string& path, const std::vector<std::string>& texts)
{
    TiXmlDocument doc;
    auto* root = new TiXmlElement("Snippets");
    root->SetAttribute("version", "020502");
    MarkSnippetTextForm(*root);
    doc.LinkEndChild(root);
    auto* lexer = new TiXmlElement("Lexer");
    lexer->SetAttribute("lid", 3);
    root->LinkEndChild(lexer);
    for (size_t i = 0; i < texts.size(); ++i) {
        auto* snippet = new TiXmlElement("Snippet");
        snippet->SetAttribute("name", ("s" + std::to_string(100 + i)).c_str());
        snippet->SetAttribute("abbr", "a");
        auto* text = new TiXmlText(EncodeSnippetText(Utf8ToCString(texts[i].c_str())).c_str());
        text->SetCDATA(true);
        snippet->LinkEndChild(text);
        lexer->LinkEndChild(snippet);
    }
    std::string error;
    EXPECT_TRUE(app::SaveXmlFile(path, doc, &error)) << error;
    return path;
}

TEST_F(SnippetTextTest, EveryTextReadsBackUnchangedFromAWrittenFile)
{
    const std::vector<std::string> texts = {
        "lone\nline feeds\n",
        "dos\r\nline ends\r\n",
        "old mac\rline end",
        "printf(\"%d\\n\", x);",          // backslash n typed by the user
        "C:\\temp\\raw\\table",            // backslash t and backslash r
        "\\r\\n as text",
        "a &gt; b and a > b",
        "end of ]]> section ]]]]>> twice",
        "\tindented\twith tabs\t",
        "trailing backslash \\",
        "\\\\ double \\\\\\",
        "  leading and trailing blanks  ",
        "",
        "na\xC3\xAFve \xE2\x86\x92 \xC3\xBC",
        "<tag attr=\"v\">&amp;</tag>",
    };
    std::string path = WriteSnippetFile(Path("snippet2.5.2.xml"), texts);

    CAppSettings settings;
    langdata::LoadSnippetsFrom(settings, Utf8ToCString(path.c_str()), "", false);

    const auto& snippets = settings.lexers[3].snippets;
    ASSERT_EQ(texts.size(), snippets.size());
    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(texts[i], CStringToUtf8(snippets[i]->text)) << "text " << i;
}

TEST_F(SnippetTextTest, DecodesBothForms)
{
    struct Case {
        const char* stored;
        SnippetTextForm form;
        const char* text;
    };
    const Case cases[] = {
        // Files without the mark: only the three old replacements.
        {"a\\r\\nb", SnippetTextForm::Legacy, "a\r\nb"},
        {"a\\nb", SnippetTextForm::Legacy, "a\\nb"},
        {"x\\ty", SnippetTextForm::Legacy, "x\ty"},
        {"p &gt; q", SnippetTextForm::Legacy, "p > q"},
        {"C:\\dir", SnippetTextForm::Legacy, "C:\\dir"},
        {"\\\\n", SnippetTextForm::Legacy, "\\\\n"},
        // Marked files.
        {"a\\nb\\rc", SnippetTextForm::Escaped, "a\nb\rc"},
        {"\\\\n", SnippetTextForm::Escaped, "\\n"},
        {"]]\\>", SnippetTextForm::Escaped, "]]>"},
        {"x\\ty", SnippetTextForm::Escaped, "x\ty"},
        {"&gt;", SnippetTextForm::Escaped, "&gt;"},
        {"C:\\dir\\", SnippetTextForm::Escaped, "C:\\dir\\"},  // unknown escapes stay
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, DecodeSnippetTextUtf8(c.stored, c.form)) << c.stored;
}

TEST_F(SnippetTextTest, UnmarkedFileReadsAsBefore)
{
    // The form older versions wrote: CR LF escaped, a lone LF escaped too (and
    // therefore read back as text), tabs as they are.
    std::string path = WriteFile("old.xml",
        "<Snippets version=\"020502\">\n"
        "    <Lexer lid=\"3\">\n"
        "        <Snippet name=\"loop\" abbr=\"for\">\n"
        "            <![CDATA[for (;;) {\\r\\n\tx = a &gt; b;\\r\\n}\\n]]>\n"
        "        </Snippet>\n"
        "    </Lexer>\n"
        "</Snippets>\n");
    CAppSettings settings;
    langdata::LoadSnippetsFrom(settings, Utf8ToCString(path.c_str()), "", false);
    ASSERT_EQ(1u, settings.lexers[3].snippets.size());
    EXPECT_EQ("for (;;) {\r\n\tx = a > b;\r\n}\\n", CStringToUtf8(settings.lexers[3].snippets[0]->text));
}

}  // namespace
