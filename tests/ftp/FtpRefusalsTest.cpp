// What every road of the FTP pane tells when the server refuses the file or
// the data connection cannot be made: the file's name and the server's first
// line, and, for a refused data port, that the data connection could not be
// made while the login itself stays as it was.
#include "FtpPaneFixture.h"
#include "FtpPeerServer.h"

#include <iostream>

namespace {

class FtpRefusalsTest : public qtest::FtpPaneFixture {
protected:
    // What the user was told last, in a box of the pane or of a document.
    wxString Told(size_t boxes, size_t reports) const
    {
        if (m_prompt.reports.size() > reports)
            return m_prompt.reports.back();
        if (m_box.texts.size() > boxes)
            return m_box.texts.back();
        return wxString();
    }
};

TEST_F(FtpRefusalsTest, EveryRoadNamesTheFileAndQuotesTheServer)
{
    ASSERT_TRUE(StartServer());
    ASSERT_TRUE(ConnectFtpProfile(m_pane, Profile("Work"), false, false, false));
    TovDoc* doc = nullptr;
    wxCommandEvent command(wxEVT_MENU);
    struct Road {
        const char* what;
        const char* refused;  // the command the server refuses; "DATA": its data ports
        const char* named;    // what the message must name
        std::function<void()> run;
    };
    const Road roads[] = {
        {"open", "RETR", "a.txt", [&] { Open("a.txt"); }},
        {"open", "DATA", "a.txt", [&] { Open("a.txt"); }},
        {"save", "STOR", "/pub/notes.txt", [&] {
             doc->GetTovView()->GetStc()->AppendText("more\n");
             doc->DoFileSave();
         }},
        {"save", "DATA", "/pub/notes.txt", [&] {
             doc->GetTovView()->GetStc()->AppendText("more\n");
             doc->DoFileSave();
         }},
        {"refresh", "LIST", "/pub", [&] { m_pane->RefreshCurrentFolder(true); }},
        {"refresh", "DATA", "/pub", [&] { m_pane->RefreshCurrentFolder(true); }},
        {"download", "RETR", "/pub/a.txt", [&] {
             SelectRow("a.txt");
             m_pane->OnDownload(command);
         }},
        {"download", "DATA", "/pub/a.txt", [&] {
             SelectRow("a.txt");
             m_pane->OnDownload(command);
         }},
        {"rename", "RNTO", "a.txt", [&] {
             SelectRow("a.txt");
             m_host.names = {"b.txt"};
             m_pane->OnRename(command);
         }},
        {"delete", "DELE", "a.txt", [&] {
             SelectRow("a.txt");
             m_box.answer = 0;
             m_pane->OnDelete(command);
         }},
        {"move", "RNTO", "a.txt", [&] {
             SelectRow("a.txt");
             m_host.typedText = "docs";
             m_pane->OnMove(command);
         }},
        {"permissions", "SITE CHMOD", "a.txt", [&] {
             SelectRow("a.txt");
             m_host.permissions = "-rwxrwxrwx";
             m_pane->OnChangePermissions(command);
         }},
    };
    m_host.savePath = wxString::FromUTF8(Path("local a.txt"));
    for (const Road& road : roads) {
        const bool data = std::string(road.refused) == "DATA";
        SCOPED_TRACE(std::string(road.what) + " with " + (data ? "a refused data port" : road.refused) + " refused");
        if (std::string(road.what) == "save" && !doc) {
            Open("notes.txt");
            ASSERT_EQ(m_manager->GetDocumentsVector().size(), 1u);
            doc = wxDynamicCast(m_manager->GetDocumentsVector()[0], TovDoc);
        }
        ASSERT_TRUE(m_pane->GetConnection()->SendCommands(
            {data ? wxString("SITE QNODATA") : wxString("SITE QREFUSE ") + road.refused}));
        const size_t boxes = m_box.texts.size();
        const size_t reports = m_prompt.reports.size();
        const std::uint64_t login = m_pane->GetConnection()->GetId();
        road.run();
        const wxString told = Told(boxes, reports);
        EXPECT_NE(told.find(road.named), wxString::npos) << told;
        if (data) {
            EXPECT_NE(told.find("data connection"), wxString::npos) << told;
            EXPECT_EQ(told.find("lost"), wxString::npos) << told;
            // The login was fine: the pane neither gave it up nor reconnected.
            EXPECT_EQ(m_pane->GetConnection()->GetId(), login);
        } else {
            EXPECT_NE(told.find("550 Refused by the test."), wxString::npos) << told;
        }
        ASSERT_TRUE(m_pane->GetConnection() && m_pane->GetConnection()->IsOpen());
        ASSERT_TRUE(m_pane->GetConnection()->SendCommands({"SITE QDATA", "SITE QREFUSE NONE"}));
    }
    EXPECT_EQ(ReadFile(m_root + "/pub/a.txt"), "a");
    EXPECT_EQ(ReadFile(m_root + "/pub/notes.txt"), "first line\nsecond line\n");
}

// Active mode on a server that allows none (EPRT and PORT refused): the
// message quotes the refusal (the server never tried to connect back), and
// Refresh lists the folder the login went to, not the top folder. The
// suite's server and vsftpd with port_enable=NO.
TEST_F(FtpRefusalsTest, ARefusedDataPortIsQuotedAndTheFolderKept)
{
    WriteFile("served/pub/a.txt", "a");
    int port = 0;
    std::string why;
    struct Server {
        pid_t pid;
        ~Server() { qtest::StopServer(pid); }
    } vsftpd{qtest::StartVsftpd(m_root, Path(""), port, why, "port_enable=NO\n")};
    ASSERT_TRUE(StartServer({"--refuse-data-port"}));
    for (const bool real : {false, true}) {
        SCOPED_TRACE(real ? "vsftpd" : "the suite's server");
        if (real && vsftpd.pid <= 0) {
            std::cout << "vsftpd skipped: " << why << "\n";
            continue;
        }
        TalFtpProfile active = real ? TalFtpProfile("127.0.0.1", "anonymous", "guest", port, false, "/pub", true, "V")
                                    : Profile("Work");
        active.passiveMode = false;
        m_box.texts.clear();
        ConnectFtpProfile(m_pane, active, false, false, false);
        ASSERT_FALSE(m_box.texts.empty());
        const wxString refused = "550 Permission denied.";
        EXPECT_NE(m_box.texts.back().find(refused), wxString::npos) << m_box.texts.back();
        EXPECT_EQ(m_box.texts.back().find("connect back"), wxString::npos) << m_box.texts.back();
        EXPECT_EQ(m_pane->GetCurrentFolder(), "/pub");
        m_box.texts.clear();
        wxCommandEvent refresh(wxEVT_MENU, cmd::ID_FTP_REFRESH);
        m_pane->OnRefresh(refresh);
        ASSERT_FALSE(m_box.texts.empty());
        EXPECT_NE(m_box.texts.back().find("\"/pub\""), wxString::npos) << m_box.texts.back();
        EXPECT_NE(m_box.texts.back().find(refused), wxString::npos) << m_box.texts.back();
        DisconnectFtp(m_pane, false);
    }
}

}  // namespace
