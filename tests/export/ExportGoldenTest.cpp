// Whole-file exports of a small coloured C document with non-ASCII text, compared
// with the expected files beside it, and read back with real XML and HTML parsers.
#include "component/export/ExportFile.h"
#include "tests/export/ExportFixture.h"
#include "tests/support/SourcePaths.h"

#include <tinyxml.h>
#include <wx/arrstr.h>
#include <wx/utils.h>

#include <filesystem>
#include <fstream>

namespace {

using exporter::ExportFormat;
using exporttest::StyledControl;

std::string DataPath(const std::string& name) { return qtest::TestDataPath("export/" + name); }

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t pos = 0; (pos = text.find(from, pos)) != std::string::npos; pos += to.size()) {
        text.replace(pos, from.size(), to);
    }
    return text;
}

// The sample with TABs expanded to the tab width 4 (all of its TABs start a line).
std::string SampleWithTabsExpanded(const std::string& text) { return ReplaceAll(text, "\t", "    "); }

class ExportGoldenTest : public qtest::SandboxTest {
protected:
    void SetUp() override {
        qtest::SandboxTest::SetUp();
        m_sample = ReadFile(DataPath("sample.c"));
        ASSERT_FALSE(m_sample.empty());
        m_control.SetC(m_sample);
        // A folder whose name needs escaping in HTML and XML.
        m_folder = Path("Q&A's");
        std::filesystem::create_directories(m_folder);
    }

    // Exports to the sandbox and returns the file with the sandbox folder replaced
    // by @ROOT@, so the expected files do not depend on where the test runs.
    std::string Export(ExportFormat format, const std::string& name, std::string* rawPath = nullptr,
                       exporter::ExportRun* run = nullptr) {
        const std::string path = m_folder + "/" + name;
        std::string error;
        EXPECT_TRUE(exporter::ExportToFile(m_control.Ctrl(), format, path, &error, run)) << error;
        if (rawPath) *rawPath = path;
        std::string bytes = ReadFile(path);
        return ReplaceAll(bytes, Root(), "@ROOT@");
    }

    void ExpectGolden(const std::string& actual, const std::string& expectedName) {
        const std::string expected = ReadFile(DataPath(expectedName));
        if (actual != expected) {
            std::ofstream(DataPath(expectedName + ".new"), std::ios::binary) << actual;
            ADD_FAILURE() << expectedName << " differs; the output was written to " << expectedName << ".new";
        }
    }

    std::string m_sample;
    std::string m_folder;
    StyledControl m_control;
};

TEST_F(ExportGoldenTest, FilesMatchTheExpectedOnes) {
    ExpectGolden(Export(ExportFormat::Rtf, "sample.rtf"), "sample.rtf");
    ExpectGolden(Export(ExportFormat::Html, "sample.html"), "sample.html");
    ExpectGolden(Export(ExportFormat::Xml, "sample.xml"), "sample.xml");
}

// The document read from the component in pieces of a few bytes (pieces that
// end inside characters) gives the same files, and the progress goes up to the
// whole.
TEST_F(ExportGoldenTest, FilesReadInSmallPiecesMatchTheExpectedOnes) {
    for (int piece : {16, 17, 61}) {
        SCOPED_TRACE(piece);
        std::uint64_t last = 0, total = 0;
        exporter::ExportRun run;
        run.pieceBytes = piece;
        run.progress = [&](std::uint64_t done, std::uint64_t all) {
            EXPECT_GE(done, last);
            last = done;
            total = all;
            return true;
        };
        ExpectGolden(Export(ExportFormat::Rtf, "sample.rtf", nullptr, &run), "sample.rtf");
        ExpectGolden(Export(ExportFormat::Html, "sample.html", nullptr, &run), "sample.html");
        ExpectGolden(Export(ExportFormat::Xml, "sample.xml", nullptr, &run), "sample.xml");
        EXPECT_EQ(total, 2 * m_sample.size());
        EXPECT_FALSE(run.stopped);
    }
}

// Rebuilds the text of an XML export: runs, blank elements and markup-character
// elements inside line elements; an empty line element stands for one empty line.
void CollectXmlText(const TiXmlNode* node, std::string& out) {
    for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) {
        if (const TiXmlText* text = child->ToText()) {
            out += text->Value();
            continue;
        }
        const TiXmlElement* e = child->ToElement();
        if (!e) continue;
        const std::string name = e->Value();
        if (name == "s") {
            int n = 1;
            e->QueryIntAttribute("n", &n);
            out.append(static_cast<size_t>(n), ' ');
        } else if (name == "g") {
            out += '>';
        } else if (name == "l") {
            out += '<';
        } else if (name == "a") {
            out += '&';
        } else if (name == "h") {
            out += '#';
        } else {
            CollectXmlText(e, out);
        }
    }
}

TEST_F(ExportGoldenTest, XmlExportParsesAndHoldsTheText) {
    std::string path;
    Export(ExportFormat::Xml, "sample.xml", &path);
    TiXmlBase::SetCondenseWhiteSpace(false);
    TiXmlDocument xml;
    ASSERT_TRUE(xml.LoadFile(path.c_str(), TIXML_ENCODING_UNKNOWN)) << xml.ErrorDesc();
    const TiXmlElement* root = xml.RootElement();
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->Value(), "document");
    ASSERT_NE(root->Attribute("filename"), nullptr);
    EXPECT_EQ(std::string(root->Attribute("filename")), path);
    const TiXmlElement* text = root->FirstChildElement("text");
    ASSERT_NE(text, nullptr);
    std::string rebuilt;
    for (const TiXmlElement* line = text->FirstChildElement("line"); line; line = line->NextSiblingElement("line")) {
        CollectXmlText(line, rebuilt);
        rebuilt += '\n';
    }
    EXPECT_EQ(rebuilt, SampleWithTabsExpanded(m_sample));
}

TEST_F(ExportGoldenTest, HtmlExportParsesAndHoldsTheText) {
    std::string path;
    Export(ExportFormat::Html, "sample.html", &path);
    wxArrayString output, errors;
    // wx splits the command at blanks outside double quotes (the path holds an apostrophe).
    const wxString command = wxString::Format("python3 \"%s\" \"%s\"", DataPath("check_html.py"), path);
    wxExecute(command, output, errors, wxEXEC_SYNC | wxEXEC_NODISABLE);
    ASSERT_FALSE(output.IsEmpty()) << "no output from the HTML check: " << wxJoin(errors, '\n').utf8_string();
    ASSERT_EQ(output[0], "OK") << output[0].utf8_string();
    output.RemoveAt(0);
    // wxExecute splits the output into lines; the page text ends with a line end.
    const std::string text = wxJoin(output, '\n', '\0').utf8_string() + "\n";
    EXPECT_EQ(text, SampleWithTabsExpanded(m_sample));
}

// Every XML-based export of nested code is well-formed for a strict XML parser,
// also when one line closes several fold blocks.
TEST_F(ExportGoldenTest, ExportsParseWithXmllint) {
    const std::string nested =
        "int f() {\n if (a) {\n b();\n }}\nint g() {\n\tfor (;;) {\n\t\twhile (x) {\n\t\t\ty();\n"
        "}}}\n/* a\n b */\nint k() { if (a) {\n  b();\n}}\nint h;";
    const struct {
        const char* folding;
        const char* wysiwyg;
    } options[] = {{"1", "1"}, {"1", "0"}, {"0", "1"}, {"0", "0"}};
    for (const std::string& source : {nested, m_sample, nested + "\n"}) {
        m_control.SetProperty("fold", "1");
        m_control.SetProperty("fold.comment", "1");
        m_control.SetC(source);
        for (const auto& o : options) {
            m_control.SetProperty("export.html.folding", o.folding);
            m_control.SetProperty("export.html.wysiwyg", o.wysiwyg);
            for (ExportFormat format : {ExportFormat::Html, ExportFormat::Xml}) {
                SCOPED_TRACE(std::string(format == ExportFormat::Html ? "html" : "xml") + " folding=" + o.folding +
                             " wysiwyg=" + o.wysiwyg + " " + source.substr(0, 12));
                std::string path;
                std::string bytes = Export(format, "nested.out", &path);
                if (format == ExportFormat::Html) {
                    // The page's one named entity comes from the XHTML DTD, which is not
                    // fetched: declare it in place of the external subset.
                    const size_t start = bytes.find("<!DOCTYPE");
                    ASSERT_NE(start, std::string::npos);
                    const size_t end = bytes.find('>', start);
                    bytes.replace(start, end - start + 1, "<!DOCTYPE html [<!ENTITY nbsp \"&#160;\">]>");
                    path = WriteFile("standalone.html", bytes);
                }
                wxArrayString output, errors;
                const long rc = wxExecute(wxString::Format("xmllint --noout --nonet \"%s\"", path), output, errors,
                                          wxEXEC_SYNC | wxEXEC_NODISABLE);
                EXPECT_EQ(rc, 0) << wxJoin(errors, '\n').utf8_string();
                EXPECT_TRUE(errors.IsEmpty()) << wxJoin(errors, '\n').utf8_string();
            }
        }
    }
}

}  // namespace
