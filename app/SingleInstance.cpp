#include "app/SingleInstance.h"

#include <wx/filename.h>
#include <wx/snglinst.h>
#include <wx/utils.h>

#include "core/MessageBoxes.h"
#include "core/Processes.h"
#include "core/TempFolder.h"
#include "core/TextConvert.h"
#include "platform/LocalSocket.h"

#include <cctype>
#include <cstring>
#include <optional>

namespace {

const char* const kCheckerName = "QuEditorSingleInstanceChecker";

std::string Utf8(const wxString& s) { return std::string(s.utf8_str()); }

const char kFileUrl[] = "file://";

// A path holding a double quote cannot be written between the message's quotes:
// it goes as a file URL instead (its UTF-8 bytes percent-encoded), which no path
// of the message can be taken for, since every path there is absolute.
wxString PathAsUrl(const wxString& path)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string url = kFileUrl;
    for (unsigned char c : Utf8(path)) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return wxString::FromUTF8(url.c_str());
}

int HexValue(wxUniChar c)
{
    if (c >= '0' && c <= '9')
        return static_cast<int>(c - '0');
    if (c >= 'A' && c <= 'F')
        return static_cast<int>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return static_cast<int>(c - 'a' + 10);
    return -1;
}

wxString PathFromUrl(const wxString& url)
{
    std::string bytes;
    const wxString rest = url.Mid(std::strlen(kFileUrl));
    for (size_t i = 0; i < rest.length(); ++i) {
        const int high = rest[i] == '%' && i + 2 < rest.length() ? HexValue(rest[i + 1]) : -1;
        const int low = high >= 0 ? HexValue(rest[i + 2]) : -1;
        if (low >= 0) {
            bytes += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            bytes += Utf8(wxString(rest[i]));
        }
    }
    return Utf8ToCString(bytes.c_str());
}

}  // namespace

SingleInstance::SingleInstance() = default;

SingleInstance::~SingleInstance() { Stop(); }

wxString SingleInstance::SocketPath()
{
    wxString folder = GetRuntimeFolder();
    return folder.empty() ? wxString() : folder + "/" + kCheckerName + ".socket";
}

std::string SingleInstance::BuildMessage(const std::vector<wxString>& params, const wxString& currentFolder)
{
    wxString cwd = currentFolder.empty() ? wxGetCwd() : currentFolder;
    wxString text;
    for (const wxString& param : params) {
        wxString path = param;
        if (!param.Strip(wxString::both).empty() && !param.StartsWith("/")) {
            wxFileName name(param);
            name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE, cwd);
            path = name.GetFullPath();
        }
        text += path.Contains("\"") ? PathAsUrl(path) + " " : "\"" + path + "\" ";
    }
    std::string bytes = WideToMultiByte(text, 1200);
    bytes.append(2, '\0');
    return bytes;
}

std::vector<wxString> SingleInstance::ParseMessage(const std::string& message)
{
    // The text ends at its terminating zero (or with the message).
    size_t units = message.size() / 2;
    size_t end = 0;
    while (end < units && (message[2 * end] != '\0' || message[2 * end + 1] != '\0'))
        ++end;
    wxString text = MultiByteBufferToCString(1200, message.data(), end * 2);
    std::vector<wxString> paths = SplitCommandLine(text);
    for (wxString& path : paths) {
        if (path.StartsWith(kFileUrl))
            path = PathFromUrl(path);
    }
    return paths;
}

SingleInstance::Outcome SingleInstance::Start(const std::vector<wxString>& params, const wxString& currentFolder)
{
    wxString folder = GetRuntimeFolder();
    if (folder.empty())
        return Outcome::Alone;
    // Held until this start knows whether it is the first: a second start that
    // comes at the same moment waits here and then finds the listener.
    platform::ExclusiveFileLock startup;
    if (!startup.Lock(Utf8(folder + "/startup.lock")))
        return Outcome::Alone;

    std::string socketPath = Utf8(SocketPath());
    m_checker = std::make_unique<wxSingleInstanceChecker>();
    bool checked = m_checker->Create(kCheckerName, folder);
    if (checked && m_checker->IsAnotherRunning()) {
        std::string message = BuildMessage(params, currentFolder);
        if (platform::SendToLocalServer(socketPath, message) == platform::SendResult::Delivered) {
            m_checker.reset();
            return Outcome::HandedOver;
        }
        // The other instance does not answer (hung, or its socket is gone): this
        // one goes on as the listener.
    }

    auto server = std::make_unique<platform::LocalServer>();
    bool listening = server->Listen(socketPath, [this](std::string message) {
        // On the server thread: hand the message to the UI thread.
        m_events.CallAfter([this, message = std::move(message)]() mutable { Deliver(std::move(message)); });
    });
    if (!listening) {
        // A live listener we could not reach a moment ago: try it once more.
        std::string message = BuildMessage(params, currentFolder);
        if (platform::SendToLocalServer(socketPath, message) == platform::SendResult::Delivered) {
            m_checker.reset();
            return Outcome::HandedOver;
        }
        return Outcome::Alone;
    }
    m_server = std::move(server);
    return Outcome::First;
}

void SingleInstance::SetReceiver(OpenFiles openFiles, RaiseWindow raiseWindow)
{
    m_openFiles = std::move(openFiles);
    m_raiseWindow = std::move(raiseWindow);
    std::vector<std::string> waiting;
    waiting.swap(m_waiting);
    for (std::string& message : waiting)
        HandleCopyData(message);
}

void SingleInstance::Stop()
{
    m_stopped = true;
    m_waiting.clear();
    if (m_server) {
        m_server->Stop();
        m_server.reset();
    }
    m_checker.reset();
}

void SingleInstance::Deliver(std::string message)
{
    if (m_stopped)
        return;
    if (!m_openFiles && !m_raiseWindow) {
        m_waiting.push_back(std::move(message));
        return;
    }
    HandleCopyData(message);
}

int SingleInstance::HandleCopyData(const std::string& message)
{
    // Files that cannot be opened are told in one message for the whole list.
    BeginReportBatch();
    const std::vector<wxString> paths = ParseMessage(message);
    // One busy cursor for the list: it is set on every window there is.
    std::optional<wxBusyCursor> busy;
    if (paths.size() > 1)
        busy.emplace();
    // The list is opened as one: a start that names many files opens them as
    // the command line of the first start would.
    if (m_openFiles && !paths.empty())
        m_openFiles(paths);
    EndReportBatch();
    if (m_raiseWindow)
        m_raiseWindow();
    return 1;
}
