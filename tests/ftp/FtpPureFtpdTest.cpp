// Saves against a real Pure-FTPd, run in the foreground on 127.0.0.1 from its
// Debian package unpacked into the build folder (never the system service):
// it refuses to write through a link, and it keeps taking an upload the
// client gave up.
#include "FtpPeerServer.h"
#include "ftp/FtpConnection.h"
#include "ftp/RemoteDocument.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using qtest::FreePort;
using qtest::RunQuiet;

class FtpPureFtpdTest : public qtest::SandboxTest {
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        if (::geteuid() != 0)
            GTEST_SKIP() << "Pure-FTPd runs its sessions as a virtual user only when started as root";
        std::string why;
        m_folder = qtest::UnpackedPeer("pure-ftpd", {"pure-ftpd", "pure-ftpd-common"}, "usr/sbin/pure-ftpd", why);
        if (m_folder.empty())
            GTEST_SKIP() << "no Pure-FTPd binary: " << why;
        m_root = Path("served");
        fs::create_directories(m_root + "/pub");
        const std::string users = Path("pureftpd.passwd");
        m_database = Path("pureftpd.pdb");
        ASSERT_EQ(std::system(("printf 'secret\\nsecret\\n' | '" + m_folder + "/usr/bin/pure-pw' useradd tester -u 65534 -g 65534 -d '" +
                               m_root + "' -f '" + users + "' -m -F '" + m_database + "' >/dev/null 2>&1")
                                  .c_str()),
                  0);
    }

    // Starts the server with `throttle` as its "-T" bandwidth (KB/s). With
    // `small` (a folder under the served one), the server runs in a mount
    // namespace of its own where that folder is a tmpfs of 256 KB: a full
    // disk that goes with the server.
    void Start(const std::string& throttle, const std::string& small = std::string(), int port = 0)
    {
        m_port = port ? port : FreePort();
        const std::string binary = m_folder + "/usr/sbin/pure-ftpd";
        // Foreground, loopback only, virtual users only, no name look-ups of
        // clients (they would hold the greeting), transfers slowed so that a
        // cancel lands in the middle of one.
        std::vector<std::string> args = {binary, "-S", "127.0.0.1," + std::to_string(m_port), "-l",
                                         "puredb:" + m_database, "-E", "-A", "-H", "-T", throttle};
        if (!small.empty()) {
            const std::string folder = m_root + "/" + small;
            fs::create_directories(folder);
            if (RunQuiet("/usr/bin/unshare --mount --propagation private true") == 0) {
                args.insert(args.begin(), {"/usr/bin/unshare", "--mount", "--propagation", "private", "/bin/sh", "-c",
                                           "mount -t tmpfs -o size=256k,uid=65534,gid=65534 tmpfs \"$0\" && exec \"$@\"",
                                           folder});
            } else {
                // In a chroot no mount namespace of its own can be made
                // private: the tmpfs is mounted here and taken away after.
                ASSERT_EQ(RunQuiet("mount -t tmpfs -o size=256k,uid=65534,gid=65534 tmpfs '" + folder + "'"), 0);
                m_mounted = folder;
            }
        }
        m_pid = qtest::SpawnServer(args, m_port);
        ASSERT_GT(m_pid, 0) << "pure-ftpd did not start";
    }

    void TearDown() override
    {
        qtest::StopServer(m_pid);
        if (!m_mounted.empty())
            RunQuiet("umount -l '" + m_mounted + "'");
        SandboxTest::TearDown();
    }

    void Served(const std::string& relative, const std::string& bytes)
    {
        WriteFile("served/" + relative, bytes);
        ::chown((m_root + "/" + relative).c_str(), 65534, 65534);
    }

    // A served file as the server sees it (also inside its own tmpfs).
    std::string ServedBytes(const std::string& relative) const
    {
        return ReadFile("/proc/" + std::to_string(m_pid) + "/root" + m_root + "/" + relative);
    }

    // Stops the server and the sessions it runs at once, as a crash would: the
    // listener and every process below it (a session's own helper, a child of
    // the session, goes on serving its client for a while when only its
    // parent is killed).
    void KillServerAndSessions()
    {
        ::kill(m_pid, SIGSTOP);  // no new session while the others go
        std::vector<pid_t> tree{m_pid};
        for (size_t grown = 1; grown != 0;) {
            grown = 0;
            for (const auto& entry : fs::directory_iterator("/proc")) {
                std::ifstream stat(entry.path() / "stat");
                std::string pid, name, state;
                pid_t parent = 0;
                if (!(stat >> pid >> name >> state >> parent))
                    continue;
                const pid_t child = std::atoi(pid.c_str());
                if (std::find(tree.begin(), tree.end(), parent) != tree.end() &&
                    std::find(tree.begin(), tree.end(), child) == tree.end()) {
                    tree.push_back(child);
                    ++grown;
                }
            }
        }
        for (auto it = tree.rbegin(); it != tree.rend(); ++it)
            ::kill(*it, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

    std::vector<std::string> PartFiles() const
    {
        std::vector<std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(m_root)) {
            if (entry.path().filename().string().find(".part") != std::string::npos)
                found.push_back(entry.path().filename().string());
        }
        return found;
    }

    std::string m_folder;
    std::string m_database;
    std::string m_root;
    std::string m_mounted;  // a tmpfs mounted for the test, taken away at its end
    int m_port = 0;
    pid_t m_pid = -1;
};

// Pure-FTPd answers a STOR through a link with "553 ... Too many levels of
// symbolic links": the save writes the link's target, and the link stays.
// A cancelled upload, which Pure-FTPd goes on taking from what was already
// sent, leaves no temporary.
TEST_F(FtpPureFtpdTest, ALinkIsSavedThroughItsTargetAndACancelLeavesNoTemporary)
{
    Start("128");
    Served("pub/utf8_lf.txt", "target\n");
    fs::create_symlink("utf8_lf.txt", m_root + "/pub/link.txt");
    ::lchown((m_root + "/pub/link.txt").c_str(), 65534, 65534);
    ::chown(m_root.c_str(), 65534, 65534);
    ::chown((m_root + "/pub").c_str(), 65534, 65534);

    // A short wait for replies: a server that is still taking a broken-off
    // upload answers nothing on that connection meanwhile.
    FtpTimeOuts timeOuts;
    timeOuts.responseSeconds = 10;
    FtpConnection ftp;
    ASSERT_TRUE(ftp.Connect("127.0.0.1", "tester", "secret", m_port, true, timeOuts)) << ftp.LastError().message;
    FtpSaveReport report;
    ASSERT_TRUE(ftp.PutFileReplacing("/pub/link.txt", "target\ntyped\n", &report))
        << ftp.LastError().message << " / " << ftp.LastError().response;
    EXPECT_EQ(report.written, "/pub/utf8_lf.txt");
    EXPECT_EQ(ReadFile(m_root + "/pub/utf8_lf.txt"), "target\ntyped\n");
    struct stat info {};
    ASSERT_EQ(::lstat((m_root + "/pub/link.txt").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));

    const std::string before(1000, 'x');
    Served("pub/big.txt", before);
    std::atomic<bool> abort{false};
    ftp.SetAbortFlag(&abort);
    std::thread canceller([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (ftp.GetTransferred() < (2 << 20) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        abort = true;
    });
    EXPECT_FALSE(ftp.PutFileReplacing("/pub/big.txt", std::string(4 << 20, 'y')));
    canceller.join();
    ftp.SetAbortFlag(nullptr);
    EXPECT_EQ(ftp.LastError().code, ftperr::kCancelled) << ftp.LastError().message;
    EXPECT_TRUE(PartFiles().empty()) << PartFiles().front();
    // Nothing comes back while the server finishes what it was taking.
    const auto watchEnd = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (PartFiles().empty() && std::chrono::steady_clock::now() < watchEnd)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(PartFiles().empty()) << PartFiles().front();
    EXPECT_EQ(ReadFile(m_root + "/pub/big.txt"), before);
}

// A save cancelled once all of it has left the editor, while Pure-FTPd, slowed
// down, is still taking it in: the server answers nothing else on that link
// until it has all arrived. The temporary is gone once the save returns and
// does not come back when the server is done with it.
TEST_F(FtpPureFtpdTest, ASaveCancelledWhileTheServerTakesItInLeavesNoTemporary)
{
    Start("800:800");
    ::chown(m_root.c_str(), 65534, 65534);
    ::chown((m_root + "/pub").c_str(), 65534, 65534);
    const std::string before(4 << 20, 'x');
    Served("pub/big.txt", before);
    FtpConnection ftp;
    ASSERT_TRUE(ftp.Connect("127.0.0.1", "tester", "secret", m_port, true)) << ftp.LastError().message;
    const std::string typed = before + "y";
    std::atomic<bool> abort{false};
    ftp.SetAbortFlag(&abort);
    std::thread canceller([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (ftp.GetTransferred() < typed.size() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        abort = true;
    });
    EXPECT_FALSE(ftp.PutFileReplacing("/pub/big.txt", typed));
    canceller.join();
    ftp.SetAbortFlag(nullptr);
    EXPECT_EQ(ftp.LastError().code, ftperr::kCancelled) << ftp.LastError().message;
    EXPECT_TRUE(PartFiles().empty()) << PartFiles().front();
    // At 800 KB/s the server needs about five seconds for the whole of it.
    const auto watchEnd = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    while (PartFiles().empty() && std::chrono::steady_clock::now() < watchEnd)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(PartFiles().empty()) << PartFiles().front();
    EXPECT_TRUE(ReadFile(m_root + "/pub/big.txt") == before) << "the file was replaced";
    // The link is in step again: the next save goes through.
    EXPECT_TRUE(ftp.PutFileReplacing("/pub/big.txt", "saved\n")) << ftp.LastError().message;
    EXPECT_EQ(ReadFile(m_root + "/pub/big.txt"), "saved\n");
}

// Pure-FTPd on a full disk answers with lines of its own ("451-Error during
// write to file", "451-Transfer aborted", then its timings), and with a file
// larger than what is on its way it breaks the data connection off first.
// Either way the message says there is no room, names the user's file and
// nothing else of the server's, and the file stays as it was.
TEST_F(FtpPureFtpdTest, AFullDiskIsCalledSoAndNamesTheUsersFileOnly)
{
    Start("100000", "pub/small");
    FtpConnection ftp;
    ASSERT_TRUE(ftp.Connect("127.0.0.1", "tester", "secret", m_port, true)) << ftp.LastError().message;
    ASSERT_TRUE(ftp.PutFile("/pub/small/f.txt", "old\n")) << ftp.LastError().message;
    for (size_t size : {size_t(1) << 20, size_t(16) << 20}) {
        SCOPED_TRACE(size);
        FtpSaveReport report;
        EXPECT_FALSE(ftp.PutFileReplacing("/pub/small/f.txt", std::string(size, 'z'), &report));
        const wxString said = DescribeFailedSave("/pub/small/f.txt", ftp.LastError(), report);
        EXPECT_NE(said.find("The FTP server has no room left for \"/pub/small/f.txt\""), wxString::npos) << said;
        EXPECT_NE(said.find("kept as it was"), wxString::npos) << said;
        for (const char* never : {".part", "seconds", "Mbytes", "connection", "whole of", "\n451"})
            EXPECT_EQ(said.find(never), wxString::npos) << "\"" << never << "\" in: " << said;
        EXPECT_EQ(ServedBytes("pub/small/f.txt"), "old\n");
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(m_pid) + "/root" + m_root +
                                                        "/pub/small"))
            left.push_back(entry.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"f.txt"});
    }
}

// Pure-FTPd stopped, listener and session, in the middle of a save and
// started again: the temporary the upload went to goes at the next login.
TEST_F(FtpPureFtpdTest, ATemporaryLeftByAServerStoppedMidSaveGoesAtTheNextLogin)
{
    Start("800:800");
    ::chown(m_root.c_str(), 65534, 65534);
    ::chown((m_root + "/pub").c_str(), 65534, 65534);
    const std::string before = "old\n";
    Served("pub/big.txt", before);
    FtpConnection ftp;
    ASSERT_TRUE(ftp.Connect("127.0.0.1", "tester", "secret", m_port, true)) << ftp.LastError().message;
    const std::string typed(4 << 20, 'y');
    std::thread killer([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        auto arrived = [&] {
            std::error_code error;
            for (const std::string& name : PartFiles()) {
                if (fs::file_size(m_root + "/pub/" + name, error) > (1u << 20))
                    return true;
            }
            return false;
        };
        while (!arrived() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        KillServerAndSessions();
    });
    EXPECT_FALSE(ftp.PutFileReplacing("/pub/big.txt", typed));
    killer.join();
    ASSERT_EQ(PartFiles().size(), 1u);
    EXPECT_EQ(ReadFile(m_root + "/pub/big.txt"), before);

    Start("800:800", std::string(), m_port);
    FtpConnection again;
    ASSERT_TRUE(again.Connect("127.0.0.1", "tester", "secret", m_port, true)) << again.LastError().message;
    EXPECT_TRUE(PartFiles().empty()) << PartFiles().front();
    EXPECT_EQ(ReadFile(m_root + "/pub/big.txt"), before);
}

}  // namespace
