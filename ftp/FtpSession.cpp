#include "ftp/FtpSession.h"

#include "controls/NestedLoopGuard.h"
#include "core/MessageBoxes.h"
#include "ftp/FtpPaneHost.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/gauge.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

int g_progressDelay = 300;
// How long a closed link waits for the server's reply to QUIT.
constexpr int kQuitWaitMs = 2000;
wxDialog* g_progressWindow = nullptr;

std::weak_ptr<FtpSession>& TheSession()
{
    static std::weak_ptr<FtpSession> session;
    return session;
}

std::int64_t NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool IsInputEvent(wxEventType type)
{
    return NestedLoopGuard::IsMouseClick(type) || type == wxEVT_CONTEXT_MENU || type == wxEVT_MENU ||
           type == wxEVT_BUTTON || type == wxEVT_TOOL || type == wxEVT_TOOL_DROPDOWN || type == wxEVT_KEY_DOWN ||
           type == wxEVT_KEY_UP || type == wxEVT_CHAR || type == wxEVT_CHAR_HOOK ||
           type == wxEVT_LIST_ITEM_ACTIVATED || type == wxEVT_TEXT_ENTER || type == wxEVT_COMBOBOX;
}

wxString SizeText(std::uint64_t bytes)
{
    if (bytes < 10 * 1024)
        return wxString::Format("%llu bytes", static_cast<unsigned long long>(bytes));
    if (bytes < 10 * 1024 * 1024)
        return wxString::Format("%llu KB", static_cast<unsigned long long>(bytes / 1024));
    return wxString::Format("%llu MB", static_cast<unsigned long long>(bytes / (1024 * 1024)));
}

// What a call shows once it has run for a moment: what it does, how far it is,
// and Cancel.
class FtpProgressDialog : public wxDialog {
public:
    FtpProgressDialog(wxWindow* parent, const wxString& caption, std::function<void()> onCancel)
        : wxDialog(parent, wxID_ANY, "FTP", wxDefaultPosition, wxDefaultSize, wxCAPTION | wxCLOSE_BOX),
          m_onCancel(std::move(onCancel))
    {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        m_text = new wxStaticText(this, wxID_ANY, caption + "...", wxDefaultPosition, wxSize(320, -1),
                                  wxST_ELLIPSIZE_MIDDLE);
        m_gauge = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxSize(320, -1));
        auto* cancel = new wxButton(this, wxID_CANCEL, "Cancel");
        sizer->Add(m_text, 0, wxEXPAND | wxALL, 10);
        sizer->Add(m_gauge, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
        sizer->Add(cancel, 0, wxALIGN_RIGHT | wxALL, 10);
        SetSizerAndFit(sizer);
        SetEscapeId(wxID_CANCEL);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Cancelled(); }, wxID_CANCEL);
        Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
            Cancelled();
            event.Veto();
        });
        CentreOnParent();
    }

    void ShowProgress(const wxString& text, int percent)
    {
        if (m_text->GetLabel() != text)
            m_text->SetLabel(text);
        if (percent < 0)
            m_gauge->Pulse();
        else
            m_gauge->SetValue(percent);
    }

private:
    void Cancelled()
    {
        if (m_onCancel)
            m_onCancel();
        if (wxWindow* cancel = FindWindow(wxID_CANCEL))
            cancel->Disable();
        m_text->SetLabel(m_text->GetLabel() + " (cancelling)");
    }

    std::function<void()> m_onCancel;
    wxStaticText* m_text;
    wxGauge* m_gauge;
};

}  // namespace

// ---- The worker thread ------------------------------------------------------------------

class FtpSession::Worker {
public:
    Worker() : m_thread([this] { Loop(); }) {}
    ~Worker()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

    void Post(std::function<void()> job)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            m_jobs.push_back(std::move(job));
        }
        m_wake.notify_all();
    }

    // The question the worker waits on (guarded by `mutex`).
    struct Question {
        unsigned serial = 0;
        wxString text;
        long icon = 0;
        std::vector<wxString> buttons;
        bool pending = false;
        bool answered = false;
        int answer = 0;
    };
    std::mutex mutex;
    std::condition_variable answered;
    Question question;

private:
    void Loop()
    {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock<std::mutex> lock(mutex);
                m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
                if (m_jobs.empty())
                    return;
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            job();
        }
    }

    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_stop = false;
    std::thread m_thread;
};

// ---- What the worker posts back -----------------------------------------------------------

namespace {
enum { kWorkerDone = 1, kWorkerQuestion = 2 };
}

class FtpSession::Events : public wxEvtHandler {
public:
    explicit Events(FtpSession& session) : m_session(session)
    {
        Bind(wxEVT_THREAD, [this](wxThreadEvent& event) {
            if (event.GetId() == kWorkerDone)
                m_session.OnWorkerDone();
            else if (event.GetId() == kWorkerQuestion)
                m_session.OnQuestion();
        });
    }

private:
    FtpSession& m_session;
};

// ---- Waiting for the worker -----------------------------------------------------------------

// The wait of one call: a nested event loop that ends when the worker is done,
// the progress window, and the guard that keeps the user's input away from the
// windows that were there when the call began. Windows that open later (the
// progress window, a message another part of the editor shows meanwhile) are
// used as ever.
class FtpSession::Wait : public NestedLoopGuard {
public:
    Wait(FtpSession& session, FtpConnection& connection, const wxString& caption)
        : m_session(session), m_connection(connection), m_caption(caption), m_start(NowMs())
    {
    }

    // What was held back is done once the call has returned (by the guard).
    ~Wait() override
    {
        if (m_dialog) {
            g_progressWindow = nullptr;
            m_dialog->Destroy();
        }
    }

    void Run()
    {
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Tick(); });
        timer.Start(30);
        // The work refers to the caller's data: the wait ends only when it is
        // done, whatever else ends the loop (a window quitting its own).
        while (!m_session.m_done) {
            wxGUIEventLoop loop;
            m_loop = &loop;
            loop.Run();
            m_loop = nullptr;
        }
        timer.Stop();
    }

    // The worker is done: the loop ends (when a window of its own runs a loop
    // inside this one, the timer ends it once that loop has returned).
    void Finish()
    {
        if (m_loop && m_loop->IsRunning() && wxEventLoopBase::GetActive() == m_loop)
            m_loop->Exit();
    }

protected:
    // While the worker's question is on show, its box is answered as ever.
    bool IsHolding() const override { return !m_session.m_asking; }
    void OnCloseRequest() override { m_session.Cancel(); }
    bool DropsInput(wxEvent& event) override
    {
        const wxEventType type = event.GetEventType();
        if ((type == wxEVT_KEY_DOWN || type == wxEVT_CHAR_HOOK) &&
            static_cast<wxKeyEvent&>(event).GetKeyCode() == WXK_ESCAPE) {
            m_session.Cancel();
            return true;
        }
        return IsInputEvent(type);
    }

private:
    void Tick()
    {
        if (m_session.m_done) {
            Finish();
            return;
        }
        if (m_session.m_asking || NowMs() - m_start < g_progressDelay)
            return;
        if (!m_dialog) {
            wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
            m_dialog = new FtpProgressDialog(parent, m_caption, [this] { m_session.Cancel(); });
            g_progressWindow = m_dialog;
            m_dialog->Show();
        }
        std::uint64_t done = m_connection.GetTransferred();
        std::int64_t total = m_connection.GetExpectedSize();
        int percent = total > 0 ? static_cast<int>(std::min<std::uint64_t>(100, done * 100 / total)) : -1;
        wxString text = m_caption + "...";
        if (done > 0)
            text += " " + SizeText(done);
        if (m_session.m_abort)
            text += " (cancelling)";
        m_dialog->ShowProgress(text, percent);
    }

    FtpSession& m_session;
    FtpConnection& m_connection;
    wxString m_caption;
    std::int64_t m_start;
    wxEventLoopBase* m_loop = nullptr;
    FtpProgressDialog* m_dialog = nullptr;
};

// ---- The session ----------------------------------------------------------------------------

FtpSession::FtpSession()
    : m_worker(std::make_unique<Worker>()), m_closer(std::make_unique<Worker>()),
      m_events(std::make_unique<Events>(*this))
{
}

FtpSession::~FtpSession()
{
    // Nobody waits for a server's goodbye at exit: QUIT goes out and the links
    // close at once, those still waiting for their reply included.
    m_leaving = true;
    if (m_connection) {
        m_connection->SetAbortFlag(&m_leaving);
        m_connection->Close(0);
        m_connection.reset();
    }
    m_closer.reset();
    m_worker.reset();
}

std::shared_ptr<FtpSession> FtpSession::Get()
{
    std::shared_ptr<FtpSession> session = TheSession().lock();
    if (!session) {
        session = std::make_shared<FtpSession>();
        TheSession() = session;
    }
    return session;
}

IFtpPaneHost& FtpSession::Host() const
{
    return m_host ? *m_host : GetDefaultFtpPaneHost();
}

void FtpSession::CloseLater(std::unique_ptr<FtpConnection> connection)
{
    if (!connection)
        return;
    // On a thread of their own, so that a login made next never queues behind
    // a server that takes its time to answer QUIT.
    std::shared_ptr<FtpConnection> closing(connection.release());
    const std::atomic<bool>* leaving = &m_leaving;
    m_closer->Post([closing, leaving] {
        closing->SetAbortFlag(leaving);
        closing->Close(kQuitWaitMs);
        closing->SetAbortFlag(nullptr);
    });
}

bool FtpSession::Run(const wxString& caption, const std::function<bool(FtpConnection&)>& work)
{
    if (!m_connection)
        return false;
    return RunWith(*m_connection, caption, work);
}

bool FtpSession::RunWith(FtpConnection& connection, const wxString& caption,
                         const std::function<bool(FtpConnection&)>& work)
{
    if (m_running) {
        // One call at a time: a call made from inside another is refused.
        connection.SetError(ftperr::kTransferInProgress, "The FTP connection is busy with another transfer.");
        return false;
    }
    m_running = true;
    m_cancelled = false;
    m_abort = false;
    m_done = false;
    connection.SetAbortFlag(&m_abort);
    bool result = false;
    m_worker->Post([this, &connection, &work, &result] {
        result = work(connection);
        m_done = true;
        wxQueueEvent(m_events.get(), new wxThreadEvent(wxEVT_THREAD, kWorkerDone));
    });
    {
        Wait wait(*this, connection, caption);
        m_wait = &wait;
        wait.Run();
        m_wait = nullptr;
    }
    connection.SetAbortFlag(nullptr);
    m_cancelled = m_abort;
    m_running = false;
    if (m_cancelled && result) {
        // Done before the cancel arrived: the work stands.
        m_cancelled = false;
    }
    return result;
}

void FtpSession::OnWorkerDone()
{
    if (m_wait)
        m_wait->Finish();
}

void FtpSession::Cancel()
{
    if (!m_running)
        return;
    {
        std::lock_guard<std::mutex> lock(m_worker->mutex);
        m_abort = true;
    }
    m_worker->answered.notify_all();
}

int FtpSession::Ask(const wxString& text, long icon, const std::vector<wxString>& buttons)
{
    const int refused = buttons.empty() ? 0 : static_cast<int>(buttons.size()) - 1;
    std::unique_lock<std::mutex> lock(m_worker->mutex);
    Worker::Question& question = m_worker->question;
    ++question.serial;
    question.text = text;
    question.icon = icon;
    question.buttons = buttons;
    question.pending = true;
    question.answered = false;
    wxQueueEvent(m_events.get(), new wxThreadEvent(wxEVT_THREAD, kWorkerQuestion));
    m_worker->answered.wait(lock, [&] { return question.answered || m_abort.load(); });
    question.pending = false;
    return question.answered ? question.answer : refused;
}

void FtpSession::OnQuestion()
{
    unsigned serial;
    wxString text;
    long icon;
    std::vector<wxString> buttons;
    {
        std::lock_guard<std::mutex> lock(m_worker->mutex);
        Worker::Question& question = m_worker->question;
        if (!question.pending || question.answered)
            return;
        serial = question.serial;
        text = question.text;
        icon = question.icon;
        buttons = question.buttons;
    }
    m_asking = true;
    int answer = GetMessageBox().Ask(text, wxString(), icon, buttons);
    m_asking = false;
    {
        std::lock_guard<std::mutex> lock(m_worker->mutex);
        Worker::Question& question = m_worker->question;
        if (question.pending && question.serial == serial) {
            question.answer = answer;
            question.answered = true;
        }
    }
    m_worker->answered.notify_all();
}

wxDialog* FtpSession::GetProgressWindow()
{
    return g_progressWindow;
}

void FtpSession::SetProgressDelay(int milliseconds)
{
    g_progressDelay = std::max(0, milliseconds);
}
