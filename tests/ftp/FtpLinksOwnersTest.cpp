// What the servers users run show and the suite's plain trees do not: symbolic
// links, files of other owners and groups, folders without write rights, idle
// time-outs, a server that dies; and the Profile Manager's in-place rename
// driven by real clicks and keys.
#include "FtpPaneFixture.h"

#include "ftp/DlgFtpProfiles.h"

#include <wx/button.h>
#include <wx/uiaction.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class FtpLinksOwnersTest : public qtest::FtpPaneFixture {
protected:
    void PressDeleteInList()
    {
        if (!m_frame->IsShown()) {
            m_frame->SetSize(600, 400);
            m_frame->Show();
        }
        wxListCtrl* list = m_pane->GetList();
        list->SetFocus();
        qtest::PumpEvents();
        platform::SendKeyPress(list, WXK_DELETE);
        qtest::PumpEvents();
    }
};

struct stat Lstat(const std::string& path)
{
    struct stat info {};
    lstat(path.c_str(), &info);
    return info;
}

// Deleting a link removes the link; a folder deleted whole does not follow a
// link found inside it.
TEST_F(FtpLinksOwnersTest, DeletingALinkNeverDeletesWhatItPointsTo)
{
    std::filesystem::create_directories(m_root + "/pub/dir with spaces");
    WriteFile("served/pub/dir with spaces/f1.txt", "one");
    WriteFile("served/pub/dir with spaces/f2.txt", "two");
    std::filesystem::create_directory_symlink("dir with spaces", m_root + "/pub/link_to_dir");
    std::filesystem::create_directories(m_root + "/pub/tree");
    std::filesystem::create_directory_symlink("../dir with spaces", m_root + "/pub/tree/inner_link");
    WriteFile("served/pub/tree/t.txt", "t");
    ASSERT_TRUE(StartServer());
    ASSERT_TRUE(ConnectFtpProfile(m_pane, Profile("Work"), false, false, false));
    m_box.answer = 0;

    for (const char* name : {"link_to_dir", "tree"}) {
        SCOPED_TRACE(name);
        SelectRow(name);
        PressDeleteInList();
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(m_root + "/pub/" + name)))
            << Log();
        EXPECT_EQ(ReadFile(m_root + "/pub/dir with spaces/f1.txt"), "one");
        EXPECT_EQ(ReadFile(m_root + "/pub/dir with spaces/f2.txt"), "two");
    }
    EXPECT_EQ(Log().find("DELE link_to_dir/"), std::string::npos) << Log();
    EXPECT_EQ(Log().find("RMD /pub/link_to_dir"), std::string::npos) << Log();
    for (const wxString& text : m_box.texts)
        EXPECT_EQ(text.find("failed"), wxString::npos) << text;
    EXPECT_EQ(Rows(), (std::vector<wxString>{"../", "dir with spaces/", "docs/", "empty/", "a.txt", "notes.txt"}));
}

// A save keeps what the file is on the server: a link stays a link (its target
// takes the text and keeps its mode), a file of another owner and group keeps
// them, and a file in a folder without write rights is written all the same.
TEST_F(FtpLinksOwnersTest, SavesKeepLinksOwnersAndReadOnlyFolders)
{
    WriteFile("served/pub/utf8_lf.txt", "target\n");
    chmod((m_root + "/pub/utf8_lf.txt").c_str(), 0644);
    std::filesystem::create_symlink("utf8_lf.txt", m_root + "/pub/link.txt");
    WriteFile("served/pub/shared.txt", "shared\n");
    chmod((m_root + "/pub/shared.txt").c_str(), 0664);
    // Another owner and group than the server's own (the server runs as the
    // test's user): what a group member sees of a file that is not hers.
    const bool chowned = chown((m_root + "/pub/shared.txt").c_str(), 1, 1) == 0;
    std::filesystem::create_directories(m_root + "/pub/rodir");
    WriteFile("served/pub/rodir/w.txt", "w\n");
    chmod((m_root + "/pub/rodir/w.txt").c_str(), 0666);
    chmod((m_root + "/pub/rodir").c_str(), 0555);
    ASSERT_TRUE(StartServer({"--folder-rights"}));
    ASSERT_TRUE(ConnectFtpProfile(m_pane, Profile("Work"), false, false, false));

    struct Case {
        const char* folder;
        const char* name;
        const char* written;  // the file that holds the text afterwards
        unsigned mode;
    };
    const Case cases[] = {
        {"", "link.txt", "utf8_lf.txt", 0644},
        {"", "shared.txt", "shared.txt", 0664},
        {"rodir", "w.txt", "rodir/w.txt", 0666},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name) == "shared.txt" && !chowned)
            continue;  // only root gives files away
        if (*c.folder)
            Open(c.folder);
        Open(c.name);
        const wxString path = wxString("/pub/") + (*c.folder ? wxString(c.folder) + "/" : wxString()) + c.name;
        TovDoc* doc = nullptr;
        for (wxDocument* open : m_manager->GetDocumentsVector())
            doc = open->GetFilename() == path ? wxDynamicCast(open, TovDoc) : doc;
        ASSERT_TRUE(doc) << (m_box.texts.empty() ? wxString() : m_box.texts.back());
        wxStyledTextCtrl* stc = doc->GetTovView()->GetStc();
        const std::string before = stc->GetText().utf8_string();
        stc->AppendText("typed\n");
        ASSERT_TRUE(doc->DoFileSave()) << LastReport() << "\n" << Log();
        EXPECT_FALSE(doc->IsModified());
        const std::string written = m_root + "/pub/" + c.written;
        EXPECT_EQ(ReadFile(written), before + "typed\n");
        EXPECT_EQ(Lstat(written).st_mode & 07777, c.mode);
        if (std::string(c.name) == "shared.txt") {
            EXPECT_EQ(Lstat(written).st_uid, 1u);
            EXPECT_EQ(Lstat(written).st_gid, 1u);
        }
        if (*c.folder)
            Open("..");
    }
    EXPECT_TRUE(S_ISLNK(Lstat(m_root + "/pub/link.txt").st_mode)) << "the link stays a link";
    EXPECT_EQ(Log().find("SITE chmod 777"), std::string::npos) << Log();
    EXPECT_TRUE(PartFiles(m_root).empty()) << PartFiles(m_root).front();

    // When the file cannot be written either, the error names it, never a temporary.
    ASSERT_TRUE(m_pane->GetConnection()->SendCommands({"SITE QREFUSE STOR"}));
    Open("rodir");
    TovDoc* doc = nullptr;
    for (wxDocument* open : m_manager->GetDocumentsVector())
        doc = open->GetFilename() == "/pub/rodir/w.txt" ? wxDynamicCast(open, TovDoc) : doc;
    ASSERT_TRUE(doc);
    doc->GetTovView()->GetStc()->AppendText("refused\n");
    EXPECT_FALSE(doc->DoFileSave());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_NE(LastReport().find("\"/pub/rodir/w.txt\""), wxString::npos) << LastReport();
    EXPECT_EQ(LastReport().find(".part"), wxString::npos) << LastReport();
    chmod((m_root + "/pub/rodir").c_str(), 0755);
}

// A link whose name has no dot may lead to a file: the server's refusal to
// enter it opens it as one. Its icon is a link's, not a folder's.
TEST_F(FtpLinksOwnersTest, ALinkToAFileOpensAsAFile)
{
    std::filesystem::create_symlink("notes.txt", m_root + "/pub/link_to_file");
    std::filesystem::create_directory_symlink("docs", m_root + "/pub/link_to_docs");
    WriteFile("served/pub/docs/inside.txt", "inside");
    ASSERT_TRUE(StartServer());
    ASSERT_TRUE(ConnectFtpProfile(m_pane, Profile("Work"), false, false, false));
    wxListCtrl* list = m_pane->GetList();
    for (const char* name : {"link_to_file", "link_to_docs"}) {
        long row = m_pane->FindRowByName(name);
        ASSERT_GE(row, 0) << name;
        wxListItem item;
        item.SetId(row);
        item.SetMask(wxLIST_MASK_IMAGE);
        ASSERT_TRUE(list->GetItem(item));
        EXPECT_EQ(item.GetImage(), 2) << name << ": the link icon";
    }

    Open("link_to_file");
    EXPECT_TRUE(m_box.texts.empty()) << m_box.texts.front();
    ASSERT_EQ(m_manager->GetDocumentsVector().size(), 1u);
    auto* doc = wxDynamicCast(m_manager->GetDocumentsVector()[0], TovDoc);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->GetFilename(), "/pub/link_to_file");
    EXPECT_EQ(doc->GetTovView()->GetStc()->GetText(), "first line\nsecond line\n");
    EXPECT_EQ(m_pane->GetCurrentFolder(), "/pub");

    Open("link_to_docs");
    EXPECT_EQ(m_pane->GetCurrentFolder(), "/pub/link_to_docs");
    EXPECT_EQ(Rows(), (std::vector<wxString>{"../", "inside.txt"}));
}

// The server drops an idle link (as vsftpd's idle_session_timeout does): the
// first Refresh after it reconnects, quietly.
TEST_F(FtpLinksOwnersTest, AnIdleLinkDroppedByTheServerIsReconnectedByTheNextRefresh)
{
    ASSERT_TRUE(StartServer({"--idle-timeout", "1"}));
    ASSERT_TRUE(ConnectFtpProfile(m_pane, Profile("Work"), false, false, false));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const std::uint64_t before = m_pane->GetConnection()->GetId();
        auto drops = [&] {
            size_t count = 0;
            const std::string log = Log();
            for (size_t at = log.find("(timed out)"); at != std::string::npos; at = log.find("(timed out)", at + 1))
                ++count;
            return count;
        };
        const size_t before_drops = drops();
        ASSERT_TRUE(qtest::PumpUntil([&] { return drops() > before_drops; }));
        wxCommandEvent refresh(wxEVT_TOOL, cmd::ID_FTP_REFRESH);
        m_pane->OnRefresh(refresh);
        EXPECT_TRUE(m_box.texts.empty()) << m_box.texts.front();
        EXPECT_NE(m_pane->GetConnection()->GetId(), before) << Log();
        EXPECT_EQ(Rows(), (std::vector<wxString>{"../", "docs/", "empty/", "a.txt", "notes.txt"}));
    }
}

// A link that went silent (the server keeps it open and answers nothing): the
// Refresh that runs into the time-out reconnects once, quietly.
TEST_F(FtpLinksOwnersTest, ASilentLinkIsReconnectedByTheRefreshThatTimesOut)
{
    const FtpTimeOuts saved = GetFtpTimeOuts();
    GetFtpTimeOuts().responseSeconds = 2;
    ASSERT_TRUE(StartServer({"--mute-after-idle", "1"}));
    ASSERT_TRUE(ConnectFtpProfile(m_pane, Profile("Work"), false, false, false));
    const std::uint64_t before = m_pane->GetConnection()->GetId();
    ASSERT_TRUE(qtest::PumpUntil([&] { return Log().find("(muted)") != std::string::npos; }));
    wxCommandEvent refresh(wxEVT_TOOL, cmd::ID_FTP_REFRESH);
    m_pane->OnRefresh(refresh);
    GetFtpTimeOuts() = saved;
    EXPECT_TRUE(m_box.texts.empty()) << m_box.texts.front() << "\n" << Log();
    EXPECT_NE(m_pane->GetConnection()->GetId(), before);
    EXPECT_EQ(Rows(), (std::vector<wxString>{"../", "docs/", "empty/", "a.txt", "notes.txt"}));
}

// What the pane shows after errors: a later success clears the old error; a
// server that died leaves no list, and the next connection asks nothing about
// the dead link. A remote document's window names its server.
TEST_F(FtpLinksOwnersTest, ThePaneShowsTheStateOfTheLink)
{
    ASSERT_TRUE(StartServer());
    ASSERT_TRUE(ConnectFtpProfile(m_pane, Profile("Work"), false, false, false));
    m_pane->GoToFolder("/nowhere", true);
    ASSERT_FALSE(m_box.texts.empty());
    EXPECT_EQ(m_host.status.back(), "Change directory to \"/nowhere\" failed");
    Open("docs");
    EXPECT_EQ(m_pane->GetCurrentFolder(), "/pub/docs");
    EXPECT_EQ(m_host.status.back(), "") << "the old error is gone";
    Open("..");

    Open("notes.txt");
    auto* doc = wxDynamicCast(m_manager->GetDocumentsVector().at(0), TovDoc);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->GetRemoteLocation(), wxString::Format("ftp://tester@127.0.0.1:%d/pub/notes.txt", m_server->Port()));

    // The server dies; with automatic reconnection off the failure is reported
    // once and the pane lets the link go.
    g_ftpAutoReconnect = false;
    DisconnectFtp(m_pane, false);
    ASSERT_TRUE(ConnectFtpProfile(m_pane, Profile("Work"), false, false, false));
    m_server.reset();
    m_box.texts.clear();
    m_pane->RefreshCurrentFolder(true);
    EXPECT_FALSE(m_box.texts.empty());
    ASSERT_TRUE(qtest::PumpUntil([&] { return !m_pane->IsConnected(); }));
    EXPECT_EQ(m_pane->GetList()->GetItemCount(), 0);
    EXPECT_EQ(m_host.title, "FTP");

    // With it on, a reconnection that fails lets the link go too, and the next
    // connection asks nothing.
    ASSERT_TRUE(StartServer());
    g_ftpAutoReconnect = true;
    ASSERT_TRUE(ConnectFtpProfile(m_pane, Profile("Work"), false, false, false));
    const int port = m_server->Port();
    m_server.reset();
    m_pane->RefreshCurrentFolder(true);
    ASSERT_TRUE(qtest::PumpUntil([&] { return !m_pane->IsConnected(); }));
    EXPECT_EQ(m_pane->GetList()->GetItemCount(), 0);
    ASSERT_TRUE(StartServer());
    m_box.texts.clear();
    TalFtpProfile again = Profile("Work");
    ASSERT_TRUE(ConnectFtpProfile(m_pane, again, false, false, false));
    for (const wxString& text : m_box.texts)
        EXPECT_EQ(text, wxString()) << "no question about the dead link to port " << port;
    PanFTP::History().clear();
}

// A cancelled save leaves the server as it was found: the file whole and no
// temporary beside it; the user's Cancel is reported as such.
TEST_F(FtpLinksOwnersTest, ACancelledSaveLeavesNoTemporary)
{
    WriteFile("served/pub/big.txt", std::string(64 * 1024, 'x') + "\n");
    ASSERT_TRUE(StartServer({"--slow-upload", "16384"}));
    ASSERT_TRUE(ConnectFtpProfile(m_pane, Profile("Work"), false, false, false));
    Open("big.txt");
    auto* doc = wxDynamicCast(m_manager->GetDocumentsVector().at(0), TovDoc);
    ASSERT_TRUE(doc);
    doc->GetTovView()->GetStc()->AppendText(wxString(512 * 1024, 'y'));
    EXPECT_FALSE(SaveCancelledOnceTheUploadArrives(doc));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(ReadFile(m_root + "/pub/big.txt"), std::string(64 * 1024, 'x') + "\n");
    EXPECT_TRUE(PartFiles(m_root).empty()) << Log();
    EXPECT_NE(LastReport().find("cancelled"), wxString::npos) << LastReport();
    EXPECT_EQ(LastReport().find("Failed"), wxString::npos) << LastReport();
}

// The Profile Manager with real clicks and keys: a rename started by a click on
// the selected row, then Copy, then a name typed for the copy.
TEST_F(FtpLinksOwnersTest, ARenameUnderWayEndsBeforeAButtonActs)
{
    // A host that refuses at once, should a stray double click connect.
    PanFTP::SavedProfiles() = {TalFtpProfile("127.0.0.1", "joe", "pw", 9, true, "", true, "alpha")};
    m_frame->SetSize(600, 400);
    m_frame->Show();
    auto* dialog = new DlgFtpProfiles(m_frame, m_pane);
    dialog->Show();
    wxListCtrl* list = dialog->GetList();
    ASSERT_TRUE(qtest::PumpUntil([&] { return dialog->IsShownOnScreen() && list->GetItemCount() == 1; }));
    ASSERT_TRUE(list->GetItemState(0, wxLIST_STATE_SELECTED));
    qtest::PumpUntil([] { return false; }, 0.3);

    // Another program's window over the dialog, as on a display shared with
    // other work and without a window manager: a click at the dialog's place
    // would land in it.
    auto* other = new wxFrame(nullptr, wxID_ANY, "other work", dialog->GetScreenPosition(), dialog->GetSize());
    other->Show();
    other->Raise();
    ASSERT_TRUE(qtest::PumpUntil([&] { return other->IsShownOnScreen(); }));

    // A click goes where the pointer is: the dialog is raised and the pointer
    // moved until the window to click tells that the pointer moves over it.
    wxUIActionSimulator input;
    wxWindow* moved = nullptr;
    auto clickAt = [&](wxWindow* window, const wxPoint& at) {
        // The window and the parts it is made of (the list's rows area).
        std::vector<wxWindow*> parts = {window};
        for (wxWindow* child : window->GetChildren())
            parts.push_back(child);
        auto note = [&moved, window](wxMouseEvent& event) {
            moved = window;
            event.Skip();
        };
        for (wxWindow* part : parts)
            part->Bind(wxEVT_MOTION, note);
        moved = nullptr;
        int step = 0;
        const bool over = qtest::PumpUntil(
            [&] {
                dialog->Raise();
                input.MouseMove(window->ClientToScreen(at + wxPoint(step++ % 2, 0)));
                qtest::PumpUntil([&] { return moved != nullptr; }, 0.1);
                return moved != nullptr;
            },
            10);
        for (wxWindow* part : parts)
            part->Unbind(wxEVT_MOTION, note);
        EXPECT_TRUE(over) << "the pointer never came over " << window->GetLabel();
        input.MouseClick();
        qtest::PumpUntil([] { return false; }, 0.1);
    };
    wxRect rect;
    ASSERT_TRUE(list->GetItemRect(0, rect));
    const wxPoint row(rect.x + 20, rect.y + rect.height / 2);
    // A click on the selected row starts its rename (a second one if the first
    // only gave the list the focus).
    for (int i = 0; i < 3 && !list->GetEditControl(); ++i) {
        clickAt(list, row);
        qtest::PumpUntil([&] { return list->GetEditControl() != nullptr; }, 3);
    }
    ASSERT_TRUE(list->GetEditControl()) << "no rename box";

    wxWindow* copy = nullptr;
    for (wxWindow* child : dialog->GetChildren())
        copy = child->GetLabel() == "Cop&y" ? child : copy;
    ASSERT_TRUE(copy);
    clickAt(copy, wxPoint(copy->GetSize().x / 2, copy->GetSize().y / 2));
    ASSERT_TRUE(qtest::PumpUntil([&] { return list->GetItemCount() == 2 && list->GetEditControl(); }, 10));
    qtest::PumpUntil([] { return false; }, 0.2);
    for (const wxString& text : m_box.texts)
        EXPECT_EQ(text.find("same name"), wxString::npos) << text;

    wxTextCtrl* edit = list->GetEditControl();
    edit->SetFocus();
    edit->SelectAll();
    qtest::PumpUntil([&] { return edit->HasFocus(); }, 2);
    input.Text("pro-active");
    input.Char(WXK_RETURN);
    ASSERT_TRUE(qtest::PumpUntil([&] { return dialog->GetWorkingProfiles().size() == 2 &&
                                              dialog->GetWorkingProfiles()[1].GetProfileName() == "pro-active"; },
                                 10))
        << (dialog->GetWorkingProfiles().size() > 1 ? dialog->GetWorkingProfiles()[1].GetProfileName().utf8_string()
                                                     : std::string());
    EXPECT_EQ(dialog->GetWorkingProfiles()[0].GetProfileName(), "alpha");
    EXPECT_EQ(dialog->GetWorkingProfiles()[1].GetHostName(), "127.0.0.1");
    std::vector<wxString> rows;
    for (long i = 0; i < list->GetItemCount(); ++i)
        rows.push_back(list->GetItemText(i));
    EXPECT_EQ(rows, (std::vector<wxString>{"alpha", "pro-active"}));

    // A rename under way when another button is clicked is ended first, as
    // Enter ends it: a click on Add keeps the name typed, then adds a profile.
    ASSERT_TRUE(list->GetItemRect(1, rect));
    for (int i = 0; i < 3 && !list->GetEditControl(); ++i) {
        clickAt(list, wxPoint(rect.x + 20, rect.y + rect.height / 2));
        qtest::PumpUntil([&] { return list->GetEditControl() != nullptr; }, 3);
    }
    ASSERT_TRUE(list->GetEditControl()) << "no rename box";
    edit = list->GetEditControl();
    edit->SelectAll();
    input.Text("gamma");
    ASSERT_TRUE(qtest::PumpUntil([&] { return edit->GetValue() == "gamma"; }, 5));
    wxWindow* add = nullptr;
    for (wxWindow* child : dialog->GetChildren())
        add = child->GetLabel() == "&Add" ? child : add;
    ASSERT_TRUE(add);
    clickAt(add, wxPoint(add->GetSize().x / 2, add->GetSize().y / 2));
    ASSERT_TRUE(qtest::PumpUntil([&] { return list->GetItemCount() == 3 && list->GetEditControl(); }, 10));
    EXPECT_EQ(dialog->GetWorkingProfiles()[1].GetProfileName(), "gamma");
    list->GetEditControl()->SetFocus();
    qtest::PumpEvents();
    input.Char(WXK_RETURN);
    ASSERT_TRUE(qtest::PumpUntil([&] { return dialog->GetWorkingProfiles().size() == 3 &&
                                              dialog->GetWorkingProfiles()[2].GetProfileName() == "New Profile"; },
                                 10));
    ASSERT_TRUE(dialog->Apply());
    TalFtpProfileArray stored;
    ASSERT_TRUE(LoadFtpProfiles(stored, false));
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].GetProfileName(), "alpha");
    EXPECT_EQ(stored[1].GetProfileName(), "gamma");
    EXPECT_EQ(stored[2].GetProfileName(), "New Profile");
    EXPECT_EQ(ReadFile(GetUserAccountsPath().utf8_string()).find("profileName=\"\""), std::string::npos);
    dialog->Destroy();
    other->Destroy();
    qtest::PumpEvents();
    PanFTP::SavedProfiles().clear();
}

}  // namespace
