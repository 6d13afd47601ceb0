// Names as the server holds them, byte for byte, through the pane and the
// remote documents, on the suite's server and the servers users run: a name
// with blanks where a trimmed or collapsed one names another file (its twin
// beside it), names a glob would read, a name of 255 bytes, and names a
// command line cannot carry (CR, LF), which are refused before anything goes
// to the server.
#include "FtpPaneFixture.h"
#include "FtpPeerServer.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

enum class Server { Suite, ProFtpd, PureFtpd, Vsftpd };

struct Odd {
    std::string name;
    std::string twin;  // what a client that trims, collapses or globs would reach instead
};

const std::vector<Odd> kNames = {
    {" lead.txt", "lead.txt"},
    {"trail.txt ", "trail.txt"},
    {"two  blanks.txt", "two blanks.txt"},
    {"star*.txt", "starX.txt"},
    {"br[ck].txt", "brc.txt"},
    {std::string(251, 'n') + ".txt", "n.txt"},
};

class FtpNamesTest : public qtest::FtpPaneFixture, public ::testing::WithParamInterface<Server> {
protected:
    void TearDown() override
    {
        qtest::StopServer(m_pid);
        FtpPaneFixture::TearDown();
    }

    // Starts the server of the parameter over the tree written so far; false
    // (with `why`) when a real server cannot be had here.
    bool Start(std::string& why)
    {
        switch (GetParam()) {
        case Server::Suite:
            if (!StartServer())
                return false;
            m_port = m_server->Port();
            return true;
        case Server::ProFtpd:
            m_pid = qtest::StartProFtpd(m_root, Path(""), m_port, why);
            return m_pid > 0;
        case Server::PureFtpd:
            m_pid = qtest::StartPureFtpd(m_root, Path(""), m_port, why);
            return m_pid > 0;
        case Server::Vsftpd:
            m_pid = qtest::StartVsftpd(m_root, Path(""), m_port, why);
            return m_pid > 0;
        }
        return false;
    }

    TalFtpProfile Login()
    {
        if (GetParam() == Server::Vsftpd)
            return TalFtpProfile("127.0.0.1", "anonymous", "guest", m_port, true, "/pub", true, "Names");
        return TalFtpProfile("127.0.0.1", "tester", "secret", m_port, true, "/pub", true, "Names");
    }

    std::string Held(const std::string& relative) const
    {
        return fs::exists(m_root + "/pub/" + relative) ? ReadFile(m_root + "/pub/" + relative) : "(none)";
    }

    TovDoc* Document(const wxString& path)
    {
        for (wxDocument* open : m_manager->GetDocumentsVector()) {
            if (open->GetFilename() == path)
                return wxDynamicCast(open, TovDoc);
        }
        return nullptr;
    }

    void Enter(const wxString& folder)
    {
        m_pane->GoToFolder(folder, true);
        ASSERT_EQ(m_pane->GetCurrentFolder(), folder) << LastReport();
    }

    int m_port = 0;
    pid_t m_pid = -1;
};

std::string Content(const std::string& name) { return "content of [" + name + "]\n"; }

// Open, save, rename and delete on every odd name reach that name, never its
// twin; a folder of each odd name goes whole with its files, and its twin
// folder stays.
TEST_P(FtpNamesTest, EveryRoadReachesTheNameTheListingShows)
{
    for (const Odd& odd : kNames) {
        for (const std::string& name : {odd.name, odd.twin}) {
            WriteFile("served/pub/files/" + name, Content(name));
            WriteFile("served/pub/gone/" + name, Content(name));
            WriteFile("served/pub/dirs/" + name + "/keep1.txt", "1");
            WriteFile("served/pub/dirs/" + name + "/keep2.txt", "2");
        }
    }
    std::string why;
    if (!Start(why)) {
        if (GetParam() == Server::Suite)
            FAIL() << why;
        GTEST_SKIP() << why;
    }
    ASSERT_TRUE(ConnectFtpProfile(m_pane, Login(), false, false, false));
    m_box.answer = 0;
    wxCommandEvent command(wxEVT_MENU);

    Enter("/pub/files");
    for (const Odd& odd : kNames) {
        SCOPED_TRACE("\"" + odd.name + "\"");
        const wxString name = wxString::FromUTF8(odd.name);
        const auto rows = Rows();
        ASSERT_NE(std::find(rows.begin(), rows.end(), name), rows.end()) << "no row";
        m_prompt.reports.clear();
        Open(name);
        TovDoc* doc = Document("/pub/files/" + name);
        ASSERT_TRUE(doc) << LastReport();
        EXPECT_EQ(doc->GetTovView()->GetStc()->GetText().utf8_string(), Content(odd.name));
        doc->GetTovView()->GetStc()->AppendText("saved\n");
        const bool saved = doc->DoFileSave();
        // Pure-FTPd answers a rename to a name that begins or ends with a
        // blank as done, and makes another name of it: the save is a failure.
        const bool blankEnds = odd.name.front() == ' ' || odd.name.back() == ' ';
        EXPECT_EQ(saved, !(GetParam() == Server::PureFtpd && blankEnds)) << LastReport();
        if (!saved) {
            EXPECT_NE(LastReport().find("not saved"), wxString::npos) << LastReport();
        }
        if (saved) {
            EXPECT_EQ(Held("files/" + odd.name), Content(odd.name) + "saved\n") << LastReport();
        } else {
            // A server that would not write that name: told, and nothing
            // else written instead.
            EXPECT_FALSE(LastReport().empty());
            EXPECT_TRUE(doc->IsModified());
            EXPECT_EQ(Held("files/" + odd.name), Content(odd.name));
        }
        EXPECT_EQ(Held("files/" + odd.twin), Content(odd.twin));
        doc->Modify(false);
        doc->DeleteAllViews();

        // To a name as odd: ".txt" in capitals.
        std::string renamed = odd.name;
        renamed.replace(renamed.rfind(".txt"), 4, ".TXT");
        SelectRow(name);
        m_host.names = {wxString::FromUTF8(renamed)};
        m_box.texts.clear();
        m_pane->OnRename(command);
        if (!fs::exists(m_root + "/pub/files/" + renamed)) {
            // A server that made another name of it: told, not taken for done.
            ASSERT_FALSE(m_box.texts.empty());
            EXPECT_NE(m_box.texts.back().find("does not show that name"), wxString::npos) << m_box.texts.back();
            EXPECT_EQ(GetParam(), Server::PureFtpd);
        }
        EXPECT_FALSE(fs::exists(m_root + "/pub/files/" + odd.name));
        EXPECT_EQ(Held("files/" + odd.twin), Content(odd.twin));
    }

    Enter("/pub/gone");
    for (const Odd& odd : kNames) {
        SCOPED_TRACE("\"" + odd.name + "\"");
        SelectRow(wxString::FromUTF8(odd.name));
        m_box.texts.clear();
        m_pane->OnDelete(command);
        EXPECT_FALSE(fs::exists(m_root + "/pub/gone/" + odd.name)) << m_box.texts.back();
        EXPECT_EQ(Held("gone/" + odd.twin), Content(odd.twin));
    }

    Enter("/pub/dirs");
    for (const Odd& odd : kNames) {
        SCOPED_TRACE("\"" + odd.name + "\"");
        SelectRow(wxString::FromUTF8(odd.name));
        m_box.texts.clear();
        m_pane->OnDelete(command);
        EXPECT_FALSE(fs::exists(m_root + "/pub/dirs/" + odd.name)) << m_box.texts.back();
        EXPECT_EQ(Held("dirs/" + odd.twin + "/keep1.txt"), "1");
        EXPECT_EQ(Held("dirs/" + odd.twin + "/keep2.txt"), "2");
    }
}

// A name with CR or LF shows with the byte written out and is refused with a
// message on every road, before anything is sent; the file the name would
// be cut to stays as it was.
TEST_P(FtpNamesTest, ALineBreakInANameIsRefusedNeverCut)
{
    for (const std::string name : {"cr\rx.txt", "lf\nx.txt"}) {
        WriteFile("served/pub/breaks/" + name, Content(name));
        WriteFile("served/pub/breaks/" + name.substr(0, 2), Content("cut"));
    }
    std::string why;
    if (!Start(why)) {
        if (GetParam() == Server::Suite)
            FAIL() << why;
        GTEST_SKIP() << why;
    }
    ASSERT_TRUE(ConnectFtpProfile(m_pane, Login(), false, false, false));
    m_box.answer = 0;
    Enter("/pub/breaks");
    const auto rows = Rows();
    for (const std::string name : {"cr\rx.txt", "lf\nx.txt"}) {
        SCOPED_TRACE(name.substr(0, 2));
        // The listing reaches the editor with its line ends as LF alone, and a
        // CR of a name too: both show as the line break the name holds.
        const wxString shown = wxString::FromUTF8(name.substr(0, 2) + "\\x0Ax.txt");
        // Only the file of that name shows the name cut.
        EXPECT_EQ(std::count(rows.begin(), rows.end(), wxString::FromUTF8(name.substr(0, 2))), 1);
        if (GetParam() == Server::PureFtpd) {
            // It lists no such name at all.
            EXPECT_EQ(std::find(rows.begin(), rows.end(), shown), rows.end());
            continue;
        }
        ASSERT_NE(std::find(rows.begin(), rows.end(), shown), rows.end()) << "no row " << shown;
        wxCommandEvent command(wxEVT_MENU);
        const std::string before = Log();
        m_prompt.reports.clear();
        m_box.texts.clear();
        Open(shown);
        SelectRow(shown);
        m_host.names = {"renamed.txt"};
        m_pane->OnRename(command);
        SelectRow(shown);
        m_pane->OnDelete(command);
        std::vector<wxString> said = m_box.texts;
        said.insert(said.end(), m_prompt.reports.begin(), m_prompt.reports.end());
        EXPECT_TRUE(std::any_of(said.begin(), said.end(),
                                [](const wxString& text) { return text.Contains("line break"); }))
            << (said.empty() ? wxString() : said.back());
        EXPECT_TRUE(m_manager->GetDocumentsVector().empty());
        EXPECT_EQ(Held("breaks/" + name), Content(name));
        EXPECT_EQ(Held("breaks/" + name.substr(0, 2)), Content("cut"));
        EXPECT_FALSE(fs::exists(m_root + "/pub/breaks/renamed.txt"));
        if (GetParam() == Server::Suite) {
            const std::string sent = Log().substr(before.size());
            for (const char* verb : {"RETR", "RNFR", "DELE", "RMD"})
                EXPECT_EQ(sent.find(verb), std::string::npos) << sent;
        }
    }
}

std::string ServerName(const ::testing::TestParamInfo<Server>& info)
{
    static const char* const kNames[] = {"Suite", "ProFtpd", "PureFtpd", "Vsftpd"};
    return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Servers, FtpNamesTest,
                         ::testing::Values(Server::Suite, Server::ProFtpd, Server::PureFtpd, Server::Vsftpd),
                         ServerName);

}  // namespace
