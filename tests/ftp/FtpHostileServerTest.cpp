// The FTP pane against servers that misbehave: a listing trickled a few bytes a
// second, a listing without line ends, an endless listing, an endless file, a
// transfer cut short and still reported as complete, a folder that lists itself
// inside every folder. The window answers its events while the server keeps
// it waiting, Cancel stops the transfer and leaves the local files as they
// were, and every bound says so when it is hit.
#include "FtpPaneFixture.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/stc/stc.h>
#include <wx/timer.h>

#include <chrono>

#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Watches the event loop while a call runs: a timer that should tick every 20 ms
// records the longest wait between two ticks that both came while a call was
// under way (the window's own work before and after a call does not count);
// after `cancelAfter` it presses the Cancel button of the progress window as
// the user would.
class LoopWatch : public wxEvtHandler {
public:
    explicit LoopWatch(int cancelAfterMs = -1)
        : m_session(FtpSession::Get()), m_cancelAfter(cancelAfterMs), m_timer(this)
    {
        Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Tick(); });
        m_start = m_last = Clock::now();
        m_timer.Start(20);
    }
    ~LoopWatch() override { m_timer.Stop(); }

    // The longest time the loop left an event waiting, in milliseconds.
    long LongestGap() const { return m_longest; }
    int Ticks() const { return m_ticks; }
    bool Cancelled() const { return m_cancelled; }

private:
    void Tick()
    {
        auto now = Clock::now();
        long gap = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(now - m_last).count());
        m_last = now;
        ++m_ticks;
        const bool busy = m_session->IsBusy();
        if (busy && m_wasBusy)
            m_longest = std::max(m_longest, gap);
        m_wasBusy = busy;
        long elapsed = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(now - m_start).count());
        if (m_cancelAfter >= 0 && !m_cancelled && elapsed >= m_cancelAfter) {
            if (wxDialog* progress = FtpSession::GetProgressWindow()) {
                if (auto* cancel = wxDynamicCast(progress->FindWindow(wxID_CANCEL), wxButton)) {
                    m_cancelled = true;
                    wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
                    click.SetEventObject(cancel);
                    cancel->GetEventHandler()->ProcessEvent(click);
                }
            }
        }
    }

    std::shared_ptr<FtpSession> m_session;
    bool m_wasBusy = false;
    int m_cancelAfter;
    wxTimer m_timer;
    Clock::time_point m_start, m_last;
    long m_longest = 0;
    int m_ticks = 0;
    bool m_cancelled = false;
};

class FtpHostileTest : public qtest::FtpPaneFixture {
protected:
    void SetUp() override
    {
        FtpPaneFixture::SetUp();
        std::filesystem::create_directories(m_root + "/pub/hostile");
        WriteFile("served/pub/hostile/inside.txt", "a file in a slow folder");
        FtpSession::SetProgressDelay(50);
    }
    void TearDown() override
    {
        FtpSession::SetProgressDelay(300);
        FtpPaneFixture::TearDown();
    }

    bool Connect(const std::vector<std::string>& options)
    {
        if (!StartServer(options))
            return false;
        return ConnectFtpProfile(m_pane, Profile("Hostile"), false, false, false);
    }

    // `waited`: the server kept the call waiting long enough for the loop to
    // have run several times.
    static void ExpectResponsive(const LoopWatch& watch, const char* what, bool waited = false)
    {
        if (waited) {
            EXPECT_GE(watch.Ticks(), 5) << what << ": the loop ran while the server kept the call waiting";
        }
        // A call run on the loop's own thread leaves it standing for the whole
        // call; a loaded machine (CI on two cores) can delay one tick by more
        // than a hundred milliseconds without anything of ours in the way.
        EXPECT_LT(watch.LongestGap(), 500) << what << ": an event waited that long";
    }

    wxString LastMessage() const { return m_box.texts.empty() ? wxString() : m_box.texts.back(); }

    qtest::ScopedFtpLimits m_limits;
};

TEST_F(FtpHostileTest, ListingsThatNeverEndStopAtABoundOrACancel)
{
    struct {
        const char* option;
        int cancelAfter;        // ms; -1: no cancel
        const char* message;    // part of the last message; empty: none expected
        bool entered;           // the folder becomes current
    } rows[] = {
        {"--trickle", 300, "", false},
        {"--list-no-eol", -1, "longer than 16 KB", true},
        {"--endless-list", -1, "after 2000 entries", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.option);
        m_limits->listEntries = 2000;
        ASSERT_TRUE(Connect({row.option}));
        m_box.texts.clear();
        m_box.answer = 0;  // "List" when asked about a long listing
        LoopWatch watch(row.cancelAfter);
        auto start = Clock::now();
        Open("hostile");
        auto took = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count();
        // Ended at all (an endless listing never would): the bound leaves room
        // for the sanitizer build on a loaded machine.
        EXPECT_LT(took, 60) << "the call ended";
        ExpectResponsive(watch, row.option, row.cancelAfter >= 0);
        if (row.cancelAfter >= 0) {
            EXPECT_TRUE(watch.Cancelled());
            EXPECT_TRUE(m_box.texts.empty()) << "a cancel is no error: " << LastMessage();
            EXPECT_EQ(m_host.status.back(), "Listing cancelled.");
        } else {
            EXPECT_NE(LastMessage().find(row.message), wxString::npos) << LastMessage();
        }
        EXPECT_EQ(m_pane->GetCurrentFolder(), row.entered ? "/pub/hostile" : "/pub");
        DisconnectFtp(m_pane, false);
        m_server.reset();
    }
    // The endless listing asked once before it went past 1000 entries.
    PanFTP::History().clear();
}

TEST_F(FtpHostileTest, ExistenceChecksNeverReadEndlessListings)
{
    ASSERT_TRUE(Connect({"--endless-list"}));
    m_limits->listEntries = 2000;
    auto* doc = wxDynamicCast(m_manager->CreateDocument(wxString(), wxDOC_NEW), TovDoc);
    ASSERT_TRUE(doc);
    doc->GetTovView()->GetStc()->SetText("copy me\n");
    m_host.typedText = "/pub/hostile/copy.txt";
    LoopWatch watch;
    EXPECT_FALSE(SaveDocumentToFtp(m_pane, doc));
    ExpectResponsive(watch, "Save to FTP");
    EXPECT_NE(LastMessage().find("after 2000 entries"), wxString::npos) << LastMessage();
    EXPECT_EQ(m_host.status.back(), "Failed to save file \"/pub/hostile/copy.txt\" to FTP server.");
    EXPECT_FALSE(Exists(m_root + "/pub/hostile/copy.txt"));
    PanFTP::History().clear();
}

TEST_F(FtpHostileTest, AnEndlessFileIsNotOpened)
{
    m_limits->fileBytes = 1 << 20;
    WriteFile("served/pub/hostile.txt", "endless");
    ASSERT_TRUE(Connect({"--endless-retr", "--no-size"}));
    LoopWatch watch;
    Open("hostile.txt");
    ExpectResponsive(watch, "endless file");
    EXPECT_TRUE(m_manager->GetDocumentsVector().empty());
    ASSERT_FALSE(m_prompt.reports.empty());
    EXPECT_NE(m_prompt.reports.back().find("larger than 1 MB"), wxString::npos) << m_prompt.reports.back();
    PanFTP::History().clear();
}

TEST_F(FtpHostileTest, CancelLeavesTheLocalFileUntouched)
{
    WriteFile("served/pub/hostile.txt", std::string(400, 'r'));
    WriteFile("local/kept.txt", "the local copy");
    ASSERT_TRUE(Connect({"--trickle"}));
    m_host.savePath = wxString::FromUTF8(Path("local/kept.txt"));
    SelectRow("hostile.txt");
    LoopWatch watch(300);
    wxCommandEvent download(wxEVT_MENU, cmd::ID_FTP_DOWNLOAD);
    m_pane->OnDownload(download);
    ExpectResponsive(watch, "download", true);
    EXPECT_TRUE(watch.Cancelled());
    EXPECT_TRUE(m_box.texts.empty()) << LastMessage();
    EXPECT_EQ(ReadFile(Path("local/kept.txt")), "the local copy");
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Path("local")))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u) << "no partial file is left beside it";

    // Opening it as a document, cancelled: no document.
    LoopWatch again(300);
    Open("hostile.txt");
    EXPECT_TRUE(again.Cancelled());
    ExpectResponsive(again, "open", true);
    EXPECT_TRUE(m_manager->GetDocumentsVector().empty());

    // The connection goes on working after the cancels.
    m_pane->RefreshCurrentFolder(true);
    std::vector<wxString> rows = Rows();
    EXPECT_NE(std::find(rows.begin(), rows.end(), "hostile.txt"), rows.end());
    PanFTP::History().clear();
}

TEST_F(FtpHostileTest, ACutTransferIsNeverTakenForTheWholeFile)
{
    WriteFile("served/pub/data.txt", std::string(1000, 'd'));
    WriteFile("local.txt", "the local copy");
    ASSERT_TRUE(Connect({"--no-size", "--cut-retr"}));

    // Without SIZE the listing tells the length; half the bytes is a failure.
    m_host.savePath = wxString::FromUTF8(Path("local.txt"));
    SelectRow("data.txt");
    wxCommandEvent download(wxEVT_MENU, cmd::ID_FTP_DOWNLOAD);
    m_pane->OnDownload(download);
    EXPECT_EQ(ReadFile(Path("local.txt")), "the local copy");
    EXPECT_NE(LastMessage().find("was cut: 500 of 1000 bytes"), wxString::npos) << LastMessage();

    Open("data.txt");
    EXPECT_TRUE(m_manager->GetDocumentsVector().empty()) << "half a file is not opened";
    ASSERT_FALSE(m_prompt.reports.empty());
    EXPECT_NE(m_prompt.reports.back().find("was cut"), wxString::npos) << m_prompt.reports.back();
    DisconnectFtp(m_pane, false);
    m_server.reset();

    // A server that tells the length nowhere: the download keeps the local file,
    // the document opens read-only and says why.
    ASSERT_TRUE(Connect({"--no-size", "--no-list-sizes", "--cut-retr"}));
    m_box.texts.clear();
    SelectRow("data.txt");
    m_pane->OnDownload(download);
    EXPECT_EQ(ReadFile(Path("local.txt")), "the local copy");
    EXPECT_NE(LastMessage().find("did not tell the length"), wxString::npos) << LastMessage();
    m_box.texts.clear();
    Open("data.txt");
    ASSERT_EQ(m_manager->GetDocumentsVector().size(), 1u);
    auto* doc = wxDynamicCast(m_manager->GetDocumentsVector()[0], TovDoc);
    ASSERT_TRUE(doc);
    EXPECT_NE(LastMessage().find("may be incomplete"), wxString::npos) << LastMessage();
    EXPECT_TRUE(doc->GetTovView()->GetStc()->GetReadOnly());
    PanFTP::History().clear();
}

// A link listed as "l..." gives its own size (that of its target's name) in the
// size column: on a server without SIZE that is no length of the file the
// transfer brings, which opens read-only with the warning of any unconfirmed
// length, whole.
TEST_F(FtpHostileTest, ALinkOnAServerWithoutSizeOpensWhole)
{
    const std::string content(110000, 'x');
    WriteFile("served/pub/target-file.txt", content);
    ASSERT_EQ(::symlink("target-file.txt", (m_root + "/pub/link.txt").c_str()), 0);
    ASSERT_TRUE(Connect({"--no-size"}));
    m_box.texts.clear();
    Open("link.txt");
    ASSERT_EQ(m_manager->GetDocumentsVector().size(), 1u) << LastMessage();
    auto* doc = wxDynamicCast(m_manager->GetDocumentsVector()[0], TovDoc);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->GetTovView()->GetStc()->GetTextLength(), static_cast<int>(content.size()));
    EXPECT_NE(LastMessage().find("may be incomplete"), wxString::npos) << LastMessage();
    EXPECT_TRUE(doc->GetTovView()->GetStc()->GetReadOnly());
    PanFTP::History().clear();
}

TEST_F(FtpHostileTest, AFolderInsideItselfIsNotDeletedAtAll)
{
    std::filesystem::create_directories(m_root + "/pub/tree/sub");
    WriteFile("served/pub/tree/a.txt", "a");
    WriteFile("served/pub/tree/sub/b.txt", "b");
    m_limits->treeDepth = 20;
    ASSERT_TRUE(Connect({"--loop-folder"}));
    SelectRow("tree");
    m_box.answer = 0;  // Delete
    LoopWatch watch;
    wxCommandEvent remove(wxEVT_MENU, cmd::ID_FTP_DELETE);
    m_pane->OnDelete(remove);
    ExpectResponsive(watch, "delete");
    EXPECT_NE(LastMessage().find("nested more than 20 levels"), wxString::npos) << LastMessage();
    EXPECT_EQ(m_host.status.back(),
              "Cannot delete directory \"tree\" or some items in the directory. Delete operation failed.");
    EXPECT_EQ(ReadFile(m_root + "/pub/tree/a.txt"), "a");
    EXPECT_EQ(ReadFile(m_root + "/pub/tree/sub/b.txt"), "b");
    std::string log = m_server->Log();
    EXPECT_EQ(log.find("DELE"), std::string::npos) << "nothing is deleted";
    EXPECT_EQ(log.find("RMD"), std::string::npos);
    PanFTP::History().clear();
}

// A server that ends every reply line with a Telnet go-ahead: the login, the
// listing, the lengths and times it tells, and a file opened and saved from
// the pane are read past it.
TEST_F(FtpHostileTest, TelnetCommandsAnywhereInARepliesLineAreReadPast)
{
    for (const std::string telnet : {"ga"}) {
        SCOPED_TRACE(telnet);
        ASSERT_TRUE(StartServer({"--telnet", telnet}));
        ASSERT_TRUE(ConnectFtpProfile(m_pane, Profile("Work"), false, false, false)) << LastReport();
        EXPECT_EQ(Rows(), (std::vector<wxString>{"../", "docs/", "empty/", "hostile/", "a.txt", "notes.txt"}));
        FtpFileStamp stamp;
        ASSERT_TRUE(m_pane->GetConnection()->GetStamp("/pub/notes.txt", stamp));
        EXPECT_TRUE(stamp.known);
        EXPECT_EQ(stamp.size, 23u);
        EXPECT_EQ(stamp.time.size(), 14u) << stamp.time;
        m_prompt.reports.clear();
        Open("notes.txt");
        ASSERT_EQ(m_manager->GetDocumentsVector().size(), 1u) << LastReport();
        auto* doc = wxDynamicCast(m_manager->GetDocumentsVector()[0], TovDoc);
        EXPECT_EQ(doc->GetTovView()->GetStc()->GetText(), "first line\nsecond line\n");
        doc->GetTovView()->GetStc()->AppendText("third\n");
        EXPECT_TRUE(doc->DoFileSave()) << LastReport();
        EXPECT_EQ(ReadFile(m_root + "/pub/notes.txt"), "first line\nsecond line\nthird\n");
        WriteFile("served/pub/notes.txt", "first line\nsecond line\n");
        doc->Modify(false);
        doc->DeleteAllViews();
        wxCommandEvent disconnect(wxEVT_MENU);
        m_pane->OnDisconnect(disconnect);
        m_server.reset();
    }
    PanFTP::History().clear();
}

}  // namespace
