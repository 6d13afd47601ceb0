// Documents and their editor views with the real component: open, save, Save As,
// the close question, changes made outside the editor, encoding commands and the
// hex switch. Questions are answered by a prompt double.
#include "core/AppSettings.h"
#include "editor/DocumentPrompt.h"
#include "editor/Encoding.h"
#include "editor/QuilletEditorDoc.h"
#include "editor/QuilletEditorView.h"
#include "editor/ViewStatus.h"
#include "tests/support/TestSupport.h"

#include <wx/docview.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {


class PromptDouble : public IDocumentPrompt {
public:
    std::deque<int> answers;          // next answers of Ask (wxID_*); Cancel when empty
    std::vector<wxString> questions;  // every question asked
    std::vector<wxString> reports;    // every report shown
    wxString savePath;                // answer of the save dialog ("" cancels)
    int saveDialogs = 0;

    int Ask(const wxString& message, const wxString&, long, const wxString& yes, const wxString& no) override {
        questions.push_back(message + " [" + yes + "/" + no + "]");
        if (answers.empty()) return wxID_CANCEL;
        int a = answers.front();
        answers.pop_front();
        return a;
    }
    void Report(const wxString& message, const wxString&, long) override { reports.push_back(message); }
    wxString AskSavePath(const wxString&, const wxString&, const wxString&) override {
        ++saveDialogs;
        return savePath;
    }
};

class DocumentTest : public qtest::SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        m_manager = qtest::NewEditorDocManager();
        SetDocumentPrompt(&prompt);
        CAppSettings* s = GetAppSettings();
        m_saved = {s->autoRefresh, s->autoConvert, s->defaultEOL};
    }
    void TearDown() override {
        prompt.answers.assign(100, wxID_NO);
        m_manager->CloseDocuments(true);
        delete m_manager;
        qtest::PumpEvents();
        SetDocumentPrompt(nullptr);
        CAppSettings* s = GetAppSettings();
        s->autoRefresh = m_saved.autoRefresh;
        s->autoConvert = m_saved.autoConvert;
        s->defaultEOL = m_saved.defaultEOL;
        SandboxTest::TearDown();
    }

    CQuilletEditorDoc* Open(const std::string& path) {
        return wxDynamicCast(m_manager->CreateDocument(wxString::FromUTF8(path), wxDOC_SILENT), CQuilletEditorDoc);
    }
    CQuilletEditorDoc* New() {
        return wxDynamicCast(m_manager->CreateDocument(wxString(), wxDOC_NEW), CQuilletEditorDoc);
    }
    static TovView& View(CQuilletEditorDoc* doc) { return *doc->GetTovView(); }
    static std::string Text(CQuilletEditorDoc* doc) { return View(doc).GetCtrl().GetTextBytes(); }
    static void Type(CQuilletEditorDoc* doc, const std::string& bytes, int pos = 0) {
        View(doc).GetStc()->InsertTextRaw(pos, bytes.c_str());
    }
    // Moves the file's write time by `seconds` against the time the document stored.
    static void ShiftWriteTime(const std::string& path, int seconds) {
        auto t = fs::last_write_time(path);
        fs::last_write_time(path, t + std::chrono::seconds(seconds));
    }

    PromptDouble prompt;
    wxDocManager* m_manager = nullptr;
    struct {
        bool autoRefresh, autoConvert;
        int defaultEOL;
    } m_saved{};
};

TEST_F(DocumentTest, OpenAndSaveKeepEveryEncodingByteForByte) {
    std::string big = "h\xC3\xA9";
    while (big.size() < 4095) big += "line\r\n";
    big.resize(4095);
    big += "\xE2\x82\xAC tail\r\n";
    struct {
        const char* name;
        std::string bytes;
        int encoding;
        std::string text;
        size_t warnings;  // the odd final byte of a UCS-2 file is reported
    } cases[] = {
        {"ansi", "caf\xE9\r\n\x80", kEncodingAnsi, "caf\xC3\xA9\r\n\xE2\x82\xAC", 0},
        {"utf-8 mark", "\xEF\xBB\xBFz\xF0\x9F\x98\x80\n", kEncodingUtf8, "z\xF0\x9F\x98\x80\n", 0},
        {"utf-8 across the first block", big, kEncodingUtf8NoMark, big, 0},
        {"utf-8 with a stray byte", "\xEF\xBB\xBF" "a\xFF" "b", kEncodingUtf8, "a\xFF" "b", 0},
        {"ucs-2 le, pair and odd end", std::string("\xFF\xFE" "a\0=\xD8\0\xDE" "b\0!", 11), kEncodingUcs2LittleEndian,
         "a\xF0\x9F\x98\x80" "b", 1},
        {"ucs-2 be", std::string("\xFE\xFF\0h\0\xE9", 6), kEncodingUcs2BigEndian, "h\xC3\xA9", 0},
        {"ucs-2 mark and the odd byte alone", "\xFF\xFE!", kEncodingUcs2LittleEndian, "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompt.reports.clear();
        std::string path = WriteFile(std::string("f-") + c.name + ".txt", c.bytes);
        CQuilletEditorDoc* doc = Open(path);
        ASSERT_TRUE(doc);
        TovView& view = View(doc);
        EXPECT_EQ(c.encoding, view.GetEncoding());
        EXPECT_EQ(c.text, Text(doc));
        EXPECT_FALSE(doc->IsModified());
        EXPECT_EQ(0, view.Send(SCI_CANUNDO));
        EXPECT_EQ(0, view.Send(SCI_GETCURRENTPOS));
        EXPECT_TRUE(view.IsReady());
        ASSERT_TRUE(doc->DoFileSave());
        EXPECT_EQ(c.bytes, ReadFile(path));
        EXPECT_EQ(c.warnings, prompt.reports.size());
        m_manager->CloseDocument(doc, true);
    }
}

// Linux text is UTF-8: plain 7-bit text takes what is typed into it as UTF-8;
// only bytes that cannot be UTF-8 make an "ANSI" (windows-1252) document. Each
// file keeps its own encoding when a non-ASCII character is typed into it.
TEST_F(DocumentTest, NonAsciiEditIsSavedInTheEncodingTheFileWasDetectedIn) {
    struct {
        const char* name;
        std::string bytes;
        int encoding;
        const char* status;
        std::string saved;  // after "é" was put at the start
    } cases[] = {
        {"7-bit", "hello\n", kEncodingUtf8NoMark, "UTF-8", "\xC3\xA9hello\n"},
        {"empty", "", kEncodingUtf8NoMark, "UTF-8", "\xC3\xA9"},
        {"one 7-bit byte", "x", kEncodingUtf8NoMark, "UTF-8", "\xC3\xA9x"},
        {"utf-8 without mark", "stra\xC3\x9F" "e\n", kEncodingUtf8NoMark, "UTF-8", "\xC3\xA9stra\xC3\x9F" "e\n"},
        {"utf-8 with mark", "\xEF\xBB\xBF" "abc\n", kEncodingUtf8, "UTF-8", "\xEF\xBB\xBF\xC3\xA9" "abc\n"},
        {"latin-1", "caf\xE9\n", kEncodingAnsi, "ANSI", "\xE9" "caf\xE9\n"},
        {"latin-1 ending in a lead byte", "stra\xDF", kEncodingAnsi, "ANSI", "\xE9stra\xDF"},
        {"ucs-2 le", std::string("\xFF\xFE" "a\0\n\0", 6), kEncodingUcs2LittleEndian, "UCS-2LE",
         std::string("\xFF\xFE\xE9\0" "a\0\n\0", 8)},
        {"ucs-2 be", std::string("\xFE\xFF\0" "a", 4), kEncodingUcs2BigEndian, "UCS-2BE",
         std::string("\xFE\xFF\0\xE9\0" "a", 6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = WriteFile(std::string("e-") + c.name + ".txt", c.bytes);
        CQuilletEditorDoc* doc = Open(path);
        ASSERT_TRUE(doc);
        TovView& view = View(doc);
        EXPECT_EQ(c.encoding, view.GetEncoding());
        EXPECT_EQ(c.status, editor::PullViewStatus(view).encoding);
        // Unedited, every file goes back byte for byte.
        ASSERT_TRUE(doc->DoFileSave());
        EXPECT_EQ(c.bytes, ReadFile(path));
        Type(doc, "\xC3\xA9");
        ASSERT_TRUE(doc->DoFileSave());
        EXPECT_EQ(c.saved, ReadFile(path));
        EXPECT_TRUE(prompt.reports.empty());
        m_manager->CloseDocument(doc, true);
    }
}

TEST_F(DocumentTest, NewDocumentIsUtf8WithoutMarkWithTheDefaultLineEnds) {
    // As installed: LF.
    CQuilletEditorDoc* doc = New();
    ASSERT_TRUE(doc);
    TovView& view = View(doc);
    EXPECT_EQ(kEncodingUtf8NoMark, view.GetEncoding());
    EXPECT_EQ(kEolLf, view.Send(SCI_GETEOLMODE));
    // Return goes in as the document's line end.
    view.GetStc()->AddText("#!/bin/sh");
    view.GetStc()->NewLine();
    view.GetStc()->AddText(wxString::FromUTF8("echo caf\xC3\xA9"));
    view.GetStc()->NewLine();
    prompt.savePath = wxString::FromUTF8(Path("new.sh"));
    ASSERT_TRUE(doc->SaveAs(true));
    EXPECT_EQ("#!/bin/sh\necho caf\xC3\xA9\n", ReadFile(Path("new.sh")));

    // A line-end mode the user chose is what new documents get.
    GetAppSettings()->defaultEOL = kEolCrLf;
    CQuilletEditorDoc* dos = New();
    EXPECT_EQ(kEolCrLf, View(dos).Send(SCI_GETEOLMODE));
    // An empty file has no line ends of its own to follow either.
    CQuilletEditorDoc* empty = Open(WriteFile("empty.bat", ""));
    EXPECT_EQ(kEolCrLf, View(empty).Send(SCI_GETEOLMODE));
}

TEST_F(DocumentTest, EditsMarkModifiedAndFillTheEditLog) {
    CQuilletEditorDoc* doc = Open(WriteFile("a.txt", "0123456789\n"));
    TovView& view = View(doc);
    uint32_t before = DocumentModification::Now() - 1;
    Type(doc, "abc", 2);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(1, doc->GetModifiedState());
    ASSERT_EQ(1u, view.GetEditLog().size());
    EXPECT_EQ(DocumentModification::kInsert, view.GetEditLog()[0].type & 3);
    // A hit recorded at 5 before the insertion moves on by 3; one before it stays.
    EXPECT_EQ(8, view.MapTrackedPosition(5, before));
    EXPECT_EQ(1, view.MapTrackedPosition(1, before));
    view.GetStc()->DeleteRange(0, 4);
    EXPECT_EQ(-1, view.MapTrackedPosition(1, before));  // deleted with its text
    EXPECT_EQ(4, view.MapTrackedPosition(5, before));
    // Undoing back to the saved text reaches the save point.
    view.Send(SCI_UNDO);
    view.Send(SCI_UNDO);
    qtest::PumpEvents();
    EXPECT_EQ("0123456789\n", Text(doc));
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(DocumentTest, CloseQuestion) {
    // Cancel keeps the document open and modified.
    CQuilletEditorDoc* doc = Open(WriteFile("c.txt", "text"));
    Type(doc, "x");
    prompt.answers = {wxID_CANCEL};
    EXPECT_FALSE(doc->Close());
    ASSERT_EQ(1u, prompt.questions.size());
    EXPECT_TRUE(prompt.questions[0].StartsWith("Save file: c.txt ?"));
    EXPECT_EQ(1, doc->GetModifiedState());

    // Save writes the file and lets the document close.
    prompt.answers = {wxID_YES};
    EXPECT_TRUE(doc->OnSaveModified());
    EXPECT_EQ("xtext", ReadFile(Path("c.txt")));

    // Don't Save closes without writing.
    Type(doc, "y");
    prompt.answers = {wxID_NO};
    EXPECT_TRUE(doc->OnSaveModified());
    EXPECT_EQ(2, doc->GetModifiedState());
    EXPECT_EQ("xtext", ReadFile(Path("c.txt")));

    // An unmodified document closes without a question.
    CQuilletEditorDoc* clean = Open(WriteFile("d.txt", "d"));
    prompt.questions.clear();
    EXPECT_TRUE(clean->OnSaveModified());
    EXPECT_TRUE(prompt.questions.empty());

    // Save on an untitled document shows the save dialog; cancelling it keeps it open.
    CQuilletEditorDoc* untitled = New();
    ASSERT_TRUE(untitled);
    Type(untitled, "new");
    prompt.answers = {wxID_YES};
    prompt.savePath = "";
    EXPECT_FALSE(untitled->OnSaveModified());
    EXPECT_EQ(1, prompt.saveDialogs);
    EXPECT_EQ(1, untitled->GetModifiedState());
    // ... and choosing a name saves it there, UTF-8 without a mark as new documents are.
    prompt.answers = {wxID_YES};
    prompt.savePath = wxString::FromUTF8(Path("new.txt"));
    EXPECT_TRUE(untitled->OnSaveModified());
    EXPECT_EQ("new", ReadFile(Path("new.txt")));
    EXPECT_EQ(prompt.savePath, untitled->GetFilename());
}

TEST_F(DocumentTest, SaveAsMovesTheDocument) {
    std::string first = WriteFile("first.txt", "abc");
    CQuilletEditorDoc* doc = Open(first);
    Type(doc, "1");
    prompt.savePath = wxString::FromUTF8(Path("second.txt"));
    ASSERT_TRUE(doc->SaveAs(true));
    EXPECT_EQ("1abc", ReadFile(Path("second.txt")));
    EXPECT_EQ("abc", ReadFile(first));
    EXPECT_EQ(prompt.savePath, doc->GetFilename());
    EXPECT_FALSE(doc->IsModified());
    // Without a question it saves to its (new) path.
    Type(doc, "2");
    ASSERT_TRUE(doc->SaveAs(false));
    EXPECT_EQ(1, prompt.saveDialogs);
    EXPECT_EQ("21abc", ReadFile(Path("second.txt")));
}

TEST_F(DocumentTest, FailedSaveKeepsTheFileAndSaysSo) {
    std::string original(3000, 'o');
    std::string path = WriteFile("big.txt", original);
    // A second name for the same file: saving must write in place (after a backup).
    std::string linked = Path("linked.txt");
    fs::create_hard_link(path, linked);
    for (const std::string& p : {path, linked}) {
        SCOPED_TRACE(p);
        CQuilletEditorDoc* doc = Open(p);
        ASSERT_TRUE(doc);
        Type(doc, std::string(5000, 'n'));
        prompt.reports.clear();
        {
            qtest::ScopedFileSizeLimit limit(4000);
            EXPECT_FALSE(doc->DoFileSave());
        }
        EXPECT_EQ(original, ReadFile(path));
        ASSERT_EQ(1u, prompt.reports.size());
        EXPECT_NE(wxNOT_FOUND, prompt.reports[0].Find(wxString::FromUTF8(fs::path(p).filename().string())));
        EXPECT_TRUE(doc->IsModified());
        // No temporary file is left beside it.
        int files = 0;
        for (auto& e : fs::directory_iterator(Root())) files += e.is_regular_file() ? 1 : 0;
        EXPECT_EQ(2, files);
        m_manager->CloseDocument(doc, true);
    }
    EXPECT_EQ(2u, fs::hard_link_count(path));
    // Without the limit the in-place save goes through and both names see it.
    CQuilletEditorDoc* doc = Open(linked);
    Type(doc, "new ");
    ASSERT_TRUE(doc->DoFileSave());
    EXPECT_EQ("new " + original, ReadFile(path));
    EXPECT_EQ(2u, fs::hard_link_count(path));
}

TEST_F(DocumentTest, SaveThroughSymlinkKeepsTheLink) {
    std::string target = WriteFile("real.txt", "one");
    std::string link = Path("link.txt");
    fs::create_symlink(target, link);
    CQuilletEditorDoc* doc = Open(link);
    Type(doc, "+");
    ASSERT_TRUE(doc->DoFileSave());
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ("+one", ReadFile(target));
}

TEST_F(DocumentTest, UnencodableTextIsRefusedOnSave) {
    std::string path = WriteFile("ansi.txt", "pl\xE4in");
    CQuilletEditorDoc* doc = Open(path);
    ASSERT_EQ(kEncodingAnsi, View(doc).GetEncoding());
    Type(doc, "\xE6\x97\xA5");  // 日 has no place in windows-1252
    EXPECT_FALSE(doc->DoFileSave());
    EXPECT_EQ("pl\xE4in", ReadFile(path));
    ASSERT_EQ(1u, prompt.reports.size());
    EXPECT_NE(wxNOT_FOUND, prompt.reports[0].Find("line 1, column 1"));
}

TEST_F(DocumentTest, ExternalChange) {
    std::string path = WriteFile("ext.txt", "v1");
    CQuilletEditorDoc* doc = Open(path);

    doc->CheckExternalModification();  // untouched: nothing to ask
    EXPECT_TRUE(prompt.questions.empty());

    // Any other write time counts, however close to ours (another program may
    // write a second after we did).
    WriteFile("ext.txt", "v2");
    ShiftWriteTime(path, -1);
    prompt.answers = {wxID_NO};
    doc->CheckExternalModification();
    ASSERT_EQ(1u, prompt.questions.size());
    EXPECT_TRUE(prompt.questions[0].StartsWith("Warning: The file has been modified externally."));
    EXPECT_EQ("v1", Text(doc));
    // Declined: not asked again until the file changes once more.
    doc->CheckExternalModification();
    EXPECT_EQ(1u, prompt.questions.size());
    WriteFile("ext.txt", "v3\n");
    ShiftWriteTime(path, 30);
    prompt.answers = {wxID_YES};
    doc->CheckExternalModification();
    EXPECT_EQ(2u, prompt.questions.size());
    EXPECT_EQ("v3\n", Text(doc));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(0, View(doc).Send(SCI_CANUNDO));
    EXPECT_EQ(2, View(doc).Send(SCI_GETEOLMODE));

    // Auto refresh reloads a clean document without a question ...
    GetAppSettings()->autoRefresh = true;
    WriteFile("ext.txt", "v4\r\n");
    ShiftWriteTime(path, 60);
    doc->CheckExternalModification();
    EXPECT_EQ(2u, prompt.questions.size());
    EXPECT_EQ("v4\r\n", Text(doc));
    EXPECT_EQ(0, View(doc).Send(SCI_GETEOLMODE));
    // ... but never throws away unsaved edits without asking.
    Type(doc, "mine ");
    WriteFile("ext.txt", "v5");
    ShiftWriteTime(path, 90);
    prompt.answers = {wxID_NO};
    doc->CheckExternalModification();
    EXPECT_EQ(3u, prompt.questions.size());
    EXPECT_EQ("mine v4\r\n", Text(doc));
}

TEST_F(DocumentTest, FailedReloadKeepsTheText) {
    std::string path = WriteFile("r.txt", "kept");
    CQuilletEditorDoc* doc = Open(path);
    EXPECT_FALSE(doc->OnOpenDocument(wxString::FromUTF8(Path("missing.txt"))));
    EXPECT_EQ("kept", Text(doc));
    EXPECT_EQ(1u, prompt.reports.size());
}

TEST_F(DocumentTest, EncodingCommands) {
    CQuilletEditorDoc* doc = Open(WriteFile("e.txt", "\xEF\xBB\xBF" "abc"));
    TovView& view = View(doc);
    Type(doc, "x", 3);
    // Between the Unicode encodings nothing is asked and undo is kept.
    view.ConvertEncoding(kEncodingUcs2LittleEndian);
    EXPECT_TRUE(prompt.questions.empty());
    EXPECT_EQ(kEncodingUcs2LittleEndian, view.GetEncoding());
    EXPECT_NE(0, view.Send(SCI_CANUNDO));
    ASSERT_TRUE(doc->DoFileSave());
    EXPECT_EQ(std::string("\xFF\xFE" "a\0b\0c\0x\0", 10), ReadFile(Path("e.txt")));

    // Crossing to ANSI asks; Cancel changes nothing.
    view.GetStc()->GotoPos(2);
    prompt.answers = {wxID_NO};
    view.ConvertEncoding(kEncodingAnsi);
    EXPECT_EQ(1u, prompt.questions.size());
    EXPECT_EQ(kEncodingUcs2LittleEndian, view.GetEncoding());
    // Continue: same text, empty undo history, caret where it was.
    Type(doc, "\xC3\xA9", 4);
    view.GetStc()->GotoPos(2);
    prompt.answers = {wxID_YES};
    view.ConvertEncoding(kEncodingAnsi);
    EXPECT_EQ(kEncodingAnsi, view.GetEncoding());
    EXPECT_EQ(0, view.Send(SCI_CANUNDO));
    EXPECT_EQ(2, view.Send(SCI_GETCURRENTPOS));
    EXPECT_EQ("abcx\xC3\xA9", Text(doc));
    ASSERT_TRUE(doc->DoFileSave());
    EXPECT_EQ("abcx\xE9", ReadFile(Path("e.txt")));

    // A character ANSI cannot hold stops the conversion before the question.
    prompt.answers = {wxID_YES};
    view.ConvertEncoding(kEncodingUtf8);
    ASSERT_EQ(kEncodingUtf8, view.GetEncoding());
    prompt.answers = {wxID_YES};
    size_t asked = prompt.questions.size();
    Type(doc, "\xE6\x97\xA5");
    view.ConvertEncoding(kEncodingAnsi);
    EXPECT_EQ(asked, prompt.questions.size());
    EXPECT_EQ(kEncodingUtf8, view.GetEncoding());
    EXPECT_FALSE(prompt.reports.empty());

    // Read-only documents ignore the commands.
    view.OnReadOnlyMode();
    view.ConvertEncoding(kEncodingUtf8NoMark);
    view.ConvertEolMode(kEolLf);
    EXPECT_EQ(kEncodingUtf8, view.GetEncoding());
}

TEST_F(DocumentTest, HexSwitchAndBack) {
    std::string bytes("\xFF\xFE" "h\0i\0", 6);
    CQuilletEditorDoc* doc = Open(WriteFile("h.txt", bytes));
    ASSERT_TRUE(doc->SwitchToHexView());
    EXPECT_EQ(bytes, doc->GetRawBytes());
    EXPECT_EQ("", Text(doc));
    TovView& view = View(doc);
    view.LoadTextFromBytes(doc->GetRawBytes().size(), doc->GetRawBytes().data());
    EXPECT_EQ("hi", Text(doc));
    EXPECT_EQ(kEncodingUcs2LittleEndian, view.GetEncoding());
    EXPECT_EQ(0, view.Send(SCI_CANUNDO));
    Type(doc, "!");
    EXPECT_NE(0, view.Send(SCI_CANUNDO));

    // A text the encoding cannot hold stays in the text view, untouched.
    CQuilletEditorDoc* ansi = Open(WriteFile("a.txt", "\xE9x"));
    ASSERT_EQ(kEncodingAnsi, View(ansi).GetEncoding());
    Type(ansi, "\xE6\x97\xA5");
    EXPECT_FALSE(ansi->SwitchToHexView());
    EXPECT_EQ("\xE6\x97\xA5\xC3\xA9x", Text(ansi));
    EXPECT_FALSE(ansi->HasRawBytes());
}

TEST_F(DocumentTest, BinaryBytesBeyondTheRawLimitAreAllKept) {
    std::string bytes(10000, '\x01');
    std::string path = WriteFile("bin.dat", bytes);
    CQuilletEditorDoc* doc = New();
    doc->SetRawLimit(4096);
    doc->AppendRawBytes(bytes.data(), 4096, wxString::FromUTF8(path));
    EXPECT_EQ(bytes, doc->GetRawBytes());
}

// A file taken as binary holds raw bytes and no text. Without a hex view
// attached, every save road writes those bytes, never the empty text.
TEST_F(DocumentTest, BinaryDocumentWithoutItsHexViewSavesItsBytes) {
    CAppSettings* settings = GetAppSettings();
    const bool hexForBinary = settings->OpenHexViewForBinary;
    settings->OpenHexViewForBinary = true;
    const std::string bytes("\x7F" "ELF\x02\x01\x00\x00payload\x01\x02\x03 and more", 27);
    struct Road {
        const char* name;
        std::function<bool(CQuilletEditorDoc*, const std::string& target)> save;
        bool toOwnFile;
    };
    const Road roads[] = {
        {"Save", [](CQuilletEditorDoc* doc, const std::string&) { return doc->Save(); }, true},
        {"Save As", [this](CQuilletEditorDoc* doc, const std::string& target) {
             prompt.savePath = wxString::FromUTF8(target);
             return doc->SaveAs(true);
         }, false},
        {"Save a copy", [](CQuilletEditorDoc* doc, const std::string& target) {
             return doc->SaveCopyTo(wxString::FromUTF8(target));
         }, false},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        const std::string path = WriteFile("prog.bin", bytes);
        const std::string target = Path("copy.bin");
        std::error_code ec;
        fs::remove(target, ec);
        CQuilletEditorDoc* doc = Open(path);
        ASSERT_NE(doc, nullptr);
        ASSERT_TRUE(doc->IsBinary());
        ASSERT_EQ(doc->GetHexView(), nullptr);
        EXPECT_TRUE(road.save(doc, target));
        EXPECT_EQ(ReadFile(path), bytes);
        if (!road.toOwnFile) {
            EXPECT_EQ(ReadFile(target), bytes);
        }
        EXPECT_EQ(prompt.reports, std::vector<wxString>{});
        // The hex view taken later shows the same bytes.
        ASSERT_TRUE(doc->SwitchToHexView());
        EXPECT_EQ(doc->GetRawBytes(), bytes);
        m_manager->CloseDocument(doc, true);
    }
    settings->OpenHexViewForBinary = hexForBinary;
}

TEST_F(DocumentTest, MixedLineEnds) {
    GetAppSettings()->autoConvert = true;
    GetAppSettings()->defaultEOL = kEolLf;
    CQuilletEditorDoc* doc = Open(WriteFile("m.txt", "a\r\nb\nc\r\n"));
    EXPECT_EQ(kEolLf, View(doc).Send(SCI_GETEOLMODE));
    EXPECT_EQ("a\nb\nc\n", Text(doc));
    // One line without an end takes the default.
    GetAppSettings()->defaultEOL = kEolCr;
    CQuilletEditorDoc* one = Open(WriteFile("o.txt", "single"));
    EXPECT_EQ(kEolCr, View(one).Send(SCI_GETEOLMODE));
}

}  // namespace
