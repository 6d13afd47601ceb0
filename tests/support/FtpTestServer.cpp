/*
 * Runs the FTP server script under python3 for one test and learns its port. The constructor
 * spawns the script with its standard output on a pipe and reads the first line written there,
 * waiting at most 15 seconds; a port of 0 or less leaves Started false and an explanation in
 * Failure. The destructor stops the server, first politely and then by force. Log reads back the
 * file where the script logs the commands it receives.
 */
#include "tests/support/FtpTestServer.h"
#include "tests/support/SourcePaths.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

// Passed to posix_spawn so the server inherits the test's environment.
extern char** environ;

namespace qtest {

FtpTestServer::FtpTestServer(const std::string& root, const std::vector<std::string>& options)
{
    // The log path is the root path with ".ftplog" appended.
    m_logPath = root + ".ftplog";
    std::vector<std::string> args = {"/usr/bin/python3", std::string(SourceDir()) + "/tests/support/ftp_server.py",
                                     "--root", root, "--log", m_logPath};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    int fds[2];
    // Both ends close on exec; dup2 gives the child a copy of the write end without that flag, as
    // its standard output.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        m_failure = "pipe failed";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end, so a read returns 0 once the child exits and the loop below
    // stops without waiting for the deadline.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        m_failure = "cannot start /usr/bin/python3";
        return;
    }
    m_pid = pid;

    // The first line is the port; wait for it at most 15 seconds.
    std::string line;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (line.find('\n') == std::string::npos) {
        int left = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
        if (left <= 0)
            break;
        pollfd p{fds[0], POLLIN, 0};
        // A timeout or an interrupted poll loops back, where the deadline check ends the wait.
        if (poll(&p, 1, left) <= 0)
            continue;
        char buffer[64];
        ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        line.append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);
    // atoi stops at the newline and gives 0 for an empty or non-numeric line, which is counted as
    // failure.
    m_port = std::atoi(line.c_str());
    if (m_port <= 0)
        m_failure = "the FTP server did not start (is python3-pyftpdlib installed?)";
}

FtpTestServer::~FtpTestServer()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        // Bounded: the server ends within its poll interval; it is killed outright after 5 s.
        for (int i = 0; i < 100; ++i) {
            if (waitpid(m_pid, nullptr, WNOHANG) == m_pid)
                return;
            usleep(50000);
        }
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

std::string FtpTestServer::Log() const
{
    // An unopenable file gives an empty string.
    std::ifstream in(m_logPath);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace qtest
