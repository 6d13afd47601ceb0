// A name holding the byte 0xFF, on the servers users run. RFC 959 makes the
// control connection a Telnet stream, where 0xFF is sent doubled: ProFTPD
// reads it so (a single 0xFF followed by 0xFE is an option request to it, which
// it refuses with option bytes in front of its reply), while Pure-FTPd and the
// suite's server take every byte as it comes. Every command that carries a
// name reaches each of them with the name the server holds.
#include "FtpPeerServer.h"
#include "ftp/FtpConnection.h"
#include "tests/support/FtpTestServer.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

const std::string kBadBytes = std::string("bad\xff\xfe") + "name.txt";

class FtpTelnetNamesTest : public qtest::SandboxTest {
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        m_root = Path("served");
        fs::create_directories(m_root + "/pub");
    }

    void TearDown() override
    {
        qtest::StopServer(m_pid);
        m_suite.reset();
        SandboxTest::TearDown();
    }

    bool StartProFtpd(std::string& why)
    {
        m_pid = qtest::StartProFtpd(m_root, Path(""), m_port, why);
        if (m_pid <= 0)
            why += ": " + ReadFile(Path("proftpd.log"));
        return m_pid > 0;
    }

    bool StartPureFtpd(std::string& why)
    {
        m_pid = qtest::StartPureFtpd(m_root, Path(""), m_port, why);
        return m_pid > 0;
    }

    bool StartSuiteServer(std::string& why)
    {
        m_suite = std::make_unique<qtest::FtpTestServer>(m_root);
        m_port = m_suite->Port();
        why = m_suite->Failure();
        return m_suite->Started();
    }

    // Every road that carries a name, on a file and a folder named with the
    // byte 0xFF: each reaches the entry the server holds, at once. (The
    // suite's server makes no folder of a name that is not UTF-8.)
    void EveryCommandReachesTheName(bool folders = true)
    {
        const wxString name = RemoteNameFromBytes(kBadBytes);
        const wxString path = "/pub/" + name;
        FtpTimeOuts timeOuts;
        timeOuts.responseSeconds = 20;
        FtpConnection ftp;
        ASSERT_TRUE(ftp.Connect("127.0.0.1", "tester", "secret", m_port, true, timeOuts))
            << ftp.LastError().message << ReadFile(Path("proftpd.log"));
        const auto started = std::chrono::steady_clock::now();

        std::string bytes;
        ASSERT_TRUE(ftp.ReadFile(path, bytes)) << ftp.LastError().message;
        EXPECT_EQ(bytes, "served\n");
        FtpFileStamp stamp;
        EXPECT_TRUE(ftp.GetStamp(path, stamp)) << ftp.LastError().message;
        EXPECT_EQ(stamp.size, 7u);
        std::vector<wxString> names;
        ASSERT_TRUE(ftp.ListNames("/pub", names)) << ftp.LastError().message;
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end());

        FtpSaveReport report;
        ASSERT_TRUE(ftp.PutFileReplacing(path, "saved\n", &report)) << ftp.LastError().message;
        EXPECT_EQ(ReadFile(m_root + "/pub/" + kBadBytes), "saved\n");
        ASSERT_TRUE(ftp.Chmod("600", path)) << ftp.LastError().message;
        struct stat info {};
        ASSERT_EQ(::stat((m_root + "/pub/" + kBadBytes).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);

        // A name that is not there is refused at once, with the server's words.
        EXPECT_FALSE(ftp.ReadFile("/pub/" + RemoteNameFromBytes("gone\xff\xfe.txt"), bytes));
        EXPECT_EQ(ftp.LastError().code, ftperr::kExtendedError) << ftp.LastError().message;
        EXPECT_GE(ftp.LastError().replyCode, 500);

        const wxString renamed = path + RemoteNameFromBytes("\xff");
        ASSERT_TRUE(ftp.Rename(path, renamed)) << ftp.LastError().message;
        EXPECT_TRUE(fs::exists(m_root + "/pub/" + kBadBytes + "\xff"));
        ASSERT_TRUE(ftp.Remove(renamed)) << ftp.LastError().message;
        EXPECT_FALSE(fs::exists(m_root + "/pub/" + kBadBytes + "\xff"));

        const wxString folder = "/pub/" + RemoteNameFromBytes("dir\xff\xfb" "x");
        if (folders) {
            ASSERT_TRUE(ftp.CreateDirectory(folder)) << ftp.LastError().message;
        EXPECT_TRUE(fs::is_directory(m_root + "/pub/dir\xff\xfbx"));
        ASSERT_TRUE(ftp.SetCurrentDirectory(folder)) << ftp.LastError().message;
        EXPECT_TRUE(ftp.PutFile("inside.txt", "in\n")) << ftp.LastError().message;
        EXPECT_EQ(ReadFile(m_root + "/pub/dir\xff\xfbx/inside.txt"), "in\n");
        EXPECT_TRUE(ftp.Remove("inside.txt")) << ftp.LastError().message;
        ASSERT_TRUE(ftp.SetCurrentDirectory("/pub")) << ftp.LastError().message;
        EXPECT_TRUE(ftp.RemoveDirectory(folder)) << ftp.LastError().message;
        EXPECT_FALSE(fs::exists(m_root + "/pub/dir\xff\xfbx"));
        }
        // Not one reply was waited out.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(timeOuts.responseSeconds));
    }

    std::string m_root;
    int m_port = 0;
    pid_t m_pid = -1;
    std::unique_ptr<qtest::FtpTestServer> m_suite;
};

TEST_F(FtpTelnetNamesTest, ProFtpdTakesTheByteDoubled)
{
    WriteFile("served/pub/" + kBadBytes, "served\n");
    std::string why;
    if (!StartProFtpd(why))
        GTEST_SKIP() << why;
    EveryCommandReachesTheName();
}

TEST_F(FtpTelnetNamesTest, PureFtpdTakesTheByteSingle)
{
    WriteFile("served/pub/" + kBadBytes, "served\n");
    std::string why;
    if (!StartPureFtpd(why))
        GTEST_SKIP() << why;
    EveryCommandReachesTheName();
}

TEST_F(FtpTelnetNamesTest, TheSuitesServerTakesTheByteSingle)
{
    WriteFile("served/pub/" + kBadBytes, "served\n");
    std::string why;
    ASSERT_TRUE(StartSuiteServer(why)) << why;
    EveryCommandReachesTheName(false);
}

}  // namespace
