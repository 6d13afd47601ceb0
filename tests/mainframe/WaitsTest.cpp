// Whatever the editor waits for (an FTP server, a long piece of work on the
// main thread), the user keeps a way out: a message another part of the editor
// shows meanwhile is answered by a click or a key, a close request during a
// connect made from the FTP Profile Manager cancels it, a cancelled first
// listing stays cancelled, and a server that never answers QUIT holds neither a
// new login nor the exit.
#include "tests/mainframe/FtpAppFixture.h"

#include "core/CommandIds.h"
#include "core/MessageBoxes.h"
#include "editor/LongOperation.h"
#include "ftp/DlgFtpProfiles.h"
#include "ftp/FtpSession.h"
#include "ftp/PanFTP.h"
#include "tests/mainframe/XServerWindows.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The shown dialog with a label reading `text`, or null.
wxDialog* ShownDialogWith(const wxString& text)
{
    for (wxWindow* top : wxTopLevelWindows) {
        auto* dialog = wxDynamicCast(top, wxDialog);
        if (!dialog || !dialog->IsShownOnScreen())
            continue;
        for (wxWindow* child : dialog->GetChildren()) {
            auto* label = wxDynamicCast(child, wxStaticText);
            if (label && label->GetLabel() == text)
                return dialog;
        }
    }
    return nullptr;
}

wxPoint CentreOf(wxWindow* window)
{
    const wxRect rect = window->GetScreenRect();
    return rect.GetPosition() + wxSize(rect.width / 2, rect.height / 2);
}

// Runs `tick` every 50 ms from a timer, so that it runs inside whatever loop
// waits at the time (a modal box, the wait of an FTP call).
class Ticker : public wxEvtHandler {
public:
    explicit Ticker(std::function<void()> tick) : m_tick(std::move(tick)), m_timer(this)
    {
        Bind(wxEVT_TIMER, [this](wxTimerEvent&) { m_tick(); });
        m_timer.Start(50);
    }
    ~Ticker() override { m_timer.Stop(); }

private:
    std::function<void()> m_tick;
    wxTimer m_timer;
};

// Answers the message box showing `text` as a user does, through the X server:
// a click on the button captioned `button`, or (with an empty caption) Return
// with the pointer over the box. A box still up after 20 s is closed with -2,
// so that a box nobody can answer fails the test instead of hanging it.
class BoxAnswerer {
public:
    BoxAnswerer(const wxString& text, const wxString& button)
        : m_ticker([this, text, button] {
              wxDialog* box = ShownDialogWith(text);
              if (!box)
                  return;
              if (m_seen == Clock::time_point())
                  m_seen = Clock::now();
              if (SecondsSince(m_seen) > 20) {
                  box->EndModal(-2);
                  return;
              }
              if (m_acted != Clock::time_point() && SecondsSince(m_acted) < 1)
                  return;  // a real event takes its time; asked again if lost
              m_acted = Clock::now();
              wxUIActionSimulator user;
              if (button.empty()) {
                  user.MouseMove(CentreOf(box));
                  user.Char(WXK_RETURN);
                  return;
              }
              for (wxWindow* child : box->GetChildren()) {
                  if (wxDynamicCast(child, wxButton) && child->GetLabel() == button) {
                      user.MouseMove(CentreOf(child));
                      user.MouseClick();
                  }
              }
          })
    {
    }

private:
    Clock::time_point m_seen, m_acted;
    Ticker m_ticker;
};

// Calls `action` once, `ms` after it was made, from a timer.
class Later : public wxEvtHandler {
public:
    Later(int ms, std::function<void()> action) : m_action(std::move(action)), m_timer(this)
    {
        Bind(wxEVT_TIMER, [this](wxTimerEvent&) { m_action(); });
        m_timer.StartOnce(ms);
    }

private:
    std::function<void()> m_action;
    wxTimer m_timer;
};

// A TCP port on 127.0.0.1 that takes connections and never says a word.
class MuteServer {
public:
    MuteServer()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(m_fd, 8) == 0 && ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
    }
    ~MuteServer()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int Port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
};

size_t Count(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

class WaitsTest : public FtpAppTest {
protected:
    void TearDown() override
    {
        SetMessageBox(&m_box);
        PanFTP::SavedProfiles().clear();
        PanFTP::History().clear();
        FtpAppTest::TearDown();
    }

    // Starts the server with `options` and the editor shown, with its FTP pane.
    void StartWithServer(const std::vector<std::string>& options)
    {
        ASSERT_NO_FATAL_FAILURE(StartServer(options));
        ASSERT_TRUE(StartShownWithPanes());
        ASSERT_NO_FATAL_FAILURE(ShowFtpPane());
        qtest::PumpEvents();
    }
};

// A message shown from a timer while a call waits for the server (a listing the
// server never answers), and while a long piece of work runs, is answered by a
// real click on one of its buttons and by Return, while the wait goes on.
TEST_F(WaitsTest, AMessageShownDuringAWaitIsAnsweredByClickAndByReturn)
{
    StartWithServer({"--silent", "LIST"});
    ASSERT_TRUE(ConnectFtpProfile(m_pane, Profile(), false, false, true));
    FtpSession& session = m_pane->GetSession();
    SetMessageBox(nullptr);  // the real boxes
    const wxString text = "Some files could not be copied.";
    const struct {
        const char* button;  // empty: Return
        int answer;
    } ways[] = {{"Details", 1}, {"", 0}};

    for (const auto& way : ways) {
        SCOPED_TRACE(way.button);
        BoxAnswerer user(text, way.button);
        {
            SCOPED_TRACE("during an FTP call");
            int answer = -3;
            bool waitedMeanwhile = false;
            Later raise(800, [&] {
                answer = GetMessageBox().Ask(text, wxString(), wxICON_WARNING, {"OK", "Details"});
                waitedMeanwhile = session.IsBusy();
                session.Cancel();
            });
            const auto start = Clock::now();
            EXPECT_FALSE(m_pane->ListRemoteDirectory("/pub", false));
            EXPECT_LT(SecondsSince(start), 25) << "the listing ran to its time-out";
            ASSERT_TRUE(qtest::PumpUntil([&] { return answer != -3; }, 60));
            EXPECT_EQ(answer, way.answer);
            EXPECT_TRUE(waitedMeanwhile);
        }
        {
            SCOPED_TRACE("during a long operation");
            LongOperation::SetShowDelay(0, 0);
            int answer = -3;
            bool waitedMeanwhile = false;
            {
                LongOperation work("Working", true);
                Later raise(300, [&] {
                    answer = GetMessageBox().Ask(text, wxString(), wxICON_WARNING, {"OK", "Details"});
                    waitedMeanwhile = LongOperation::Current() == &work;
                    work.Cancel();
                });
                const auto start = Clock::now();
                for (std::uint64_t step = 0; work.Step(step, 1000) && SecondsSince(start) < 60; ++step)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            LongOperation::SetShowDelay(500);
            EXPECT_EQ(answer, way.answer);
            EXPECT_TRUE(waitedMeanwhile);
        }
    }
}

// A close request while a connect made from the Profile Manager waits for a
// server that never answers cancels the connect, and the window closes.
TEST_F(WaitsTest, ClosingTheWindowDuringAProfileManagerConnectCancelsIt)
{
    ASSERT_TRUE(StartShownWithPanes());
    MuteServer mute;
    ASSERT_GT(mute.Port(), 0);
    PanFTP::SavedProfiles() = {Profile(mute.Port())};

    bool pressedConnect = false, closed = false;
    Ticker user([&] {
        if (!pressedConnect) {
            for (wxWindow* top : wxTopLevelWindows) {
                auto* manager = dynamic_cast<DlgFtpProfiles*>(top);
                if (!manager || !manager->IsModal() || !manager->IsShownOnScreen())
                    continue;
                pressedConnect = true;
                wxWindow* connect = nullptr;
                for (wxWindowList::compatibility_iterator node = manager->GetChildren().GetFirst(); node;
                     node = node->GetNext()) {
                    if (node->GetData()->GetLabel() == "Co&nnect")
                        connect = node->GetData();
                }
                ASSERT_NE(connect, nullptr);
                wxCommandEvent click(wxEVT_BUTTON, connect->GetId());
                click.SetEventObject(connect);
                connect->GetEventHandler()->ProcessEvent(click);
                return;
            }
        }
        wxDialog* progress = FtpSession::GetProgressWindow();
        if (!closed && progress && progress->IsShownOnScreen() && Frame()) {
            // As the window manager asks a window to close.
            closed = xwin::AskToClose(Frame()->GetTitle().utf8_string());
        }
    });
    const auto start = Clock::now();
    MenuCommand(cmd::ID_FTP_PROFILE_MANAGER);
    EXPECT_TRUE(pressedConnect);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(qtest::PumpUntil([this] { return Frame() == nullptr; }, 60)) << "the window stayed open";
    EXPECT_LT(SecondsSince(start), 15) << "the connect ran to its time-out";
    for (const wxString& report : m_box.questions)
        EXPECT_EQ(report.Find("timed out"), wxNOT_FOUND) << report;
}

// Escape on the first listing after a connect from the pane's history ends the
// connect: no second login, no listing of another folder.
TEST_F(WaitsTest, ACancelledFirstListingStaysCancelled)
{
    StartWithServer({"--silent", "LIST"});
    TalFtpProfile entry = Profile();
    entry.SetLastWorkingDir("/pub");
    PanFTP::History() = {entry};

    std::set<wxDialog*> listings;
    Ticker user([&] {
        wxDialog* progress = FtpSession::GetProgressWindow();
        if (!progress || !progress->IsShownOnScreen() || listings.count(progress))
            return;
        for (wxWindow* child : progress->GetChildren()) {
            auto* label = wxDynamicCast(child, wxStaticText);
            if (!label || !label->GetLabel().StartsWith("Listing"))
                continue;
            listings.insert(progress);
            wxUIActionSimulator keys;
            keys.MouseMove(CentreOf(progress));
            keys.Char(WXK_ESCAPE);
        }
    });
    wxCommandEvent pick(wxEVT_MENU, cmd::ID_FTP_HISTORY_FIRST);
    pick.SetEventObject(m_pane);
    m_pane->ProcessWindowEvent(pick);
    qtest::PumpEvents();
    EXPECT_EQ(listings.size(), 1u) << "a second listing followed the cancelled one";
    const std::string log = m_server->Log();
    EXPECT_EQ(Count(log, "PASS"), 1u) << log;
    EXPECT_EQ(Count(log, "LIST"), 1u) << log;
}

// A server that takes QUIT and never answers it: a new login after closing the
// link, a cancelled one, and the exit all go on without waiting for it.
TEST_F(WaitsTest, AServerThatNeverAnswersQuitHoldsNothing)
{
    StartWithServer({"--silent", "QUIT"});
    const TalFtpProfile profile = Profile();
    ASSERT_TRUE(ConnectFtpProfile(m_pane, profile, false, false, true));

    auto start = Clock::now();
    DisconnectFtp(m_pane, false);
    EXPECT_TRUE(ConnectFtpProfile(m_pane, profile, false, false, true));
    EXPECT_LT(SecondsSince(start), 10) << "the new login waited for the old link's QUIT";

    start = Clock::now();
    ASSERT_TRUE(ReconnectFtp(m_pane, false));
    DisconnectFtp(m_pane, false);
    // Cancel, pressed when the login takes longer than a moment, ends it.
    Clock::time_point busySince;
    auto user = std::make_unique<Ticker>([&] {
        if (!m_pane->GetSession().IsBusy()) {
            busySince = Clock::time_point();
            return;
        }
        if (busySince == Clock::time_point())
            busySince = Clock::now();
        else if (SecondsSince(busySince) > 0.3)
            m_pane->GetSession().Cancel();
    });
    ConnectFtpProfile(m_pane, profile, false, false, true);
    EXPECT_LT(SecondsSince(start), 10) << "the login waited for the old link's QUIT";
    // The user is done cancelling: the pane goes with the exit below.
    user.reset();

    ASSERT_TRUE(ConnectFtpProfile(m_pane, profile, false, false, true));
    start = Clock::now();
    Exit();
    EXPECT_LT(SecondsSince(start), 10) << "the exit waited for QUIT";
    // QUIT still went out on every link.
    EXPECT_TRUE(qtest::PumpUntil([&] { return Count(m_server->Log(), "QUIT") >= 4; }, 30)) << m_server->Log();
}

}  // namespace
