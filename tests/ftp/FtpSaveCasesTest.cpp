// What a save leaves on the server and tells the user when the server refuses
// or fails half way: a full disk under a folder that takes no temporary, a
// server that dies during the write, a link that the server will not write
// through, a cancelled upload that the server completes afterwards, and a file
// that another editor wrote meanwhile.
#include "FtpPaneFixture.h"
#include "FtpPeerServer.h"
#include "ftp/FtpLeftTemporaries.h"

#include "platform/AtomicFile.h"

#include <wx/button.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class FtpSaveCasesTest : public qtest::FtpPaneFixture {
protected:
    TovDoc* OpenDocument(const wxString& folder, const wxString& name)
    {
        if (!folder.empty())
            Open(folder);
        Open(name);
        const wxString path = "/pub/" + (folder.empty() ? wxString() : folder + "/") + name;
        for (wxDocument* open : m_manager->GetDocumentsVector()) {
            if (open->GetFilename() == path)
                return wxDynamicCast(open, TovDoc);
        }
        return nullptr;
    }
};

// One table of saves that fail half way or are refused: what the server holds
// afterwards and what the message says. A write in place never leaves a cut
// file without the user knowing: the old bytes are put back, or kept locally
// when the server is gone; a full disk is called a full disk.
TEST_F(FtpSaveCasesTest, WhatTheServerHoldsAndWhatTheMessageSaysAfterEachSave)
{
    const std::string old = "old line\n";
    struct Case {
        const char* what;
        std::vector<std::string> options;
        bool readOnlyFolder;          // the folder takes no temporary: written in place
        bool saved;
        const char* serverHolds;      // "old", "new", "cut" (the first 4096 bytes of the new text)
        std::vector<const char*> said;
        std::vector<const char*> neverSaid;
        size_t typedSize = 8000;
    };
    const Case cases[] = {
        {"a full disk under a folder that takes no temporary (451)", {"--stor-fail", "451:4096"}, true, false, "old",
         {"no room", "put back"}, {"fewer bytes"}},
        {"a quota under a folder that takes no temporary (552)", {"--stor-fail", "552:4096"}, true, false, "old",
         {"no room", "put back"}, {"fewer bytes"}},
        {"a full disk where a temporary may be made (452)", {"--stor-fail", "452:4096"}, false, false, "old",
         {"no room", "kept as it was"}, {"fewer bytes", "put back", ".part"}},
        {"the server dies during a write in place", {"--die-during-stor", "4096"}, true, false, "cut",
         {"connection to the FTP server was lost", "\"/pub/box/w.txt\"", "now incomplete; the old text is kept at "},
         {"errno", "inet_ntop", "put back"}},
        {"a full disk, then the server dies before the old text is back",
         {"--stor-fail", "451:4096", "--die-after-stor-fail"}, true, false, "cut",
         {"no room", "now incomplete; the old text is kept at "}, {"fewer bytes"}},
        // Pure-FTPd's way: lines of its own and its timings, and the data
        // connection broken off at once (with more on its way than the
        // buffers hold, before the client is done sending).
        {"a full disk answered in lines with timings, where a temporary may be made",
         {"--stor-fail", "451:4096", "--stor-fail-early"}, false, false, "old",
         {"The FTP server has no room left for \"/pub/box/w.txt\" (it answered \"Error during write to file\").",
          "kept as it was"},
         {".part", "seconds", "connection", "whole of", "\n451"}},
        {"the same with more than the buffers hold", {"--stor-fail", "451:4096", "--stor-fail-early"}, false, false,
         "old", {"no room left for \"/pub/box/w.txt\"", "kept as it was"},
         {".part", "seconds", "connection", "whole of", "\n451"}, 32u << 20},
        {"the same under a folder that takes no temporary", {"--stor-fail", "451:4096", "--stor-fail-early"}, true,
         false, "old", {"no room left for \"/pub/box/w.txt\"", "put back"},
         {"seconds", "connection", "whole of", "\n451"}},
        // A cut data connection is no full disk, though Pure-FTPd answers
        // it with 451 too: the message names the file and quotes the server.
        {"a cut data connection, where a temporary may be made",
         {"--stor-fail", "451:4096", "--stor-fail-early", "--stor-fail-says", "Error during read from data connection"},
         false, false, "old",
         {"The FTP server did not take the whole of \"/pub/box/w.txt\" (it answered \"Error during read from data "
          "connection\").",
          "kept as it was"},
         {"no room", ".part", "seconds", "\n451"}},
        {"a cut data connection under a folder that takes no temporary",
         {"--stor-fail", "451:4096", "--stor-fail-early", "--stor-fail-says", "Error during read from data connection"},
         true, false, "old", {"did not take the whole of \"/pub/box/w.txt\"", "put back"},
         {"no room", "seconds", "\n451"}},
        {"the file fits", {}, true, true, "new", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string typed(c.typedSize, 'n');
        std::filesystem::remove_all(m_root + "/pub/box");
        std::filesystem::create_directories(m_root + "/pub/box");
        WriteFile("served/pub/box/w.txt", old);
        chmod((m_root + "/pub/box/w.txt").c_str(), 0666);
        // Written a while ago: a put-back gives it a time of its own.
        std::filesystem::last_write_time(m_root + "/pub/box/w.txt",
                                         std::filesystem::file_time_type::clock::now() - std::chrono::hours(24));
        if (c.readOnlyFolder)
            chmod((m_root + "/pub/box").c_str(), 0555);
        std::vector<std::string> options = c.options;
        options.push_back("--folder-rights");
        ASSERT_TRUE(StartServer(options));
        ASSERT_TRUE(ConnectFtpProfile(m_pane, Profile("Work"), false, false, false));
        m_prompt.reports.clear();
        TovDoc* doc = OpenDocument("box", "w.txt");
        ASSERT_TRUE(doc) << LastReport();
        doc->GetTovView()->GetStc()->AppendText(wxString::FromUTF8(typed));
        EXPECT_EQ(doc->DoFileSave(), c.saved) << LastReport() << "\n" << Log();
        EXPECT_EQ(doc->IsModified(), !c.saved);
        const std::string held = ReadFile(m_root + "/pub/box/w.txt");
        const std::string whole = old + typed;
        if (std::string(c.serverHolds) == "old")
            EXPECT_EQ(held, old) << Log();
        else if (std::string(c.serverHolds) == "new")
            EXPECT_EQ(held, whole);
        else
            EXPECT_EQ(held, whole.substr(0, 4096));
        const wxString said = c.saved ? wxString() : LastReport();
        for (const char* words : c.said)
            EXPECT_NE(said.find(words), wxString::npos) << "missing \"" << words << "\" in: " << said;
        for (const char* words : c.neverSaid)
            EXPECT_EQ(said.find(words), wxString::npos) << "\"" << words << "\" in: " << said;
        if (said.find("kept at ") != wxString::npos) {
            wxString local = said.Mid(said.find("kept at ") + 8);
            local = local.BeforeFirst('\n');
            if (local.EndsWith("."))
                local.RemoveLast();
            EXPECT_EQ(ReadFile(local.utf8_string()), old) << local;
            EXPECT_EQ(local.rfind(wxString::FromUTF8(platform::StateFolder()), 0), 0u) << local;
        }
        EXPECT_TRUE(PartFiles(m_root).empty()) << PartFiles(m_root).front();
        if (said.find("put back") != wxString::npos) {
            // The text the editor put back is no change by someone else: the
            // next save asks nothing about that.
            m_prompt.reports.clear();
            doc->DoFileSave();
            for (const wxString& report : m_prompt.reports)
                EXPECT_EQ(report.find("changed by another program"), wxString::npos) << report;
        }
        doc->Modify(false);
        doc->DeleteAllViews();
        DisconnectFtp(m_pane, false);
        m_server.reset();
        chmod((m_root + "/pub/box").c_str(), 0755);
    }
}

// A file opened through a link is saved into the file the link leads to, also
// on a server that refuses to write through a link (553, as Pure-FTPd): the
// link stays a link.
TEST_F(FtpSaveCasesTest, ASaveThroughALinkWritesItsTarget)
{
    WriteFile("served/pub/utf8_lf.txt", "target\n");
    chmod((m_root + "/pub/utf8_lf.txt").c_str(), 0640);
    std::filesystem::create_directories(m_root + "/pub/docs");
    std::filesystem::create_symlink("utf8_lf.txt", m_root + "/pub/link.txt");
    std::filesystem::create_symlink("../utf8_lf.txt", m_root + "/pub/docs/up.txt");
    ASSERT_TRUE(StartServer({"--refuse-links"}));
    ASSERT_TRUE(ConnectFtpProfile(m_pane, Profile("Work"), false, false, false));
    std::string expected = "target\n";
    for (const char* name : {"link.txt", "docs/up.txt"}) {
        SCOPED_TRACE(name);
        const wxString path(name);
        TovDoc* doc = OpenDocument(path.Contains("/") ? path.BeforeFirst('/') : wxString(), path.AfterLast('/'));
        ASSERT_TRUE(doc) << LastReport();
        doc->GetTovView()->GetStc()->AppendText("typed\n");
        expected += "typed\n";
        ASSERT_TRUE(doc->DoFileSave()) << LastReport() << "\n" << Log();
        EXPECT_EQ(ReadFile(m_root + "/pub/utf8_lf.txt"), expected);
        struct stat info {};
        ASSERT_EQ(lstat((m_root + "/pub/" + name).c_str(), &info), 0);
        EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link stays a link";
        ASSERT_EQ(stat((m_root + "/pub/utf8_lf.txt").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0640u);
        if (path.Contains("/"))
            Open("..");
        doc->Modify(false);
        doc->DeleteAllViews();
    }
    EXPECT_EQ(Log().find("STOR link.txt"), std::string::npos) << Log();
    EXPECT_TRUE(PartFiles(m_root).empty());
}

// A cancelled save deletes its temporary also on a server that goes on taking
// the upload after the client gave up (what was already on its way) and
// answers nothing on that connection meanwhile, as Pure-FTPd does: the upload
// is broken off for the server too, and the temporary is deleted over a new
// login when the old one does not answer.
TEST_F(FtpSaveCasesTest, ACancelledUploadThatTheServerGoesOnTakingLeavesNoTemporary)
{
    const FtpTimeOuts saved = GetFtpTimeOuts();
    GetFtpTimeOuts().responseSeconds = 2;
    WriteFile("served/pub/big.txt", std::string(64 * 1024, 'x') + "\n");
    ASSERT_TRUE(StartServer({"--slow-upload", "16384", "--complete-aborted"}));
    ASSERT_TRUE(ConnectFtpProfile(m_pane, Profile("Work"), false, false, false));
    TovDoc* doc = OpenDocument("", "big.txt");
    ASSERT_TRUE(doc);
    doc->GetTovView()->GetStc()->AppendText(wxString(4 * 1024 * 1024, 'y'));
    EXPECT_FALSE(SaveCancelledOnceTheUploadArrives(doc));
    GetFtpTimeOuts() = saved;
    EXPECT_TRUE(doc->IsModified());
    EXPECT_NE(LastReport().find("cancelled"), wxString::npos) << LastReport();
    EXPECT_TRUE(PartFiles(m_root).empty()) << Log();
    // Nor does it show again while the server finishes.
    qtest::PumpUntil([&] { return !PartFiles(m_root).empty(); }, 3.0);
    EXPECT_TRUE(PartFiles(m_root).empty()) << Log();
    EXPECT_EQ(ReadFile(m_root + "/pub/big.txt"), std::string(64 * 1024, 'x') + "\n");
}

// A save cancelled on a server that keeps still on the upload's link until
// all of it has arrived, and only then writes the file's last bytes (also
// after the client has closed that link): the temporary is deleted after
// that, whether the cancel came while the editor still sent or once all of
// it had left the editor.
TEST_F(FtpSaveCasesTest, ACancelledSaveOnAServerSilentUntilTheUploadArrivedLeavesNoTemporary)
{
    // Commands are answered at once; the server's silence is not waited out.
    const FtpTimeOuts saved = GetFtpTimeOuts();
    GetFtpTimeOuts().responseSeconds = 2;
    WriteFile("served/pub/big.txt", "old\n");
    ASSERT_TRUE(StartServer({"--slow-upload", "131072", "--silent-upload"}));
    ASSERT_TRUE(ConnectFtpProfile(m_pane, Profile("Work"), false, false, false));
    const size_t size = 4 + (1 << 20);
    for (bool allSent : {false, true}) {
        SCOPED_TRACE(allSent ? "cancelled once all was sent" : "cancelled while sending");
        m_prompt.reports.clear();
        TovDoc* doc = OpenDocument("", "big.txt");
        ASSERT_TRUE(doc) << LastReport();
        doc->GetTovView()->GetStc()->AppendText(wxString(size - 4, 'y'));
        FtpConnection* connection = m_pane->GetConnection();
        EXPECT_FALSE(SaveCancelledWhen(doc, [&] {
            if (allSent)
                return connection->GetTransferred() >= size;
            return !PartFiles(m_root).empty() && std::filesystem::file_size(PartFiles(m_root)[0]) > 0;
        }));
        EXPECT_TRUE(doc->IsModified());
        EXPECT_NE(LastReport().find("cancelled"), wxString::npos) << LastReport();
        EXPECT_TRUE(PartFiles(m_root).empty()) << Log();
        // Nor does it come back in the time the rest of the upload would take.
        qtest::PumpUntil([&] { return !PartFiles(m_root).empty(); }, 8.0);
        EXPECT_TRUE(PartFiles(m_root).empty()) << Log();
        EXPECT_EQ(ReadFile(m_root + "/pub/big.txt"), "old\n");
        std::cerr << "LOG\n" << Log() << "\n";
        doc->Modify(false);
        doc->DeleteAllViews();
    }
    GetFtpTimeOuts() = saved;
}

// Two editors on one remote file: the later save asks before it replaces what
// the other one wrote. The common road asks nothing.
TEST_F(FtpSaveCasesTest, AFileChangedOnTheServerSinceItWasOpenedIsNotReplacedUnasked)
{
    ASSERT_TRUE(StartServer());
    ASSERT_TRUE(ConnectFtpProfile(m_pane, Profile("Work"), false, false, false));
    TovDoc* doc = OpenDocument("", "notes.txt");
    ASSERT_TRUE(doc);
    wxStyledTextCtrl* stc = doc->GetTovView()->GetStc();
    stc->AppendText("mine\n");
    ASSERT_TRUE(doc->DoFileSave()) << LastReport();
    stc->AppendText("again\n");
    ASSERT_TRUE(doc->DoFileSave()) << LastReport();
    EXPECT_TRUE(m_prompt.reports.empty()) << LastReport();
    EXPECT_EQ(ReadFile(m_root + "/pub/notes.txt"), "first line\nsecond line\nmine\nagain\n");

    // The other editor writes the file.
    WriteFile("served/pub/notes.txt", "the other editor's text\n");
    stc->AppendText("third\n");
    m_prompt.answer = wxID_NO;
    EXPECT_FALSE(doc->DoFileSave());
    ASSERT_EQ(m_prompt.reports.size(), 2u);
    EXPECT_NE(m_prompt.reports[0].find("has been changed by another program since it was opened or last saved"),
              wxString::npos)
        << m_prompt.reports[0];
    EXPECT_EQ(ReadFile(m_root + "/pub/notes.txt"), "the other editor's text\n");
    EXPECT_TRUE(doc->IsModified());

    m_prompt.reports.clear();
    m_prompt.answer = wxID_YES;
    EXPECT_TRUE(doc->DoFileSave()) << LastReport();
    EXPECT_EQ(ReadFile(m_root + "/pub/notes.txt"), "first line\nsecond line\nmine\nagain\nthird\n");
    EXPECT_FALSE(doc->IsModified());
}

// A server stopped in the middle of a save keeps the temporary the upload went
// to: nobody is there to delete it. The editor notes it and deletes it at its
// next login to that server, and only such a temporary, whatever the note says.
TEST_F(FtpSaveCasesTest, ATemporaryLeftByAServerStoppedMidSaveGoesAtTheNextLogin)
{
    const std::string old = "old line\n";
    std::filesystem::create_directories(m_root + "/pub/box");
    WriteFile("served/pub/box/w.txt", old);
    ASSERT_TRUE(StartServer({"--die-during-stor", std::to_string(1 << 20)}));
    const int port = m_server->Port();
    ASSERT_TRUE(ConnectFtpProfile(m_pane, Profile("Work"), false, false, false));
    TovDoc* doc = OpenDocument("box", "w.txt");
    ASSERT_TRUE(doc) << LastReport();
    doc->GetTovView()->GetStc()->AppendText(wxString(std::string(4u << 20, 'n')));
    EXPECT_FALSE(doc->DoFileSave());
    EXPECT_EQ(ReadFile(m_root + "/pub/box/w.txt"), old);
    ASSERT_EQ(PartFiles(m_root).size(), 1u) << Log();
    EXPECT_EQ(std::filesystem::file_size(PartFiles(m_root)[0]), 1u << 20);
    const std::string record = platform::StateFolder() + "/ftp-temporaries";
    EXPECT_EQ(ReadFile(record).find("secret"), std::string::npos);
    // A note that names a file of the user's is never acted on.
    WriteFile(record,
              ReadFile(record) + "127.0.0.1\t" + std::to_string(port) + "\ttester\t/pub/box/w.txt\n");

    DisconnectFtp(m_pane, false);
    m_server.reset();
    ASSERT_TRUE(StartServer({"--port", std::to_string(port)}));
    ASSERT_TRUE(ConnectFtpProfile(m_pane, Profile("Work"), false, false, false)) << LastReport();
    EXPECT_TRUE(PartFiles(m_root).empty()) << PartFiles(m_root).front();
    EXPECT_EQ(ReadFile(m_root + "/pub/box/w.txt"), old);
    // The next save goes through.
    m_prompt.answer = wxID_YES;
    EXPECT_TRUE(doc->DoFileSave()) << LastReport();
    EXPECT_EQ(std::filesystem::file_size(m_root + "/pub/box/w.txt"), old.size() + (4u << 20));
    EXPECT_TRUE(PartFiles(m_root).empty());
}

}  // namespace

namespace {

// A recorded temporary that the server will not delete (ProFTPD, a folder of
// mode 0555) and whose SIZE it refuses ("not allowed in ASCII mode") stays
// recorded: only a server that shows it gone drops the record.
TEST_F(FtpSaveCasesTest, ARecordedTemporaryStaysUntilTheServerShowsItGone)
{
    const std::string part = m_root + "/pub/ro/.w.txt.a1b2c3.part";
    WriteFile(part, "half a save");
    int port = 0;
    std::string why;
    struct Server {
        pid_t pid;
        ~Server() { qtest::StopServer(pid); }
    } proftpd{qtest::StartProFtpd(m_root, Path(""), port, why)};
    if (proftpd.pid <= 0)
        GTEST_SKIP() << why;
    ASSERT_TRUE(RememberLeftTemporary({"127.0.0.1", port, "tester", "/pub/ro/.w.txt.a1b2c3.part"}));
    for (const bool writable : {false, true}) {
        SCOPED_TRACE(writable ? "folder writable" : "folder 0555");
        ::chmod((m_root + "/pub/ro").c_str(), writable ? 0755 : 0555);
        // Each login deletes what is recorded; right after it, in ASCII mode,
        // ProFTPD refuses SIZE.
        FtpConnection ftp;
        ASSERT_TRUE(ftp.Connect("127.0.0.1", "tester", "secret", port, true)) << ftp.LastError().message;
        EXPECT_EQ(std::filesystem::exists(part), !writable);
        EXPECT_EQ(LeftTemporariesOf("127.0.0.1", port, "tester").size(), writable ? 0u : 1u);
        ftp.Close();
    }
}

// A renamed row moves to its place in the list: by name among the files as
// listed, or in the order of the column the list was sorted by.
TEST_F(FtpSaveCasesTest, ARenamedRowMovesToItsSortedPlace)
{
    ASSERT_TRUE(StartServer());
    ASSERT_TRUE(ConnectFtpProfile(m_pane, Profile("Work"), false, false, false));
    ASSERT_EQ(Rows(), (std::vector<wxString>{"../", "docs/", "empty/", "a.txt", "notes.txt"}));
    m_host.names = {"z.txt"};
    SelectRow("a.txt");
    wxCommandEvent rename(wxEVT_MENU, cmd::ID_FTP_RENAME);
    m_pane->OnRename(rename);
    EXPECT_EQ(Rows(), (std::vector<wxString>{"../", "docs/", "empty/", "notes.txt", "z.txt"}));
    EXPECT_EQ(m_pane->GetCommandRow(), 4) << "the renamed row stays selected";

    m_pane->SortList(0, false);
    ASSERT_EQ(Rows(), (std::vector<wxString>{"../", "z.txt", "notes.txt", "empty/", "docs/"}));
    m_host.names = {"b.txt"};
    SelectRow("z.txt");
    m_pane->OnRename(rename);
    EXPECT_EQ(Rows(), (std::vector<wxString>{"../", "notes.txt", "b.txt", "empty/", "docs/"}));
}

}  // namespace
