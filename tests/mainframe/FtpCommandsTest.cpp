// The FTP pane inside the running editor: a remote file opens in a tab and the
// frame's Save command writes it back; "Save to FTP..." from the menu; the
// connection goes into the history when the editor closes.
#include "tests/mainframe/FtpAppFixture.h"

#include "core/CommandIds.h"
#include "core/Paths.h"
#include "editor/TovDoc.h"
#include "editor/TovView.h"
#include "ftp/DlgFtpProfiles.h"
#include "ftp/FtpPaneHost.h"
#include "ftp/PanFTP.h"
#include "ftp/ProfileStore.h"
#include "ftp/RemoteDocument.h"
#include "mainframe/PanOpenedDoc.h"
#include "mainframe/TovStatusBar.h"
#include "platform/KeyInput.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/listctrl.h>
#include <wx/stc/stc.h>

#include <algorithm>
#include <filesystem>

namespace {

// The frame's own host, except that the input box answers without a dialog.
class AnsweringHost : public DefaultFtpPaneHost {
public:
    bool AskText(const wxString&, const wxString&, bool, wxString& text) override
    {
        if (!answer.empty())
            text = answer;
        return true;
    }
    wxString answer;
};

// Answers the name box of a rename.
class RenamingHost : public DefaultFtpPaneHost {
public:
    bool AskName(const wxString&, wxString& name) override
    {
        ++asked;
        name = newName;
        return true;
    }
    wxString newName;
    int asked = 0;
};

class FtpCommandsTest : public FtpAppTest {
protected:
    void SetUp() override
    {
        FtpAppTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartServer());
        WriteSettings("hideAllPanes=\"0\"", "openblankdoc=\"0\"");
        ASSERT_TRUE(Start());
        ASSERT_EQ(Frame()->m_panFTP, nullptr);
        ASSERT_NO_FATAL_FAILURE(ShowFtpPane());
        ASSERT_TRUE(m_pane->IsShown());
    }
};

// A remote document opened from the pane is the active one at once: the status
// bar shows its language, encoding, line end and position, and follows typing;
// Undo and Redo are offered only where they do something (not for the text as
// loaded, not while the hex view is shown).
TEST_F(FtpCommandsTest, StatusBarAndUndoFollowARemoteDocumentAsOpened)
{
    WriteFile("served/pub/script.py", "import os\nprint(os.name)\n");
    ASSERT_TRUE(ConnectFtpProfile(m_pane, Profile(), false, false, false));
    wxListCtrl* list = m_pane->GetList();
    const long row = list->FindItem(-1, "script.py");
    ASSERT_GE(row, 0);
    for (long i = 0; i < list->GetItemCount(); ++i)
        list->SetItemState(i, 0, wxLIST_STATE_SELECTED);
    list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    wxCommandEvent open(wxEVT_MENU, cmd::ID_FTP_OPEN);
    m_pane->OnOpen(open);
    qtest::PumpEvents();
    ASSERT_EQ(Documents().size(), 1u);
    auto* doc = wxDynamicCast(Documents()[0], TovDoc);
    ASSERT_TRUE(doc && doc->IsRemote());

    TovStatusBar* bar = Frame()->GetTovStatusBar();
    auto pane = [bar](int id) { return bar->GetPaneTextById(id); };
    auto enabled = [this](int id) {
        wxUpdateUIEvent event(id);
        event.SetEventObject(Frame());
        Frame()->ProcessWindowEvent(event);
        return !event.GetSetEnabled() || event.GetEnabled();
    };
    EXPECT_TRUE(qtest::PumpUntil([&] { return !pane(cmd::ID_INDICATOR_POSITION).empty(); }, 10.0));
    for (int id : {cmd::ID_INDICATOR_VIEW, cmd::ID_INDICATOR_ENCODING, cmd::ID_INDICATOR_EOL,
                   cmd::ID_INDICATOR_POSITION})
        EXPECT_FALSE(pane(id).empty()) << id;
    EXPECT_FALSE(enabled(cmd::ID_EDIT_UNDO)) << "the text as loaded is no step to undo";
    EXPECT_FALSE(enabled(cmd::ID_EDIT_REDO));

    // Typing moves the position shown.
    const wxString before = pane(cmd::ID_INDICATOR_POSITION);
    wxStyledTextCtrl* stc = doc->GetTovView()->GetStc();
    stc->DocumentEnd();
    stc->AddText("x = 1\n");
    EXPECT_TRUE(qtest::PumpUntil([&] { return pane(cmd::ID_INDICATOR_POSITION) != before; }, 10.0));
    EXPECT_TRUE(enabled(cmd::ID_EDIT_UNDO));

    // In the hex view, Undo and Redo do nothing there: they are not offered.
    m_prompt.answer = wxID_YES;   // "The undo buffer will be cleared."
    MenuCommand(cmd::ID_SWITCH_HEX_VIEW);
    ASSERT_TRUE(qtest::PumpUntil([doc] { return doc->GetHexView() != nullptr; }, 10.0));
    EXPECT_FALSE(enabled(cmd::ID_EDIT_UNDO));
    EXPECT_FALSE(enabled(cmd::ID_EDIT_REDO));
    MenuCommand(cmd::ID_SWITCH_HEX_VIEW);
    EXPECT_TRUE(qtest::PumpUntil([doc] { return doc->GetHexView() == nullptr; }, 10.0));
    EXPECT_FALSE(enabled(cmd::ID_EDIT_UNDO)) << "the switch cleared the undo buffer";
    doc->Modify(false);
}

// A remote file with a byte that is no UTF-8 is copied and cut as the same text
// as a local one: the byte as the character an open of it shows, whether the
// file is read as ANSI or as UTF-8 (with a mark, which keeps the byte).
TEST_F(FtpCommandsTest, CutAndCopyOfARemoteDocumentCarryEveryByte)
{
    const std::string bytes = "precious line one\nprecious \xff line two\n";
    WriteFile("served/pub/ansi.txt", bytes);
    WriteFile("served/pub/marked.txt", "\xef\xbb\xbf" + bytes);
    ASSERT_TRUE(ConnectFtpProfile(m_pane, Profile(), false, false, false));
    Frame()->SetSize(1000, 760);
    Frame()->Show();
    auto clipboard = [] {
        wxString text;
        if (wxTheClipboard->Open()) {
            wxTextDataObject data;
            if (wxTheClipboard->GetData(data))
                text = data.GetText();
            wxTheClipboard->Close();
        }
        return text;
    };
    const wxString expected = wxString::FromUTF8("precious line one\nprecious \xc3\xbf line two\n");
    for (const char* name : {"ansi.txt", "marked.txt"}) {
        SCOPED_TRACE(name);
        wxListCtrl* list = m_pane->GetList();
        const long row = list->FindItem(-1, name);
        ASSERT_GE(row, 0);
        for (long i = 0; i < list->GetItemCount(); ++i)
            list->SetItemState(i, 0, wxLIST_STATE_SELECTED);
        list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                           wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        const size_t before = Documents().size();
        wxCommandEvent open(wxEVT_MENU, cmd::ID_FTP_OPEN);
        m_pane->OnOpen(open);
        ASSERT_TRUE(qtest::PumpUntil([&] { return Documents().size() == before + 1; }, 30.0));
        auto* doc = wxDynamicCast(Documents().back(), TovDoc);
        ASSERT_TRUE(doc && doc->IsRemote());
        wxStyledTextCtrl* stc = doc->GetTovView()->GetStc();
        ASSERT_NE(stc, nullptr);
        auto press = [&](int key) {
            stc->SetFocus();
            ASSERT_TRUE(platform::SendKeyPress(stc, key, wxMOD_CONTROL));
            qtest::PumpEvents();
        };
        press('A');
        press('C');
        EXPECT_EQ(clipboard(), expected);
        press('X');
        EXPECT_EQ(clipboard(), expected);
        EXPECT_EQ(doc->GetTovView()->GetCtrl().GetTextBytes(), "");
        doc->Modify(false);
    }
}

TEST_F(FtpCommandsTest, RemoteFileOpensInATabAndSavesBackThroughTheFrame)
{
    ASSERT_TRUE(ConnectFtpProfile(m_pane, Profile(), false, false, false));
    wxListCtrl* list = m_pane->GetList();
    long row = list->FindItem(-1, "notes.txt");
    ASSERT_GE(row, 0);
    for (long i = 0; i < list->GetItemCount(); ++i)
        list->SetItemState(i, 0, wxLIST_STATE_SELECTED);
    list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                       wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    wxCommandEvent open(wxEVT_MENU, cmd::ID_FTP_OPEN);
    m_pane->OnOpen(open);
    qtest::PumpEvents();

    ASSERT_EQ(Documents().size(), 1u) << (m_prompt.reports.empty() ? wxString() : m_prompt.reports.back())
                                      << (m_box.questions.empty() ? wxString() : m_box.questions.back());
    auto* doc = wxDynamicCast(Documents()[0], TovDoc);
    ASSERT_TRUE(doc && doc->IsRemote());
    EXPECT_EQ(doc->GetFilename(), "/pub/notes.txt");
    wxStyledTextCtrl* stc = doc->GetTovView()->GetStc();
    EXPECT_EQ(stc->GetText(), "remote text\n");
    stc->DocumentEnd();
    stc->AddText("typed in the editor\n");
    doc->GetTovView()->Activate(true);
    MenuCommand(cmd::ID_FILE_SAVE);
    EXPECT_EQ(ReadFile(m_root + "/pub/notes.txt"), "remote text\ntyped in the editor\n");
    EXPECT_FALSE(doc->IsModified());

    // Closing the editor ends the connection and keeps it in the history.
    ASSERT_TRUE(CloseFrame());
    Exit();
    TalFtpProfileArray history;
    ASSERT_TRUE(LoadFtpProfiles(history, true));
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].GetProfileName(), "Served");
    EXPECT_EQ(history[0].GetLastWorkingDir(), "/pub");
    EXPECT_NE(m_server->Log().find("QUIT"), std::string::npos);
}

TEST_F(FtpCommandsTest, SaveToFtpMenuCommandUploadsTheActiveDocument)
{
    AnsweringHost host;
    m_pane->SetHost(&host);
    ASSERT_TRUE(ConnectFtpProfile(m_pane, Profile(), false, false, false));
    wxDocument* doc = m_app->OpenDocumentFile(wxString::FromUTF8(WriteFile("local.txt", "local text\n")));
    ASSERT_NE(doc, nullptr);
    doc->GetFirstView()->Activate(true);
    qtest::PumpEvents();
    MenuCommand(cmd::ID_FILE_SAVE_TO_FTP);
    EXPECT_EQ(ReadFile(m_root + "/pub/local.txt"), "local text\n") << "offered: the current folder and the name";
    EXPECT_EQ(doc->GetFilename(), wxString::FromUTF8(Path("local.txt"))) << "the document stays local";
    m_pane->SetHost(nullptr);
}

// Two remote files of one name in different folders: each has its own window,
// and lookups go by server and path, never by the shared title.
TEST_F(FtpCommandsTest, RemoteDocumentsAreFoundByServerAndPathNotByTitle)
{
    std::filesystem::create_directories(m_root + "/pub/old");
    WriteFile("served/pub/old/notes.txt", "older text\n");
    ASSERT_TRUE(ConnectFtpProfile(m_pane, Profile(), false, false, false));
    const TalFtpProfile server = m_pane->GetCurrentProfile();
    wxDocTemplate* docTemplate = m_pane->Host().GetRemoteTemplate();
    wxDocument* first = OpenRemoteDocument(docTemplate, "/pub/notes.txt", true, false, server, m_pane);
    wxDocument* second = OpenRemoteDocument(docTemplate, "/pub/old/notes.txt", true, false, server, m_pane);
    qtest::PumpEvents();
    ASSERT_TRUE(first && second);
    ASSERT_NE(first, second);
    EXPECT_EQ(first->GetUserReadableName(), second->GetUserReadableName());
    EXPECT_EQ(Documents().size(), 2u);

    ASSERT_TRUE(SelectPaneTab(cmd::ID_PANE_ID_OPEN_FILE));
    PanOpenedDoc* opened = Frame()->m_panOpenedDoc;
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->FindRemoteDocument(server, "/pub/notes.txt", false), first);
    EXPECT_EQ(opened->FindRemoteDocument(server, "/pub/old/notes.txt", false), second);
    EXPECT_EQ(opened->FindRemoteDocument(server, "/pub/other/notes.txt", false), nullptr);
    TalFtpProfile otherUser = server;
    otherUser.SetUserName("someone");
    EXPECT_EQ(opened->FindRemoteDocument(otherUser, "/pub/notes.txt", false), nullptr);
    TalFtpProfile otherPort = server;
    otherPort.SetPort(m_server->Port() + 1);
    EXPECT_EQ(opened->FindRemoteDocument(otherPort, "/pub/notes.txt", false), nullptr);
    // Neither the title nor the remote path names a local file.
    EXPECT_EQ(opened->FindDocument("notes.txt", false), nullptr);
    EXPECT_EQ(opened->FindDocument("/pub/notes.txt", false), nullptr);

    // Opening one again from the pane brings its window back instead of a copy.
    EXPECT_EQ(OpenRemoteDocument(docTemplate, "/pub/old/notes.txt", true, false, server, m_pane), second);
    EXPECT_EQ(Documents().size(), 2u);
}

TEST_F(FtpCommandsTest, ReloadRenameAndDeleteOfARemoteDocumentGoToTheServer)
{
    ASSERT_TRUE(ConnectFtpProfile(m_pane, Profile(), false, false, false));
    const TalFtpProfile server = m_pane->GetCurrentProfile();
    auto* doc = wxDynamicCast(OpenRemoteDocument(m_pane->Host().GetRemoteTemplate(), "/pub/notes.txt", true,
                                                 false, server, m_pane),
                              TovDoc);
    ASSERT_TRUE(doc && doc->IsRemote());
    doc->GetTovView()->Activate(true);
    qtest::PumpEvents();
    auto reported = [this](const wxString& text) {
        return std::find(m_box.questions.begin(), m_box.questions.end(), text) != m_box.questions.end();
    };

    // Reload reads the server's current text.
    WriteFile("served/pub/notes.txt", "changed on the server\n");
    m_box.answer = 0;  // "Reload"
    MenuCommand(cmd::ID_FILE_RELOAD);
    EXPECT_EQ(doc->GetTovView()->GetStc()->GetText(), "changed on the server\n");
    EXPECT_FALSE(reported("In memory file cannot be reloaded."));

    // A cancelled rename changes nothing and is no failure.
    m_box.renameTo.clear();
    MenuCommand(cmd::ID_FILE_RENAME);
    EXPECT_EQ(m_box.renameDialogs, 1);
    EXPECT_EQ(doc->GetFilename(), "/pub/notes.txt");
    EXPECT_FALSE(reported("Rename file failed."));

    // Rename renames on the server; the document follows and is found by its new path.
    m_box.renameTo = "renamed.txt";
    MenuCommand(cmd::ID_FILE_RENAME);
    EXPECT_TRUE(std::filesystem::exists(m_root + "/pub/renamed.txt"));
    EXPECT_FALSE(std::filesystem::exists(m_root + "/pub/notes.txt"));
    EXPECT_EQ(doc->GetFilename(), "/pub/renamed.txt");
    EXPECT_EQ(Frame()->m_panOpenedDoc->FindRemoteDocument(server, "/pub/renamed.txt", false), doc);
    EXPECT_GE(m_pane->GetList()->FindItem(-1, "renamed.txt"), 0) << "the pane lists the folder again";
    EXPECT_FALSE(reported("Rename file failed."));

    // Open Containing Folder takes the FTP pane back to the file's folder.
    m_pane->GoToFolder("/", true);
    ASSERT_EQ(m_pane->GetCurrentFolder(), "/");
    MenuCommand(cmd::ID_OPEN_CONTAINING_FOLDER);
    EXPECT_EQ(m_pane->GetCurrentFolder(), "/pub");

    // A name taken on the server is reported once, as taken.
    WriteFile("served/pub/taken.txt", "x");
    m_box.renameTo = "taken.txt";
    MenuCommand(cmd::ID_FILE_RENAME);
    EXPECT_TRUE(reported("A file with the same name exist."));
    EXPECT_FALSE(reported("Rename file failed."));
    EXPECT_EQ(doc->GetFilename(), "/pub/renamed.txt");

    // The frame takes command 10032 and leaves everything as it was.
    wxCommandEvent ignored(wxEVT_MENU, cmd::ID_FRAME_IGNORED);
    ignored.SetEventObject(Frame());
    EXPECT_TRUE(Frame()->ProcessWindowEvent(ignored));
    EXPECT_EQ(Documents().size(), 1u);

    // Delete removes the file on the server and closes the document.
    m_box.answer = 0;
    MenuCommand(cmd::ID_FILE_DELETE);
    EXPECT_FALSE(std::filesystem::exists(m_root + "/pub/renamed.txt"));
    EXPECT_TRUE(Documents().empty());
}

}  // namespace

// F2 typed in the FTP list renames the selected entry on the server, as the
// list's menu says, instead of going to the frame's Next Bookmark.
TEST_F(FtpCommandsTest, F2InTheListRenamesTheSelectedEntry)
{
    RenamingHost host;
    host.newName = "renamed.txt";
    m_pane->SetHost(&host);
    ASSERT_TRUE(ConnectFtpProfile(m_pane, Profile(), false, false, false));
    wxListCtrl* list = m_pane->GetList();
    const long row = list->FindItem(-1, "notes.txt");
    ASSERT_GE(row, 0);
    for (long i = 0; i < list->GetItemCount(); ++i)
        list->SetItemState(i, 0, wxLIST_STATE_SELECTED);
    list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    list->SetFocus();
    ASSERT_TRUE(platform::SendKeyPress(list, WXK_F2));
    qtest::PumpEvents();
    EXPECT_EQ(host.asked, 1);
    EXPECT_TRUE(std::filesystem::exists(m_root + "/pub/renamed.txt"));
    EXPECT_FALSE(std::filesystem::exists(m_root + "/pub/notes.txt"));
    m_pane->SetHost(nullptr);
}

// Connected, the FTP pane's tab and its group's caption name the profile; the
// caption goes back to "FTP" when the connection ends.
TEST_F(FtpCommandsTest, TheCaptionNamesTheConnectedProfile)
{
    PaneGroup* group = Frame()->FindPaneGroup(cmd::ID_PANE_ID_FTP);
    ASSERT_TRUE(group && group->book);
    auto tabText = [&] {
        const int index = group->book->FindPage(Frame()->PanePage(cmd::ID_PANE_ID_FTP));
        return index == wxNOT_FOUND ? wxString() : group->book->GetPageText(index);
    };
    EXPECT_EQ(Frame()->FindPane(cmd::ID_PANE_ID_FTP)->caption, "FTP");
    ASSERT_TRUE(ConnectFtpProfile(m_pane, Profile(), false, false, false));
    qtest::PumpEvents();
    EXPECT_EQ(Frame()->FindPane(cmd::ID_PANE_ID_FTP)->caption, "FTP - Served");
    EXPECT_EQ(tabText(), "FTP - Served");
    DisconnectFtp(m_pane, false);
    qtest::PumpEvents();
    EXPECT_EQ(Frame()->FindPane(cmd::ID_PANE_ID_FTP)->caption, "FTP");
    EXPECT_EQ(tabText(), "FTP");
}

namespace {

// Connect in the Profile Manager shows the FTP pane when it was closed, as
// View > FTP does, with the listing in it.
TEST_F(FtpCommandsTest, ConnectInTheProfileManagerShowsTheClosedPane)
{
    Frame()->ClosePane(cmd::ID_PANE_ID_FTP);
    qtest::PumpEvents();
    ASSERT_TRUE(Frame()->IsPaneClosed(cmd::ID_PANE_ID_FTP));
    PanFTP::SavedProfiles() = {Profile()};
    auto* dialog = new DlgFtpProfiles(Frame(), m_pane);
    dialog->Show();
    ASSERT_TRUE(qtest::PumpUntil([&] { return dialog->GetList()->GetItemCount() == 1; }));
    ASSERT_TRUE(dialog->SelectRow(0));
    ASSERT_TRUE(dialog->Connect());
    qtest::PumpEvents();
    EXPECT_TRUE(m_pane->IsConnected());
    EXPECT_FALSE(Frame()->IsPaneClosed(cmd::ID_PANE_ID_FTP));
    EXPECT_TRUE(m_pane->IsShownOnScreen());
    EXPECT_GE(m_pane->GetList()->FindItem(-1, "notes.txt"), 0);
    dialog->Destroy();
    qtest::PumpEvents();
    PanFTP::SavedProfiles().clear();
}

// A message on the status bar lasts until the next command.
TEST_F(FtpCommandsTest, AStatusMessageLastsUntilTheNextCommand)
{
    ASSERT_TRUE(ConnectFtpProfile(m_pane, Profile(), false, false, false));
    wxStatusBar* bar = Frame()->GetStatusBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->GetStatusText(0), "Connected to FTP server tester@127.0.0.1");
    qtest::PumpEvents();
    EXPECT_EQ(bar->GetStatusText(0), "Connected to FTP server tester@127.0.0.1") << "idle time keeps it";
    MenuCommand(cmd::ID_FILE_NEW);
    EXPECT_EQ(bar->GetStatusText(0), wxString());
}

}  // namespace
