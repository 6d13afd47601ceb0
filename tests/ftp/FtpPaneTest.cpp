// The FTP pane end to end against a real server: connecting with profiles,
// listing and navigating, remote documents edited and saved back, reconnecting
// after the server dropped the link.
#include "FtpPaneFixture.h"

#include "controls/TovListBox.h"

#include <sys/stat.h>

namespace {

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
    EXPECT_EQ(Rows(), (std::vector<wxString>{"../", "docs/", "empty/", "a.txt", "notes.txt"}))
        << "folders after \"..\", then files";
    EXPECT_EQ(m_pane->GetList()->GetItemText(4, 2), "23 bytes");
    EXPECT_EQ(m_pane->GetList()->GetItemText(4, 3).Left(1), "-");

    // A relative folder typed in the location combo.
    m_pane->GetLocationCombo()->SetValue("empty");
    wxCommandEvent enter(wxEVT_TEXT_ENTER);
    m_pane->OnLocationEnter(enter);
    EXPECT_EQ(m_pane->GetCurrentFolder(), "/pub/empty");
    EXPECT_EQ(Rows(), (std::vector<wxString>{"../"})) << "an empty folder still shows \"..\"";
    EXPECT_EQ(m_pane->GetLocationCombo()->GetString(0), "/pub/empty");

    // ".." opens the parent; a missing folder is reported and changes nothing.
    Open("..");
    EXPECT_EQ(m_pane->GetCurrentFolder(), "/pub");
    m_pane->GetLocationCombo()->SetValue("/nowhere");
    m_pane->OnLocationEnter(enter);
    EXPECT_EQ(m_pane->GetCurrentFolder(), "/pub");
    EXPECT_EQ(m_pane->GetLocationCombo()->GetValue(), "/pub");
    ASSERT_FALSE(m_box.texts.empty());
    EXPECT_EQ(m_host.status.back(), "Change directory to \"/nowhere\" failed");

    // The combo's list brings back a folder shown before.
    m_pane->GetLocationCombo()->SetSelection(m_pane->GetLocationCombo()->FindString("/pub/empty"));
    wxCommandEvent selected(wxEVT_COMBOBOX);
    m_pane->OnLocationSelected(selected);
    EXPECT_EQ(m_pane->GetCurrentFolder(), "/pub/empty");
}

TEST_F(FtpPaneTest, MissingPasswordIsAskedAndNeverSavedByAReconnect)
{
    ASSERT_TRUE(StartServer());
    TalFtpProfile profile = Profile("Private", false);

    m_host.answerPassword = false;
    EXPECT_FALSE(ConnectFtpProfile(m_pane, profile, false, false, false));
    EXPECT_FALSE(m_pane->IsConnected());
    EXPECT_EQ(m_server->Log().find("USER"), std::string::npos) << "nothing is sent before the password";

    m_host.answerPassword = true;
    ASSERT_TRUE(ConnectFtpProfile(m_pane, profile, false, false, false));
    ASSERT_EQ(m_host.prompts.size(), 2u);
    EXPECT_EQ(m_host.prompts.back(), "Enter password for tester@127.0.0.1:");
    EXPECT_TRUE(m_host.passwordPrompt);

    // The server drops the link; the next listing reconnects without asking.
    DropLinkOnServer();
    std::uint64_t before = m_pane->GetConnection()->GetId();
    m_pane->RefreshCurrentFolder(true);
    EXPECT_NE(m_pane->GetConnection()->GetId(), before);
    EXPECT_EQ(m_host.prompts.size(), 2u);
    EXPECT_EQ(Rows().size(), 5u);
    EXPECT_FALSE(m_pane->GetCurrentProfile().savePassword);

    DisconnectFtp(m_pane, false);
    ASSERT_FALSE(PanFTP::History().empty());
    EXPECT_EQ(PanFTP::History().front().GetProfileName(), "Private");
    EXPECT_EQ(PanFTP::History().front().GetLastWorkingDir(), "/pub");
    ASSERT_TRUE(SaveFtpProfiles(PanFTP::History(), true));
    EXPECT_EQ(ReadFile(GetUserAccountsPath().utf8_string()).find("password="), std::string::npos);

    // Connecting twice from the same profile keeps one history entry, in front.
    ASSERT_TRUE(ConnectFtpProfile(m_pane, PanFTP::History().front(), true, false, false));
    EXPECT_EQ(m_pane->GetCurrentFolder(), "/pub") << "the history starts in its last folder";
    Open("docs");
    DisconnectFtp(m_pane, false);
    size_t entries = 0;
    for (const TalFtpProfile& entry : PanFTP::History())
        entries += entry.GetProfileName() == "Private" ? 1 : 0;
    EXPECT_EQ(entries, 1u);
    EXPECT_EQ(PanFTP::History().front().GetLastWorkingDir(), "/pub/docs");
    PanFTP::History().clear();
}

TEST_F(FtpPaneTest, RemoteDocumentIsEditedAndSavedBack)
{
    ASSERT_TRUE(StartServer());
    ASSERT_TRUE(ConnectFtpProfile(m_pane, Profile("Work"), false, false, false));
    Open("notes.txt");
    ASSERT_EQ(m_manager->GetDocumentsVector().size(), 1u) << (m_box.texts.empty() ? "" : m_box.texts.back());
    auto* doc = wxDynamicCast(m_manager->GetDocumentsVector()[0], TovDoc);
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->IsRemote());
    EXPECT_EQ(doc->GetFilename(), "/pub/notes.txt");
    EXPECT_EQ(doc->GetTitle(), "notes.txt");
    wxStyledTextCtrl* stc = doc->GetTovView()->GetStc();
    EXPECT_EQ(stc->GetText(), "first line\nsecond line\n");

    stc->AppendText("third line\n");
    EXPECT_TRUE(doc->IsModified());
    ASSERT_TRUE(doc->DoFileSave()) << (m_box.texts.empty() ? "" : m_box.texts.back());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(ReadFile(m_root + "/pub/notes.txt"), "first line\nsecond line\nthird line\n");

    // Opening it again brings the same window.
    Open("notes.txt");
    EXPECT_EQ(m_manager->GetDocumentsVector().size(), 1u);

    // After the server dropped the link the save reconnects and still arrives.
    DropLinkOnServer();
    stc->AppendText("fourth\n");
    ASSERT_TRUE(doc->DoFileSave()) << (m_box.texts.empty() ? "" : m_box.texts.back());
    EXPECT_EQ(ReadFile(m_root + "/pub/notes.txt"), "first line\nsecond line\nthird line\nfourth\n");

    // A save that the server refuses keeps the document modified and says so.
    for (const char* refused : {"STOR", "RNTO"}) {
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
    EXPECT_EQ(files, 2u) << "no temporary file is left behind";
}

TEST_F(FtpPaneTest, DocumentOfAnotherServerAsksToReconnect)
{
    ASSERT_TRUE(StartServer());
    ASSERT_TRUE(ConnectFtpProfile(m_pane, Profile("Work"), false, false, false));
    Open("a.txt");
    auto* doc = wxDynamicCast(m_manager->GetDocumentsVector().at(0), TovDoc);
    ASSERT_TRUE(doc);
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
    PanFTP::History().clear();
}

}  // namespace

namespace {

TEST_F(FtpPaneTest, CreateRenameAndDeleteEntries)
{
    ASSERT_TRUE(StartServer());
    std::filesystem::create_directories(m_root + "/pub/docs/deep/deeper");
    WriteFile("served/pub/docs/deep/deeper/x.txt", "x");
    WriteFile("served/pub/docs/.hidden", "h");
    std::filesystem::create_directories(m_root + "/keep");
    WriteFile("served/keep/precious.txt", "must survive");
    std::filesystem::create_directory_symlink(m_root + "/keep", m_root + "/pub/docs/link");
    ASSERT_TRUE(ConnectFtpProfile(m_pane, Profile("Work"), false, false, false));

    m_host.names = {"made", "new.txt", "a.txt"};
    wxCommandEvent command(wxEVT_MENU);
    m_pane->OnNewFolder(command);
    m_pane->OnNewFile(command);
    EXPECT_TRUE(std::filesystem::is_directory(m_root + "/pub/made"));
    EXPECT_EQ(ReadFile(m_root + "/pub/new.txt"), "");
    m_pane->OnNewFile(command);  // the name exists already
    EXPECT_EQ(m_box.texts.back(), "A file with the same name exist.");
    EXPECT_EQ(ReadFile(m_root + "/pub/a.txt"), "a");
    EXPECT_EQ(Rows(), (std::vector<wxString>{"../", "docs/", "empty/", "made/", "a.txt", "new.txt", "notes.txt"}));
    EXPECT_EQ(m_host.nameCaptions, (std::vector<wxString>{"New Folder", "New File", "New File"}));

    // Renaming a file that is open renames its window too.
    Open("a.txt");
    ASSERT_EQ(m_manager->GetDocumentsVector().size(), 1u);
    SelectRow("a.txt");
    m_host.names = {"b.txt"};
    m_pane->OnRename(command);
    EXPECT_TRUE(Exists(m_root + "/pub/b.txt"));
    EXPECT_EQ(m_manager->GetDocumentsVector()[0]->GetFilename(), "/pub/b.txt");
    SelectRow("..");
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
    m_pane->OnMove(command);  // the input box answers with the text it was given
    EXPECT_EQ(m_box.texts.back(), "No change.");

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
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_root + "/pub/docs"),
                            std::filesystem::directory_iterator()),
              1);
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
    m_pane->GetList()->SetItem(row, 3, "-rwsr--r--");
    SelectRow("notes.txt");
    m_host.permissions = "-rwxr-xr-x";
    m_pane->OnChangePermissions(command);
    EXPECT_EQ(m_host.shownPermissions, "-rwsr--r--");
    EXPECT_NE(m_server->Log().find("\nSITE chmod 4755 notes.txt\n"), std::string::npos) << m_server->Log();
    EXPECT_EQ(m_pane->GetList()->GetItemText(row, 3), "-rwsr-xr-x");
}

TEST(FtpPermissions, ChmodModes)
{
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

#include <wx/checkbox.h>
#include <wx/textctrl.h>

namespace {

TEST_F(FtpPaneTest, ProfileManagerEditsTheProfilesAndConnects)
{
    ASSERT_TRUE(StartServer());
    PanFTP::SavedProfiles().clear();
    auto* dialog = new DlgFtpProfiles(m_frame, m_pane);
    auto lastRow = [&] { return dialog->GetList()->GetItemCount() - 1; };
    wxString name = "Local";

    dialog->Add();
    dialog->FinishLabelEdit(lastRow(), &name);
    ASSERT_EQ(dialog->GetWorkingProfiles().size(), 1u);
    const TalFtpProfile& added = dialog->GetWorkingProfiles()[0];
    EXPECT_EQ(added.GetProfileName(), "Local");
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
    dialog->PortEdit()->SetValue("70000");
    dialog->UserEdit()->SetValue("tester");
    dialog->PasswordEdit()->SetValue("secret");
    dialog->PathEdit()->SetValue("/pub");
    dialog->Copy();
    EXPECT_EQ(m_box.texts.back(), "Please enter an integer between 1 and 65535.");
    EXPECT_EQ(dialog->GetWorkingProfiles().size(), 1u);
    dialog->PortEdit()->SetValue(wxString::Format("%d", m_server->Port()));

    // Copy: every field but the name.
    dialog->Copy();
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
    auto* doc = wxDynamicCast(m_manager->CreateDocument(wxString(), wxDOC_NEW), TovDoc);
    ASSERT_TRUE(doc);
    doc->GetTovView()->GetStc()->SetText("copy me\n");

    EXPECT_FALSE(SaveDocumentToFtp(m_pane, doc));
    EXPECT_EQ(m_box.texts.back(), "FTP not connected.");

    ASSERT_TRUE(ConnectFtpProfile(m_pane, Profile("Work"), false, false, false));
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
    m_box.answer = 1;
    EXPECT_FALSE(SaveDocumentToFtp(m_pane, doc));
    EXPECT_EQ(m_box.texts.back(), "The file already exist. Overwrites it?");
    EXPECT_EQ(ReadFile(m_root + "/pub/copy.txt"), first);
    m_box.answer = 0;
    ASSERT_TRUE(SaveDocumentToFtp(m_pane, doc));
    EXPECT_EQ(ReadFile(m_root + "/pub/copy.txt"), encoded());
}

}  // namespace

namespace {

TEST_F(FtpPaneTest, HeaderClicksSortTheList)
{
    ASSERT_TRUE(StartServer());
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
    EXPECT_EQ(Rows(), (std::vector<wxString>{"../", "small.bin", "notes.txt", "big.bin", "a.txt", "empty/", "docs/"}));

    // A header click sorts and turns the direction for the next click.
    wxListEvent click(wxEVT_LIST_COL_CLICK, m_pane->GetList()->GetId());
    click.m_col = 0;
    click.SetEventObject(m_pane->GetList());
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
    std::string bytes("\x00\x01\x02\xFFhex\x00", 8);
    WriteFile("served/pub/data.bin", bytes);
    ASSERT_TRUE(ConnectFtpProfile(m_pane, Profile("Work"), false, false, false));
    Open("data.bin");
    ASSERT_EQ(m_manager->GetDocumentsVector().size(), 1u);
    auto* doc = wxDynamicCast(m_manager->GetDocumentsVector()[0], TovDoc);
    ASSERT_TRUE(doc && doc->IsBinary());
    EXPECT_EQ(doc->GetRawBytes(), bytes);

    doc->RawBytes()[1] = 'X';
    wxString error;
    ASSERT_TRUE(doc->SaveRawBytes(doc->GetFilename(), &error)) << error;
    EXPECT_EQ(ReadFile(m_root + "/pub/data.bin"), doc->GetRawBytes());
}

TEST_F(FtpPaneTest, HiddenEntriesSwitchOffWhereTheServerRefusesThem)
{
    ASSERT_TRUE(StartServer({"--refuse-list-a"}));
    WriteFile("served/pub/.profile", "p");
    ASSERT_TRUE(ConnectFtpProfile(m_pane, Profile("Work"), false, false, false));
    EXPECT_TRUE(m_pane->IsHiddenSupported());
    wxCommandEvent toggle(wxEVT_MENU, cmd::ID_FTP_SHOW_HIDDEN);
    m_pane->OnShowHidden(toggle);
    EXPECT_EQ(m_box.texts.back(), "This connection does not support showing hidden files.");
    EXPECT_FALSE(m_pane->IsHiddenSupported());
    EXPECT_FALSE(m_pane->GetShowHidden());
    EXPECT_EQ(Rows().size(), 6u) << "the plain listing is shown";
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
    PanFTP::History().clear();
}

}  // namespace
