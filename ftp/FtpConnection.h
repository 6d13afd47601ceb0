// The FTP link of the editor: one control connection to one server, kept open
// between commands, over libcurl.
//
// Every call is synchronous and bounded by the connect, response and transfer
// time-outs. Remote paths are "/"-separated; a path without a leading "/" is taken
// relative to the current folder. Raw commands run in a folder (the folder is
// entered first), so the relative names in them resolve there. Closing the
// connection (or destroying the object) sends QUIT.
//
// Failures leave an FtpError: an error number that tells the kind of failure
// (the numbers below) and the server's last reply, which is what the user sees.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Error numbers of the FTP layer.
namespace ftperr {
constexpr int kNone = 0;
constexpr int kNoMoreFiles = 18;            // a listing that found nothing
constexpr int kInvalidName = 123;           // a name with CR, LF or NUL: never sent
constexpr int kTimeout = 12002;
constexpr int kExtendedError = 12003;       // the server refused: see the reply text
constexpr int kNameNotResolved = 12007;
constexpr int kCannotConnect = 12029;
constexpr int kConnectionAborted = 12030;
constexpr int kConnectionReset = 12031;
constexpr int kTransferInProgress = 12110;  // a listing is still being read
constexpr int kFtpDropped = 12111;          // the server closed the link
constexpr int kDisconnected = 12163;        // no connection
}  // namespace ftperr

struct FtpError {
    int code = ftperr::kNone;
    long replyCode = 0;       // the server's last reply code, 0 when none
    wxString response;        // the server's last reply, all its lines
    wxString message;         // what to show the user

    bool Failed() const { return code != ftperr::kNone; }
    void Clear() { *this = FtpError(); }
};

// True when the failure means the server is gone: the link was aborted, reset,
// dropped or is not there, or the server's reply is a 421 line that speaks of a
// time-out ("421 Timeout.", "421 Connection timed out", "421 time-out").
bool IsConnectionLost(int errorCode, const wxString& responseText);
bool IsConnectionLost(const FtpError& error);

// True when `text` holds CR, LF or NUL, which would end or split an FTP command.
bool HasUnsafeCommandChars(const wxString& text);

// Joins remote paths: an absolute `path` stays, a relative one is put under
// `folder`; "." and ".." segments and doubled slashes are resolved. The result
// starts with "/" and has no trailing "/" (except the root).
wxString ResolveRemotePath(const wxString& path, const wxString& folder);

class FtpConnection;

// The data of a LIST reply, read block by block while it arrives.
class FtpDataStream {
public:
    explicit FtpDataStream(FtpConnection* connection) : m_connection(connection) {}
    ~FtpDataStream();
    FtpDataStream(const FtpDataStream&) = delete;
    FtpDataStream& operator=(const FtpDataStream&) = delete;

    // Up to `maxBytes` more bytes into `block` (replacing its content). False at
    // the end of the data; when the transfer failed, Error() says why.
    bool Read(std::string& block, size_t maxBytes);
    const FtpError& Error() const { return m_error; }

private:
    friend class FtpConnection;
    FtpConnection* m_connection;
    FtpError m_error;
    bool m_done = false;
};

struct FtpTimeOuts {
    long connectSeconds = 20;
    long responseSeconds = 30;   // waiting for a reply to a command
    long stallSeconds = 60;      // a transfer that moves nothing this long fails
};

class FtpConnection {
public:
    FtpConnection();
    ~FtpConnection();
    FtpConnection(const FtpConnection&) = delete;
    FtpConnection& operator=(const FtpConnection&) = delete;

    // Logs in. `port` 0 is the protocol's port 21. Passive mode unless `passive`
    // is false (the server then connects back for data).
    bool Connect(const wxString& host, const wxString& user, const wxString& password, int port, bool passive,
                 const FtpTimeOuts& timeOuts = FtpTimeOuts());
    // Sends QUIT and closes the link.
    void Close();
    bool IsOpen() const;
    // A number that tells this login from every other one of the process (0 before
    // the first login).
    std::uint64_t GetId() const { return m_id; }

    // The server's working folder right after login.
    wxString GetHomeFolder() const { return m_homeFolder; }
    wxString GetCurrentDirectory() const { return m_currentFolder; }
    // Enters `folder` on the server; on success it becomes the current folder.
    bool SetCurrentDirectory(const wxString& folder);
    // Asks the server (NOOP). False when the link is gone.
    bool IsAlive();

    // Raw commands sent in `folder` (empty: the current folder), in order. A
    // command the server refuses stops the ones after it; the result is false and
    // the error carries the refusing reply.
    bool SendCommands(const std::vector<wxString>& commands, const wxString& folder = wxString());

    bool Rename(const wxString& from, const wxString& to);
    bool Remove(const wxString& path);
    bool CreateDirectory(const wxString& path);
    bool RemoveDirectory(const wxString& path);
    // SITE chmod with three or four octal digits ("755", "4755").
    bool Chmod(const wxString& octalMode, const wxString& path);

    // Starts "LIST" (or "LIST -a" with `hidden`, or "LIST <pattern>" for a pattern
    // other than "*") in `folder` (empty: the current folder). Null when the server
    // refused; a refusal with 450 (an empty folder on some servers) gives the error
    // kNoMoreFiles.
    std::unique_ptr<FtpDataStream> OpenList(bool hidden, const wxString& folder = wxString(),
                                            const wxString& pattern = wxString());

    // Whole remote file into memory.
    bool ReadFile(const wxString& path, std::string& bytes);
    // Remote file to a local file: written to a temporary file beside it and
    // renamed over it when complete, so a failed download leaves the old file.
    bool GetFile(const wxString& path, const wxString& localPath);
    // Bytes to a remote file (created or replaced).
    bool PutFile(const wxString& path, const std::string& bytes);
    // Bytes to a remote file through a temporary name in the same folder, renamed
    // over the target only when the upload completed: a broken upload leaves the
    // old file whole.
    bool PutFileReplacing(const wxString& path, const std::string& bytes);

    // The names in a folder ("." and ".." left out). False when it cannot be listed.
    bool ListNames(const wxString& folder, std::vector<wxString>& names, std::vector<bool>* isFolder = nullptr);

    const FtpError& LastError() const { return m_error; }
    // Replies of the server to the last call, one entry per final reply line.
    const std::vector<std::string>& LastReplies() const { return m_replies; }

    // The host, user, port and mode of the login.
    wxString GetHost() const { return m_host; }
    wxString GetUser() const { return m_user; }
    int GetPort() const { return m_port; }

private:
    friend class FtpDataStream;
    struct Impl;

    enum class Sink { None, Buffer, File };
    bool BeginRequest(const wxString& url);
    bool Perform();
    bool CheckLink();
    bool RunTransfer(bool untilData);
    void FinishTransfer();
    bool Fail(int code, const wxString& message);
    bool FailFromCurl(int curlCode);
    wxString UrlFor(const wxString& absolutePath, bool asFolder) const;
    bool CheckName(const wxString& text);
    bool ReadStream(FtpDataStream& stream, std::string& block, size_t maxBytes);
    void EndStream(FtpDataStream& stream);

    std::unique_ptr<Impl> m_impl;
    wxString m_host;
    wxString m_user;
    int m_port = 21;
    bool m_passive = true;
    FtpTimeOuts m_timeOuts;
    wxString m_homeFolder = "/";
    wxString m_currentFolder = "/";
    bool m_lost = false;
    std::uint64_t m_id = 0;
    FtpError m_error;
    std::vector<std::string> m_replies;
    std::string m_partialReply;
    FtpDataStream* m_openStream = nullptr;

    static size_t OnHeader(char* data, size_t size, size_t count, void* self);
    static size_t OnWrite(char* data, size_t size, size_t count, void* self);
    static size_t OnRead(char* data, size_t size, size_t count, void* self);
};
