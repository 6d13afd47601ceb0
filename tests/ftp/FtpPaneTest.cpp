// The FTP pane end to end against a real server: connecting with profiles,
// listing and navigating, remote documents edited and saved back, reconnecting
// after the server dropped the link.
#include "FtpPaneFixture.h"

#include "controls/TovListBox.h"

#include <sys/stat.h>

namespace {

// The shared fixture as it stands; each test below starts its own server, or none.
class FtpPaneTest : public qtest::FtpPaneFixture {};

TEST_F(FtpPaneTest, ConnectListAndNavigate)
{
    ASSERT_TRUE(StartServer());
    ASSERT_TRUE(ConnectFtpProfile(m_pane, Profile("Work"), false, false, false));
    EXPECT_TRUE(m_box.texts.empty()) << m_box.texts.front();
    EXPECT_EQ(m_pane->GetCurrentFolder(), "/pub");
    EXPECT_EQ(m_host.title, "FTP - Work");
    EXPECT_EQ(m_host.status.back(), "Connected to FTP server tester@127.0.0.1");
    EXPECT_TRUE(m_host.prompts.empty()) << "a saved password is not asked for";
    // Row order: ".." first, then folders and then files, each group in name order.
    EXPECT_EQ(Rows(), (std::vector<wxString>{"../", "docs/", "empty/", "a.txt", "notes.txt"}))
        << "folders after \"..\", then files";
    // Row 4 is notes.txt; its 23 bytes come from the server's listing.
    EXPECT_EQ(m_pane->GetList()->GetItemText(4, 2), "23 bytes");
    // Column 3 holds the mode string, "-" first for a regular file.
    EXPECT_EQ(m_pane->GetList()->GetItemText(4, 3).Left(1), "-");

    // The location combo is the pane's own: a relative folder typed into it and
    // Enter pressed there.
    TovFtpLocationCombo* combo = m_pane->GetLocationCombo();
    ASSERT_TRUE(combo);
    // The relative "empty" is taken against the current /pub.
    TypeIntoCombo("empty", [&] { return m_pane->GetCurrentFolder() == "/pub/empty"; });
    // The combo sits 10 pixels in and stays within 500 pixels in the 600-wide frame.
    EXPECT_EQ(combo->GetPosition().x, 10);
    EXPECT_LE(combo->GetSize().x, 500);
    EXPECT_EQ(m_pane->GetCurrentFolder(), "/pub/empty");
    EXPECT_EQ(Rows(), (std::vector<wxString>{"../"})) << "an empty folder still shows \"..\"";
    // The folder just entered is first in the combo's list, which the selection at the end uses.
    EXPECT_EQ(combo->GetString(0), "/pub/empty");

    // ".." opens the parent; a missing folder is reported and changes nothing.
    Open("..");
    EXPECT_EQ(m_pane->GetCurrentFolder(), "/pub");
    // The wait is for the failure's message box, since no folder change comes.
    TypeIntoCombo("/nowhere", [&] { return !m_box.texts.empty(); });
    EXPECT_EQ(m_pane->GetCurrentFolder(), "/pub");
    // After the failure the combo shows the current folder again, not the typed text.
    EXPECT_EQ(combo->GetValue(), "/pub");
    ASSERT_FALSE(m_box.texts.empty());
    EXPECT_EQ(m_host.status.back(), "Change directory to \"/nowhere\" failed");

    // Escape puts the current folder back.
    combo->ChangeValue("/typed/half");
    PressInCombo([](TovFtpLocationCombo* target) { platform::SendKeyPress(target, WXK_ESCAPE); },
                 [&] { return combo->GetValue() == "/pub"; });
    EXPECT_EQ(combo->GetValue(), "/pub");

    // The combo's list brings back a folder shown before.
    combo->SetSelection(combo->FindString("/pub/empty"));
    // Setting the selection does not navigate by itself; the pane acts on the wxEVT_COMBOBOX that
    // a user's choice sends.
    wxCommandEvent selected(wxEVT_COMBOBOX, combo->GetId());
    selected.SetEventObject(combo);
    combo->GetEventHandler()->ProcessEvent(selected);
    EXPECT_EQ(m_pane->GetCurrentFolder(), "/pub/empty");
}

TEST_F(FtpPaneTest, MissingPasswordIsAskedAndNeverSavedByAReconnect)
{
    ASSERT_TRUE(StartServer());
    TalFtpProfile profile = Profile("Private", false);

    m_host.answerPassword = false;
    // With the password box cancelled, the connect fails before any command reaches the server, as
    // the missing USER in the log shows.
    EXPECT_FALSE(ConnectFtpProfile(m_pane, profile, false, false, false));
    EXPECT_FALSE(m_pane->IsConnected());
    EXPECT_EQ(m_server->Log().find("USER"), std::string::npos) << "nothing is sent before the password";

    m_host.answerPassword = true;
    ASSERT_TRUE(ConnectFtpProfile(m_pane, profile, false, false, false));
    // Two prompts: one from the cancelled attempt and one from this.
    ASSERT_EQ(m_host.prompts.size(), 2u);
    EXPECT_EQ(m_host.prompts.back(), "Enter password for tester@127.0.0.1:");
    EXPECT_TRUE(m_host.passwordPrompt);

    // The server drops the link; the next listing reconnects without asking.
    DropLinkOnServer();
    std::uint64_t before = m_pane->GetConnection()->GetId();
    m_pane->RefreshCurrentFolder(true);
    // A different connection id proves a new connection. The prompt count staying at two shows the
    // password typed before is reused without asking.
    EXPECT_NE(m_pane->GetConnection()->GetId(), before);
    EXPECT_EQ(m_host.prompts.size(), 2u);
    // "../", docs/, empty/, a.txt and notes.txt: the listing after the reconnect.
    EXPECT_EQ(Rows().size(), 5u);
    EXPECT_FALSE(m_pane->GetCurrentProfile().savePassword);

    // Disconnecting records the profile in the history with the folder it was in.
    DisconnectFtp(m_pane, false);
    ASSERT_FALSE(PanFTP::History().empty());
    EXPECT_EQ(PanFTP::History().front().GetProfileName(), "Private");
    EXPECT_EQ(PanFTP::History().front().GetLastWorkingDir(), "/pub");
    ASSERT_TRUE(SaveFtpProfiles(PanFTP::History(), true));
    // The profile keeps savePassword false, so the accounts file holds no password line.
    EXPECT_EQ(ReadFile(GetUserAccountsPath().utf8_string()).find("password="), std::string::npos);

    // Connecting twice from the same profile keeps one history entry, in front.
    ASSERT_TRUE(ConnectFtpProfile(m_pane, PanFTP::History().front(), true, false, false));
    EXPECT_EQ(m_pane->GetCurrentFolder(), "/pub") << "the history starts in its last folder";
    Open("docs");
    DisconnectFtp(m_pane, false);
    size_t entries = 0;
    // Counted by name: a second connect from the same profile must not add a second entry.
    for (const TalFtpProfile& entry : PanFTP::History())
        entries += entry.GetProfileName() == "Private" ? 1 : 0;
    EXPECT_EQ(entries, 1u);
    EXPECT_EQ(PanFTP::History().front().GetLastWorkingDir(), "/pub/docs");
    // The history is static and outlives the test; it is cleared so later tests start without it.
    PanFTP::History().clear();
}

TEST_F(FtpPaneTest, RemoteDocumentIsEditedAndSavedBack)
{
    ASSERT_TRUE(StartServer());
    ASSERT_TRUE(ConnectFtpProfile(m_pane, Profile("Work"), false, false, false));
    Open("notes.txt");
    // Exactly one document: the remote file opened in the editor.
    ASSERT_EQ(m_manager->GetDocumentsVector().size(), 1u) << (m_box.texts.empty() ? "" : m_box.texts.back());
    auto* doc = wxDynamicCast(m_manager->GetDocumentsVector()[0], TovDoc);
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->IsRemote());
    EXPECT_EQ(doc->GetFilename(), "/pub/notes.txt");
    EXPECT_EQ(doc->GetTitle(), "notes.txt");
    wxStyledTextCtrl* stc = doc->GetTovView()->GetStc();
    // The editor holds the server's bytes as loaded.
    EXPECT_EQ(stc->GetText(), "first line\nsecond line\n");

    stc->AppendText("third line\n");
    EXPECT_TRUE(doc->IsModified());
    ASSERT_TRUE(doc->DoFileSave()) << (m_box.texts.empty() ? "" : m_box.texts.back());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(ReadFile(m_root + "/pub/notes.txt"), "first line\nsecond line\nthird line\n");

    // Opening it again brings the same window.
    Open("notes.txt");
    // Opening the same remote path again finds the open document instead of loading a second one.
    EXPECT_EQ(m_manager->GetDocumentsVector().size(), 1u);

    // After the server dropped the link the save reconnects and still arrives.
    DropLinkOnServer();
    stc->AppendText("fourth\n");
    ASSERT_TRUE(doc->DoFileSave()) << (m_box.texts.empty() ? "" : m_box.texts.back());
    EXPECT_EQ(ReadFile(m_root + "/pub/notes.txt"), "first line\nsecond line\nthird line\nfourth\n");

    // A save that the server refuses keeps the document modified and says so.
    for (const char* refused : {"STOR", "RNTO"}) {
        // SITE QREFUSE makes the suite server refuse the named command: first the upload, then the
        // rename. Either refusal must fail the save, keep the document modified and leave the
        // server file as it was.
        ASSERT_TRUE(m_pane->GetConnection()->SendCommands({wxString("SITE QREFUSE ") + refused}));
        stc->AppendText(wxString(refused) + "\n");
        EXPECT_FALSE(doc->DoFileSave());
        EXPECT_TRUE(doc->IsModified());
        ASSERT_FALSE(m_prompt.reports.empty());
        EXPECT_NE(m_prompt.reports.back().find("Failed to save file \"/pub/notes.txt\" to FTP server."),
                  wxString::npos);
        EXPECT_EQ(ReadFile(m_root + "/pub/notes.txt"), "first line\nsecond line\nthird line\nfourth\n");
    }
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_root + "/pub"))
        files += entry.is_regular_file() ? 1 : 0;
    // Only a.txt and notes.txt remain: nothing the refused saves uploaded is left.
    EXPECT_EQ(files, 2u) << "no temporary file is left behind";
}

// The connection belongs to the session the pane and the documents share: a
// remote document saves through it after the pane's window has gone.
TEST_F(FtpPaneTest, ARemoteDocumentSavesWithoutThePanesWindow)
{
    ASSERT_TRUE(StartServer());
    ASSERT_TRUE(ConnectFtpProfile(m_pane, Profile("Work"), false, false, false));
    Open("a.txt");
    auto* doc = wxDynamicCast(m_manager->GetDocumentsVector().at(0), TovDoc);
    ASSERT_TRUE(doc);
    // The pane's window is destroyed outright and the pointer cleared so nothing later reaches it;
    // the save below then goes through the connection alone.
    m_pane->Destroy();
    m_pane = nullptr;
    qtest::PumpEvents();
    doc->GetTovView()->GetStc()->AppendText("b");
    ASSERT_TRUE(doc->DoFileSave()) << (m_prompt.reports.empty() ? wxString() : m_prompt.reports.back());
    EXPECT_EQ(ReadFile(m_root + "/pub/a.txt"), "ab");
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(FtpPaneTest, DocumentOfAnotherServerAsksToReconnect)
{
    ASSERT_TRUE(StartServer());
    ASSERT_TRUE(ConnectFtpProfile(m_pane, Profile("Work"), false, false, false));
    Open("a.txt");
    auto* doc = wxDynamicCast(m_manager->GetDocumentsVector().at(0), TovDoc);
    ASSERT_TRUE(doc);
    // After the disconnect the document's connection is closed, so its save has to ask.
    DisconnectFtp(m_pane, false);

    m_box.answer = 1;  // Cancel
    doc->GetTovView()->GetStc()->AppendText("b");
    EXPECT_FALSE(doc->DoFileSave());
    EXPECT_EQ(m_box.texts.back(), "The document's connection closed. Reconnect?");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(ReadFile(m_root + "/pub/a.txt"), "a");

    m_box.answer = 0;  // Reconnect
    ASSERT_TRUE(doc->DoFileSave());
    EXPECT_TRUE(m_pane->IsConnected());
    EXPECT_EQ(m_pane->GetCurrentFolder(), "/pub") << "the folder the document came from";
    EXPECT_EQ(ReadFile(m_root + "/pub/a.txt"), "ab");
    // The reconnect added to the static history; cleared for the tests after.
    PanFTP::History().clear();
}

}  // namespace

namespace {

TEST_F(FtpPaneTest, CreateRenameAndDeleteEntries)
{
    ASSERT_TRUE(StartServer());
    // A deeper tree, a hidden file and a link to a folder outside /pub, whose file must survive
    // the delete of docs.
    std::filesystem::create_directories(m_root + "/pub/docs/deep/deeper");
    WriteFile("served/pub/docs/deep/deeper/x.txt", "x");
    WriteFile("served/pub/docs/.hidden", "h");
    std::filesystem::create_directories(m_root + "/keep");
    WriteFile("served/keep/precious.txt", "must survive");
    std::filesystem::create_directory_symlink(m_root + "/keep", m_root + "/pub/docs/link");
    ASSERT_TRUE(ConnectFtpProfile(m_pane, Profile("Work"), false, false, false));

    // Three answers for the three name questions below, in order.
    m_host.names = {"made", "new.txt", "a.txt"};
    wxCommandEvent command(wxEVT_MENU);
    m_pane->OnNewFolder(command);
    m_pane->OnNewFile(command);
    EXPECT_TRUE(std::filesystem::is_directory(m_root + "/pub/made"));
    EXPECT_EQ(ReadFile(m_root + "/pub/new.txt"), "");
    m_pane->OnNewFile(command);  // the name exists already
    EXPECT_EQ(m_box.texts.back(), "A file with the same name exist.");
    // The refusal leaves the existing a.txt as it was.
    EXPECT_EQ(ReadFile(m_root + "/pub/a.txt"), "a");
    EXPECT_EQ(Rows(), (std::vector<wxString>{"../", "docs/", "empty/", "made/", "a.txt", "new.txt", "notes.txt"}));
    // A caption is recorded for each question, the refused one included.
    EXPECT_EQ(m_host.nameCaptions, (std::vector<wxString>{"New Folder", "New File", "New File"}));

    // Renaming a file that is open renames its window too.
    Open("a.txt");
    ASSERT_EQ(m_manager->GetDocumentsVector().size(), 1u);
    SelectRow("a.txt");
    m_host.names = {"b.txt"};
    m_pane->OnRename(command);
    EXPECT_TRUE(Exists(m_root + "/pub/b.txt"));
    // The open document follows the rename to its new path.
    EXPECT_EQ(m_manager->GetDocumentsVector()[0]->GetFilename(), "/pub/b.txt");
    SelectRow("..");
    // The ".." row is refused with a message of its own.
    m_pane->OnRename(command);
    EXPECT_EQ(m_box.texts.back(), "Cannot rename this item.");

    // A folder tree goes with its hidden files; a link inside is removed, not followed.
    SelectRow("docs");
    m_box.answer = 0;
    m_pane->OnDelete(command);
    EXPECT_EQ(m_box.texts.back(), "Delete file \"docs\" ?");
    EXPECT_FALSE(std::filesystem::exists(m_root + "/pub/docs"));
    EXPECT_EQ(ReadFile(m_root + "/keep/precious.txt"), "must survive");
    EXPECT_EQ(Rows(), (std::vector<wxString>{"../", "empty/", "made/", "b.txt", "new.txt", "notes.txt"}));

    // Several rows: asked once, ".." fails and names itself.
    wxListCtrl* list = m_pane->GetList();
    // Rows 0 and 1 here are "../" and "empty/". The test expects the failure to name ".." and the
    // empty folder to remain.
    for (int i = 0; i < list->GetItemCount(); ++i)
        list->SetItemState(i, i <= 1 ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
    m_pane->OnDelete(command);
    EXPECT_NE(m_box.texts.back().find("Cannot delete directory \"..\""), wxString::npos) << m_box.texts.back();
    EXPECT_TRUE(std::filesystem::is_directory(m_root + "/pub/empty"));
}

TEST_F(FtpPaneTest, MoveDownloadAndPermissions)
{
    ASSERT_TRUE(StartServer());
    WriteFile("served/pub/docs/a.txt", "old a in docs");
    ASSERT_TRUE(ConnectFtpProfile(m_pane, Profile("Work"), false, false, false));
    wxCommandEvent command(wxEVT_MENU);

    // To the folder itself: nothing to do.
    SelectRow("a.txt");
    // typedText is still empty, so the box returns the current folder, the one a.txt is already
    // in.
    m_pane->OnMove(command);  // the input box answers with the text it was given
    EXPECT_EQ(m_box.texts.back(), "No change.");
    EXPECT_EQ(m_host.captions.back(), "Move To");
    EXPECT_EQ(m_host.prompts.back(), "Enter destination:");

    // A refused rename keeps both files and says so with the server's words.
    ASSERT_TRUE(m_pane->GetConnection()->SendCommands({"SITE QREFUSE RNTO"}));
    m_box.answer = 0;  // Overwrite
    m_host.typedText = "docs";
    SelectRow("a.txt");
    m_pane->OnMove(command);
    EXPECT_NE(m_box.texts.back().find("Move file failed."), wxString::npos);
    EXPECT_NE(m_box.texts.back().find("550"), wxString::npos) << m_box.texts.back();
    EXPECT_EQ(ReadFile(m_root + "/pub/a.txt"), "a");
    EXPECT_EQ(ReadFile(m_root + "/pub/docs/a.txt"), "old a in docs");

    // Overwrite: the old target goes only once the file has arrived.
    ASSERT_TRUE(m_pane->GetConnection()->SendCommands({"SITE QREFUSE NONE"}));
    SelectRow("a.txt");
    m_pane->OnMove(command);
    EXPECT_EQ(m_box.texts.at(m_box.texts.size() - 1), "File \"a.txt\" already exists. Overwrite?");
    EXPECT_FALSE(Exists(m_root + "/pub/a.txt"));
    EXPECT_EQ(ReadFile(m_root + "/pub/docs/a.txt"), "a");
    // docs holds only a.txt: no temporary is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_root + "/pub/docs"),
                            std::filesystem::directory_iterator()),
              1);
    // The log shows the rename going straight onto the existing target path.
    EXPECT_NE(m_server->Log().find("RNFR /pub/a.txt\nRNTO /pub/docs/a.txt\n"), std::string::npos);

    // Download over an existing local file.
    m_host.savePath = wxString::FromUTF8(Path("local notes.txt"));
    WriteFile("local notes.txt", "stale");
    SelectRow("notes.txt");
    m_pane->OnDownload(command);
    EXPECT_EQ(ReadFile(Path("local notes.txt")), "first line\nsecond line\n");
    EXPECT_EQ(m_host.status.back(), "Remote file saved to \"" + m_host.savePath + "\".");

    // Permissions: the whole mode, special bits kept.
    long row = m_pane->GetList()->FindItem(-1, "notes.txt");
    ASSERT_GE(row, 0);
    // The mode column is set by hand to a setuid string. The dialog is offered that text, so it
    // comes from the list, not from the server.
    m_pane->GetList()->SetItem(row, 3, "-rwsr--r--");
    SelectRow("notes.txt");
    // The answer drops the s. Owner rwx gives 7, group r-x 5, others r-x 5; the setuid bit 4 kept
    // from the old mode gives 4755, shown back as "-rwsr-xr-x".
    m_host.permissions = "-rwxr-xr-x";
    m_pane->OnChangePermissions(command);
    EXPECT_EQ(m_host.shownPermissions, "-rwsr--r--");
    EXPECT_NE(m_server->Log().find("\nSITE chmod 4755 notes.txt\n"), std::string::npos) << m_server->Log();
    EXPECT_EQ(m_pane->GetList()->GetItemText(row, 3), "-rwsr-xr-x");
}

TEST(FtpPermissions, ChmodModes)
{
    // Each mode string against the octal text FormatChmodMode gives. "-rwxr-sr-x" puts the setgid
    // 2 before 755; the capital S in "-rwSr--r--" is setuid without owner execute, so 4 before
    // 644. A string one character short, an unknown letter or an s in the others' execute place
    // gives "".
    struct {
        const char* text;
        const char* mode;
    } rows[] = {{"-rw-r--r--", "644"}, {"-rwxr-xr-x", "755"}, {"drwx------", "700"}, {"-rwsr-xr-x", "4755"},
                {"-rwxr-sr-x", "2755"}, {"drwxrwxrwt", "1777"}, {"-rwSr--r--", "4644"}, {"-rwxr-xr-", ""},
                {"-rwqr-xr-x", ""}, {"-rwxr-xr-s", ""}};
    for (const auto& row : rows)
        EXPECT_EQ(FormatChmodMode(row.text), row.mode) << row.text;
}

}  // namespace

#include "ftp/DlgFtpProfiles.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "platform/KeyInput.h"

namespace {

// A rename changes the profile's name only: what was changed in its fields just
// before stays and is what OK keeps.
TEST_F(FtpPaneTest, RenamingAProfileKeepsTheEditsMadeBeforeIt)
{
    // One saved profile, which the dialog shows at index 0 with its password.
    PanFTP::SavedProfiles() = {TalFtpProfile("ftp.example.org", "joe", "secret", 21, false, "/www", true, "Work")};
    auto* dialog = new DlgFtpProfiles(m_frame, m_pane);
    ASSERT_EQ(dialog->GetCurrentIndex(), 0);
    EXPECT_EQ(dialog->PasswordEdit()->GetValue(), "secret");

    // "Save password" unchecked by a click: the password goes.
    wxCheckBox* save = dialog->SavePasswordBox();
    // SetValue alone sends no event, so the click event (0 for unchecked) is sent by hand as a
    // real click sends it.
    save->SetValue(false);
    wxCommandEvent click(wxEVT_CHECKBOX, save->GetId());
    click.SetEventObject(save);
    click.SetInt(0);
    save->GetEventHandler()->ProcessEvent(click);
    dialog->HostEdit()->SetValue("ftp.example.net");

    // Renamed in the list: the label edit ends as the list control ends it.
    wxListEvent ended(wxEVT_LIST_END_LABEL_EDIT, dialog->GetList()->GetId());
    // The item index and new text are filled in as the list control fills them when a label edit
    // ends.
    ended.SetEventObject(dialog->GetList());
    ended.m_itemIndex = 0;
    ended.m_item.SetText("Office");
    dialog->GetList()->GetEventHandler()->ProcessEvent(ended);
    qtest::PumpEvents();
    // The rename takes the new name, and the check box, the emptied password and the host typed
    // before it all stay.
    ASSERT_EQ(dialog->GetWorkingProfiles()[0].GetProfileName(), "Office");
    EXPECT_FALSE(save->GetValue());
    EXPECT_EQ(dialog->PasswordEdit()->GetValue(), "");
    EXPECT_EQ(dialog->HostEdit()->GetValue(), "ftp.example.net");

    // Apply writes the working profiles to the file that LoadFtpProfiles reads back.
    ASSERT_TRUE(dialog->Apply());
    TalFtpProfileArray stored;
    ASSERT_TRUE(LoadFtpProfiles(stored, false));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].GetProfileName(), "Office");
    EXPECT_FALSE(stored[0].savePassword);
    EXPECT_EQ(stored[0].GetPassword(), "");
    EXPECT_EQ(stored[0].GetHostName(), "ftp.example.net");
    EXPECT_EQ(ReadFile(GetUserAccountsPath().utf8_string()).find("password="), std::string::npos);
    dialog->Destroy();
    PanFTP::SavedProfiles().clear();
}

TEST_F(FtpPaneTest, ProfileManagerEditsTheProfilesAndConnects)
{
    ASSERT_TRUE(StartServer());
    PanFTP::SavedProfiles().clear();
    auto* dialog = new DlgFtpProfiles(m_frame, m_pane);
    // The list's last row, where Add and Copy put a new profile.
    auto lastRow = [&] { return dialog->GetList()->GetItemCount() - 1; };
    wxString name = "Local";

    // Add makes a row in label edit; FinishLabelEdit ends the edit with the name as if it were
    // typed.
    dialog->Add();
    dialog->FinishLabelEdit(lastRow(), &name);
    ASSERT_EQ(dialog->GetWorkingProfiles().size(), 1u);
    const TalFtpProfile& added = dialog->GetWorkingProfiles()[0];
    EXPECT_EQ(added.GetProfileName(), "Local");
    // A new profile's defaults: port "21" as text, password saved, passive mode off.
    EXPECT_EQ(added.port, "21");
    EXPECT_TRUE(added.savePassword);
    EXPECT_FALSE(added.passiveMode);
    EXPECT_EQ(dialog->GetCurrentIndex(), 0);

    // A second profile of the same name is refused and disappears.
    dialog->Add();
    dialog->FinishLabelEdit(lastRow(), &name);
    EXPECT_EQ(m_box.texts.back(), "A profile with same name exist.");
    EXPECT_EQ(dialog->GetWorkingProfiles().size(), 1u);
    EXPECT_EQ(dialog->GetList()->GetItemCount(), 1);

    // Fields: an invalid port keeps the profile shown.
    dialog->HostEdit()->SetValue("127.0.0.1");
    // 70000 is beyond 65535, so the Copy is refused when the fields are checked, and no second
    // profile appears.
    dialog->PortEdit()->SetValue("70000");
    dialog->UserEdit()->SetValue("tester");
    dialog->PasswordEdit()->SetValue("secret");
    dialog->PathEdit()->SetValue("/pub");
    dialog->Copy();
    EXPECT_EQ(m_box.texts.back(), "Please enter an integer between 1 and 65535.");
    EXPECT_EQ(dialog->GetWorkingProfiles().size(), 1u);
    // The suite server's port, so the Connect below reaches it.
    dialog->PortEdit()->SetValue(wxString::Format("%d", m_server->Port()));

    // Copy: every field but the name.
    dialog->Copy();
    // The copy's row is labelled with " Copy" after the name before its edit ends; ending the edit
    // with the same label keeps that name.
    EXPECT_EQ(dialog->GetList()->GetItemText(lastRow()), "Local Copy");
    wxString copyName = "Local Copy";
    dialog->FinishLabelEdit(lastRow(), &copyName);
    ASSERT_EQ(dialog->GetWorkingProfiles().size(), 2u);
    EXPECT_EQ(dialog->GetWorkingProfiles()[1].GetHostName(), "127.0.0.1");
    EXPECT_EQ(dialog->GetWorkingProfiles()[1].GetPassword(), "secret");

    // Unchecking "Save password" empties the password.
    dialog->SavePasswordBox()->SetValue(false);
    wxCommandEvent click(wxEVT_CHECKBOX, dialog->SavePasswordBox()->GetId());
    click.SetEventObject(dialog->SavePasswordBox());
    dialog->SavePasswordBox()->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(dialog->PasswordEdit()->GetValue(), "");
    EXPECT_FALSE(dialog->PasswordEdit()->IsEnabled());

    // Delete: the fields shown are not stored into the profile that remains.
    dialog->HostEdit()->SetValue("typed into the deleted one");
    dialog->Delete();
    ASSERT_EQ(dialog->GetWorkingProfiles().size(), 1u);
    EXPECT_EQ(dialog->GetWorkingProfiles()[0].GetProfileName(), "Local");
    EXPECT_EQ(dialog->GetWorkingProfiles()[0].GetHostName(), "127.0.0.1");

    // Connect keeps the list (written to the file) and connects the pane.
    ASSERT_TRUE(dialog->Connect());
    EXPECT_TRUE(m_pane->IsConnected());
    EXPECT_EQ(m_pane->GetCurrentFolder(), "/pub");
    EXPECT_EQ(PanFTP::SavedProfiles().size(), 1u);
    TalFtpProfileArray stored;
    ASSERT_TRUE(LoadFtpProfiles(stored, false));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].GetPassword(), "secret");
    dialog->Destroy();

    // An empty host is refused before anything is kept.
    auto* second = new DlgFtpProfiles(m_frame, m_pane);
    // A second dialog over the stored list; with its host emptied, Connect refuses with a message.
    second->HostEdit()->SetValue("");
    EXPECT_FALSE(second->Connect());
    EXPECT_EQ(m_box.texts.back(), "Host field cannot be empty");
    second->Destroy();
    PanFTP::SavedProfiles().clear();
    PanFTP::History().clear();
}

}  // namespace

namespace {

TEST_F(FtpPaneTest, SaveToFtpUploadsACopyOfADocument)
{
    ASSERT_TRUE(StartServer());
    // A new untitled document, not a remote one.
    auto* doc = wxDynamicCast(m_manager->CreateDocument(wxString(), wxDOC_NEW), TovDoc);
    ASSERT_TRUE(doc);
    doc->GetTovView()->GetStc()->SetText("copy me\n");

    EXPECT_FALSE(SaveDocumentToFtp(m_pane, doc));
    EXPECT_EQ(m_box.texts.back(), "FTP not connected.");

    ASSERT_TRUE(ConnectFtpProfile(m_pane, Profile("Work"), false, false, false));
    // The path box answers with a relative path, which is refused.
    m_host.typedText = "relative.txt";
    EXPECT_FALSE(SaveDocumentToFtp(m_pane, doc));
    EXPECT_EQ(m_box.texts.back(), "Absolute file path is required");

    // The copy is written in the document's own encoding.
    auto encoded = [&] {
        std::string bytes;
        EXPECT_TRUE(doc->GetTovView()->EncodeDocument(bytes));
        return bytes;
    };
    std::string first = encoded();
    EXPECT_NE(first.find("copy me\n"), std::string::npos);
    m_host.typedText = "/pub/copy.txt";
    ASSERT_TRUE(SaveDocumentToFtp(m_pane, doc));
    EXPECT_EQ(ReadFile(m_root + "/pub/copy.txt"), first);
    EXPECT_TRUE(doc->IsModified()) << "the document itself is not saved";
    EXPECT_FALSE(doc->IsRemote());
    EXPECT_EQ(m_host.status.back(), "File saved to FTP server as \"/pub/copy.txt\".");
    EXPECT_NE(std::find(Rows().begin(), Rows().end(), "copy.txt"), Rows().end()) << "the folder shown is refreshed";

    // An existing file is replaced only when the user agrees.
    doc->GetTovView()->GetStc()->SetText("second\n");
    // 1 declines the overwrite: the save returns false and the copy keeps the first text.
    m_box.answer = 1;
    EXPECT_FALSE(SaveDocumentToFtp(m_pane, doc));
    EXPECT_EQ(m_box.texts.back(), "The file already exist. Overwrites it?");
    EXPECT_EQ(ReadFile(m_root + "/pub/copy.txt"), first);
    // 0 agrees: the copy now holds the new text, encoded.
    m_box.answer = 0;
    ASSERT_TRUE(SaveDocumentToFtp(m_pane, doc));
    EXPECT_EQ(ReadFile(m_root + "/pub/copy.txt"), encoded());
}

}  // namespace

namespace {

TEST_F(FtpPaneTest, HeaderClicksSortTheList)
{
    ASSERT_TRUE(StartServer());
    // 999 and 2048 bytes. Compared as text, "2048" would come before "999", so small.bin before
    // big.bin shows a numeric sort.
    WriteFile("served/pub/small.bin", std::string(999, 's'));
    WriteFile("served/pub/big.bin", std::string(2048, 'b'));
    ASSERT_TRUE(ConnectFtpProfile(m_pane, Profile("Work"), false, false, false));

    m_pane->SortList(2, true);  // size, ascending: numbers, not text
    std::vector<wxString> rows = Rows();
    auto at = [&](const wxString& name) { return std::find(rows.begin(), rows.end(), name) - rows.begin(); };
    EXPECT_EQ(rows.front(), "../");
    EXPECT_LT(at("small.bin"), at("big.bin"));
    EXPECT_LT(at("docs/"), at("small.bin")) << "folders first when ascending";

    m_pane->SortList(0, false);  // name, descending
    // Descending, files come before folders, each from Z to A, with ".." still on top.
    EXPECT_EQ(Rows(), (std::vector<wxString>{"../", "small.bin", "notes.txt", "big.bin", "a.txt", "empty/", "docs/"}));

    // A header click sorts and turns the direction for the next click.
    wxListEvent click(wxEVT_LIST_COL_CLICK, m_pane->GetList()->GetId());
    click.m_col = 0;
    click.SetEventObject(m_pane->GetList());
    // The first click on column 0 sorts ascending, the opposite of the descending sort just made;
    // the second click turns it back and leaves docs/ last.
    m_pane->GetList()->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(Rows(), (std::vector<wxString>{"../", "docs/", "empty/", "a.txt", "big.bin", "notes.txt", "small.bin"}));
    m_pane->GetList()->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(Rows().back(), "docs/");
    EXPECT_EQ(m_pane->GetList()->GetItemData(0), 1u) << "\"..\" is still a folder row";
}

}  // namespace

namespace {

TEST_F(FtpPaneTest, BinaryRemoteFileKeepsItsBytesAndSavesToTheServer)
{
    ASSERT_TRUE(StartServer());
    // The length 8 is given so the zero bytes at both ends stay in the string.
    std::string bytes("\x00\x01\x02\xFFhex\x00", 8);
    WriteFile("served/pub/data.bin", bytes);
    ASSERT_TRUE(ConnectFtpProfile(m_pane, Profile("Work"), false, false, false));
    Open("data.bin");
    ASSERT_EQ(m_manager->GetDocumentsVector().size(), 1u);
    auto* doc = wxDynamicCast(m_manager->GetDocumentsVector()[0], TovDoc);
    // The file opens as binary and its bytes are kept as read.
    ASSERT_TRUE(doc && doc->IsBinary());
    EXPECT_EQ(doc->GetRawBytes(), bytes);

    // One byte is changed in the raw buffer; SaveRawBytes to the remote path puts the whole buffer
    // on the server.
    doc->RawBytes()[1] = 'X';
    wxString error;
    ASSERT_TRUE(doc->SaveRawBytes(doc->GetFilename(), &error)) << error;
    EXPECT_EQ(ReadFile(m_root + "/pub/data.bin"), doc->GetRawBytes());
}

TEST_F(FtpPaneTest, HiddenEntriesSwitchOffWhereTheServerRefusesThem)
{
    // The suite server is started so that it refuses the listing with hidden entries.
    ASSERT_TRUE(StartServer({"--refuse-list-a"}));
    WriteFile("served/pub/.profile", "p");
    ASSERT_TRUE(ConnectFtpProfile(m_pane, Profile("Work"), false, false, false));
    // Until tried, hidden entries count as supported.
    EXPECT_TRUE(m_pane->IsHiddenSupported());
    wxCommandEvent toggle(wxEVT_MENU, cmd::ID_FTP_SHOW_HIDDEN);
    // The toggle tries the hidden listing, is refused and says so, then switches support off and
    // keeps the plain listing.
    m_pane->OnShowHidden(toggle);
    EXPECT_EQ(m_box.texts.back(), "This connection does not support showing hidden files.");
    EXPECT_FALSE(m_pane->IsHiddenSupported());
    EXPECT_FALSE(m_pane->GetShowHidden());
    EXPECT_EQ(Rows().size(), 6u) << "the plain listing is shown";
    // The first server is stopped; the next StartServer serves the same tree on its own port.
    m_server.reset();

    // A server that lists hidden entries shows them when asked.
    DisconnectFtp(m_pane, false);
    ASSERT_TRUE(StartServer());
    ASSERT_TRUE(ConnectFtpProfile(m_pane, Profile("Other"), false, false, false));
    EXPECT_TRUE(m_pane->IsHiddenSupported()) << "a new connection tries again";
    m_pane->OnShowHidden(toggle);
    EXPECT_TRUE(m_pane->GetShowHidden());
    std::vector<wxString> rows = Rows();
    EXPECT_NE(std::find(rows.begin(), rows.end(), ".profile"), rows.end());
    // History cleared for the tests after.
    PanFTP::History().clear();
}

}  // namespace


namespace {

std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Sorted so the comparisons do not depend on directory order.
    std::sort(names.begin(), names.end());
    return names;
}

unsigned ModeOf(const std::string& path)
{
    struct stat st {};
    stat(path.c_str(), &st);
    // The permission bits with setuid, setgid and sticky, without the file type; the zeroed struct
    // gives 0 if stat fails.
    return st.st_mode & 07777;
}

// The open document with that path, or null when none has it or it is not a TovDoc.
TovDoc* DocumentOf(wxDocManager* manager, const wxString& path)
{
    for (wxDocument* doc : manager->GetDocumentsVector()) {
        if (doc->GetFilename() == path)
            return wxDynamicCast(doc, TovDoc);
    }
    return nullptr;
}

// Saving a remote file keeps its mode on the server, and moves the document's
// saved state as a local save does.
TEST_F(FtpPaneTest, ARemoteSaveKeepsTheModeAndMovesTheSavedState)
{
    ASSERT_TRUE(StartServer());
    WriteFile("served/pub/private.conf", "secret=1\n");
    WriteFile("served/pub/run.sh", "#!/bin/sh\n");
    // Modes 0600 and 0755 are set on the server's files before the pane lists them.
    chmod((m_root + "/pub/private.conf").c_str(), 0600);
    chmod((m_root + "/pub/run.sh").c_str(), 0755);
    ASSERT_TRUE(ConnectFtpProfile(m_pane, Profile("Work"), false, false, false));
    for (const auto& [name, mode] : {std::pair<const char*, unsigned>{"private.conf", 0600}, {"run.sh", 0755}}) {
        SCOPED_TRACE(name);
        Open(name);
        TovDoc* doc = DocumentOf(m_manager, wxString("/pub/") + name);
        ASSERT_TRUE(doc);
        wxStyledTextCtrl* stc = doc->GetTovView()->GetStc();
        const wxString loaded = stc->GetText();
        stc->AppendText("# edited\n");
        ASSERT_TRUE(doc->DoFileSave()) << (m_prompt.reports.empty() ? wxString() : m_prompt.reports.back());
        EXPECT_EQ(ReadFile(m_root + "/pub/" + name), (loaded + "# edited\n").utf8_string());
        // The server file keeps its mode after the save.
        EXPECT_EQ(ModeOf(m_root + "/pub/" + name), mode);
        EXPECT_FALSE(doc->IsModified());
        // Back to the loaded text: no longer what the server keeps.
        stc->Undo();
        EXPECT_EQ(stc->GetText(), loaded);
        EXPECT_TRUE(doc->IsModified());
        stc->Redo();
        EXPECT_FALSE(doc->IsModified());
    }
    // Only the served files: neither save left a temporary.
    EXPECT_EQ(Names(m_root + "/pub"), (std::vector<std::string>{"a.txt", "docs", "empty", "notes.txt",
                                                                 "private.conf", "run.sh"}));

    // A server that refuses to set modes: the file is written in place, which
    // keeps its mode, and the user is told once.
    ASSERT_TRUE(m_pane->GetConnection()->SendCommands({"SITE QREFUSE SITE CHMOD"}));
    TovDoc* doc = DocumentOf(m_manager, "/pub/private.conf");
    ASSERT_TRUE(doc);
    m_box.texts.clear();
    for (const char* line : {"one\n", "two\n"}) {
        doc->GetTovView()->GetStc()->AppendText(line);
        ASSERT_TRUE(doc->DoFileSave());
    }
    EXPECT_EQ(ReadFile(m_root + "/pub/private.conf"), "secret=1\n# edited\none\ntwo\n");
    EXPECT_EQ(ModeOf(m_root + "/pub/private.conf"), 0600u);
    ASSERT_EQ(m_box.texts.size(), 1u);
    EXPECT_NE(m_box.texts[0].find("\"/pub/private.conf\" was written in place"), wxString::npos) << m_box.texts[0];
    EXPECT_NE(m_host.status.back().find("written in place"), wxString::npos);
    EXPECT_EQ(Names(m_root + "/pub").size(), 6u) << "no temporary file is left";
    PanFTP::History().clear();
}

TEST_F(FtpPaneTest, AnEmptyUserNameLogsInAsAnonymous)
{
    // The suite server is started to accept anonymous logins; the profile has no user, no password
    // and does not save one.
    ASSERT_TRUE(StartServer({"--anonymous"}));
    TalFtpProfile anonymous("127.0.0.1", "", "", m_server->Port(), true, "/pub", false, "Public");
    ASSERT_TRUE(ConnectFtpProfile(m_pane, anonymous, false, false, false))
        << (m_box.texts.empty() ? wxString() : m_box.texts.back());
    EXPECT_TRUE(m_host.prompts.empty()) << "no password is asked for";
    // The empty user goes out as USER anonymous, with no password question.
    EXPECT_NE(m_server->Log().find("USER anonymous\n"), std::string::npos) << m_server->Log();
    // Five rows: the served tree.
    EXPECT_EQ(Rows().size(), 5u);
    PanFTP::History().clear();
}

// Names that are not UTF-8 are shown read as the ANSI code page and sent back as
// the server's own bytes; one that shows like another name shows its bytes.
TEST_F(FtpPaneTest, NamesThatAreNotUtf8GoBackAsTheServersBytes)
{
    ASSERT_TRUE(StartServer());
    // Three names: one whose bytes, read as the ANSI code page, look the same as the UTF-8 name
    // beside it, and one more non-UTF-8 name with no such look-alike.
    WriteFile("served/pub/caf\xE9.txt", "latin-1 name");
    WriteFile("served/pub/caf\xC3\xA9.txt", "utf-8 name");
    WriteFile("served/pub/d\xE9l.txt", "to delete");
    ASSERT_TRUE(ConnectFtpProfile(m_pane, Profile("Work"), false, false, false));
    std::vector<wxString> rows = Rows();
    auto shows = [&](const wxString& name) { return std::find(rows.begin(), rows.end(), name) != rows.end(); };
    EXPECT_TRUE(shows(wxString::FromUTF8("caf\xC3\xA9.txt")));
    // The non-UTF-8 name that would look like the UTF-8 one shows its byte written out as \xE9
    // instead, so the two rows differ.
    EXPECT_TRUE(shows("caf\\xE9.txt")) << "the name that shows like the UTF-8 one";
    // With no look-alike, the other non-UTF-8 name shows read.
    EXPECT_TRUE(shows(wxString::FromUTF8("d\xC3\xA9l.txt")));

    // Each row opens its own file: the two documents hold the two different contents.
    Open("caf\\xE9.txt");
    Open(wxString::FromUTF8("caf\xC3\xA9.txt"));
    std::vector<std::string> texts;
    for (wxDocument* doc : m_manager->GetDocumentsVector())
        texts.push_back(wxDynamicCast(doc, TovDoc)->GetTovView()->GetStc()->GetText().utf8_string());
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"latin-1 name", "utf-8 name"}));
    // The Latin-1 name's tab and window title read it, with no character the
    // fonts have no glyph for.
    for (wxDocument* doc : m_manager->GetDocumentsVector()) {
        auto* tov = wxDynamicCast(doc, TovDoc);
        if (tov->GetTovView()->GetStc()->GetText() != "latin-1 name")
            continue;
        // Title and remote location show the name read, not the escaped row text.
        EXPECT_EQ(tov->GetTitle(), wxString::FromUTF8("caf\xC3\xA9.txt"));
        EXPECT_TRUE(tov->GetRemoteLocation().EndsWith(wxString::FromUTF8("/pub/caf\xC3\xA9.txt")))
            << tov->GetRemoteLocation();
    }

    wxCommandEvent command(wxEVT_MENU);
    SelectRow("caf\\xE9.txt");
    m_host.names = {"renamed.txt"};
    m_pane->OnRename(command);
    SelectRow(wxString::FromUTF8("d\xC3\xA9l.txt"));
    m_box.answer = 0;
    m_pane->OnDelete(command);
    // Only the files whose rows were acted on changed: the escaped row became renamed.txt, the
    // delete took its file, and the UTF-8 name stays.
    EXPECT_EQ(Names(m_root + "/pub"), (std::vector<std::string>{"a.txt", "caf\xC3\xA9.txt", "docs", "empty",
                                                                 "notes.txt", "renamed.txt"}));
    PanFTP::History().clear();
}

}  // namespace

namespace {

// The Port field shows 21; a click into it, or Tab from the host, selects the
// number, so that the port typed replaces it.
TEST_F(FtpPaneTest, ClickOrTabIntoThePortSelectsIt)
{
    PanFTP::SavedProfiles() = {TalFtpProfile("ftp.example.org", "joe", "secret", 21, false, "/www", true, "Work")};
    for (bool click : {true, false}) {
        SCOPED_TRACE(click ? "click" : "Tab");
        auto* dialog = new DlgFtpProfiles(m_frame, m_pane);
        // Shown, since the real pointer and focus are used.
        dialog->Show();
        wxTextCtrl* port = dialog->PortEdit();
        // Waits up to 5 s for the field to be on screen, since the click goes to its screen
        // position.
        ASSERT_TRUE(qtest::PumpUntil([&] { return port->IsShownOnScreen(); }, 5.0));
        ASSERT_EQ(port->GetValue(), "21");
        // Focus starts in the host field, the field the Tab leaves.
        dialog->HostEdit()->SetFocus();
        qtest::PumpUntil([&] { return wxWindow::FindFocus() == dialog->HostEdit(); }, 2.0);
        if (click) {
            wxUIActionSimulator mouse;
            const wxRect r = port->GetScreenRect();
            mouse.MouseMove(wxPoint(r.x + r.width / 2, r.y + r.height / 2));
            // A plain 0.3 s wait (the condition never holds) lets the pointer settle before the
            // click.
            qtest::PumpUntil([] { return false; }, 0.3);
            mouse.MouseClick();
        } else {
            ASSERT_TRUE(platform::SendKeyPress(dialog->HostEdit(), WXK_TAB));
        }
        // Focus must be in the port with characters 0 to 2 selected: all of "21".
        EXPECT_TRUE(qtest::PumpUntil([&] {
            long from = 0, to = 0;
            port->GetSelection(&from, &to);
            return wxWindow::FindFocus() == port && from == 0 && to == 2;
        }, 5.0));
        // Typed over the selection, "2121" replaces "21"; without the selection the digits would
        // be added to it.
        ASSERT_TRUE(platform::SendText(port, "2121"));
        qtest::PumpEvents();
        EXPECT_EQ(port->GetValue(), "2121");
        dialog->Destroy();
        qtest::PumpEvents();
    }
    PanFTP::SavedProfiles().clear();
}

}  // namespace

namespace {

// A pane command takes the message of an earlier command off the status bar,
// as a menu command does: with the pointer over the pane's Refresh tool (the
// bar shows the tool's help meanwhile, which is empty), a click, and the
// pointer gone, the earlier message does not come back.
TEST_F(FtpPaneTest, APaneCommandClearsTheMessageOfAnEarlierOne)
{
    ASSERT_TRUE(StartServer());
    // Without a host the pane's status messages go to the frame's status bar, which this test
    // reads.
    m_pane->SetHost(nullptr);
    m_frame->CreateStatusBar();
    wxTheApp->SetTopWindow(m_frame);
    m_frame->SetSize(600, 400);
    m_frame->Show();
    wxStatusBar* bar = m_frame->GetStatusBar();
    wxToolBar* tools = m_pane->GetToolBar();
    // Run once with the connect message as the earlier one, and once with a failed delete's
    // message.
    for (bool failedDelete : {false, true}) {
        SCOPED_TRACE(failedDelete ? "an error" : "a report");
        ASSERT_TRUE(ConnectFtpProfile(m_pane, Profile("Work"), false, false, false));
        wxString earlier = "Connected to FTP server tester@127.0.0.1";
        if (failedDelete) {
            // The refused DELE makes the delete fail; answer 0 agrees to the delete question.
            ASSERT_TRUE(m_pane->GetConnection()->SendCommands({"SITE QREFUSE DELE"}));
            SelectRow("a.txt");
            m_box.answer = 0;
            wxCommandEvent remove(wxEVT_MENU, cmd::ID_FTP_DELETE);
            m_pane->OnDelete(remove);
            earlier = "Cannot delete file \"a.txt\". Delete operation failed.";
        }
        ASSERT_EQ(bar->GetStatusText(0), earlier);
        // The toolbar's own calls when the pointer enters the tool, clicks it
        // and leaves.
        tools->OnMouseEnter(cmd::ID_FTP_REFRESH);
        ASSERT_NE(bar->GetStatusText(0), earlier) << "the tool's help covers it";
        // The click runs Refresh.
        tools->OnLeftClick(cmd::ID_FTP_REFRESH, false);
        qtest::PumpEvents();
        // Entering wxID_ANY is the pointer leaving the tools, when the bar gets back what the help
        // covered. An empty bar here shows the command cleared the earlier message.
        tools->OnMouseEnter(wxID_ANY);
        EXPECT_EQ(bar->GetStatusText(0), wxString());
        DisconnectFtp(m_pane, false);
    }
    wxTheApp->SetTopWindow(nullptr);
}

}  // namespace

namespace {

// Opened by the pane's Profile Manager button: a field or the name of a rename
// still under way, typed and then OK clicked at once, is what the profiles
// file holds.
TEST_F(FtpPaneTest, TextTypedThenOkAtOnceIsStored)
{
    wxTheApp->SetTopWindow(m_frame);
    m_frame->SetSize(600, 400);
    m_frame->Show();
    struct Case {
        const char* name;
        std::function<wxWindow*(DlgFtpProfiles&)> open;  // the edit typed into
        const char* typed;
        std::function<wxString(const TalFtpProfile&)> stored;
    };
    // Each case names the edit to type into, the text, and the profile field the stored file must
    // hold it in. The rename case clicks "&Rename" and waits for the list's label edit control.
    const Case cases[] = {
        {"host", [](DlgFtpProfiles& d) -> wxWindow* { return d.HostEdit(); }, "typed.example.net",
         [](const TalFtpProfile& p) { return p.GetHostName(); }},
        {"port", [](DlgFtpProfiles& d) -> wxWindow* { return d.PortEdit(); }, "2121",
         [](const TalFtpProfile& p) { return p.port; }},
        {"user", [](DlgFtpProfiles& d) -> wxWindow* { return d.UserEdit(); }, "typeduser",
         [](const TalFtpProfile& p) { return p.GetUserName(); }},
        {"default path", [](DlgFtpProfiles& d) -> wxWindow* { return d.PathEdit(); }, "/typed/path",
         [](const TalFtpProfile& p) { return p.GetDefaultRemotePath(); }},
        {"name under rename",
         [](DlgFtpProfiles& d) -> wxWindow* {
             wxButton* rename = nullptr;
             for (wxWindow* child : d.GetChildren())
                 if (auto* button = wxDynamicCast(child, wxButton); button && button->GetLabel() == "&Rename")
                     rename = button;
             if (!rename)
                 return nullptr;
             wxCommandEvent click(wxEVT_BUTTON, rename->GetId());
             click.SetEventObject(rename);
             rename->GetEventHandler()->ProcessEvent(click);
             qtest::PumpUntil([&] { return d.GetList()->GetEditControl() != nullptr; }, 20.0);
             return d.GetList()->GetEditControl();
         },
         "Typed Name", [](const TalFtpProfile& p) { return p.GetProfileName(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset to one profile so the file read back holds just that one.
        PanFTP::SavedProfiles() = {TalFtpProfile("ftp.example.org", "joe", "secret", 21, false, "/www", true, "Work")};
        bool typed = false;
        // The Profile Manager opened by the tool runs modally, so the event sent below does not
        // return until it ends. This queued call runs inside its loop, finds the dialog, types and
        // clicks OK.
        m_pane->CallAfter([&] {
            DlgFtpProfiles* dialog = nullptr;
            qtest::PumpUntil([&] {
                for (wxWindow* top : wxTopLevelWindows)
                    if ((dialog = dynamic_cast<DlgFtpProfiles*>(top)) && dialog->IsShownOnScreen())
                        return true;
                return false;
            }, 30.0);
            if (!dialog) {
                ADD_FAILURE() << "no Profile Manager";
                return;
            }
            wxWindow* edit = c.open(*dialog);
            if (!edit) {
                ADD_FAILURE() << "no edit";
                dialog->EndModal(wxID_CANCEL);
                return;
            }
            edit->SetFocus();
            qtest::PumpUntil([&] { return wxWindow::FindFocus() == edit; }, 20.0);
            qtest::PumpEvents();
            // Ctrl+A selects the field's text so the typed text replaces it.
            platform::SendKeyPress(edit, 'A', wxMOD_CONTROL);
            platform::SendText(edit, c.typed);
            qtest::PumpEvents();
            // Only a text control is read back; `typed` stays false otherwise and the check below
            // reports it.
            if (auto* text = dynamic_cast<wxTextCtrl*>(edit))
                typed = text->GetValue() == c.typed;
            wxWindow* ok = dialog->FindWindow(wxID_OK);
            wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
            click.SetEventObject(ok);
            ok->GetEventHandler()->ProcessEvent(click);
            if (dialog->IsModal())
                dialog->EndModal(wxID_CANCEL);  // OK refused: the checks below tell
        });
        // The tool event as the pane's toolbar sends it; ProcessEvent returns once the dialog has
        // ended.
        wxCommandEvent button(wxEVT_TOOL, CommandToWxId(cmd::ID_FTP_PANE_PROFILE_MANAGER));
        button.SetEventObject(m_pane->GetToolBar());
        m_pane->GetToolBar()->GetEventHandler()->ProcessEvent(button);
        EXPECT_TRUE(typed) << "the keys reached no edit";
        EXPECT_TRUE(m_box.texts.empty()) << m_box.texts.front();
        TalFtpProfileArray stored;
        ASSERT_TRUE(LoadFtpProfiles(stored, false));
        ASSERT_EQ(stored.size(), 1u);
        // For example, the port case must store "2121".
        EXPECT_EQ(c.stored(stored[0]), c.typed);
        qtest::PumpEvents();
    }
    PanFTP::SavedProfiles().clear();
}

}  // namespace
