// The FTP link against a real server on 127.0.0.1: login, listings, transfers,
// raw commands, refusals and a link the server drops.
#include "tests/support/FtpTestServer.h"
#include "FtpTestSupport.h"

#include "ftp/FtpConnection.h"
#include "ftp/FtpListReader.h"
#include "tests/support/TestSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

// Fixture for tests against the suite's own server: each test gets a served root holding pub/, an
// empty folder and two files. The one m_ftp connection is reused for every login within a test.
class FtpTransportTest : public qtest::SandboxTest {
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        m_root = Path("served");
        std::filesystem::create_directories(m_root + "/pub/empty");
        // Both files show up in the listings the tests compare, so adding a file here changes
        // every expected listing vector below.
        WriteFile("served/pub/notes.txt", "first line\nsecond line\n");
        // The blank and the '#' make sure names pass through listings and commands as they stand.
        WriteFile("served/pub/my file #1.txt", "blank and hash");
    }

    // Starts a server with `options` and logs in; false (with a failure) when either fails.
    bool Start(const std::vector<std::string>& options = {}, bool passive = true)
    {
        // The server is built first because Connect needs the port it picked. When it fails to
        // start, the test is failed and false is returned, so the caller's ASSERT_TRUE stops the
        // test.
        m_server = std::make_unique<qtest::FtpTestServer>(m_root, options);
        if (!m_server->Started()) {
            ADD_FAILURE() << m_server->Failure();
            return false;
        }
        if (!m_ftp.Connect("127.0.0.1", "tester", "secret", m_server->Port(), passive, ShortTimeOuts())) {
            ADD_FAILURE() << m_ftp.LastError().message;
            return false;
        }
        return true;
    }

    // Five-second bounds make a hung reply fail the test quickly.
    static FtpTimeOuts ShortTimeOuts()
    {
        FtpTimeOuts t;
        t.connectSeconds = 5;
        t.responseSeconds = 5;
        t.stallSeconds = 5;
        return t;
    }

    // Lists names sorted, with '/' after folders and the dot entries left out. A refused listing
    // yields the single item "<refused N>", N being the error code, so one vector comparison
    // checks both outcomes.
    std::vector<std::string> List(const wxString& folder, bool hidden = false)
    {
        FtpListReader reader(&m_ftp);
        std::vector<std::string> names;
        if (!reader.StartList("*", hidden, folder)) {
            names.push_back("<refused " + std::to_string(m_ftp.LastError().code) + ">");
            return names;
        }
        while (reader.ParseListLine()) {
            if (!reader.IsDotsEntry())
                names.push_back(reader.GetListName().utf8_string() + (reader.IsDirectoryEntry() ? "/" : ""));
        }
        // Sorting makes the comparisons independent of the order the server lists in.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string m_root;
    std::unique_ptr<qtest::FtpTestServer> m_server;
    FtpConnection m_ftp;
};

TEST_F(FtpTransportTest, ConnectListAndEnterFolders)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(m_ftp.GetHomeFolder(), "/");
    EXPECT_TRUE(m_ftp.IsAlive());

    // A sparse file over 4 GiB: its size comes through whole.
    {
        std::ofstream big(m_root + "/pub/big.iso");
        // Seeking to 5368709119 and writing one byte gives a size of 5368709120 (5 GiB). A size
        // cut to 32 bits would read as 1073741824 instead.
        big.seekp(5368709119LL);
        big.put('x');
    }
    FtpListReader reader(&m_ftp);
    ASSERT_TRUE(reader.StartList("*", false, "/pub"));
    bool sawBig = false;
    while (reader.ParseListLine()) {
        if (reader.GetListName() == "big.iso") {
            sawBig = true;
            EXPECT_EQ(reader.GetListSize(), 5368709120ull);
            EXPECT_EQ(reader.GetListSizeText(), "5368709120 bytes");
        }
    }
    EXPECT_TRUE(sawBig);
    // The sparse file is now part of the folder, so it appears in the list.
    EXPECT_EQ(List("/pub"), (std::vector<std::string>{"big.iso", "empty/", "my file #1.txt", "notes.txt"}));

    // The relative "pub" is resolved against the home folder "/".
    ASSERT_TRUE(m_ftp.SetCurrentDirectory("pub"));
    EXPECT_EQ(m_ftp.GetCurrentDirectory(), "/pub");
    EXPECT_FALSE(m_ftp.SetCurrentDirectory("/missing"));
    EXPECT_EQ(m_ftp.LastError().code, ftperr::kExtendedError);
    EXPECT_EQ(m_ftp.LastError().replyCode, 550);
    EXPECT_EQ(m_ftp.GetCurrentDirectory(), "/pub") << "a failed change keeps the folder";
    EXPECT_FALSE(IsConnectionLost(m_ftp.LastError()));
    // An empty folder argument lists the current folder, which is still /pub after the failed
    // change.
    EXPECT_EQ(List(""), (std::vector<std::string>{"big.iso", "empty/", "my file #1.txt", "notes.txt"}));

    m_ftp.Close();
    EXPECT_FALSE(m_ftp.IsOpen());
    std::string log = m_server->Log();
    EXPECT_NE(log.find("QUIT"), std::string::npos) << log;
    EXPECT_EQ(log.find("secret"), std::string::npos) << "the log is masked, the password is not in it";
}

TEST_F(FtpTransportTest, LoginRefusedAndNoServer)
{
    // The server is made without Start so that Connect runs once, with the wrong password.
    m_server = std::make_unique<qtest::FtpTestServer>(m_root);
    ASSERT_TRUE(m_server->Started()) << m_server->Failure();
    EXPECT_FALSE(m_ftp.Connect("127.0.0.1", "tester", "wrong", m_server->Port(), true, ShortTimeOuts()));
    EXPECT_EQ(m_ftp.LastError().replyCode, 530);
    EXPECT_FALSE(m_ftp.LastError().message.empty());
    EXPECT_FALSE(m_ftp.IsOpen());

    // The port is kept and the server destroyed, so the second Connect finds nothing listening
    // there.
    int unused = m_server->Port();
    m_server.reset();
    EXPECT_FALSE(m_ftp.Connect("127.0.0.1", "tester", "secret", unused, true, ShortTimeOuts()));
    EXPECT_EQ(m_ftp.LastError().code, ftperr::kCannotConnect);
}

TEST_F(FtpTransportTest, UploadDownloadRenameDeleteAndChmod)
{
    // The same sequence runs in passive and then in active mode. Each round ends by closing the
    // link and destroying the server, so the next Start begins fresh.
    for (bool passive : {true, false}) {
        SCOPED_TRACE(passive ? "passive" : "active");
        ASSERT_TRUE(Start({}, passive));
        // CR LF, a lone LF and non-ASCII bytes must all come back unchanged, which shows no
        // line-end conversion takes place.
        std::string content = "line 1\r\nline 2\n\xC3\xA9\x00 binary";
        content += std::string(70000, 'z');  // more than one block each way
        ASSERT_TRUE(m_ftp.PutFile("/pub/up load.txt", content)) << m_ftp.LastError().message;
        EXPECT_EQ(ReadFile(m_root + "/pub/up load.txt"), content);

        std::string back;
        ASSERT_TRUE(m_ftp.ReadFile("/pub/up load.txt", back));
        EXPECT_EQ(back, content);

        std::string local = Path("down.txt");
        // The local file starts with other content: the download must replace it, and the failed
        // one after it must leave it alone.
        WriteFile("down.txt", "old local content");
        ASSERT_TRUE(m_ftp.GetFile("/pub/up load.txt", wxString::FromUTF8(local)));
        EXPECT_EQ(ReadFile(local), content);
        EXPECT_FALSE(m_ftp.GetFile("/pub/missing.txt", wxString::FromUTF8(local)));
        EXPECT_EQ(ReadFile(local), content) << "a failed download leaves the local file";

        ASSERT_TRUE(m_ftp.SetCurrentDirectory("/pub"));
        ASSERT_TRUE(m_ftp.Rename("up load.txt", "renamed.txt")) << m_ftp.LastError().message;
        EXPECT_TRUE(Exists(m_root + "/pub/renamed.txt"));
        // A refused rename reports the server's 550 without ending the session.
        EXPECT_FALSE(m_ftp.Rename("no such", "x"));
        EXPECT_EQ(m_ftp.LastError().replyCode, 550);
        EXPECT_TRUE(m_ftp.IsAlive()) << "a refused command keeps the link";

        ASSERT_TRUE(m_ftp.Chmod("751", "renamed.txt")) << m_ftp.LastError().message;
        struct stat st;
        ASSERT_EQ(stat((m_root + "/pub/renamed.txt").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0751u);

        ASSERT_TRUE(m_ftp.CreateDirectory("new dir"));
        EXPECT_TRUE(std::filesystem::is_directory(m_root + "/pub/new dir"));
        ASSERT_TRUE(m_ftp.RemoveDirectory("/pub/new dir"));
        ASSERT_TRUE(m_ftp.Remove("renamed.txt"));
        EXPECT_FALSE(Exists(m_root + "/pub/renamed.txt"));
        EXPECT_FALSE(m_ftp.Remove("renamed.txt"));

        std::string log = m_server->Log();
        // The log shows the names exactly as passed, relative and with their blank unquoted. The
        // RNFR and RNTO commands are sent back to back.
        EXPECT_NE(log.find("\nSITE chmod 751 renamed.txt\n"), std::string::npos) << log;
        EXPECT_NE(log.find("\nRNFR up load.txt\nRNTO renamed.txt\n"), std::string::npos) << log;
        m_ftp.Close();
        m_server.reset();
    }
}

TEST_F(FtpTransportTest, ReplacingUploadGoesThroughATemporaryName)
{
    ASSERT_TRUE(Start());
    // Afterwards the listing holds no leftover temporary name, and the log shows the final rename
    // onto notes.txt.
    ASSERT_TRUE(m_ftp.PutFileReplacing("/pub/notes.txt", "new content"));
    EXPECT_EQ(ReadFile(m_root + "/pub/notes.txt"), "new content");
    EXPECT_EQ(List("/pub"), (std::vector<std::string>{"empty/", "my file #1.txt", "notes.txt"}));
    std::string log = m_server->Log();
    EXPECT_NE(log.find("RNTO notes.txt"), std::string::npos) << log;
}

TEST_F(FtpTransportTest, NamesWithLineBreaksAreNeverSent)
{
    ASSERT_TRUE(Start());
    // Each name holds CR, LF or NUL. It must be refused before anything is sent; the first name
    // would otherwise smuggle in a DELE command, which is why the log is checked for DELE.
    for (const wxString& bad : {wxString("a\r\nDELE notes.txt"), wxString("a\nb"), wxString("a\rb"),
                                wxString("a") + wxUniChar(0) + "b"}) {
        EXPECT_FALSE(m_ftp.Remove(bad));
        EXPECT_EQ(m_ftp.LastError().code, ftperr::kInvalidName);
        EXPECT_FALSE(m_ftp.SetCurrentDirectory(bad));
        std::string data;
        EXPECT_FALSE(m_ftp.ReadFile(bad, data));
    }
    EXPECT_TRUE(Exists(m_root + "/pub/notes.txt"));
    EXPECT_EQ(m_server->Log().find("DELE"), std::string::npos);
}

TEST_F(FtpTransportTest, HiddenListingRefusedAndEmptyFolderAnswered450)
{
    // The server options refuse "LIST -a" with 501 and answer the listing of an empty folder with
    // 450.
    ASSERT_TRUE(Start({"--refuse-list-a", "--empty-450"}));
    EXPECT_EQ(List("/pub", true), (std::vector<std::string>{"<refused 12003>"}));
    EXPECT_EQ(m_ftp.LastError().replyCode, 501);
    EXPECT_EQ(List("/pub", false), (std::vector<std::string>{"empty/", "my file #1.txt", "notes.txt"}));
    // A 450 on an empty folder is taken as an empty listing, not as a failure, both here and in
    // ListNames.
    EXPECT_EQ(List("/pub/empty"), std::vector<std::string>()) << "450: an empty folder";
    std::vector<wxString> names;
    EXPECT_TRUE(m_ftp.ListNames("/pub/empty", names));
    EXPECT_TRUE(names.empty());
    std::string log = m_server->Log();
    EXPECT_NE(log.find("\nLIST -a\n"), std::string::npos) << "no trailing blank: " << log;
}

TEST_F(FtpTransportTest, ADroppedLinkIsDetected)
{
    // The server ends the session in the middle of a command.
    ASSERT_TRUE(Start({"--drop-on", "MKD"}));
    // The server ends the session while MKD is pending. The failure is classed as a lost link, its
    // response carries the 421, and the connection reports closed.
    EXPECT_FALSE(m_ftp.CreateDirectory("x"));
    EXPECT_TRUE(IsConnectionLost(m_ftp.LastError())) << m_ftp.LastError().code << " " << m_ftp.LastError().response;
    EXPECT_NE(m_ftp.LastError().response.find("421"), wxString::npos);
    EXPECT_FALSE(m_ftp.IsOpen());
    EXPECT_FALSE(m_ftp.IsAlive());
    m_ftp.Close();

    // The server closes an idle link ("421 Connection timed out"): the next command
    // finds it gone instead of silently logging in again.
    ASSERT_TRUE(m_ftp.Connect("127.0.0.1", "tester", "secret", m_server->Port(), true, ShortTimeOuts()));
    // After this command the server closes the idle link on its own. The loop polls its log for up
    // to 600 × 50 ms = 30 s.
    ASSERT_TRUE(m_ftp.SendCommands({"SITE QDROP"}));
    // The server drops the link 0.2 s after its answer and notes it in its log.
    for (int i = 0; i < 600 && m_server->Log().find("(dropped)") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // A further pause after the log note, so the drop has happened before the next command is
    // sent.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(m_ftp.Remove("/pub/notes.txt"));
    EXPECT_TRUE(IsConnectionLost(m_ftp.LastError())) << m_ftp.LastError().code << " " << m_ftp.LastError().response;
    // The file survives: Remove failed on the dead link instead of logging in again and deleting
    // it.
    EXPECT_TRUE(Exists(m_root + "/pub/notes.txt"));
    EXPECT_FALSE(m_ftp.IsAlive());

    // A new login works again.
    ASSERT_TRUE(m_ftp.Connect("127.0.0.1", "tester", "secret", m_server->Port(), true, ShortTimeOuts()));
    EXPECT_TRUE(m_ftp.IsAlive());
}

TEST(FtpLostLink, ReplyTextsAndErrorNumbers)
{
    // A 421 whose text says the link timed out counts as lost in any of the shown spellings, on
    // any line of a multi-line reply. Other 421 texts and timeout words on other codes do not
    // count. Abort, reset, dropped and disconnected codes count whatever the text, while kTimeout
    // never does, even with a 421 text.
    struct {
        int code;
        const char* response;
        bool lost;
    } rows[] = {
        {ftperr::kExtendedError, "421 Timeout.", true},
        {ftperr::kExtendedError, "421 Connection timed out", true},
        {ftperr::kExtendedError, "421 time-out", true},
        {ftperr::kExtendedError, "200 ok\r\n421 TIMEOUT", true},
        {ftperr::kExtendedError, "421 Service not available", false},
        {ftperr::kExtendedError, "500 timeout", false},
        {ftperr::kExtendedError, "421 time is out", false},
        {ftperr::kExtendedError, "", false},
        {ftperr::kConnectionAborted, "", true},
        {ftperr::kConnectionReset, "anything", true},
        {ftperr::kFtpDropped, "", true},
        {ftperr::kDisconnected, "", true},
        {ftperr::kTimeout, "421 Timeout.", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(IsConnectionLost(row.code, row.response), row.lost) << row.code << " " << row.response;
}

TEST(FtpPaths, ResolveRemotePath)
{
    // Relative paths join the base, ".." removes one folder but stops at "/", doubled and trailing
    // slashes collapse, and an empty path gives the base.
    EXPECT_EQ(ResolveRemotePath("pub", "/"), "/pub");
    EXPECT_EQ(ResolveRemotePath("../x", "/a/b"), "/a/x");
    EXPECT_EQ(ResolveRemotePath("/abs//y/", "/a"), "/abs/y");
    EXPECT_EQ(ResolveRemotePath("..", "/"), "/");
    EXPECT_EQ(ResolveRemotePath("", "/a"), "/a");
}

}  // namespace
