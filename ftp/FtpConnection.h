// The FTP link of the editor: one control connection to one server, kept open
// between commands, over libcurl.
//
// Every call is synchronous and bounded by the connect, response and transfer
// time-outs. Remote paths are "/"-separated; a path without a leading "/" is taken
// relative to the current folder. Raw commands run in a folder (the folder is
// entered first), so the relative names in them resolve there. Closing the
// connection (or destroying the object) sends QUIT, as a courtesy: the reply is
// awaited a moment at most.
//
// Failures leave an FtpError: an error number that tells the kind of failure
// (the numbers below) and the server's last reply, which is what the user sees.
#pragma once

#include <wx/string.h>

#include <atomic>
#include <cstdint>
#include <functional>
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
constexpr int kCancelled = 1223;            // the user stopped it
constexpr int kLimitReached = 1816;         // more than the editor takes from a server (see FtpLimits)
constexpr int kTransferCut = 12152;         // fewer bytes arrived than the file holds, or the
                                            // length could not be confirmed
constexpr int kChangedOnServer = 12153;     // the file is not the one last read or written
constexpr int kNoDataConnection = 12154;    // the data connection could not be made (the login is fine)
}  // namespace ftperr

// What the editor takes from a server at most. A hostile or broken server
// (an endless listing, a listing without line ends, a folder that holds itself)
// stops at these bounds instead of filling the memory; the user is told.
struct FtpLimits {
    size_t listEntries = 100000;              // entries of one listing
    std::uint64_t listBytes = 64ull << 20;    // bytes of one listing
    size_t lineLength = 16 * 1024;            // one line of a listing
    int treeDepth = 64;                       // levels below a folder deleted whole
    size_t treeEntries = 100000;              // entries of a folder deleted whole
    std::uint64_t fileBytes = 256ull << 20;   // a remote file read into memory
};
// The bounds in force (tests lower them).
FtpLimits& GetFtpLimits();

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

// The length in a reply to SIZE ("213 1234"): only a 213 reply whose text is a
// run of decimal digits that fits in 64 bits, optionally followed by blanks.
bool ParseSizeReply(const std::string& reply, std::uint64_t& size);

// The time in a reply to MDTM ("213 20261216071300" or with a fraction,
// "213 20261216071300.250"): the fourteen digits and any fraction, as sent.
bool ParseMdtmReply(const std::string& reply, std::string& time);

// What the server shows of a file: its length and its modification time (as
// MDTM gives it, or, where MDTM is not offered, the date columns of the
// listing). Two stamps that differ tell that the file was written meanwhile.
struct FtpFileStamp {
    bool known = false;
    std::uint64_t size = 0;
    std::string time;

    bool operator==(const FtpFileStamp& other) const
    {
        return known == other.known && size == other.size && time == other.time;
    }
    bool operator!=(const FtpFileStamp& other) const { return !(*this == other); }
};

// What a save did on the server.
struct FtpSaveReport {
    // Why the file was written in place (empty: through a temporary renamed over it).
    wxString inPlace;
    // The file that took the bytes: the path saved, or the file a link leads to.
    wxString written;
    // After a failure, what became of the server's copy.
    enum class ServerCopy {
        Untouched,   // never touched: kept as it was
        PutBack,     // written in place, then put back as it was
        Incomplete,  // written in place and could not be put back
    };
    ServerCopy serverCopy = ServerCopy::Untouched;
    // The old bytes, kept in a local file when the server's copy is incomplete.
    wxString keptAt;
    // After a success, or after the old text was put back: the file's stamp as
    // the server shows it now.
    FtpFileStamp stamp;
};

// What the user is told when the server has no room for a file (a 451, 452
// or 552 reply to its upload): the file's name and the first line of the
// server's words, without the lines of timings and the like some servers add.
wxString NoRoomMessage(const wxString& path, const wxString& response);
// What the user is told when the server did not take all of an upload.
wxString CutUploadMessage(const wxString& path, const wxString& response);

// What the user is told of a failed operation on `subject` (a remote path or
// name; empty: none): `text`, the operation, and on the next line why: the
// first line of the server's refusal as it came, or the editor's own words,
// after the quoted name where neither names it.
wxString DescribeFtpFailure(const wxString& text, const wxString& subject, const FtpError& error);

// Keeps `bytes`, the text a server's file held, in a local file of the user's
// state folder named after the remote file; its path, or empty when it could
// not be written.
wxString KeepLocalCopy(const wxString& remotePath, const std::string& bytes);

// A server's reply as it comes on the control connection, which RFC 959 makes
// a Telnet stream: a byte 0xFF is sent doubled (IAC IAC), and a server that
// reads the stream as Telnet answers option requests (IAC DO, DONT, WILL, WONT
// and an option byte) with option bytes of its own, written in front of its
// reply, and may end its lines with a go-ahead (IAC GA). Those are left out;
// the text of the reply is kept as it came (a server may echo a name with its
// bytes 0xFF single).
struct FtpReplyScan {
    std::string reply;     // the reply's lines, joined by "\n"
    bool complete = false; // the final line of the reply is there
    bool telnet = false;   // Telnet sequences were met in front of a line
};
FtpReplyScan ScanFtpReply(const std::string& bytes);
// `line` without the Telnet sequences in front of it and the two-byte Telnet
// commands within it; `met` tells whether there were any in front.
std::string DropTelnetSequences(const std::string& line, bool* met = nullptr);

// True when `text` holds CR, LF or NUL, which would end or split an FTP command.
bool HasUnsafeCommandChars(const wxString& text);

// Remote names travel as the server's bytes. A name that is valid UTF-8 is held
// as that text; every byte of one that is not is held as a private-use character
// (U+10FF00 + the byte), so the name goes back to the server byte for byte.
wxString RemoteNameFromBytes(const std::string& bytes);
std::string RemoteNameToBytes(const wxString& name);
// How a remote name (or path) is shown: itself, or, when the server's bytes are
// not UTF-8, those bytes read in the ANSI code page.
wxString RemoteDisplayName(const wxString& name);
// True when the name holds bytes that are not UTF-8.
bool IsRawRemoteName(const wxString& name);

// The "SITE chmod" mode of a permission text ("-rwsr-xr-x" -> "4755"): three octal
// digits, or four when set-user-id, set-group-id or sticky bits are set. Empty
// when the text is no permission text.
wxString FormatChmodMode(const wxString& permissions);

// Joins remote paths: an absolute `path` stays, a relative one is put under
// `folder`; "." and ".." segments and doubled slashes are resolved. The result
// starts with "/" and has no trailing "/" (except the root).
wxString ResolveRemotePath(const wxString& path, const wxString& folder);

class FtpConnection;
class FtpListReader;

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

// The time-outs of the editor's logins (tests shorten them).
FtpTimeOuts& GetFtpTimeOuts();

class FtpConnection {
public:
    FtpConnection();
    ~FtpConnection();
    FtpConnection(const FtpConnection&) = delete;
    FtpConnection& operator=(const FtpConnection&) = delete;

    // Logs in. `port` 0 is the protocol's port 21. Passive mode unless `passive`
    // is false (the server then connects back for data). An empty user name logs
    // in as "anonymous".
    bool Connect(const wxString& host, const wxString& user, const wxString& password, int port, bool passive,
                 const FtpTimeOuts& timeOuts = FtpTimeOuts());
    // Sends QUIT and closes the link. The server's reply is awaited at most
    // `quitWaitMs` (and no longer once the abort flag is raised); a server that
    // never answers holds nobody longer than that.
    void Close(int quitWaitMs = 2000);
    // Gives up a link that no longer answers: it is cut, so that closing it
    // later sends nothing and waits for no reply.
    void Abandon();
    bool IsOpen() const;
    // Looks, without sending anything, whether the server has closed the link
    // (or sent an unasked "421 ..."); false then, and from then on IsOpen() too.
    bool PeekLink();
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

    // Whole remote file into memory (at most FtpLimits::fileBytes). The length is
    // checked against what the server says the file holds (its SIZE, its transfer
    // reply or its listing): fewer bytes fail with kTransferCut. `confirmed` tells
    // whether the length could be checked at all; without it an unconfirmed
    // length is accepted.
    bool ReadFile(const wxString& path, std::string& bytes, bool* confirmed = nullptr);
    // The stamp of a file: its length (SIZE, else the listing) and time (MDTM,
    // else the listing). Not known (and true) when the server tells neither.
    bool GetStamp(const wxString& path, FtpFileStamp& stamp);
    // Remote file to a local file: written to a temporary file beside it and
    // renamed over it only when complete and of a confirmed length, so a failed,
    // cut or cancelled download leaves the old file.
    bool GetFile(const wxString& path, const wxString& localPath);
    // Bytes to a remote file (created or replaced).
    bool PutFile(const wxString& path, const std::string& bytes);
    // Bytes to a remote file through a temporary name in the same folder, given
    // the mode the listing shows for the file it replaces and renamed over it
    // only when the upload completed: a broken upload leaves the old file whole,
    // and the file keeps its mode. A link is kept: the file it leads to (as the
    // listing shows it, resolved against the link's folder) is the one replaced.
    // The file is written in place instead (its length then checked with SIZE
    // or the listing), which keeps its mode, owner and group, where a rename
    // would change what it is: a file whose owner or group a new copy would not
    // get, a folder that lets no new file be made, a mode the server refuses to
    // set, a folder that cannot be listed, a link whose target is not shown.
    // Before a write in place the old bytes are read; when the write fails they
    // are put back (over a new login when the link was lost), and when that
    // fails too they are kept in a local file. A temporary left by a failure or
    // a cancel is deleted, also over a new login, and again should the server
    // finish the broken upload after the deletion. A cancel ends the upload's
    // data and waits for the server's reply to it (as long as a transfer may
    // stall), so that the server is done with the temporary before it goes. With `expected`, a file whose
    // stamp differs from it is not replaced: the call fails with
    // kChangedOnServer. `report` says what was done.
    bool PutFileReplacing(const wxString& path, const std::string& bytes, FtpSaveReport* report = nullptr,
                          const FtpFileStamp* expected = nullptr);

    // The names in a folder ("." and ".." left out). False when it cannot be
    // listed, or is longer than the bounds of FtpLimits.
    bool ListNames(const wxString& folder, std::vector<wxString>& names, std::vector<bool>* isFolder = nullptr);

    // The request under way stops as soon as `*abort` is true (it may be set from
    // another thread; null: never); it then fails with kCancelled.
    void SetAbortFlag(const std::atomic<bool>* abort) { m_abort = abort; }
    bool AbortRequested() const { return m_abort && m_abort->load(); }
    // Bytes moved by the current request, and the size the server announced for
    // it (-1: unknown); other threads may read them.
    std::uint64_t GetTransferred() const { return m_transferred.load(); }
    std::int64_t GetExpectedSize() const { return m_expected.load(); }
    // Records a failure found by code working over the connection.
    bool SetError(int code, const wxString& message) { m_error.Clear(); return Fail(code, message); }

    const FtpError& LastError() const { return m_error; }
    // Replies of the server to the last call, one entry per final reply line.
    const std::vector<std::string>& LastReplies() const { return m_replies; }

    // The host, user, port and mode of the login.
    wxString GetHost() const { return m_host; }
    wxString GetUser() const { return m_user; }
    int GetPort() const { return m_port; }
    bool IsPassive() const { return m_passive; }

private:
    friend class FtpDataStream;
    struct Impl;

    enum class Sink { None, Buffer, File };
    bool BeginRequest(const wxString& url);
    bool Perform();
    // Before a request: the link is still there. `carried`, the name or
    // command the request sends, decides whether the server's way of reading
    // a byte 0xFF must be known first (see LearnTelnet).
    bool CheckLink(const wxString& carried = wxString());
    // Whether the server reads the control connection as Telnet, so that a
    // byte 0xFF in a name must go doubled: asked once per login, before the
    // first name that holds one, with a NOOP that carries a Telnet option
    // request. A server that reads Telnet refuses the option in front of its
    // reply; one that does not takes the bytes as text.
    bool LearnTelnet();
    // The bytes of a command or a path as they go on the wire.
    std::string OnWire(const std::string& bytes) const;
    bool RunTransfer(bool untilData);
    void FinishTransfer();
    bool Fail(int code, const wxString& message);
    bool FailFromCurl(int curlCode);
    wxString UrlFor(const wxString& absolutePath, bool asFolder) const;
    bool CheckName(const wxString& text);
    bool ReadStream(FtpDataStream& stream, std::string& block, size_t maxBytes);
    // Logs in again with the login's own data when the link was lost (no abort
    // flag then: what needs it is a clean-up that must not be stopped).
    bool Relogin();
    // Deletes the temporaries of uploads an earlier login could not delete
    // (see FtpLeftTemporaries.h).
    void RemoveLeftTemporaries();
    // Deletes a temporary of a failed or cancelled upload; see PutFileReplacing.
    // One that cannot be deleted now is noted for the next login.
    void DropTemporary(const wxString& folder, const wxString& temporary, bool began);
    // Whether `name` is in `folder`: its SIZE tells, else the folder's listing.
    // `known` is false when neither could (the link failed, or the server
    // refused in words that do not say the folder is missing).
    bool IsThere(const wxString& folder, const wxString& name, bool& known);
    // Whether the server began to take the data of the last STOR (a 1xx reply).
    bool StoreBegan() const;
    void EndStream(FtpDataStream& stream);
    // Lists `folder` ("LIST -a", or "LIST" where that is refused) and hands every
    // entry to `each`. False when it could not be listed whole.
    bool ForEachEntry(const wxString& folder, const std::function<void(const FtpListReader&)>& each);
    // After a write in place: the length the server holds (SIZE, else with
    // `fromListing` the listing) against `expected`. Unknown lengths pass.
    bool ConfirmUpload(const wxString& target, std::uint64_t expected, bool fromListing);
    // Checks the length of a download that curl could not check itself.
    bool ConfirmLength(const wxString& absolutePath, std::uint64_t received, bool& confirmed);

    std::unique_ptr<Impl> m_impl;
    wxString m_host;
    wxString m_user;
    int m_port = 21;
    bool m_passive = true;
    FtpTimeOuts m_timeOuts;
    wxString m_homeFolder = "/";
    wxString m_currentFolder = "/";
    bool m_lost = false;
    bool m_loggedIn = false;  // a login succeeded: a failure to reach the server again is a lost link
    std::uint64_t m_id = 0;
    FtpError m_error;
    std::vector<std::string> m_replies;
    std::string m_partialReply;
    FtpDataStream* m_openStream = nullptr;
    wxString m_loginUser;  // the user name sent ("anonymous" for an empty one)
    const std::atomic<bool>* m_abort = nullptr;
    std::atomic<std::uint64_t> m_transferred{0};
    std::atomic<std::int64_t> m_expected{-1};
    bool m_tooLarge = false;  // a download passed FtpLimits::fileBytes
    bool m_telnet = false;       // the server reads Telnet: 0xFF goes doubled
    bool m_telnetKnown = false;  // asked (or seen) since the login

    static size_t OnHeader(char* data, size_t size, size_t count, void* self);
    static size_t OnWrite(char* data, size_t size, size_t count, void* self);
    static size_t OnRead(char* data, size_t size, size_t count, void* self);
    static int OnSocket(void* self, int socket, int purpose);
    // A transfer stopped by the user: its data connection is reset when it closes.
    void ResetDataConnection();
    // Whether a cancel waits instead of breaking the request off: an upload
    // ends its data and reads the server's reply (see PutFile).
    bool CancelWaits();
    // Closes the sockets curl is done with, keeping what the server said on
    // the control connection of an upload it broke off.
    static int OnCloseSocket(void* self, int socket);
    static int OnProgress(void* self, std::int64_t downTotal, std::int64_t downNow, std::int64_t upTotal,
                          std::int64_t upNow);
};
