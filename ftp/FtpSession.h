// The FTP connection that the FTP pane and the documents opened from it share:
// one login at a time, the profile it was made with, and a worker thread that
// runs every exchange with the server.
//
// A call hands its work to the worker and waits with the window alive: painting,
// timers and the worker's results are processed, while the user's input goes
// only to a progress window that shows, after a moment, what runs and a Cancel
// button (Escape cancels too). A request to close a window during the call
// cancels it and is made again once the call has returned. The worker asks the
// user its questions (a very long listing) through the session, on the
// user-interface thread.
//
// The connection object is only touched by one thread at a time: by the worker
// while a call runs, by the user-interface thread between calls.
#pragma once

#include "ftp/FtpConnection.h"
#include "ftp/FtpProfile.h"

#include <wx/string.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class IFtpPaneHost;
class PanFTP;
class wxDialog;

class FtpSession {
public:
    FtpSession();
    ~FtpSession();
    FtpSession(const FtpSession&) = delete;
    FtpSession& operator=(const FtpSession&) = delete;

    // The editor's session: the one that lives, or a new one.
    static std::shared_ptr<FtpSession> Get();

    // ---- The login (user-interface thread, between calls) ---------------------------
    FtpConnection* GetConnection() const { return m_connection.get(); }
    bool IsConnected() const { return m_connection != nullptr; }
    std::unique_ptr<FtpConnection> TakeConnection() { return std::move(m_connection); }
    void SetConnection(std::unique_ptr<FtpConnection> connection) { m_connection = std::move(connection); }
    // Hands a connection to the worker to be closed (QUIT), without waiting.
    void CloseLater(std::unique_ptr<FtpConnection> connection);

    // The profile of the open (or last) connection.
    TalFtpProfile& CurrentProfile() { return m_currentProfile; }
    const TalFtpProfile& GetCurrentProfile() const { return m_currentProfile; }
    bool GetAutoReconnect() const { return m_autoReconnect; }
    void SetAutoReconnect(bool on) { m_autoReconnect = on; }
    // The server's working folder right after login.
    wxString GetHomeFolder() const { return m_homeFolder; }
    void SetHomeFolder(const wxString& folder) { m_homeFolder = folder; }

    // The status bar shows an error of the session, which the next success clears.
    void SetErrorShown(bool shown) { m_errorShown = shown; }
    bool IsErrorShown() const { return m_errorShown; }

    // The pane that shows the session, null when there is none.
    PanFTP* GetPane() const { return m_pane; }
    void SetPane(PanFTP* pane) { m_pane = pane; }
    // Where questions, the status bar and the pane's title go.
    IFtpPaneHost& Host() const;
    void SetHost(IFtpPaneHost* host) { m_host = host; }

    // ---- Calls -----------------------------------------------------------------------
    // Runs `work` with the session's connection on the worker and waits for it;
    // `caption` says what runs ("Listing /pub"). False without a connection, when
    // another call runs (the connection's error then says so), or as `work` says.
    bool Run(const wxString& caption, const std::function<bool(FtpConnection&)>& work);
    // The same with another connection (one being made).
    bool RunWith(FtpConnection& connection, const wxString& caption,
                 const std::function<bool(FtpConnection&)>& work);
    bool IsBusy() const { return m_running; }
    // Whether the user cancelled the last call.
    bool WasCancelled() const { return m_cancelled; }
    // Stops the call under way.
    void Cancel();

    // From the worker: asks the user on the user-interface thread and waits for
    // the answer (the button's index). A call cancelled meanwhile answers the
    // last button.
    int Ask(const wxString& text, long icon, const std::vector<wxString>& buttons);

    // The progress window of the call under way, null before it shows (tests).
    static wxDialog* GetProgressWindow();
    // Time before the progress window shows (300 ms).
    static void SetProgressDelay(int milliseconds);

private:
    class Worker;
    class Events;
    class Wait;
    friend class Wait;
    friend class Events;

    void OnWorkerDone();
    void OnQuestion();

    std::unique_ptr<FtpConnection> m_connection;
    TalFtpProfile m_currentProfile;
    bool m_autoReconnect = false;
    wxString m_homeFolder = "/";
    bool m_errorShown = false;
    PanFTP* m_pane = nullptr;
    IFtpPaneHost* m_host = nullptr;

    std::unique_ptr<Worker> m_worker;
    std::unique_ptr<Events> m_events;
    bool m_running = false;
    bool m_cancelled = false;
    bool m_asking = false;  // a question of the worker is on show
    std::atomic<bool> m_abort{false};
    std::atomic<bool> m_done{false};
    Wait* m_wait = nullptr;
};
