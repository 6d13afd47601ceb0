// Hands the files of a second start to the instance that already runs.
//
// The first instance listens on a per-user local socket; a later start connects,
// sends its file list and ends. The message is the one the editor has always
// used: every argument as a double-quoted absolute path, separated by blanks, as
// UTF-16 (little-endian) with its terminating zero. Start-ups are serialised by a
// lock, so two instances started at once never both become the first.
//
// Wiring in the application (after the main frame exists, when the settings ask
// for a single instance):
//     m_singleInstance = std::make_unique<SingleInstance>();
//     if (m_singleInstance->Start(m_cmdInfo.m_params) == SingleInstance::Outcome::HandedOver)
//         -> destroy the frame and end start-up;
//     m_singleInstance->SetReceiver([this](const std::vector<wxString>& p) { OpenFiles(p); },
//                                   [frame] { frame->Restore(); frame->Raise(); });
// Received lists are delivered on the UI thread (through the event queue).
#pragma once

#include <wx/event.h>
#include <wx/string.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class wxSingleInstanceChecker;
namespace platform {
class LocalServer;
}

class SingleInstance {
public:
    enum class Outcome {
        First,       // this is the first instance: it now listens for later starts
        HandedOver,  // another instance runs and took the files: end this one
        Alone,       // no way to talk to others (no private runtime folder): run on alone
    };
    // The paths of one start, in their order.
    using OpenFiles = std::function<void(const std::vector<wxString>& paths)>;
    using RaiseWindow = std::function<void()>;

    SingleInstance();
    ~SingleInstance();

    // `params` are the command-line parameters; relative ones are made absolute
    // against `currentFolder` (the process's current folder when empty).
    Outcome Start(const std::vector<wxString>& params, const wxString& currentFolder = wxString());

    // Where received paths go. Lists that arrive before this is set wait for it.
    void SetReceiver(OpenFiles openFiles, RaiseWindow raiseWindow);

    // Stops listening (also done by the destructor); lists received before and
    // not yet delivered are dropped.
    void Stop();

    // The receiving side of the hand-over: splits the message into paths, opens
    // each through the receiver, then raises the window. Returns 1 (handled).
    int HandleCopyData(const std::string& message);

    // The message a second instance sends for `params`. A path holding a double
    // quote goes as a "file://" URL with its bytes percent-encoded.
    static std::string BuildMessage(const std::vector<wxString>& params, const wxString& currentFolder);
    // The paths held by a message.
    static std::vector<wxString> ParseMessage(const std::string& message);

    // The socket this instance uses (in the per-user runtime folder).
    static wxString SocketPath();

private:
    void Deliver(std::string message);

    std::unique_ptr<wxSingleInstanceChecker> m_checker;
    std::unique_ptr<platform::LocalServer> m_server;
    wxEvtHandler m_events;  // carries received messages to the UI thread
    OpenFiles m_openFiles;
    RaiseWindow m_raiseWindow;
    std::vector<std::string> m_waiting;
    bool m_stopped = false;
};
