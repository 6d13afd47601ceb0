// A real FTP server (tests/support/ftp_server.py on pyftpdlib) on 127.0.0.1, started
// for one test and stopped when the object goes.
#pragma once

#include <string>
#include <vector>

namespace qtest {

class FtpTestServer {
public:
    // Serves `root` to the user "tester" with the password "secret". `options`
    // are the script's switches ("--refuse-list-a", "--empty-450",
    // "--drop-on", "MKD"...). Every command received is logged (see Log()).
    FtpTestServer(const std::string& root, const std::vector<std::string>& options = {});
    ~FtpTestServer();
    FtpTestServer(const FtpTestServer&) = delete;
    FtpTestServer& operator=(const FtpTestServer&) = delete;

    bool Started() const { return m_port > 0; }
    int Port() const { return m_port; }
    // The command lines the server received so far, one per line.
    std::string Log() const;
    const std::string& Failure() const { return m_failure; }

private:
    int m_pid = -1;
    int m_port = 0;
    std::string m_logPath;
    std::string m_failure;
};

}  // namespace qtest
