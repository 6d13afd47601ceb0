// Exports and RTF copy and paste on a real component: the wrapper's messages,
// the clipboard, failed writes and the user's marks.
#include "component/export/ExportFile.h"
#include "component/export/RtfClipboard.h"
#include "component/export/RtfWriter.h"
#include "tests/export/ExportFixture.h"
#include "core/MessageBoxes.h"
#include "editor/ExportCommands.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

namespace {


using exporter::ExportFormat;
using exporttest::StyledControl;

// SetUp installs the export and RTF copy handlers on the component, and TearDown removes all four
// so later tests see a component without them.
class ControlExportTest : public qtest::SandboxTest {
protected:
    void SetUp() override {
        qtest::SandboxTest::SetUp();
        exporter::InstallComponentHandlers();
    }
    void TearDown() override {
        for (int msg : {SCI_EXPORTRTF, SCI_EXPORTHTML, SCI_EXPORTXML, SCI_COPYRTF}) {
            CScintillaCtrl::SetExtensionHandler(msg, nullptr);
        }
        qtest::SandboxTest::TearDown();
    }

    // The anchor is set before the caret, so an anchor past the caret gives a backwards selection.
    static void Select(CScintillaCtrl& ctrl, int anchor, int caret) {
        ctrl.Call(SCI_SETANCHOR, static_cast<uptr_t>(anchor));
        ctrl.Call(SCI_SETCURRENTPOS, static_cast<uptr_t>(caret));
    }

    // The ASSERT leaves only this helper and not the test; SetData gives the data object to the
    // clipboard.
    static void PutText(const wxString& text) {
        ASSERT_TRUE(wxTheClipboard->Open());
        wxTheClipboard->SetData(new wxTextDataObject(text));
        wxTheClipboard->Close();
    }

    static wxString ClipboardText() {
        wxTextDataObject data;
        if (!wxTheClipboard->Open()) return "<busy>";
        const bool ok = wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && wxTheClipboard->GetData(data);
        wxTheClipboard->Close();
        return ok ? data.GetText() : wxString("<none>");
    }

    StyledControl m_source;
    StyledControl m_target;
};

// The text mixes RTF specials (braces, backslash) with two-, three- and four-byte UTF-8. Selecting
// from 4 to size-1 drops "int " and the final newline, which matches substr(4, size-5) in the
// paste check.
TEST_F(ControlExportTest, CopyAsRtfPastesBackAsTheSelectedText) {
    const std::string text = "int x = 1; /* caf\xc3\xa9 {\\} \xf0\x9f\x98\x80 */\nreturn x;\n";
    m_source.SetC(text);
    Select(m_source.Ctrl(), 4, static_cast<int>(text.size()) - 1);   // backwards works too
    EXPECT_EQ(m_source.Ctrl().Call(SCI_COPYRTF), 1);
    EXPECT_TRUE(exporter::ClipboardHasRtf());

    // Both format names carry the same RTF, which holds only ASCII.
    std::string rtf;
    ASSERT_TRUE(exporter::GetClipboardRtf(rtf));
    EXPECT_EQ(rtf.find_first_of("\x80\xff"), std::string::npos);
    ASSERT_TRUE(wxTheClipboard->Open());
    for (const char* name : {exporter::kRtfMimeFormat, exporter::kRtfWindowsFormat}) {
        EXPECT_TRUE(wxTheClipboard->IsSupported(wxDataFormat(name))) << name;
    }
    // The copy puts only RTF on the clipboard and no plain text; the fallback paste test below
    // depends on this.
    EXPECT_FALSE(wxTheClipboard->IsSupported(wxDF_UNICODETEXT));
    wxTheClipboard->Close();

    // The caret sits between the brackets, so the pasted text must land exactly inside "<>".
    m_target.SetPlain("<>");
    Select(m_target.Ctrl(), 1, 1);
    ASSERT_TRUE(exporter::PasteRtf(m_target.Ctrl()));
    EXPECT_EQ(m_target.Text(), "<" + text.substr(4, text.size() - 5) + ">");
    // One undo step takes the whole paste away.
    m_target.Ctrl().Call(SCI_UNDO);
    EXPECT_EQ(m_target.Text(), "<>");
}

// With an empty selection SCI_COPYRTF answers 0, and the text already on the clipboard must
// survive untouched.
TEST_F(ControlExportTest, CopyAsRtfWithNothingSelectedKeepsTheClipboard) {
    PutText("kept");
    m_source.SetC("int x;");
    Select(m_source.Ctrl(), 2, 2);
    EXPECT_EQ(m_source.Ctrl().Call(SCI_COPYRTF), 0);
    EXPECT_EQ(ClipboardText(), "kept");
    EXPECT_FALSE(exporter::ClipboardHasRtf());
}

// RTF is pasted only when the clipboard has no plain text. Once "plain" is there, that text wins,
// and a read-only target gets nothing from either path.
TEST_F(ControlExportTest, PasteFallsBackToRtfOnlyWithoutText) {
    m_source.SetC("x = 1;");
    Select(m_source.Ctrl(), 0, 6);
    ASSERT_EQ(m_source.Ctrl().Call(SCI_COPYRTF), 1);
    m_target.SetPlain("");
    EXPECT_TRUE(exporter::CanPasteWithRtf(m_target.Ctrl()));
    exporter::PasteWithRtfFallback(m_target.Ctrl());
    EXPECT_EQ(m_target.Text(), "x = 1;");

    PutText("plain");
    exporter::PasteWithRtfFallback(m_target.Ctrl());
    EXPECT_EQ(m_target.Text(), "x = 1;plain");

    // Copying again puts RTF back on the clipboard alone, so only the read-only check can stop
    // this paste.
    m_source.Ctrl().Call(SCI_COPYRTF);
    m_target.Ctrl().Call(SCI_SETREADONLY, 1);
    EXPECT_FALSE(exporter::CanPasteWithRtf(m_target.Ctrl()));
    exporter::PasteWithRtfFallback(m_target.Ctrl());
    EXPECT_EQ(m_target.Text(), "x = 1;plain");
}

// In "abc\nabc\n", position 1 is column 1 of row 0 and position 6 is column 2 of row 1, so each
// row holds "b". Each row ends with a paragraph, which RtfToText turns into "\n".
TEST_F(ControlExportTest, RectangularCopyEndsEachRowWithAParagraph) {
    m_source.SetPlain("abc\nabc\n");
    m_source.Ctrl().Call(SCI_SETRECTANGULARANCHOR, 1);
    m_source.Ctrl().Call(SCI_SETRECTANGULARCARET, 6);
    ASSERT_EQ(m_source.Ctrl().Call(SCI_COPYRTF), 1);
    std::string rtf, text;
    ASSERT_TRUE(exporter::GetClipboardRtf(rtf));
    exporter::RtfToText(rtf.c_str(), text);
    EXPECT_EQ(text, "b\nb\n");
}

// This RTF has a font table but no text, so PasteRtf succeeds and inserts nothing.
TEST_F(ControlExportTest, PasteOfRtfWithoutTextInsertsNothing) {
    ASSERT_TRUE(exporter::PutRtfOnClipboard("{\\rtf1\\ansi{\\fonttbl}}\n}"));
    m_target.SetPlain("abc");
    Select(m_target.Ctrl(), 1, 1);
    EXPECT_TRUE(exporter::PasteRtf(m_target.Ctrl()));
    EXPECT_EQ(m_target.Text(), "abc");
}

// Each message takes the path as its wParam and answers 1 after writing the file, or 0 when the
// file cannot be created.
TEST_F(ControlExportTest, ExportMessagesWriteTheFileOrAnswerZero) {
    m_source.SetC("int main(void) { return 0; }\n");
    const struct {
        int msg;
        const char* name;
        const char* start;
    } rows[] = {
        {SCI_EXPORTRTF, "out.rtf", "{\\rtf1"},
        {SCI_EXPORTHTML, "out.html", "<!DOCTYPE html"},
        {SCI_EXPORTXML, "out.xml", "<?xml version='1.0' encoding='utf-8'?>\r\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = Path(row.name);
        EXPECT_EQ(m_source.Ctrl().Call(row.msg, reinterpret_cast<uptr_t>(path.c_str())), 1);
        const std::string bytes = ReadFile(path);
        // rfind with position 0 is true only when the file begins with row.start.
        EXPECT_EQ(bytes.rfind(row.start, 0), 0u);
        // Every line end in the file is CR LF.
        for (size_t i = bytes.find('\n'); i != std::string::npos; i = bytes.find('\n', i + 1)) {
            ASSERT_EQ(bytes[i - 1], '\r') << "at byte " << i;
        }
        // Because the folder does not exist, the write fails; the message must answer 0 and leave
        // no file behind.
        const std::string missing = Path("no such folder/") + row.name;
        EXPECT_EQ(m_source.Ctrl().Call(row.msg, reinterpret_cast<uptr_t>(missing.c_str())), 0);
        EXPECT_FALSE(Exists(missing));
    }
}

// Inside this scope writes over 4096 bytes fail, and the 20000-byte document's HTML goes past
// that. The error must name the file, and the earlier export must stay on disk.
TEST_F(ControlExportTest, FailedWriteIsReportedAndKeepsTheOldFile) {
    m_source.SetPlain(std::string(20000, 'x'));
    const std::string path = WriteFile("old.html", "old export");
    std::string error;
    {
        qtest::ScopedFileSizeLimit limit(4096);
        EXPECT_FALSE(exporter::ExportToFile(m_source.Ctrl(), ExportFormat::Html, path, &error));
    }
    EXPECT_NE(error.find("old.html"), std::string::npos) << error;
    EXPECT_EQ(ReadFile(path), "old export");
}

// The document holds raw windows-1252 bytes: 0xE9 must come out as é (C3 A9) and 0x80 as € (E2 82
// AC), with the space written as <s/>.
TEST_F(ControlExportTest, AnsiDocumentIsExportedAsUtf8) {
    CScintillaCtrl& ctrl = m_source.Ctrl();
    m_source.SetPlain("");
    ctrl.SetCodePage(1252);
    ctrl.SetText(std::string("caf\xe9 \x80"));
    const std::string path = Path("ansi.xml");
    ASSERT_TRUE(exporter::ExportToFile(ctrl, ExportFormat::Xml, path));
    EXPECT_NE(ReadFile(path).find("<t n='0'>caf\xc3\xa9<s/>\xe2\x82\xac</t>"), std::string::npos) << ReadFile(path);
}

// Indicator 8 covers bytes 0-3 and 9-12. After all three exports, positions 0 and 10 must still
// carry it and position 5, between the marks, must not.
TEST_F(ControlExportTest, ExportKeepsTheMarkAllMarks) {
    m_source.SetPlain("find me, find me");
    CScintillaCtrl& ctrl = m_source.Ctrl();
    ctrl.Call(SCI_SETINDICATORCURRENT, 8);
    ctrl.Call(SCI_INDICATORFILLRANGE, 0, 4);
    ctrl.Call(SCI_INDICATORFILLRANGE, 9, 4);
    for (int msg : {SCI_EXPORTRTF, SCI_EXPORTHTML, SCI_EXPORTXML}) {
        const std::string path = Path("marks.out");
        ASSERT_EQ(ctrl.Call(msg, reinterpret_cast<uptr_t>(path.c_str())), 1);
    }
    EXPECT_EQ(ctrl.Call(SCI_INDICATORVALUEAT, 8, 0), 1);
    EXPECT_EQ(ctrl.Call(SCI_INDICATORVALUEAT, 8, 10), 1);
    EXPECT_EQ(ctrl.Call(SCI_INDICATORVALUEAT, 8, 5), 0);
}

// Ask records each message text and icon and answers 0; the other two dialogs decline, so no
// rename or save ever goes through.
class RecordingMessageBox : public IMessageBox {
public:
    int Ask(const wxString& text, const wxString&, long icon, const std::vector<wxString>&) override {
        texts.push_back(text);
        icons.push_back(icon);
        return 0;
    }
    bool AskRename(const wxString&, bool, wxString&) override { return false; }
    int ChooseFilesToSave(const std::vector<wxString>&, const std::vector<wxString>&, std::vector<bool>&) override {
        return wxID_CANCEL;
    }
    std::vector<wxString> texts;
    std::vector<long> icons;
};

// The good path contains é, so a successful export to a non-ASCII name must show no message at
// all.
TEST_F(ControlExportTest, ExportCommandReportsAFailureWithItsText) {
    RecordingMessageBox box;
    SetMessageBox(&box);
    m_source.SetC("int x;\n");
    const wxString good = wxString::FromUTF8(Path("caf\xc3\xa9.xml"));
    EXPECT_TRUE(editor::ExportAndReport(m_source.Ctrl(), ExportFormat::Xml, good));
    EXPECT_TRUE(Exists(good.utf8_string()));
    EXPECT_TRUE(box.texts.empty());

    const wxString bad = wxString::FromUTF8(Path("missing/out.html"));
    EXPECT_FALSE(editor::ExportAndReport(m_source.Ctrl(), ExportFormat::Html, bad));
    // The message box is unset before the ASSERTs, so a failing assertion cannot leave the
    // stack-allocated box installed.
    SetMessageBox(nullptr);
    ASSERT_EQ(box.texts.size(), 1u);
    EXPECT_TRUE(box.texts[0].StartsWith("Export to HTML failed.\n\n")) << box.texts[0];
    EXPECT_NE(box.texts[0].Find("missing/out.html"), wxNOT_FOUND) << box.texts[0];
    EXPECT_EQ(box.icons[0], wxICON_ERROR);
}

}  // namespace
