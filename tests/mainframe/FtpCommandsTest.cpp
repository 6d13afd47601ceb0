// The FTP pane inside the running editor: a remote file opens in a tab and the
// frame's Save command writes it back; "Save to FTP..." from the menu; the
// connection goes into the history when the editor closes.
#include "tests/mainframe/AppFixture.h"

#include "core/CommandIds.h"
#include "core/Paths.h"
#include "editor/TovDoc.h"
#include "editor/TovView.h"
#include "ftp/FtpPaneHost.h"
#include "ftp/PanFTP.h"
#include "ftp/ProfileStore.h"
#include "tests/support/FtpTestServer.h"

#include <wx/listctrl.h>
#include <wx/stc/stc.h>

#include <filesystem>

namespace {

// The frame's own host, except that the input box answers without a dialog.
class AnsweringHost : public DefaultFtpPaneHost {
public:
    bool AskText(const wxString&, bool, wxString& text) override
    {
        if (!answer.empty())
            text = answer;
        return true;
    }
    wxString answer;
};

class FtpCommandsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        m_root = Path("served");
        std::filesystem::create_directories(m_root + "/pub");
        WriteFile("served/pub/notes.txt", "remote text\n");
        m_server = std::make_unique<qtest::FtpTestServer>(m_root);
        ASSERT_TRUE(m_server->Started()) << m_server->Failure();
        WriteSettings("hideAllPanes=\"0\"", "openblankdoc=\"0\"");
        ASSERT_TRUE(Start());
        m_pane = Frame()->m_panFTP;
        ASSERT_NE(m_pane, nullptr);
    }

    void TearDown() override
    {
        if (m_app)
            Exit();
        m_server.reset();
        AppTest::TearDown();
    }

    void MenuCommand(int id)
    {
        wxCommandEvent command(wxEVT_MENU, id);
        command.SetEventObject(Frame());
        Frame()->ProcessWindowEvent(command);
        qtest::PumpEvents();
    }

    TalFtpProfile Profile() const
    {
        return TalFtpProfile("127.0.0.1", "tester", "secret", m_server->Port(), true, "/pub", true, "Served");
    }

    std::string m_root;
    std::unique_ptr<qtest::FtpTestServer> m_server;
    PanFTP* m_pane = nullptr;
};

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

}  // namespace
