// The session files with the real application object: documents reopened at the
// next start with their caret lines and the active one active, bookmarks kept
// across a restart, a corrupt history file kept aside while the editor starts.
#include "core/AppSettings.h"
#include "core/BookmarkList.h"
#include "core/BookmarksFile.h"
#include "editor/DocEnumeration.h"
#include "app/QuilletEditorApp.h"
#include "app/SessionHistory.h"
#include "app/UnsavedText.h"
#include "core/CommandIds.h"
#include "core/TempFolder.h"
#include "core/UnsavedCopies.h"
#include "editor/HexView.h"
#include "platform/AtomicFile.h"
#include "platform/FileNames.h"
#include "editor/RemoteDocumentInfo.h"
#include "editor/TovDoc.h"
#include "editor/TovView.h"
#include "mainframe/MainFrame.h"
#include "tests/core/MessageBoxDouble.h"
#include "tests/support/TestSupport.h"

#include <filesystem>
#include <tinyxml.h>
#include <wx/log.h>
#include <wx/aui/auibook.h>
#include <wx/docview.h>
#include <wx/filename.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

std::string Lines(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "line " + std::to_string(i + 1) + "\n";
    return text;
}

class SessionAppTest : public qtest::SandboxTest {
protected:
    void TearDown() override
    {
        Stop();
        SandboxTest::TearDown();
    }

    // Starts the editor as the executable does; the test binary's own wx
    // application object stays the one the toolkit talks to.
    void Start()
    {
        wxAppConsole* testApp = wxApp::GetInstance();
        m_app = std::make_unique<CQuilletEditorApp>();
        wxApp::SetInstance(testApp);
        ASSERT_TRUE(m_app->InitInstance());
        qtest::PumpEvents();
        GetAppSettings()->saveLastOpenDocs = true;
    }

    // Closes the main frame the way the window's close box does, then exits.
    void Stop()
    {
        if (!m_app)
            return;
        if (CMainFrame* frame = m_app->GetMainFrame()) {
            frame->Close(true);
            qtest::PumpEvents();
        }
        m_app->ExitInstance();
        wxAppConsole* testApp = wxApp::GetInstance();
        m_app.reset();
        wxApp::SetInstance(testApp);
        qtest::PumpEvents();
    }

    // Paths of the open documents in enumeration order.
    std::vector<std::string> OpenPaths() const
    {
        std::vector<wxDocument*> docs;
        GetAllDocuments(docs);
        std::vector<std::string> paths;
        for (wxDocument* doc : docs)
            paths.push_back(doc->GetFilename().utf8_string());
        return paths;
    }

    static TovView* ViewOf(wxDocument* doc) { return doc ? wxDynamicCast(doc->GetFirstView(), TovView) : nullptr; }

    wxDocument* Open(const std::string& path, int line)
    {
        wxDocument* doc = m_app->OpenDocumentFile(wxString::FromUTF8(path));
        EXPECT_NE(doc, nullptr) << path;
        if (TovView* view = ViewOf(doc))
            view->GotoLine(line);
        qtest::PumpEvents();
        return doc;
    }

    std::unique_ptr<CQuilletEditorApp> m_app;
    ScriptedMessageBox m_box;
};

TEST_F(SessionAppTest, TheLastSessionReopensWithCaretLinesAndTheActiveDocument)
{
    const std::string a = WriteFile("docs/a.txt", Lines(40));
    const std::string b = WriteFile("docs/b b.txt", Lines(40));
    const std::string c = WriteFile("docs/c.txt", Lines(40));

    Start();
    Open(a, 12);
    Open(b, 30);
    Open(c, 5);
    m_app->NewDocument();  // untitled: written with an empty path, skipped later
    ActivateDocumentFrame(m_app->OpenDocumentFile(wxString::FromUTF8(b)));
    qtest::PumpEvents();
    ASSERT_EQ(GetActiveChildDocument()->GetFilename().utf8_string(), b);
    Stop();

    // The file as written: no declaration, four blanks a level, CR LF.
    EXPECT_EQ(ReadFile(Path("home/.config/Quillet Editor/history.xml")),
              "<project>\r\n"
              "    <openedDocuments>\r\n"
              "        <openedDoc path=\"" + a + "\" lineNo=\"12\" />\r\n"
              "        <openedDoc path=\"" + b + "\" lineNo=\"30\" />\r\n"
              "        <openedDoc path=\"" + c + "\" lineNo=\"5\" />\r\n"
              "    </openedDocuments>\r\n"
              "    <activeDoc path=\"" + b + "\" lineNo=\"30\" />\r\n"
              "</project>\r\n");

    // The next start: the active one is reopened first in the file order but
    // comes to the front last.
    Start();
    ASSERT_EQ(OpenPaths(), (std::vector<std::string>{a, b, c}));
    std::vector<wxDocument*> docs;
    GetAllDocuments(docs);
    EXPECT_EQ(ViewOf(docs[0])->GetCurrentLine(), 12);
    EXPECT_EQ(ViewOf(docs[1])->GetCurrentLine(), 30);
    EXPECT_EQ(ViewOf(docs[2])->GetCurrentLine(), 5);
    ASSERT_NE(GetActiveChildDocument(), nullptr);
    EXPECT_EQ(GetActiveChildDocument()->GetFilename().utf8_string(), b);
    EXPECT_TRUE(m_box.asked.empty());
}

TEST_F(SessionAppTest, WithTheOptionOffTheFileIsEmptyAndNothingReopens)
{
    const std::string a = WriteFile("docs/a.txt", Lines(3));
    Start();
    Open(a, 1);
    GetAppSettings()->saveLastOpenDocs = false;
    Stop();
    EXPECT_EQ(ReadFile(Path("home/.config/Quillet Editor/history.xml")), "");

    Start();
    for (const std::string& path : OpenPaths())
        EXPECT_NE(path, a);
    EXPECT_FALSE(Exists(Path("home/.config/Quillet Editor/history.xml.bad")));
}

TEST_F(SessionAppTest, ACorruptHistoryIsKeptAsideAndTheEditorStarts)
{
    const std::string garbage = "<project><openedDocuments><openedDoc path=\"/x\"";
    WriteFile("home/.config/Quillet Editor/history.xml", garbage);
    Start();
    EXPECT_TRUE(m_app->StartupCompleted());
    EXPECT_EQ(ReadFile(Path("home/.config/Quillet Editor/history.xml.bad")), garbage);
    ASSERT_EQ(m_box.asked.size(), 1u);
    EXPECT_NE(m_box.asked[0].text.Find("history.xml.bad"), wxNOT_FOUND);

    // The next close writes a good file beside the kept one.
    Stop();
    TiXmlDocument saved;
    EXPECT_TRUE(saved.LoadFile(Path("home/.config/Quillet Editor/history.xml").c_str()));
    EXPECT_EQ(ReadFile(Path("home/.config/Quillet Editor/history.xml.bad")), garbage);
}

TEST_F(SessionAppTest, EntriesThatCannotBeOpenedAreSkippedOneByOne)
{
    const std::string a = WriteFile("docs/a.txt", Lines(10));
    const std::string upper = WriteFile("docs/A.txt", Lines(10));
    WriteFile("home/.config/Quillet Editor/history.xml",
              "<project><openedDocuments>"
              "<openedDoc path=\"" + Path("docs/gone.txt") + "\" lineNo=\"3\" />"
              "<openedDoc lineNo=\"3\" />"
              "<openedDoc path=\"\" />"
              "<openedDoc path=\"" + a + "\" lineNo=\"-4\" />"
              "<openedDoc path=\"" + a + "\" lineNo=\"7\" />"
              "<openedDoc path=\"" + upper + "\" lineNo=\"999\" />"
              "<openedDoc path=\"" + Path("docs") + "\" />"
              "</openedDocuments></project>");
    Start();
    // Listed twice, opened once; paths differing in case are different files.
    ASSERT_EQ(OpenPaths(), (std::vector<std::string>{a, upper}));
    std::vector<wxDocument*> docs;
    GetAllDocuments(docs);
    EXPECT_EQ(ViewOf(docs[0])->GetCurrentLine(), 7);
    EXPECT_EQ(ViewOf(docs[1])->GetCurrentLine(), 10);  // clamped to the last line
    EXPECT_TRUE(m_box.asked.empty());
}

TEST_F(SessionAppTest, RemoteDocumentsAreNotWritten)
{
    const std::string local = WriteFile("docs/local.txt", Lines(3));
    const std::string remote = WriteFile("docs/remote.txt", Lines(3));
    Start();
    Open(local, 0);
    wxDocument* doc = Open(remote, 2);
    auto* tov = wxDynamicCast(doc, TovDoc);
    ASSERT_NE(tov, nullptr);
    // Stands for the link to an FTP connection; it is never followed here.
    static int link;
    tov->SetRemoteInfo(std::shared_ptr<RemoteDocumentInfo>(std::shared_ptr<void>(),
                                                           reinterpret_cast<RemoteDocumentInfo*>(&link)));
    wxString error;
    ASSERT_TRUE(SaveHistory(&error)) << error;
    tov->SetRemoteInfo(nullptr);

    const std::string text = ReadFile(Path("home/.config/Quillet Editor/history.xml"));
    EXPECT_NE(text.find(local), std::string::npos) << text;
    EXPECT_EQ(text.find("remote.txt"), std::string::npos) << text;
}

TEST_F(SessionAppTest, AHistoryKeptBehindALinkIsWrittenThroughIt)
{
    const std::string target = WriteFile("dotfiles/history.xml", "<project><openedDocuments /></project>");
    const std::string history = Path("home/.config/Quillet Editor/history.xml");
    std::filesystem::create_directories(Path("home/.config/Quillet Editor"));
    std::filesystem::create_symlink(target, history);
    const std::string local = WriteFile("docs/local.txt", Lines(3));
    Start();
    Open(local, 0);
    wxString error;
    ASSERT_TRUE(SaveHistory(&error)) << error;
    EXPECT_TRUE(std::filesystem::is_symlink(history));
    EXPECT_NE(ReadFile(target).find(local), std::string::npos);
}

TEST_F(SessionAppTest, AFailedHistoryWriteIsReportedAndKeepsTheOldFile)
{
    const std::string old = "<project><openedDocuments /></project>";
    WriteFile("home/.config/Quillet Editor/history.xml", old);
    const std::string a = WriteFile("docs/" + std::string(200, 'x') + ".txt", Lines(3));
    Start();
    Open(a, 0);
    {
        qtest::ScopedFileSizeLimit limit(64);
        wxString error;
        EXPECT_FALSE(SaveHistory(&error));
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(SaveHistory());
    }
    ASSERT_EQ(m_box.asked.size(), 1u);
    EXPECT_EQ(ReadFile(Path("home/.config/Quillet Editor/history.xml")), old);
}

TEST_F(SessionAppTest, BookmarksSurviveARestartAndNamesContinue)
{
    const std::string a = WriteFile("docs/a.txt", Lines(20));
    Start();
    BookmarkList& list = m_app->GetMainFrame()->m_bookmarkList;
    EXPECT_TRUE(list.empty());
    list.AddNamed(wxString::FromUTF8(a), 4);
    list.AddNamed(wxString::FromUTF8(a), 17);
    Stop();

    Start();
    BookmarkList& loaded = m_app->GetMainFrame()->m_bookmarkList;
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded.at(0)->name, "bookmark 1");
    EXPECT_EQ(loaded.at(1)->line, 17);
    EXPECT_EQ(loaded.at(1)->fileLocation.utf8_string(), a);
    EXPECT_EQ(loaded.at(1)->view, nullptr);
    EXPECT_EQ(loaded.AddNamed(wxString::FromUTF8(a), 1)->name, "bookmark 3");

    // With the option off the file is not written at the close.
    GetAppSettings()->saveBmExitApp = false;
    Stop();
    Start();
    EXPECT_EQ(m_app->GetMainFrame()->m_bookmarkList.size(), 2u);
}

}  // namespace

namespace {

// A document's link to a server that only names the server.
class NamedServer : public RemoteDocumentInfo {
public:
    explicit NamedServer(const wxString& name) : m_name(name) {}
    bool ReadRemoteFile(const wxString&, std::string&, wxString& error) override
    {
        error = "not connected";
        return false;
    }
    bool WriteRemoteFile(const wxString&, const std::string&, wxString& error) override
    {
        error = "not connected";
        return false;
    }
    wxString GetServerName() const override { return m_name; }

private:
    wxString m_name;
};

// Two files of the same path on two servers: each tab's tip and the title bar
// name the server as well as the path.
TEST_F(SessionAppTest, RemoteFilesOfTheSamePathAreToldApartByTheirServers)
{
    const std::string a = WriteFile("one/notes.txt", Lines(3));
    const std::string b = WriteFile("two/notes.txt", Lines(3));
    Start();
    wxDocument* docs[] = {Open(a, 0), Open(b, 0)};
    const wxString servers[] = {"joe@alpha.example:21", "joe@beta.example:2121"};
    for (int i = 0; i < 2; ++i) {
        auto* tov = wxDynamicCast(docs[i], TovDoc);
        ASSERT_TRUE(tov);
        tov->SetRemoteInfo(std::make_shared<NamedServer>(servers[i]));
        tov->SetFilename("/pub/notes.txt", true);
    }
    qtest::PumpEvents();
    CMainFrame* frame = m_app->GetMainFrame();
    wxAuiNotebook* book = frame->GetNotebook();
    ASSERT_TRUE(book);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(servers[i].utf8_string());
        const wxString location = "ftp://" + servers[i] + "/pub/notes.txt";
        int page = book->GetPageIndex(docs[i]->GetFirstView()->GetFrame());
        ASSERT_NE(page, wxNOT_FOUND);
        EXPECT_EQ(book->GetPageToolTip(page), location);
        ActivateDocumentFrame(docs[i]);
        qtest::PumpEvents();
        frame->RefreshFrameTitle();
        EXPECT_EQ(frame->GetTitle(), "Quillet Editor - " + location);
    }
    // Local again, to be closed as local files.
    const std::string paths[] = {a, b};
    for (int i = 0; i < 2; ++i) {
        wxDynamicCast(docs[i], TovDoc)->SetRemoteInfo(nullptr);
        docs[i]->SetFilename(wxString::FromUTF8(paths[i]), true);
    }
}

}  // namespace

// Unsaved text kept when a session ended comes back into its own file, as one
// step Undo takes back, whatever bytes the file's name holds; a copy whose record
// cannot be read is kept aside and told in one message, and the others are
// still offered.
TEST_F(SessionAppTest, UnsavedTextComesBackIntoItsFileWhateverItsName)
{
    const std::vector<std::string> names = {"plain.txt", "caf\xe9.txt", "a\xf4\x90\x80\x80.txt",
                                            "s\xed\xa0\x80.txt", "\xf7\xbf\xbf\xbf"};
    std::vector<std::string> files;
    for (size_t i = 0; i < names.size(); ++i) {
        files.push_back(WriteFile("docs/" + names[i], "on disk\n"));
        const wxString path = platform::PathFromBytes(files.back());
        ASSERT_TRUE(WriteUnsavedCopy(path, platform::DisplayPath(wxFileName(path).GetFullName()),
                                     "kept " + std::to_string(i) + "\n"));
    }
    const std::string state = platform::StateFolder();
    ASSERT_FALSE(state.empty());
    WriteFile(state.substr(Root().size() + 1) + "/unsaved-Bad001", "damaged\n");
    WriteFile(state.substr(Root().size() + 1) + "/unsaved-Bad001.doc",
              "quillet-unsaved 1\npath=/w/\xf4\x90\x80\x80\ntitle=x\n");

    m_box.answers.assign(names.size() + 1, 0);  // the report, then Restore for each copy
    Start();
    size_t reports = 0, offers = 0;
    for (const auto& asked : m_box.asked) {
        if (asked.text.Contains("damaged")) {
            ++reports;
            EXPECT_TRUE(asked.text.Contains(state + "/unsaved-Bad001.bad")) << asked.text;
        } else if (asked.text.Contains("Open that text again?")) {
            ++offers;
        }
    }
    EXPECT_EQ(reports, 1u);
    EXPECT_EQ(offers, names.size());
    EXPECT_EQ(ReadFile(state + "/unsaved-Bad001.bad"), "damaged\n");

    std::vector<wxDocument*> docs;
    GetAllDocuments(docs);
    ASSERT_EQ(docs.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(i);
        wxDocument* doc = nullptr;
        for (wxDocument* d : docs)
            if (platform::PathBytes(d->GetFilename()) == files[i])
                doc = d;
        ASSERT_NE(doc, nullptr) << "the file of the copy was not opened";
        TovView* view = ViewOf(doc);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->GetCtrl().GetTextBytes(), "kept " + std::to_string(i) + "\n");
        EXPECT_TRUE(doc->IsModified());
        ActivateDocumentFrame(doc);
        qtest::PumpEvents();
        wxCommandEvent undo(wxEVT_MENU, CommandToWxId(cmd::ID_EDIT_UNDO));
        m_app->GetMainFrame()->ProcessWindowEvent(undo);
        qtest::PumpEvents();
        EXPECT_EQ(view->GetCtrl().GetTextBytes(), "on disk\n");
    }
    EXPECT_TRUE(FindUnsavedCopies().empty());
}


// Each copy left by an end comes back at the next start as it was written, and
// File > Save then writes what the document held: the bytes a file's open gave
// the editing component (a byte that is no UTF-8, a character cut short), the
// bytes of the hex view (back in the hex view, whether the file opens in it or
// as text), a copy larger than any settings
// file, a text whose record was lost (as a new document), a copy kept outside
// the state folder (named in the question). Only a copy whose record cannot be
// read goes aside with its text, named in the one message, and no document is
// opened for it; nothing is told again at the next start.
TEST_F(SessionAppTest, EveryCopyOfUnsavedTextComesBackByteForByteOrIsKeptAside)
{
    const std::string state = platform::StateFolder();
    ASSERT_FALSE(state.empty());
    const std::string runtime = platform::PathBytes(GetRuntimeFolder());
    const std::string tmp = platform::PathBytes(GetUserTempFolder());
    ASSERT_FALSE(runtime.empty());
    ASSERT_FALSE(tmp.empty());
    std::string big;
    while (big.size() < (33u << 20))
        big += "a line of a file larger than any settings file " + std::to_string(big.size()) + "\n";
    enum class Record { Text, Hex, None, Folder, Huge };
    enum class Outcome { Restored, InHexView, NewDocument, Aside, Removed };
    const struct Row {
        const char* name;
        std::string folder;   // where the copy is
        const char* file;     // the document's file under docs/, empty for untitled
        std::string onDisk;
        std::string copy;
        Record record;
        Outcome outcome;
    } rows[] = {
        {"unsaved-StrayF", state, "stray.txt", "caf\xc3\xa9 \xff end\n", "ZZcaf\xc3\xa9 \xff end\n", Record::Text,
         Outcome::Restored},
        {"unsaved-CutChr", state, "", "", "price 5 \xe2\x82", Record::Text, Outcome::NewDocument},
        {"unsaved-Zeroes", state, "zero.txt", "second on disk\n", std::string("kept\0text\n", 10), Record::Text,
         Outcome::Restored},
        {"unsaved-HexVew", state, "h.txt", "hello\nx", "hello\nxy", Record::Hex, Outcome::InHexView},
        {"unsaved-Binary", state, "b.dat", std::string("\0\1\2 binary", 10), std::string("\0\1\3 binary!", 11),
         Record::Hex, Outcome::InHexView},
        {"unsaved-LargeT", state, "large.txt", big, "token" + big, Record::Text, Outcome::Restored},
        {"unsaved-NoRcrd", state, "", "", "text whose record was lost\n", Record::None, Outcome::NewDocument},
        {"unsaved-EmptyN", state, "", "", "", Record::None, Outcome::Removed},
        {"unsaved-RunDir", runtime, "run.txt", "run on disk\n", "run kept\n", Record::Text, Outcome::Restored},
        {"unsaved-TmpDir", tmp, "tmp.txt", "tmp on disk\n", "tmp kept\n", Record::Text, Outcome::Restored},
        {"unsaved-Folder", state, "", "", "text beside a folder\n", Record::Folder, Outcome::Aside},
        {"unsaved-HugeRc", state, "", "", "text beside a huge record\n", Record::Huge, Outcome::Aside},
    };
    for (const Row& row : rows) {
        const std::string path = *row.file ? WriteFile(std::string("docs/") + row.file, row.onDisk) : std::string();
        const std::string text = row.folder + "/" + row.name, record = text + ".doc";
        const std::string format = FormatUnsavedRecord(platform::PathFromBytes(path), row.file, row.record == Record::Hex);
        WriteFile(text.substr(Root().size() + 1), row.copy);
        if (row.record == Record::Text || row.record == Record::Hex)
            WriteFile(record.substr(Root().size() + 1), format);
        else if (row.record == Record::Folder)
            std::filesystem::create_directories(record);
        else if (row.record == Record::Huge)
            WriteFile(record.substr(Root().size() + 1), format + std::string(33u << 20, 'x') + "\n");
    }

    m_box.answers.assign(20, 0);  // the report, Restore for each copy, Yes to open the large file
    Start();
    std::vector<wxString> reports, offers;
    for (const auto& asked : m_box.asked)
        if (asked.text.Contains("Open that text again?"))
            offers.push_back(asked.text);
        else if (!asked.text.Contains("file size is larger"))
            reports.push_back(asked.text);
    ASSERT_EQ(reports.size(), 1u) << reports.back();
    std::vector<wxDocument*> docs;
    GetAllDocuments(docs);
    std::vector<wxDocument*> untitled;
    for (wxDocument* doc : docs)
        if (doc->GetFilename().empty())
            untitled.push_back(doc);
    size_t restored = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string text = row.folder + "/" + row.name;
        wxString offer;
        for (const wxString& o : offers)
            if (o.Contains(wxString::FromUTF8(text + "\"")))
                offer = o;
        EXPECT_EQ(reports[0].Contains(wxString::FromUTF8(text + ".bad")), row.outcome == Outcome::Aside) << reports[0];
        if (row.outcome == Outcome::Aside) {
            EXPECT_TRUE(offer.empty());
            EXPECT_TRUE(ReadFile(text + ".bad") == row.copy);
            EXPECT_TRUE(Exists(text + ".doc.bad"));
            EXPECT_FALSE(Exists(text));
            continue;
        }
        EXPECT_FALSE(Exists(text));
        EXPECT_FALSE(Exists(text + ".doc"));
        if (row.outcome == Outcome::Removed) {
            EXPECT_TRUE(offer.empty());
            continue;
        }
        ASSERT_FALSE(offer.empty()) << "not offered";
        // Kept outside the state folder: the question says where and why.
        EXPECT_EQ(offer.Contains("could not take it"), row.folder != state) << offer;
        EXPECT_EQ(offer.Contains("opened as a new document"), row.record == Record::None) << offer;
        wxDocument* doc = nullptr;
        if (row.outcome == Outcome::NewDocument) {
            ASSERT_LT(restored, untitled.size());
            doc = untitled[restored++];
        } else {
            for (wxDocument* d : docs)
                if (platform::PathBytes(d->GetFilename()) == Path(std::string("docs/") + row.file))
                    doc = d;
        }
        ASSERT_NE(doc, nullptr) << "no document for the copy";
        EXPECT_TRUE(doc->IsModified());
        auto* tov = wxDynamicCast(doc, TovDoc);
        ASSERT_NE(tov, nullptr);
        if (row.outcome == Outcome::InHexView) {
            EXPECT_TRUE(wxDynamicCast(doc->GetFirstView(), CHexView));
            EXPECT_TRUE(tov->GetRawBytes() == row.copy);
        } else {
            ASSERT_NE(ViewOf(doc), nullptr);
            EXPECT_TRUE(ViewOf(doc)->GetCtrl().GetTextBytes() == row.copy);
        }
        if (row.outcome == Outcome::NewDocument)
            continue;
        // File > Save writes the bytes the document holds.
        ActivateDocumentFrame(doc);
        qtest::PumpEvents();
        wxCommandEvent save(wxEVT_MENU, CommandToWxId(cmd::ID_FILE_SAVE));
        m_app->GetMainFrame()->ProcessWindowEvent(save);
        qtest::PumpEvents();
        EXPECT_FALSE(doc->IsModified());
        EXPECT_TRUE(ReadFile(Path(std::string("docs/") + row.file)) == row.copy) << "saved";
    }
    EXPECT_EQ(restored, untitled.size());
    EXPECT_TRUE(FindUnsavedCopies(true).empty());

    // Nothing is told again at the next start, and nothing kept aside is lost.
    for (wxDocument* doc : untitled)
        doc->Modify(false);
    Stop();
    // Reopened, it would ask again whether to open a file of that size.
    std::filesystem::remove(Path("docs/large.txt"));
    m_box.asked.clear();
    m_box.answers.clear();
    Start();
    EXPECT_TRUE(m_box.asked.empty()) << m_box.asked[0].text;
    for (const Row& row : rows) {
        if (row.outcome == Outcome::Aside) {
            EXPECT_TRUE(ReadFile(row.folder + "/" + row.name + ".bad") == row.copy) << row.name;
        }
    }
}

// The copy written when the editor has to end holds every byte of its document,
// a zero byte and what follows it too.
TEST_F(SessionAppTest, ACopyOfUnsavedTextHoldsEveryByteOfItsDocument)
{
    const std::string a = WriteFile("docs/a.txt", "on disk\n");
    Start();
    wxDocument* doc = Open(a, 0);
    TovView* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    const std::string text("kept\0text\n", 10);
    view->GetCtrl().SetText(text);
    doc->Modify(true);
    ASSERT_EQ(WriteUnsavedCopiesOfOpenDocuments(), 0);
    const std::vector<UnsavedCopy> copies = FindUnsavedCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(ReadFile(copies[0].textFile) == text);
    RemoveUnsavedCopy(copies[0]);
    doc->Modify(false);
}

namespace {

// While alive, takes what the toolkit would show in a message box of its own
// (its log's warnings and errors).
class ToolkitBoxes : public wxLog {
public:
    ToolkitBoxes() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~ToolkitBoxes() override { wxLog::SetActiveTarget(m_previous); }
    std::vector<wxString> shown;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&) override
    {
        if (level <= wxLOG_Warning)
            shown.push_back(message);
    }

private:
    wxLog* m_previous;
};

size_t Occurrences(const wxString& text, const wxString& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != wxString::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

}  // namespace

// Every write of the exit fails (a full disk): the registry file is told once,
// in the one message that lists the other files, and nowhere else.
TEST_F(SessionAppTest, AFullDiskAtExitIsToldInOneMessage)
{
    const std::string a = WriteFile("docs/a.txt", Lines(3));
    Start();
    Open(a, 1);
    m_box.asked.clear();
    ToolkitBoxes boxes;
    {
        qtest::ScopedFileSizeLimit full(0);
        Stop();
    }
    for (const wxString& shown : boxes.shown)
        ADD_FAILURE() << "shown in a box of its own: " << shown;
    ASSERT_EQ(m_box.asked.size(), 1u);
    const wxString& told = m_box.asked[0].text;
    EXPECT_EQ(Occurrences(told, "Ortolan.conf\" could not be written"), 1u) << told;
    EXPECT_TRUE(told.Contains("history.xml")) << told;
}

namespace {

long PeakMemoryKb()
{
    struct rusage usage;
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

// A damaged registry file, however large or long its lines, is read within the
// settings readers' bounds and told in a short message: the first few bad lines
// and how many more; the file is kept aside as it was.
TEST_F(SessionAppTest, ADamagedRegistryFileIsToldInAShortMessage)
{
    std::string manyBad = "[My Recent Files]\n";
    while (manyBad.size() < 200 * 1024)
        manyBad += "this line has no value\n";
    const size_t badLines = std::count(manyBad.begin(), manyBad.end(), '\n') - 1;
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> told;
    } cases[] = {
        {"200 KB of bad lines", manyBad,
         {"Line 2:", "Line 6:", "and " + std::to_string(badLines - 5) + " more"}},
        {"one 50 MiB line", "[My Recent Files]\nFile1=/" + std::string(50u << 20, 'x') + "\n", {"too large"}},
        {"each kind of bad line",
         "[My Recent Files]\nFile1=/a\n[Open\n[Shortcuts] tail\nFile1=/b\nkey only\n[My Recent Files]\nFile1=/c\n"
         " = no key\n",
         {"Line 3:", "Line 4:", "Line 6:", "Line 7:", "Line 8:", "and 1 more"}},
    };
    const std::string conf = Path("home/.config/Quillet Editor/Ortolan.conf");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(conf + ".bad");
        WriteFile("home/.config/Quillet Editor/Ortolan.conf", c.text);
        m_box.asked.clear();
        const long before = PeakMemoryKb();
        Start();
        EXPECT_LT(PeakMemoryKb() - before, 256 * 1024) << "KB more at the peak";
        ASSERT_EQ(m_box.asked.size(), 1u);
        const wxString& told = m_box.asked[0].text;
        EXPECT_TRUE(told.Contains("Ortolan.conf.bad")) << told;
        for (const std::string& part : c.told)
            EXPECT_TRUE(told.Contains(part)) << part << " in:\n" << told;
        // A box that fits a small screen.
        EXPECT_LE(told.Freq('\n'), 12u) << told;
        EXPECT_LE(told.length(), 2000u);
        EXPECT_TRUE(ReadFile(conf + ".bad") == c.text);
        Stop();
        // What the exit wrote in its place is read again without a word.
        m_box.asked.clear();
        Start();
        EXPECT_TRUE(m_box.asked.empty()) << m_box.asked[0].text;
        Stop();
    }
}

// The link of a document to a file on an FTP server, as the copies see it: its
// server and path. Nothing is ever read or written through it here.
class NamedRemoteLink : public RemoteDocumentInfo {
public:
    bool ReadRemoteFile(const wxString&, std::string&, wxString& error) override
    {
        error = "not connected";
        return false;
    }
    bool WriteRemoteFile(const wxString&, const std::string&, wxString& error) override
    {
        error = "not connected";
        return false;
    }
    wxString GetServerName() const override { return "me@127.0.0.1:2121"; }
};

// The unsaved text of a document opened from an FTP server keeps where it came
// from (server and path), its encoding and its line ends; the next start names
// the remote file in its question and gives the text back, in that encoding,
// as a new document, never as a local file of the remote path's name.
TEST_F(SessionAppTest, TheCopyOfAnFtpDocumentNamesItsRemoteFile)
{
    const std::string file = WriteFile("docs/r.txt", "remote\r\n");
    Start();
    wxDocument* doc = Open(file, 0);
    auto* tov = wxDynamicCast(doc, TovDoc);
    ASSERT_NE(tov, nullptr);
    // The document's path stands for the path on the server.
    tov->SetRemoteInfo(std::make_shared<NamedRemoteLink>());
    TovView* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    view->SetEncoding(kEncodingUcs2LittleEndian);
    view->GetCtrl().SetText(std::string("changed remote\r\n"));
    tov->Modify(true);
    std::vector<std::string> written;
    EXPECT_EQ(WriteUnsavedCopiesOfOpenDocuments(&written), 0);
    ASSERT_EQ(written.size(), 1u);
    tov->Modify(false);
    tov->SetRemoteInfo(nullptr);
    Stop();

    UnsavedRecord record;
    ASSERT_TRUE(ParseUnsavedRecord(ReadFile(written[0] + ".doc"), record));
    const wxString location = "ftp://me@127.0.0.1:2121" + wxString::FromUTF8(file);
    EXPECT_EQ(record.remote, location);
    EXPECT_TRUE(record.path.empty());
    EXPECT_EQ(record.encoding, kEncodingUcs2LittleEndian);

    // Only the copy comes back: not the session's documents.
    std::remove(Path("home/.config/Quillet Editor/history.xml").c_str());
    m_box.answers.assign(1, 0);
    Start();
    ASSERT_EQ(m_box.asked.size(), 1u);
    EXPECT_TRUE(m_box.asked[0].text.Contains(location)) << m_box.asked[0].text;
    std::vector<wxDocument*> docs;
    GetAllDocuments(docs);
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_TRUE(docs[0]->GetFilename().empty()) << docs[0]->GetFilename();
    ASSERT_NE(ViewOf(docs[0]), nullptr);
    EXPECT_EQ(ViewOf(docs[0])->GetCtrl().GetTextBytes(), "changed remote\r\n");
    EXPECT_EQ(ViewOf(docs[0])->GetEncoding(), kEncodingUcs2LittleEndian);
    EXPECT_TRUE(docs[0]->IsModified());
    EXPECT_TRUE(FindUnsavedCopies(true).empty());
    docs[0]->Modify(false);
}
