// The running editor and a real FTP server on 127.0.0.1 that serves the test's
// folder "served" (pub/notes.txt holds "remote text"), with the editor's FTP
// pane made as the View menu makes it.
#pragma once

#include "tests/mainframe/AppFixture.h"

#include "core/CommandIds.h"
#include "ftp/FtpProfile.h"
#include "ftp/PanFTP.h"
#include "tests/support/FtpTestServer.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class FtpAppTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        m_root = Path("served");
        std::filesystem::create_directories(m_root + "/pub");
        WriteFile("served/pub/notes.txt", "remote text\n");
    }

    void TearDown() override
    {
        if (m_app)
            Exit();
        m_server.reset();
        AppTest::TearDown();
    }

    // Starts the server with the options of tests/support/ftp_server.py.
    void StartServer(const std::vector<std::string>& options = {})
    {
        m_server = std::make_unique<qtest::FtpTestServer>(m_root, options);
        ASSERT_TRUE(m_server->Started()) << m_server->Failure();
    }

    // Shows the FTP pane from the View menu (the pane is made then).
    void ShowFtpPane()
    {
        MenuCommand(cmd::ID_PANE_FTP);
        m_pane = Frame()->m_panFTP;
        ASSERT_NE(m_pane, nullptr);
    }

    // The served folder's login at `port`, or at the server's.
    TalFtpProfile Profile(int port = 0) const
    {
        return TalFtpProfile("127.0.0.1", "tester", "secret", port ? port : m_server->Port(), true, "/pub", true,
                             "Served");
    }

    std::string m_root;
    std::unique_ptr<qtest::FtpTestServer> m_server;
    PanFTP* m_pane = nullptr;
};
