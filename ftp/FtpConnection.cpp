#include "ftp/FtpConnection.h"

#include "core/TextConvert.h"
#include "ftp/FtpLeftTemporaries.h"
#include "ftp/FtpListReader.h"
#include "platform/AtomicFile.h"
#include "platform/SocketPeek.h"

#include <curl/curl.h>
#include <wx/datetime.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <random>
#include <thread>

namespace {

// libcurl is set up once per process, before the first handle.
void InitCurlOnce()
{
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

std::string Utf8(const wxString& text) { return CStringToUtf8(text); }

// The reply code of a final reply line ("250 OK"), else 0 ("250-..." or text).
int FinalReplyCode(const std::string& line)
{
    if (line.size() < 3 || !std::isdigit(static_cast<unsigned char>(line[0])) ||
        !std::isdigit(static_cast<unsigned char>(line[1])) || !std::isdigit(static_cast<unsigned char>(line[2])))
        return 0;
    if (line.size() > 3 && line[3] != ' ' && line[3] != '\r' && line[3] != '\n')
        return 0;
    return (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
}

// The code of a whole reply, one line or several ("451-...\n451 ..."): that
// of its last line.
int ReplyCode(const std::string& reply)
{
    std::string text = reply;
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    const size_t start = text.find_last_of("\r\n");
    return FinalReplyCode(text.substr(start == std::string::npos ? 0 : start + 1, 4));
}

// What a refusal says, for a message of the editor's own: the text of the
// reply's first line without its code (a server may add lines of timings and
// the like). Empty for a reply that is no refusal.
wxString ReplyGist(const wxString& response)
{
    const std::string text = CStringToUtf8(response);
    if (ReplyCode(text) < 400)
        return wxString();
    std::string first = text.substr(0, text.find_first_of("\r\n"));
    first = first.size() > 4 ? first.substr(4) : std::string();
    while (!first.empty() && first.back() == ' ')
        first.pop_back();
    return Utf8ToCString(first.c_str());
}

// Whether a refused upload is refused for want of room: 452 and 552 say so,
// and a 451 (a local error of the server's) only when its words do. A cut data
// connection is answered with 451 too ("Error during read from data
// connection").
bool SaysNoRoom(long code, const wxString& response)
{
    if (code == 452 || code == 552)
        return true;
    if (code != 451)
        return false;
    const wxString gist = ReplyGist(response).Lower();
    for (const char* word : {"space", "full", "quota", "storage", "room", "write to file", "writing to local file"}) {
        if (gist.Contains(word))
            return true;
    }
    return false;
}

std::string TrimLineEnd(std::string text)
{
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    return text;
}

// Raw bytes of a name that is not UTF-8 are held as U+10FF00 + the byte.
constexpr wxUniChar::value_type kRawByteBase = 0x10FF00;

bool IsRawByteChar(wxUniChar::value_type c)
{
    return c >= kRawByteBase + 0x80 && c <= kRawByteBase + 0xFF;
}

// The code point of the UTF-8 sequence at `i` and its length, or 0 when the
// bytes there are no valid sequence (overlong forms, surrogates and the code
// points that stand for raw bytes count as invalid).
size_t DecodeUtf8At(const std::string& bytes, size_t i, wxUniChar::value_type& code)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
    unsigned char c = byte(i);
    if (c < 0x80) {
        code = c;
        return 1;
    }
    size_t length;
    wxUniChar::value_type value;
    wxUniChar::value_type minimum;
    if ((c & 0xE0) == 0xC0) {
        length = 2, value = c & 0x1F, minimum = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        length = 3, value = c & 0x0F, minimum = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        length = 4, value = c & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (i + length > bytes.size())
        return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (byte(i + k) & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF) || IsRawByteChar(value))
        return 0;
    code = value;
    return length;
}

// True when a name or command holds a byte 0xFF, which a server that reads
// Telnet takes only doubled.
bool CarriesIac(const wxString& text)
{
    for (wxUniChar c : text) {
        if (c.GetValue() == kRawByteBase + 0xFF)
            return true;
    }
    return false;
}

// What a NOOP with a Telnet option request brings back: a server that reads
// Telnet refuses the option (IAC WONT) in front of its reply.
const char kTelnetProbe[] = "NOOP \xff\xfd" "A\r\n";

}  // namespace

std::string DropTelnetSequences(const std::string& line, bool* met)
{
    constexpr unsigned char kIac = 0xFF, kSe = 240, kNop = 241, kGa = 249, kSb = 250, kWill = 251, kDont = 254;
    const auto at = [&](size_t k) { return static_cast<unsigned char>(line[k]); };
    // In front of the line: option answers and subnegotiations.
    size_t i = 0;
    bool seen = false;
    while (i + 1 < line.size() && at(i) == kIac) {
        const unsigned char command = at(i + 1);
        if (command == kIac)
            break;  // a byte 0xFF of the text
        seen = true;
        if (command >= kWill && command <= kDont) {
            i = std::min(line.size(), i + 3);
        } else if (command == kSb) {
            size_t end = i + 2;
            while (end + 1 < line.size() && !(at(end) == kIac && at(end + 1) == kSe))
                ++end;
            i = std::min(line.size(), end + 2);
        } else {
            i += 2;
        }
    }
    if (met)
        *met = seen;
    // Within the line, the two-byte commands (a go-ahead at its end, a no-op).
    // Option requests there are left as text: a server that does not read
    // Telnet echoes a name's bytes 0xFF single, whatever follows them.
    std::string text;
    text.reserve(line.size() - i);
    while (i < line.size()) {
        if (at(i) == kIac && i + 1 < line.size() && at(i + 1) == kIac) {
            text.append(line, i, 2);
            i += 2;
        } else if (at(i) == kIac && i + 1 < line.size() && at(i + 1) >= kNop && at(i + 1) <= kGa) {
            i += 2;
        } else {
            text += line[i++];
        }
    }
    return text;
}

FtpReplyScan ScanFtpReply(const std::string& bytes)
{
    FtpReplyScan scan;
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            break;  // a line not whole yet
        bool met = false;
        const std::string line = TrimLineEnd(DropTelnetSequences(bytes.substr(start, end - start), &met));
        scan.telnet = scan.telnet || met;
        scan.reply += (scan.reply.empty() ? "" : "\n") + line;
        start = end + 1;
        if (FinalReplyCode(line) != 0) {
            scan.complete = true;
            break;
        }
    }
    return scan;
}

FtpTimeOuts& GetFtpTimeOuts()
{
    static FtpTimeOuts timeOuts;
    return timeOuts;
}

FtpLimits& GetFtpLimits()
{
    static FtpLimits limits;
    return limits;
}

// ---------------------------------------------------------------------------------
// Remote names

wxString RemoteNameFromBytes(const std::string& bytes)
{
    wxString name;
    name.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        wxUniChar::value_type code = 0;
        size_t length = DecodeUtf8At(bytes, i, code);
        if (length == 0) {
            name += wxUniChar(kRawByteBase + static_cast<unsigned char>(bytes[i]));
            ++i;
        } else {
            name += wxUniChar(code);
            i += length;
        }
    }
    return name;
}

std::string RemoteNameToBytes(const wxString& name)
{
    std::string bytes;
    bytes.reserve(name.length());
    for (wxUniChar c : name) {
        wxUniChar::value_type value = c.GetValue();
        if (IsRawByteChar(value))
            bytes += static_cast<char>(value - kRawByteBase);
        else
            AppendUtf8(bytes, value);
    }
    return bytes;
}

bool IsRawRemoteName(const wxString& name)
{
    for (wxUniChar c : name) {
        if (IsRawByteChar(c.GetValue()))
            return true;
    }
    return false;
}

wxString RemoteDisplayName(const wxString& name)
{
    if (!IsRawRemoteName(name))
        return name;
    // Each segment of a path on its own: a UTF-8 folder stays readable above a
    // file whose name is not.
    wxString shown;
    size_t start = 0;
    for (;;) {
        size_t slash = name.find('/', start);
        wxString segment = name.substr(start, slash == wxString::npos ? wxString::npos : slash - start);
        shown += IsRawRemoteName(segment) ? StdStringToCString(RemoteNameToBytes(segment), CP_ANSI) : segment;
        if (slash == wxString::npos)
            break;
        shown += "/";
        start = slash + 1;
    }
    return shown;
}

wxString FormatChmodMode(const wxString& permissions)
{
    if (permissions.length() < 10)
        return wxString();
    int mode = 0;
    int special = 0;
    for (int group = 0; group < 3; ++group) {
        wxString bits = permissions.Mid(1 + 3 * group, 3);
        int digit = 0;
        if (bits[0] == 'r')
            digit |= 4;
        else if (bits[0] != '-')
            return wxString();
        if (bits[1] == 'w')
            digit |= 2;
        else if (bits[1] != '-')
            return wxString();
        wxUniChar x = bits[2];
        if (x == 'x' || x == 's' || x == 't')
            digit |= 1;
        else if (x != '-' && x != 'S' && x != 'T')
            return wxString();
        if ((group < 2 && (x == 's' || x == 'S')) || (group == 2 && (x == 't' || x == 'T')))
            special |= 4 >> group;
        else if (x == 's' || x == 'S' || x == 't' || x == 'T')
            return wxString();
        mode = mode * 8 + digit;
    }
    return special ? wxString::Format("%d%03o", special, mode) : wxString::Format("%03o", mode);
}

// ---------------------------------------------------------------------------------
// Lost links

bool IsConnectionLost(int errorCode, const wxString& responseText)
{
    switch (errorCode) {
    case ftperr::kConnectionAborted:
    case ftperr::kConnectionReset:
    case ftperr::kFtpDropped:
    case ftperr::kDisconnected:
        return true;
    case ftperr::kExtendedError:
        break;
    default:
        return false;
    }
    std::string text = Utf8(responseText);
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = text.find_first_not_of("\r\n", end);
        if (pos == std::string::npos)
            pos = text.size();
        if (line.compare(0, 3, "421") != 0)
            continue;
        // Words are runs of letters and "_"; "timeout", or "time"/"timed" directly
        // followed by "out", speak of a time-out.
        bool armed = false;
        size_t i = 0;
        while (i < line.size()) {
            auto isWordChar = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; };
            if (!isWordChar(line[i])) {
                ++i;
                continue;
            }
            size_t start = i;
            while (i < line.size() && isWordChar(line[i]))
                ++i;
            std::string word = line.substr(start, i - start);
            for (char& c : word)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (word == "timeout")
                return true;
            if (armed && word == "out")
                return true;
            armed = word == "time" || word == "timed";
        }
    }
    return false;
}

bool IsConnectionLost(const FtpError& error)
{
    return IsConnectionLost(error.code, error.response);
}

bool ParseSizeReply(const std::string& reply, std::uint64_t& size)
{
    if (reply.compare(0, 4, "213 ") != 0)
        return false;
    size_t i = 4;
    std::uint64_t value = 0;
    const size_t first = i;
    for (; i < reply.size() && std::isdigit(static_cast<unsigned char>(reply[i])); ++i) {
        const unsigned digit = static_cast<unsigned>(reply[i] - '0');
        if (value > (UINT64_MAX - digit) / 10)
            return false;
        value = value * 10 + digit;
    }
    if (i == first)
        return false;
    for (; i < reply.size(); ++i) {
        if (reply[i] != ' ' && reply[i] != '\r' && reply[i] != '\n')
            return false;
    }
    size = value;
    return true;
}

bool ParseMdtmReply(const std::string& reply, std::string& time)
{
    if (reply.compare(0, 4, "213 ") != 0)
        return false;
    size_t end = reply.size();
    while (end > 4 && (reply[end - 1] == ' ' || reply[end - 1] == '\r' || reply[end - 1] == '\n'))
        --end;
    const std::string text = reply.substr(4, end - 4);
    if (text.size() < 14 || text.size() > 24)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
        if (i < 14 ? !digit : (i == 14 ? text[i] != '.' : !digit))
            return false;
    }
    if (text.size() == 15)
        return false;  // a dot without a fraction
    time = text;
    return true;
}

wxString NoRoomMessage(const wxString& path, const wxString& response)
{
    const wxString gist = ReplyGist(response);
    return "The FTP server has no room left for \"" + RemoteDisplayName(path) + "\"" +
           (gist.empty() ? wxString(".") : " (it answered \"" + gist + "\").");
}

wxString CutUploadMessage(const wxString& path, const wxString& response)
{
    const wxString gist = ReplyGist(response);
    return "The FTP server did not take the whole of \"" + RemoteDisplayName(path) + "\"" +
           (gist.empty() ? wxString(".") : " (it answered \"" + gist + "\").");
}

wxString DescribeFtpFailure(const wxString& text, const wxString& subject, const FtpError& error)
{
    wxString why;
    const std::string response = CStringToUtf8(error.response);
    const std::string first = response.substr(0, response.find_first_of("\r\n"));
    if (error.message.empty() || error.message == error.response) {
        // The server's own refusal: its first line, as it came.
        if (!first.empty())
            why = "The server answered \"" + Utf8ToCString(first.c_str()) + "\"" +
                  (first.find_last_of(".!?") == first.size() - 1 ? "" : ".");
    } else {
        why = error.message;
    }
    const wxString quoted = "\"" + RemoteDisplayName(subject) + "\"";
    if (!subject.empty() && !text.Contains(quoted) && !why.Contains(quoted))
        why = why.empty() ? quoted : quoted + ": " + why;
    if (text.empty() || why.empty())
        return text.empty() ? why : text;
    return text + "\n" + why;
}

wxString KeepLocalCopy(const wxString& remotePath, const std::string& bytes)
{
    std::string folder = platform::StateFolder();
    if (folder.empty())
        return wxString();
    std::string name = RemoteNameToBytes(remotePath.AfterLast('/'));
    for (char& c : name) {
        if (c == '/' || c == '\0')
            c = '_';
    }
    if (name.empty() || name[0] == '.')
        name = "file" + name;
    const std::string stamp = wxDateTime::Now().Format("%Y%m%d-%H%M%S").utf8_string();
    for (int n = 0; n < 100; ++n) {
        std::string path = folder + "/" + name + ".server-copy-" + stamp + (n ? "-" + std::to_string(n) : "");
        if (std::filesystem::exists(path))
            continue;
        if (platform::WriteFileAtomicWithMode(path, bytes, 0600))
            return wxString::FromUTF8(path);
        break;
    }
    return wxString();
}

bool HasUnsafeCommandChars(const wxString& text)
{
    for (wxUniChar c : text) {
        if (c == '\r' || c == '\n' || c == 0)
            return true;
    }
    return false;
}

wxString ResolveRemotePath(const wxString& path, const wxString& folder)
{
    wxString whole = path.StartsWith("/") ? path : folder + "/" + path;
    std::vector<wxString> parts;
    size_t start = 0;
    while (start <= whole.size()) {
        size_t slash = whole.find('/', start);
        if (slash == wxString::npos)
            slash = whole.size();
        wxString part = whole.substr(start, slash - start);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = slash + 1;
    }
    wxString result;
    for (const wxString& part : parts)
        result += "/" + part;
    return result.empty() ? wxString("/") : result;
}

// ---------------------------------------------------------------------------------
// The handles and the state of one request

struct FtpConnection::Impl {
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
    std::string password;
    std::string baseUrl;          // "ftp://host:port/"

    Sink sink = Sink::None;
    std::string buffer;           // received data (Sink::Buffer)
    platform::AtomicFileWriter* file = nullptr;
    bool fileFailed = false;
    const std::string* upload = nullptr;
    size_t uploadOffset = 0;
    // A cancelled upload: its data ended early, and the server's reply to it
    // is awaited (see OnRead).
    bool uploadEnded = false;
    std::chrono::steady_clock::time_point endBy;  // until then a cancel waits for the data to end
    std::int64_t uploadSent = 0;                  // bytes curl has sent
    // What the server said on the control connection when it broke off an
    // upload's data connection (see NoteUploadRefusal).
    std::string refusal;
    curl_socket_t uploadControl = CURL_SOCKET_BAD;  // the kept control connection an upload goes over
    bool listing = false;         // the buffer holds a listing read block by block

    // The sockets curl opened for the request under way (a data connection,
    // and the control connection when it logged in anew).
    std::vector<curl_socket_t> opened;

    // The control connection curl keeps after the last request (only valid while
    // curl is not running: it may close or replace it during a request).
    curl_socket_t controlSocket = CURL_SOCKET_BAD;

    bool running = false;         // handle added to the multi handle
    bool finished = false;
    CURLcode result = CURLE_OK;
};

FtpDataStream::~FtpDataStream()
{
    if (m_connection && !m_done)
        m_connection->EndStream(*this);
}

bool FtpDataStream::Read(std::string& block, size_t maxBytes)
{
    block.clear();
    if (m_done || !m_connection)
        return false;
    return m_connection->ReadStream(*this, block, maxBytes);
}

FtpConnection::FtpConnection() : m_impl(std::make_unique<Impl>())
{
    InitCurlOnce();
}

FtpConnection::~FtpConnection()
{
    // Nobody waits for the server's goodbye here.
    Close(0);
}

bool FtpConnection::IsOpen() const
{
    return m_impl->easy != nullptr && !m_lost;
}

void FtpConnection::Abandon()
{
    m_lost = true;
    if (!m_impl->running && m_impl->controlSocket != CURL_SOCKET_BAD)
        platform::ShutdownSocket(static_cast<long long>(m_impl->controlSocket));
}

bool FtpConnection::PeekLink()
{
    if (!IsOpen())
        return false;
    FtpError error = m_error;
    std::vector<std::string> replies = m_replies;
    CheckLink();
    m_error = error;
    m_replies = replies;
    return !m_lost;
}

void FtpConnection::Close(int quitWaitMs)
{
    if (m_openStream) {
        m_openStream->m_done = true;
        m_openStream->m_connection = nullptr;
        m_openStream = nullptr;
    }
    FinishTransfer();
    // QUIT goes out on the cached link, and the link is shut once the server has
    // answered or the short wait is over: curl's own QUIT at clean-up then fails
    // at once instead of waiting out the response time-out.
    if (m_impl->easy && m_impl->controlSocket != CURL_SOCKET_BAD) {
        platform::SayLastWordsAndShut(static_cast<long long>(m_impl->controlSocket), "QUIT\r\n", quitWaitMs,
                                      [this] { return AbortRequested(); });
    }
    if (m_impl->easy)
        curl_easy_cleanup(m_impl->easy);
    if (m_impl->multi)
        curl_multi_cleanup(m_impl->multi);
    m_impl->easy = nullptr;
    m_impl->multi = nullptr;
    m_impl->controlSocket = CURL_SOCKET_BAD;
    std::fill(m_impl->password.begin(), m_impl->password.end(), '\0');
    m_impl->password.clear();
}

bool FtpConnection::Fail(int code, const wxString& message)
{
    m_error.code = code;
    m_error.message = message;
    return false;
}

bool FtpConnection::CheckName(const wxString& text)
{
    if (!HasUnsafeCommandChars(text))
        return true;
    m_error.Clear();
    return Fail(ftperr::kInvalidName, "The name holds a line break or a NUL character and cannot be sent.");
}

wxString FtpConnection::UrlFor(const wxString& absolutePath, bool asFolder) const
{
    // "%2F" makes the path absolute (not relative to the login folder); each
    // segment is percent-encoded so blanks, "#", "?" and "%" reach the server as
    // they are.
    std::string url = m_impl->baseUrl + "%2F";
    std::string path = OnWire(RemoteNameToBytes(absolutePath));
    size_t start = 1;
    bool first = true;
    while (start < path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        std::string segment = path.substr(start, slash - start);
        if (!segment.empty()) {
            char* escaped = curl_easy_escape(m_impl->easy, segment.data(), static_cast<int>(segment.size()));
            if (!first)
                url += "/";
            url += escaped ? escaped : "";
            curl_free(escaped);
            first = false;
        }
        start = slash + 1;
    }
    if (asFolder)
        url += "/";
    return wxString::FromUTF8(url);
}

size_t FtpConnection::OnHeader(char* data, size_t size, size_t count, void* self)
{
    auto* connection = static_cast<FtpConnection*>(self);
    const std::string raw = TrimLineEnd(std::string(data, size * count));
    bool telnet = false;
    const std::string line = TrimLineEnd(DropTelnetSequences(raw, &telnet));
    connection->m_partialReply += line;
    if (FinalReplyCode(line) != 0) {
        connection->m_replies.push_back(connection->m_partialReply);
        connection->m_partialReply.clear();
    } else {
        connection->m_partialReply += "\n";
    }
    if (telnet) {
        // The server reads Telnet and met a byte 0xFF sent single: what it
        // answered is whole, though curl, which knows no Telnet, would wait
        // for more until its time-out. The request ends here with that
        // answer, and from now on 0xFF goes doubled.
        connection->m_telnet = true;
        connection->m_telnetKnown = true;
        if (FinalReplyCode(raw) == 0 && FinalReplyCode(line) != 0)
            return 0;
    }
    return size * count;
}

size_t FtpConnection::OnWrite(char* data, size_t size, size_t count, void* self)
{
    auto* impl = static_cast<FtpConnection*>(self)->m_impl.get();
    size_t bytes = size * count;
    auto* connection = static_cast<FtpConnection*>(self);
    connection->m_transferred += bytes;
    if (impl->sink == Sink::File) {
        if (!impl->file->Write(data, bytes)) {
            impl->fileFailed = true;
            return 0;  // stops the transfer
        }
        return bytes;
    }
    // A listing is handed out block by block; a file is kept whole, up to a bound.
    if (!impl->listing && impl->buffer.size() + bytes > GetFtpLimits().fileBytes) {
        connection->m_tooLarge = true;
        return 0;
    }
    impl->buffer.append(data, bytes);
    return bytes;
}

size_t FtpConnection::OnRead(char* data, size_t size, size_t count, void* self)
{
    auto* impl = static_cast<FtpConnection*>(self)->m_impl.get();
    if (!impl->upload)
        return 0;
    auto* connection = static_cast<FtpConnection*>(self);
    if (connection->AbortRequested() && !impl->uploadEnded) {
        // Cancelled: the data ends here, the data connection is reset as it
        // closes (what is still on its way is dropped), and the server's reply
        // to the upload is still read, on this connection. Once it has come the
        // server is done with the file, so that a clean-up after it holds, and
        // the link stays in step for that clean-up.
        connection->ResetDataConnection();
        impl->uploadEnded = true;
    }
    if (impl->uploadEnded)
        return 0;
    size_t left = impl->upload->size() - impl->uploadOffset;
    size_t n = std::min(left, size * count);
    std::copy_n(impl->upload->data() + impl->uploadOffset, n, data);
    impl->uploadOffset += n;
    static_cast<FtpConnection*>(self)->m_transferred += n;
    return n;
}

int FtpConnection::OnSocket(void* self, int socket, int)
{
    static_cast<FtpConnection*>(self)->m_impl->opened.push_back(socket);
    return CURL_SOCKOPT_OK;
}

int FtpConnection::OnProgress(void* self, std::int64_t downTotal, std::int64_t, std::int64_t upTotal,
                              std::int64_t upNow)
{
    auto* connection = static_cast<FtpConnection*>(self);
    connection->m_impl->uploadSent = upNow;
    std::int64_t total = downTotal > 0 ? downTotal : upTotal;
    if (total > 0)
        connection->m_expected = total;
    if (!connection->AbortRequested())
        return 0;
    if (connection->CancelWaits())
        return 0;
    connection->ResetDataConnection();
    return 1;
}

int FtpConnection::OnCloseSocket(void* self, curl_socket_t socket)
{
    // A server that stops taking an upload (a full disk) may close the data
    // connection at once and say why on the control connection; curl then
    // fails on the data connection and closes the control connection unread.
    // What the server said is kept as it goes, for the failure to show.
    auto* connection = static_cast<FtpConnection*>(self);
    Impl& impl = *connection->m_impl;
    // The control connection: the one kept from the last request, else the
    // first one this request opened (it logged in anew).
    const curl_socket_t control = impl.uploadControl != CURL_SOCKET_BAD ? impl.uploadControl
                                  : impl.opened.empty()                ? CURL_SOCKET_BAD
                                                                       : impl.opened.front();
    if (impl.upload && socket == control && impl.refusal.empty() && !connection->AbortRequested()) {
        // The reply follows the close of the data connection closely.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        std::string pending;
        while (platform::PeekSocket(static_cast<long long>(socket), &pending, 4096) ==
                   platform::SocketState::Idle &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Only a whole refusal, its lines as the header callback joins them.
        std::string reply;
        size_t start = 0;
        while (start < pending.size()) {
            const size_t end = pending.find('\n', start);
            if (end == std::string::npos)
                break;
            const std::string line = TrimLineEnd(DropTelnetSequences(pending.substr(start, end - start)));
            reply += (reply.empty() ? "" : "\n") + line;
            start = end + 1;
            if (FinalReplyCode(line) >= 400) {
                impl.refusal = reply;
                break;
            }
        }
    }
    platform::CloseSocket(static_cast<long long>(socket));
    return 0;
}

bool FtpConnection::CancelWaits()
{
    Impl& impl = *m_impl;
    if (!impl.upload)
        return false;
    // The data has ended, or all of it is sent: only the server's reply is
    // awaited, as long as the response time-out lets it.
    if (impl.uploadEnded || impl.uploadSent >= static_cast<std::int64_t>(impl.upload->size()))
        return true;
    // Else the data is ended at curl's next call for more (OnRead), which
    // comes once the server has taken what curl has in hand; a server that
    // takes nothing meanwhile has the upload broken off.
    const auto now = std::chrono::steady_clock::now();
    if (impl.endBy == std::chrono::steady_clock::time_point())
        impl.endBy = now + std::chrono::seconds(5);
    return now < impl.endBy;
}

void FtpConnection::ResetDataConnection()
{
    // The server then stops taking an upload at once instead of taking what is
    // still on its way (and writing it after the temporary was deleted).
    curl_socket_t control = CURL_SOCKET_BAD;
    curl_easy_getinfo(m_impl->easy, CURLINFO_ACTIVESOCKET, &control);
    for (curl_socket_t socket : m_impl->opened) {
        if (socket != control)
            platform::ResetOnClose(static_cast<long long>(socket));
    }
}

// Before anything is sent: a link the server has closed (or on which it sent an
// unasked "421 ...") is reported as dropped instead of being silently re-opened.
bool FtpConnection::CheckLink(const wxString& carried)
{
    const bool learn = !m_telnetKnown && CarriesIac(carried);
    m_error.Clear();
    m_replies.clear();
    m_partialReply.clear();
    if (!m_impl->easy)
        return Fail(ftperr::kDisconnected, "Not connected to an FTP server.");
    if (m_lost)
        return Fail(ftperr::kFtpDropped, "The connection to the FTP server was closed.");
    // One request at a time: a call made while another runs (from a handler run
    // inside it) is refused, never interleaved.
    if (m_openStream || m_impl->running)
        return Fail(ftperr::kTransferInProgress, "The FTP connection is busy with another transfer.");
    curl_socket_t socket = m_impl->controlSocket;
    if (socket == CURL_SOCKET_BAD)
        return learn ? LearnTelnet() : true;  // no cached link (curl closed it after an error): the next request logs in again
    std::string pending;
    switch (platform::PeekSocket(static_cast<long long>(socket), &pending)) {
    case platform::SocketState::Idle:
        return learn ? LearnTelnet() : true;
    case platform::SocketState::Pending: {
        m_lost = true;
        std::string reply = ScanFtpReply(pending + "\n").reply;
        m_error.response = Utf8ToCString(reply.c_str());
        m_error.replyCode = ReplyCode(reply);
        return Fail(reply.compare(0, 3, "421") == 0 ? ftperr::kExtendedError : ftperr::kFtpDropped,
                    m_error.response.empty() ? wxString("The connection to the FTP server was closed.")
                                             : m_error.response);
    }
    case platform::SocketState::Closed:
        m_lost = true;
        return Fail(ftperr::kFtpDropped, "The connection to the FTP server was closed.");
    }
    return true;
}

bool FtpConnection::LearnTelnet()
{
    m_telnet = false;
    if (m_impl->controlSocket == CURL_SOCKET_BAD) {
        // No link kept: a request that only logs in makes one.
        BeginRequest(wxString::FromUTF8(m_impl->baseUrl));
        curl_easy_setopt(m_impl->easy, CURLOPT_NOBODY, 1L);
        if (!Perform())
            return false;
        m_replies.clear();
        if (m_impl->controlSocket == CURL_SOCKET_BAD)
            return true;  // nothing to ask on: 0xFF goes as it is
    }
    std::string received;
    const long long socket = static_cast<long long>(m_impl->controlSocket);
    const bool answered = platform::ExchangeOnSocket(
        socket, kTelnetProbe, static_cast<int>(m_timeOuts.responseSeconds * 1000), [this] { return AbortRequested(); },
        [](const std::string& bytes) { return ScanFtpReply(bytes).complete; }, received);
    if (!answered) {
        // The link is out of step with what curl expects on it: it is given up,
        // and the next request logs in again.
        platform::ShutdownSocket(socket);
        if (AbortRequested())
            return Fail(ftperr::kCancelled, "The transfer was cancelled.");
        if (received.empty() && platform::PeekSocket(socket) == platform::SocketState::Closed) {
            m_lost = true;
            return Fail(ftperr::kFtpDropped, "The connection to the FTP server was closed.");
        }
        return Fail(ftperr::kTimeout, "The FTP server did not answer in time.");
    }
    m_telnet = ScanFtpReply(received).telnet;
    m_telnetKnown = true;
    return true;
}

std::string FtpConnection::OnWire(const std::string& bytes) const
{
    if (!m_telnet || bytes.find('\xff') == std::string::npos)
        return bytes;
    std::string doubled;
    doubled.reserve(bytes.size() + 8);
    for (char c : bytes) {
        doubled += c;
        if (c == '\xff')
            doubled += c;
    }
    return doubled;
}

bool FtpConnection::BeginRequest(const wxString& url)
{
    CURL* easy = m_impl->easy;
    curl_easy_reset(easy);
    m_impl->errorText[0] = '\0';
    m_impl->sink = Sink::None;
    m_impl->buffer.clear();
    m_impl->file = nullptr;
    m_impl->fileFailed = false;
    m_impl->upload = nullptr;
    m_impl->uploadOffset = 0;
    m_impl->uploadEnded = false;
    m_impl->endBy = std::chrono::steady_clock::time_point();
    m_impl->uploadSent = 0;
    m_impl->refusal.clear();
    m_impl->listing = false;
    m_impl->opened.clear();
    m_impl->finished = false;
    m_impl->result = CURLE_OK;
    m_transferred = 0;
    m_expected = -1;
    m_tooLarge = false;

    curl_easy_setopt(easy, CURLOPT_URL, Utf8(url).c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(easy, CURLOPT_USERNAME, Utf8(m_loginUser).c_str());
    curl_easy_setopt(easy, CURLOPT_PASSWORD, m_impl->password.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, m_impl->errorText);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, m_timeOuts.connectSeconds);
    curl_easy_setopt(easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, m_timeOuts.responseSeconds);
    curl_easy_setopt(easy, CURLOPT_ACCEPTTIMEOUT_MS, m_timeOuts.connectSeconds * 1000L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, m_timeOuts.stallSeconds);
    curl_easy_setopt(easy, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(easy, CURLOPT_FTP_SKIP_PASV_IP, 1L);
    curl_easy_setopt(easy, CURLOPT_FTPPORT, m_passive ? nullptr : "-");
    curl_easy_setopt(easy, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &FtpConnection::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &FtpConnection::OnWrite);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_READFUNCTION, &FtpConnection::OnRead);
    curl_easy_setopt(easy, CURLOPT_READDATA, this);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &FtpConnection::OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
    curl_sockopt_callback onSocket = [](void* self, curl_socket_t socket, curlsocktype) {
        return FtpConnection::OnSocket(self, socket, 0);
    };
    curl_easy_setopt(easy, CURLOPT_SOCKOPTFUNCTION, onSocket);
    curl_easy_setopt(easy, CURLOPT_SOCKOPTDATA, this);
    curl_closesocket_callback onClose = [](void* self, curl_socket_t socket) {
        return FtpConnection::OnCloseSocket(self, socket);
    };
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, onClose);
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, this);
    return true;
}

// Drives the request until it ends, or (with `untilData`) until some data came.
// True while the request runs or when it ended well.
bool FtpConnection::RunTransfer(bool untilData)
{
    Impl& impl = *m_impl;
    if (!impl.running) {
        curl_multi_add_handle(impl.multi, impl.easy);
        impl.running = true;
    }
    for (;;) {
        int active = 0;
        curl_multi_perform(impl.multi, &active);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(impl.multi, &queued)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == impl.easy) {
                impl.result = message->data.result;
                impl.finished = true;
            }
        }
        if (impl.finished) {
            // Asked while the handle is still in the multi handle, where curl can
            // tell which cached connection it used.
            impl.controlSocket = CURL_SOCKET_BAD;
            curl_easy_getinfo(impl.easy, CURLINFO_ACTIVESOCKET, &impl.controlSocket);
            FinishTransfer();
            return impl.result == CURLE_OK;
        }
        if (untilData && !impl.buffer.empty())
            return true;
        if (AbortRequested() && !CancelWaits()) {
            // Stopped in the middle: the data connection is reset, so that the
            // server stops taking an upload at once instead of taking what is
            // still on its way (and writing it after the temporary was deleted).
            ResetDataConnection();
            FinishTransfer();
            impl.result = CURLE_ABORTED_BY_CALLBACK;
            return false;
        }
        // curl's own time-outs end every request; the poll waits for sockets and
        // wakes often enough for a cancel to take effect at once.
        curl_multi_poll(impl.multi, nullptr, 0, 50, nullptr);
    }
}

void FtpConnection::FinishTransfer()
{
    if (m_impl->running && m_impl->multi && m_impl->easy) {
        // A request removed before its end loses its connection.
        if (!m_impl->finished)
            m_impl->controlSocket = CURL_SOCKET_BAD;
        curl_multi_remove_handle(m_impl->multi, m_impl->easy);
    }
    m_impl->running = false;
}

bool FtpConnection::Perform()
{
    if (RunTransfer(false))
        return true;
    return FailFromCurl(m_impl->result);
}

bool FtpConnection::FailFromCurl(int curlCode)
{
    if (!m_partialReply.empty()) {
        m_replies.push_back(m_partialReply);
        m_partialReply.clear();
    }
    // The server's refusal of an upload whose data connection it broke.
    const bool refused = !m_impl->refusal.empty() &&
                         (curlCode == CURLE_SEND_ERROR || curlCode == CURLE_RECV_ERROR || curlCode == CURLE_PARTIAL_FILE);
    if (refused && (m_replies.empty() || ReplyCode(m_replies.back()) < 400))
        m_replies.push_back(m_impl->refusal);
    m_error.response = m_replies.empty() ? wxString() : Utf8ToCString(m_replies.back().c_str());
    m_error.replyCode = m_replies.empty() ? 0 : ReplyCode(m_replies.back());
    wxString curlText = m_impl->errorText[0] ? Utf8ToCString(m_impl->errorText)
                                             : Utf8ToCString(curl_easy_strerror(static_cast<CURLcode>(curlCode)));
    const bool dataRefused = m_loggedIn && !m_replies.empty() &&
                             (ReplyCode(m_replies.back()) == 227 || ReplyCode(m_replies.back()) == 229);
    int code;
    switch (curlCode) {
    case CURLE_COULDNT_RESOLVE_HOST:
        code = ftperr::kNameNotResolved;
        break;
    case CURLE_COULDNT_CONNECT:
        // After a reply that named a data port (227, 229) it is that port
        // which refused: the login itself is fine. Otherwise the server went
        // after the login (the next request logs in again).
        if (dataRefused)
            code = ftperr::kNoDataConnection;
        else
            code = m_loggedIn ? ftperr::kConnectionReset : ftperr::kCannotConnect;
        break;
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_ACCEPT_TIMEOUT:
    case CURLE_FTP_PORT_FAILED:
        // Active mode: the server did not reach the editor's data port.
        code = ftperr::kNoDataConnection;
        break;
    case CURLE_OPERATION_TIMEDOUT:
        code = ftperr::kTimeout;
        break;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
        code = refused ? ftperr::kExtendedError : ftperr::kConnectionReset;
        break;
    default:
        code = ftperr::kExtendedError;
        break;
    }
    // A server that ends the session says so with 421: that reply is what counts.
    for (const std::string& reply : m_replies) {
        if (reply.compare(0, 3, "421") == 0) {
            code = ftperr::kExtendedError;
            m_error.response = Utf8ToCString(reply.c_str());
            m_error.replyCode = 421;
        }
    }
    if (m_impl->fileFailed)
        return Fail(ftperr::kExtendedError, "The local file could not be written.");
    if (curlCode == CURLE_WRITE_ERROR && !m_tooLarge && !m_replies.empty()) {
        // Ended on an answer curl could not read (see OnHeader): it stands.
        m_error.code = ftperr::kExtendedError;
        m_error.message = m_error.response;
        return false;
    }
    if (curlCode == CURLE_ABORTED_BY_CALLBACK || AbortRequested())
        return Fail(ftperr::kCancelled, "The transfer was cancelled.");
    if (m_tooLarge)
        return Fail(ftperr::kLimitReached,
                    wxString::Format("The file is larger than %llu MB, more than the editor takes from a server.",
                                     static_cast<unsigned long long>(GetFtpLimits().fileBytes >> 20)));
    if (curlCode == CURLE_PARTIAL_FILE) {
        m_error.code = ftperr::kTransferCut;
        m_error.message = "The transfer was cut: fewer bytes arrived than the file holds.";
        return false;
    }
    m_error.code = code;
    // A refusal shows the server's own words; anything else the editor's: the
    // library's texts speak of its internals ("response reading failed").
    (void)curlText;
    if (code == ftperr::kExtendedError && m_error.replyCode >= 400) {
        m_error.message = m_error.response;
    } else {
        switch (code) {
        case ftperr::kNameNotResolved:
            m_error.message = "The name of the FTP server could not be found.";
            break;
        case ftperr::kCannotConnect:
            m_error.message = "The FTP server could not be reached.";
            break;
        case ftperr::kTimeout:
            m_error.message = "The FTP server did not answer in time.";
            break;
        case ftperr::kConnectionReset:
            m_error.message = "The connection to the FTP server was lost.";
            break;
        case ftperr::kNoDataConnection:
            if (m_error.replyCode >= 400) {
                // The server refused the data port the editor named (EPRT,
                // PORT): it never tried to connect; its answer says why.
                const std::string reply = CStringToUtf8(m_error.response);
                m_error.message = "The data connection could not be made: the FTP server refused it (it answered \"" +
                                  Utf8ToCString(reply.substr(0, reply.find('\n')).c_str()) + "\").";
                break;
            }
            m_error.message = m_passive ? "The data connection to the FTP server could not be made: the port "
                                          "it named for the data refused the connection."
                                        : "The data connection could not be made: the FTP server did not "
                                          "connect back to the editor.";
            break;
        default:
            // No reply explains it: the link itself failed.
            if (m_loggedIn) {
                m_error.code = code = ftperr::kConnectionReset;
                m_error.message = "The connection to the FTP server was lost.";
            } else {
                m_error.message = "The FTP server's answer could not be understood.";
            }
            break;
        }
    }
    if (IsConnectionLost(m_error))
        m_lost = true;
    return false;
}

bool FtpConnection::Connect(const wxString& host, const wxString& user, const wxString& password, int port,
                            bool passive, const FtpTimeOuts& timeOuts)
{
    Close(0);
    m_error.Clear();
    m_lost = false;
    m_loggedIn = false;
    m_telnet = false;
    m_telnetKnown = false;
    if (HasUnsafeCommandChars(host) || HasUnsafeCommandChars(user) || HasUnsafeCommandChars(password))
        return CheckName(host + user + password);
    // The host goes into the URL: only a name or an address, nothing that would
    // change what the URL means.
    if (host.empty() || host.find_first_of("/?#@\\ ") != wxString::npos)
        return Fail(ftperr::kNameNotResolved, "\"" + host + "\" is not a valid host name.");
    m_host = host;
    m_user = user;
    // RFC 1635: a login without a name is the anonymous one, whose password is
    // by custom a mail address of sorts.
    m_loginUser = user.empty() ? wxString("anonymous") : user;
    m_port = port > 0 && port <= 65535 ? port : 21;
    m_passive = passive;
    m_timeOuts = timeOuts;
    m_impl->password = Utf8(user.empty() && password.empty() ? wxString("anonymous@") : password);
    m_impl->multi = curl_multi_init();
    m_impl->easy = curl_easy_init();
    if (!m_impl->multi || !m_impl->easy) {
        Close(0);
        return Fail(ftperr::kCannotConnect, "The FTP layer could not be started.");
    }
    std::string hostPart = Utf8(host);
    if (hostPart.find(':') != std::string::npos && hostPart.front() != '[')
        hostPart = "[" + hostPart + "]";  // an IPv6 address
    m_impl->baseUrl = "ftp://" + hostPart + ":" + std::to_string(m_port) + "/";

    m_replies.clear();
    m_partialReply.clear();
    BeginRequest(wxString::FromUTF8(m_impl->baseUrl));
    curl_easy_setopt(m_impl->easy, CURLOPT_NOBODY, 1L);
    if (!Perform()) {
        FtpError error = m_error;
        Close(0);
        m_error = error;
        m_lost = false;
        return false;
    }
    char* entry = nullptr;
    curl_easy_getinfo(m_impl->easy, CURLINFO_FTP_ENTRY_PATH, &entry);
    m_homeFolder = entry && *entry ? ResolveRemotePath(Utf8ToCString(entry), "/") : wxString("/");
    m_currentFolder = m_homeFolder;
    static std::atomic<std::uint64_t> lastId{0};
    m_id = ++lastId;
    m_loggedIn = true;
    RemoveLeftTemporaries();
    return true;
}

void FtpConnection::RemoveLeftTemporaries()
{
    std::vector<FtpLeftTemporary> left = LeftTemporariesOf(m_host, m_port, m_user);
    if (left.empty())
        return;
    std::vector<FtpLeftTemporary> gone;
    for (const FtpLeftTemporary& temporary : left) {
        const wxString folder = temporary.path.BeforeLast('/').empty() ? wxString("/") : temporary.path.BeforeLast('/');
        const wxString name = temporary.path.AfterLast('/');
        if (SendCommands({"DELE " + name}, folder)) {
            gone.push_back(temporary);
            continue;
        }
        if (m_error.code != ftperr::kExtendedError)
            break;  // the link failed: the rest waits for another login
        // Refused: gone already, or kept (by a server that still writes it, in
        // a folder that lets nothing be deleted): the record goes only once the
        // server shows it is not there.
        bool known = false;
        const bool there = IsThere(folder, name, known);
        if (known && !there)
            gone.push_back(temporary);
        else if (!known && m_error.code != ftperr::kExtendedError)
            break;
    }
    ForgetLeftTemporaries(gone);
    m_error.Clear();
    m_replies.clear();
}

bool FtpConnection::SetCurrentDirectory(const wxString& folder)
{
    if (!CheckName(folder) || !CheckLink(folder + m_currentFolder))
        return false;
    wxString target = ResolveRemotePath(folder, m_currentFolder);
    // Entering the folder for a request proves it exists; PWD makes sure a round
    // trip happens even when the link is already in that folder.
    BeginRequest(UrlFor(target, true));
    curl_easy_setopt(m_impl->easy, CURLOPT_NOBODY, 1L);
    curl_slist* quote = curl_slist_append(nullptr, "PWD");
    curl_easy_setopt(m_impl->easy, CURLOPT_POSTQUOTE, quote);
    bool ok = Perform();
    curl_slist_free_all(quote);
    if (!ok)
        return false;
    m_currentFolder = target;
    return true;
}

bool FtpConnection::IsAlive()
{
    if (!CheckLink(m_currentFolder))
        return false;
    BeginRequest(UrlFor(m_currentFolder, true));
    curl_easy_setopt(m_impl->easy, CURLOPT_NOBODY, 1L);
    curl_slist* quote = curl_slist_append(nullptr, "NOOP");
    curl_easy_setopt(m_impl->easy, CURLOPT_QUOTE, quote);
    bool ok = Perform();
    curl_slist_free_all(quote);
    return ok;
}

bool FtpConnection::SendCommands(const std::vector<wxString>& commands, const wxString& folder)
{
    wxString carried = folder + m_currentFolder;
    for (const wxString& command : commands) {
        if (!CheckName(command))
            return false;
        carried += command;
    }
    if (!CheckLink(carried))
        return false;
    wxString target = folder.empty() ? m_currentFolder : ResolveRemotePath(folder, m_currentFolder);
    BeginRequest(UrlFor(target, true));
    curl_easy_setopt(m_impl->easy, CURLOPT_NOBODY, 1L);
    // "*" lets curl go on after a refusal, so the link stays up; the replies are
    // checked here, one per command, in order.
    curl_slist* quote = nullptr;
    for (const wxString& command : commands)
        quote = curl_slist_append(quote, ("*" + OnWire(RemoteNameToBytes(command))).c_str());
    curl_easy_setopt(m_impl->easy, CURLOPT_POSTQUOTE, quote);
    bool ok = Perform();
    curl_slist_free_all(quote);
    if (!ok)
        return false;
    if (m_replies.size() < commands.size())
        return Fail(ftperr::kExtendedError, "The FTP server did not answer every command.");
    size_t first = m_replies.size() - commands.size();
    for (size_t i = first; i < m_replies.size(); ++i) {
        int code = ReplyCode(m_replies[i]);
        if (code >= 400 || code < 100) {
            m_error.response = Utf8ToCString(m_replies[i].c_str());
            m_error.replyCode = code;
            Fail(ftperr::kExtendedError, m_error.response);
            if (IsConnectionLost(m_error))
                m_lost = true;
            return false;
        }
    }
    return true;
}

bool FtpConnection::Rename(const wxString& from, const wxString& to)
{
    return SendCommands({"RNFR " + from, "RNTO " + to});
}

bool FtpConnection::Remove(const wxString& path)
{
    return SendCommands({"DELE " + path});
}

bool FtpConnection::CreateDirectory(const wxString& path)
{
    return SendCommands({"MKD " + path});
}

bool FtpConnection::RemoveDirectory(const wxString& path)
{
    return SendCommands({"RMD " + path});
}

bool FtpConnection::Chmod(const wxString& octalMode, const wxString& path)
{
    if (octalMode.length() < 3 || octalMode.length() > 4 || octalMode.find_first_not_of("01234567") != wxString::npos)
        return Fail(ftperr::kInvalidName, "\"" + octalMode + "\" is not a permission mode.");
    return SendCommands({"SITE chmod " + octalMode + " " + path});
}

std::unique_ptr<FtpDataStream> FtpConnection::OpenList(bool hidden, const wxString& folder, const wxString& pattern)
{
    if (!CheckName(folder) || !CheckName(pattern) || !CheckLink(folder + pattern + m_currentFolder))
        return nullptr;
    wxString target = folder.empty() ? m_currentFolder : ResolveRemotePath(folder, m_currentFolder);
    std::string command = "LIST";
    if (!pattern.empty() && pattern != "*")
        command += " " + RemoteNameToBytes(pattern);
    else if (hidden)
        command += " -a";
    command = OnWire(command);
    BeginRequest(UrlFor(target, true));
    curl_easy_setopt(m_impl->easy, CURLOPT_CUSTOMREQUEST, command.c_str());
    m_impl->sink = Sink::Buffer;
    m_impl->listing = true;
    auto stream = std::make_unique<FtpDataStream>(this);
    if (!RunTransfer(true)) {
        FailFromCurl(m_impl->result);
        if (m_error.replyCode == 450)
            m_error.code = ftperr::kNoMoreFiles;
        return nullptr;
    }
    // Still running, or finished with all its data in the buffer: the stream
    // hands it out and ends when both are done.
    m_openStream = stream.get();
    return stream;
}

bool FtpConnection::ReadStream(FtpDataStream& stream, std::string& block, size_t maxBytes)
{
    Impl& impl = *m_impl;
    if (impl.buffer.empty() && impl.running) {
        if (!RunTransfer(true)) {
            FailFromCurl(impl.result);
            stream.m_error = m_error;
            EndStream(stream);
            return false;
        }
    }
    if (impl.buffer.empty()) {
        EndStream(stream);
        return false;
    }
    size_t n = std::min(maxBytes, impl.buffer.size());
    block.assign(impl.buffer, 0, n);
    impl.buffer.erase(0, n);
    return true;
}

void FtpConnection::EndStream(FtpDataStream& stream)
{
    stream.m_done = true;
    if (m_openStream == &stream) {
        m_openStream = nullptr;
        if (m_impl->running) {
            // The reader stopped early: abandoning the transfer costs the link (the
            // server still sends), which curl closes; the next request logs in again.
            FinishTransfer();
        }
        m_impl->buffer.clear();
        m_impl->sink = Sink::None;
    }
}

bool FtpConnection::ConfirmLength(const wxString& absolutePath, std::uint64_t received, bool& confirmed)
{
    confirmed = false;
    curl_off_t announced = -1;
    curl_easy_getinfo(m_impl->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    std::uint64_t expected = 0;
    // The server's own SIZE reply, read past any Telnet commands in it (curl
    // reads "213 26" followed by a go-ahead as 0).
    std::uint64_t told = 0;
    bool sized = false;
    for (const std::string& reply : m_replies)
        sized = sized || ParseSizeReply(reply, told);
    if (sized) {
        expected = told;
    } else if (announced >= 0) {
        // curl has checked it (a shorter transfer is its "partial file").
        expected = static_cast<std::uint64_t>(announced);
    } else {
        // Neither SIZE nor the transfer reply told the length: the listing does.
        size_t slash = absolutePath.rfind('/');
        wxString folder = slash == 0 ? wxString("/") : absolutePath.substr(0, slash);
        wxString name = absolutePath.substr(slash + 1);
        FtpError error = m_error;
        FtpListReader reader(this);
        reader.SetAskLongListing(false);
        bool found = false;
        if (reader.StartList("*", true, folder) || reader.StartList("*", false, folder)) {
            // Read to its end (bounded): a listing left half read costs the link.
            // A link's listed size is that of the link itself (its target's
            // name), no length of what the transfer brings.
            while (reader.ParseListLine()) {
                const FtpListEntry& entry = reader.Entry();
                const bool link = !entry.permissions.empty() && entry.permissions[0] == 'l';
                if (!found && !link && reader.GetListRawName() == name && !entry.size.empty()) {
                    found = true;
                    expected = reader.GetListSize();
                }
            }
        }
        m_error = error;
        if (!found)
            return true;
    }
    confirmed = true;
    if (expected == received)
        return true;
    m_error.Clear();
    m_error.code = ftperr::kTransferCut;
    if (received < expected) {
        m_error.message = wxString::Format("The transfer of \"%s\" was cut: %llu of %llu bytes arrived.",
                                           RemoteDisplayName(absolutePath), static_cast<unsigned long long>(received),
                                           static_cast<unsigned long long>(expected));
    } else {
        m_error.message = wxString::Format("The transfer of \"%s\" brought %llu bytes, more than the %llu the "
                                           "server lists for it.",
                                           RemoteDisplayName(absolutePath), static_cast<unsigned long long>(received),
                                           static_cast<unsigned long long>(expected));
    }
    return false;
}

bool FtpConnection::ReadFile(const wxString& path, std::string& bytes, bool* confirmed)
{
    bytes.clear();
    if (confirmed)
        *confirmed = false;
    if (!CheckName(path) || !CheckLink(path + m_currentFolder))
        return false;
    wxString target = ResolveRemotePath(path, m_currentFolder);
    BeginRequest(UrlFor(target, false));
    m_impl->sink = Sink::Buffer;
    bool ok = Perform();
    if (ok)
        bytes.swap(m_impl->buffer);
    m_impl->buffer.clear();
    m_impl->sink = Sink::None;
    if (!ok)
        return false;
    bool checked = false;
    if (!ConfirmLength(target, bytes.size(), checked)) {
        bytes.clear();
        return false;
    }
    if (confirmed)
        *confirmed = checked;
    return true;
}

bool FtpConnection::GetFile(const wxString& path, const wxString& localPath)
{
    if (!CheckName(path) || !CheckLink(path + m_currentFolder))
        return false;
    platform::AtomicFileWriter writer;
    std::string why;
    if (!writer.Open(Utf8(localPath), &why))
        return Fail(ftperr::kExtendedError, Utf8ToCString(why.c_str()));
    wxString target = ResolveRemotePath(path, m_currentFolder);
    BeginRequest(UrlFor(target, false));
    m_impl->sink = Sink::File;
    m_impl->file = &writer;
    bool ok = Perform();
    m_impl->file = nullptr;
    m_impl->sink = Sink::None;
    if (!ok)
        return false;  // the writer drops what it wrote; the old local file stays
    bool confirmed = false;
    if (!ConfirmLength(target, m_transferred.load(), confirmed))
        return false;
    if (!confirmed) {
        m_error.Clear();
        return Fail(ftperr::kTransferCut, "The server did not tell the length of \"" + RemoteDisplayName(target) +
                                              "\", so a cut transfer could not be told from a whole one; the "
                                              "local file was not replaced.");
    }
    if (!writer.Commit(&why))
        return Fail(ftperr::kExtendedError, Utf8ToCString(why.c_str()));
    return true;
}

bool FtpConnection::PutFile(const wxString& path, const std::string& bytes)
{
    if (!CheckName(path) || !CheckLink(path + m_currentFolder))
        return false;
    BeginRequest(UrlFor(ResolveRemotePath(path, m_currentFolder), false));
    curl_easy_setopt(m_impl->easy, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(m_impl->easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(bytes.size()));
    // Small blocks: a cancel ends the data at curl's next call for more.
    curl_easy_setopt(m_impl->easy, CURLOPT_UPLOAD_BUFFERSIZE, 16384L);
    // The reply to an upload comes once the server has taken in all that was
    // on its way to it (the whole of the socket buffers on a slow link), which
    // may take longer than a reply to a command.
    curl_easy_setopt(m_impl->easy, CURLOPT_SERVER_RESPONSE_TIMEOUT,
                     std::max(m_timeOuts.responseSeconds, m_timeOuts.stallSeconds));
    m_impl->upload = &bytes;
    m_impl->uploadControl = m_impl->controlSocket;
    bool ok = Perform();
    const bool ended = m_impl->uploadEnded;
    m_impl->upload = nullptr;
    // An upload whose data a cancel ended fails as cancelled, whatever the
    // server made of what it got.
    if (ended) {
        if (!m_partialReply.empty()) {
            m_replies.push_back(m_partialReply);
            m_partialReply.clear();
        }
        m_error.Clear();
        return Fail(ftperr::kCancelled, "The transfer was cancelled.");
    }
    if (ok && m_impl->uploadOffset != bytes.size())
        return Fail(ftperr::kConnectionAborted, "The upload ended before all data was sent.");
    const long refusal = m_error.replyCode;
    if (!ok && m_error.code != ftperr::kCancelled && SaysNoRoom(refusal, m_error.response)) {
        m_error.code = ftperr::kExtendedError;
        m_error.message = NoRoomMessage(ResolveRemotePath(path, m_currentFolder), m_error.response);
    } else if (!ok && (m_error.code == ftperr::kTransferCut || refusal == 451 || refusal == 426)) {
        m_error.message = CutUploadMessage(ResolveRemotePath(path, m_currentFolder), m_error.response);
    }
    return ok;
}

bool FtpConnection::ForEachEntry(const wxString& folder, const std::function<void(const FtpListReader&)>& each)
{
    FtpListReader reader(this);
    reader.SetAskLongListing(false);
    if (!reader.StartList("*", true, folder) &&
        (IsConnectionLost(m_error) || m_error.code == ftperr::kCancelled ||
         m_error.code == ftperr::kNoDataConnection || !reader.StartList("*", false, folder)))
        return m_error.code == ftperr::kNoMoreFiles;
    while (reader.ParseListLine())
        each(reader);
    if (reader.Error().Failed()) {
        m_error = reader.Error();
        return false;
    }
    return !reader.LimitReached();
}

bool FtpConnection::ConfirmUpload(const wxString& target, std::uint64_t expected, bool fromListing)
{
    size_t slash = target.rfind('/');
    wxString folder = slash == 0 ? wxString("/") : target.substr(0, slash);
    wxString name = target.substr(slash + 1);
    std::uint64_t held = 0;
    bool known = false;
    if (SendCommands({"SIZE " + name}, folder) && !m_replies.empty())
        known = ParseSizeReply(m_replies.back(), held);
    if (IsConnectionLost(m_error) || m_error.code == ftperr::kCancelled)
        return false;
    // A listing shows a link's own length, never that of the file behind it.
    if (!known && fromListing) {
        ForEachEntry(folder, [&](const FtpListReader& reader) {
            if (reader.GetListRawName() == name && reader.Entry().permissions[0] == '-' &&
                !reader.Entry().size.empty()) {
                held = reader.GetListSize();
                known = true;
            }
        });
        if (IsConnectionLost(m_error) || m_error.code == ftperr::kCancelled)
            return false;
    }
    m_error.Clear();
    if (!known || held == expected)
        return true;  // without SIZE or a listed length, the transfer's own reply stands
    return Fail(ftperr::kTransferCut,
                wxString::Format("The upload of \"%s\" was cut: the server holds %llu of %llu bytes.",
                                 RemoteDisplayName(target), static_cast<unsigned long long>(held),
                                 static_cast<unsigned long long>(expected)));
}

bool FtpConnection::StoreBegan() const
{
    for (const std::string& reply : m_replies) {
        const int code = ReplyCode(reply);
        if (code >= 100 && code < 200)
            return true;
    }
    return false;
}

bool FtpConnection::Relogin()
{
    if (IsOpen())
        return true;
    if (!m_loggedIn || m_impl->password.empty())
        return false;
    const wxString folder = m_currentFolder;
    std::string password = m_impl->password;
    const std::atomic<bool>* abort = m_abort;
    m_abort = nullptr;
    const bool ok = Connect(m_host, m_user, Utf8ToCString(password.c_str()), m_port, m_passive, m_timeOuts);
    m_abort = abort;
    std::fill(password.begin(), password.end(), '\0');
    if (ok)
        m_currentFolder = folder;
    return ok;
}

bool FtpConnection::IsThere(const wxString& folder, const wxString& name, bool& known)
{
    known = false;
    std::uint64_t size = 0;
    if (SendCommands({"SIZE " + name}, folder) && !m_replies.empty() && ParseSizeReply(m_replies.back(), size)) {
        known = true;
        return true;
    }
    if (m_error.Failed() && m_error.code != ftperr::kExtendedError)
        return false;
    // A SIZE refused says little (some servers refuse it in ASCII mode, or for
    // names they do not show): the listing tells.
    bool there = false;
    const bool listed = ForEachEntry(folder, [&](const FtpListReader& reader) {
        if (reader.GetListRawName() == name)
            there = true;
    });
    if (listed) {
        known = true;
        m_error.Clear();
        return there;
    }
    // A folder that is gone holds nothing.
    const wxString said = m_error.response.Lower();
    if (m_error.code == ftperr::kExtendedError &&
        (said.Contains("no such file") || said.Contains("not found") || said.Contains("does not exist")))
        known = true;
    return false;
}

void FtpConnection::DropTemporary(const wxString& folder, const wxString& temporary, bool began)
{
    // The clean-up itself is not cancelled, and a lost link is logged in again.
    const FtpError error = m_error;
    const std::vector<std::string> replies = m_replies;
    const std::atomic<bool>* abort = m_abort;
    m_abort = nullptr;
    // Whether the temporary is there; unknown when the server did not answer.
    enum class Seen { There, Away, Kept, Unknown };
    auto look = [&] {
        bool known = false;
        const bool there = IsThere(folder, temporary, known);
        if (known)
            return there ? Seen::There : Seen::Away;
        // A refusal that does not say the file is missing leaves it recorded.
        return m_error.code == ftperr::kExtendedError ? Seen::Kept : Seen::Unknown;
    };
    bool gone = false;
    if (!began) {
        // Refused before any data: nothing should be there; a plain deletion
        // covers a server that made the file all the same.
        if (IsOpen())
            gone = SendCommands({"DELE " + temporary}, folder) || m_error.code == ftperr::kExtendedError;
    } else {
        // A server may still be taking the data of the broken upload (what was
        // on its way when it broke), or write it under the name only at its end:
        // the temporary is looked for until it has stayed away a moment, and
        // deleted each time it shows again. A link that fails meanwhile, or
        // that answers nothing (a server busy with the broken upload may keep
        // still on the link that carried it), is left for a new login.
        const auto settle = std::chrono::milliseconds(1500);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(m_timeOuts.stallSeconds);
        auto away = std::chrono::steady_clock::now();
        bool deleted = false;
        int logins = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            if (!IsOpen() && (++logins > 3 || !Relogin()))
                break;
            if (!deleted) {
                // Deleted, or refused by a server that still holds the file
                // (the look that follows tells).
                const bool answered =
                    SendCommands({"DELE " + temporary}, folder) || m_error.code == ftperr::kExtendedError;
                if (!IsOpen())
                    continue;
                if (!answered) {
                    Abandon();
                    continue;
                }
                deleted = true;
                away = std::chrono::steady_clock::now();
                continue;
            }
            const Seen seen = look();
            if (!IsOpen())
                continue;
            if (seen == Seen::Unknown) {
                Abandon();
                continue;
            }
            if (seen == Seen::Kept)
                break;
            if (seen == Seen::There) {
                deleted = false;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                continue;
            }
            if (std::chrono::steady_clock::now() - away >= settle) {
                gone = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    // A server that could not be reached gets the deletion at the next login.
    if (!gone)
        RememberLeftTemporary({m_host, m_port, m_user, ResolveRemotePath(temporary, folder)});
    m_abort = abort;
    m_error = error;
    m_replies = replies;
}

bool FtpConnection::GetStamp(const wxString& path, FtpFileStamp& stamp)
{
    stamp = FtpFileStamp();
    const wxString target = ResolveRemotePath(path, m_currentFolder);
    size_t slash = target.rfind('/');
    const wxString folder = slash == 0 ? wxString("/") : target.substr(0, slash);
    const wxString name = target.substr(slash + 1);
    auto stopped = [this] { return IsConnectionLost(m_error) || m_error.code == ftperr::kCancelled; };
    bool timeKnown = false;
    bool sizeKnown = false;
    if (SendCommands({"MDTM " + name}, folder) && !m_replies.empty())
        timeKnown = ParseMdtmReply(m_replies.back(), stamp.time);
    if (stopped())
        return false;
    if (SendCommands({"SIZE " + name}, folder) && !m_replies.empty())
        sizeKnown = ParseSizeReply(m_replies.back(), stamp.size);
    if (stopped())
        return false;
    if (!timeKnown || !sizeKnown) {
        ForEachEntry(folder, [&](const FtpListReader& reader) {
            const FtpListEntry& entry = reader.Entry();
            // A link's own entry tells nothing of the file it leads to.
            if (reader.GetListRawName() != name || entry.permissions[0] != '-')
                return;
            if (!sizeKnown && !entry.size.empty()) {
                stamp.size = reader.GetListSize();
                sizeKnown = true;
            }
            if (!timeKnown) {
                stamp.time = entry.month + " " + entry.day + " " + entry.timeOrYear;
                timeKnown = true;
            }
        });
        if (stopped())
            return false;
    }
    m_error.Clear();
    stamp.known = timeKnown && sizeKnown;
    return true;
}

bool FtpConnection::PutFileReplacing(const wxString& path, const std::string& bytes, FtpSaveReport* report,
                                     const FtpFileStamp* expected)
{
    FtpSaveReport local;
    FtpSaveReport& done = report ? *report : local;
    done = FtpSaveReport();
    if (!CheckName(path))
        return false;
    wxString target = ResolveRemotePath(path, m_currentFolder);
    auto split = [](const wxString& whole, wxString& folder, wxString& name) {
        size_t slash = whole.rfind('/');
        folder = slash == 0 ? wxString("/") : whole.substr(0, slash);
        name = whole.substr(slash + 1);
    };
    wxString folder;
    wxString name;
    split(target, folder, name);
    // Without a data connection nothing can be listed, read or written.
    auto stopped = [](const FtpError& error) {
        return IsConnectionLost(error) || error.code == ftperr::kCancelled || error.code == ftperr::kNoDataConnection;
    };

    // The file replaced, as the listing shows it: its mode, owner and group, and
    // whether it is a link. A link is followed to the file it leads to: that one
    // takes the bytes and the link stays as it is (some servers refuse to write
    // through a link at all).
    FtpListEntry old;
    bool exists = false;
    bool listed = false;
    bool unresolvedLink = false;
    for (int hop = 0;; ++hop) {
        exists = false;
        listed = ForEachEntry(folder, [&](const FtpListReader& reader) {
            if (reader.GetListRawName() == name) {
                old = reader.Entry();
                exists = true;
            }
        });
        if (stopped(m_error))
            return false;
        if (!listed || !exists || old.permissions[0] != 'l')
            break;
        if (old.linkTarget.empty() || hop == 8 || HasUnsafeCommandChars(RemoteNameFromBytes(old.linkTarget))) {
            unresolvedLink = true;
            break;
        }
        target = ResolveRemotePath(RemoteNameFromBytes(old.linkTarget), folder);
        split(target, folder, name);
        if (target == "/" || name.empty()) {
            unresolvedLink = true;
            break;
        }
    }
    done.written = target;
    const bool link = unresolvedLink;

    // Another writer may have replaced the file since it was read or last saved.
    if (expected && expected->known && exists && !link) {
        // One command on the common road: MDTM; the length is the listing's.
        FtpFileStamp now;
        bool timeKnown = false;
        if (SendCommands({"MDTM " + name}, folder) && !m_replies.empty())
            timeKnown = ParseMdtmReply(m_replies.back(), now.time);
        if (stopped(m_error))
            return false;
        if (!timeKnown)
            now.time = old.month + " " + old.day + " " + old.timeOrYear;
        bool sizeKnown = false;
        if (!old.size.empty() && old.size.size() < 20) {
            now.size = std::stoull(old.size);
            sizeKnown = true;
        } else if (SendCommands({"SIZE " + name}, folder) && !m_replies.empty()) {
            sizeKnown = ParseSizeReply(m_replies.back(), now.size);
        }
        if (stopped(m_error))
            return false;
        m_error.Clear();
        now.known = sizeKnown;
        if (now.known && now != *expected) {
            m_error.Clear();
            return Fail(ftperr::kChangedOnServer,
                        "\"" + RemoteDisplayName(target) + "\" has been changed on the server since it was opened "
                                                          "or last saved.");
        }
    }

    auto finish = [&]() {
        FtpFileStamp stamp;
        const FtpError error = m_error;
        if (GetStamp(target, stamp))
            done.stamp = stamp;
        m_error = error;
        return true;
    };

    auto writeInPlace = [&](const wxString& why) {
        done.inPlace = why;
        // The old bytes first: a write in place that fails half way has cut the
        // file, and they are what puts it back.
        std::string before;
        if (exists) {
            bool confirmed = false;
            if (!ReadFile(target, before, &confirmed)) {
                if (stopped(m_error))
                    return false;
                const FtpError refusal = m_error;
                m_error.Clear();
                m_error.replyCode = refusal.replyCode;
                m_error.response = refusal.response;
                return Fail(ftperr::kExtendedError,
                            "It would have to be written in place (" + why +
                                "), and its present text could not be read first to put it back should the "
                                "write fail: " +
                                refusal.message);
            }
        }
        const bool stored = PutFile(target, bytes);
        const bool began = stored || StoreBegan();
        if (stored && ConfirmUpload(target, bytes.size(), !link))
            return finish();
        const FtpError failure = m_error;
        if (!began) {
            done.serverCopy = FtpSaveReport::ServerCopy::Untouched;
            return false;
        }
        // Put back what was there, over a new login when the link went, and not
        // stopped by the user's Cancel.
        const std::atomic<bool>* abort = m_abort;
        m_abort = nullptr;
        bool restored = false;
        for (int attempt = 0; attempt < 2 && !restored; ++attempt) {
            if (!Relogin())
                break;
            if (exists)
                restored = PutFile(target, before) && ConfirmUpload(target, before.size(), !link);
            else
                restored = SendCommands({"DELE " + name}, folder);
            if (!restored && IsOpen())
                break;  // refused, not lost: a second try would be refused too
        }
        m_abort = abort;
        if (restored) {
            done.serverCopy = FtpSaveReport::ServerCopy::PutBack;
            // The file is as the editor left it: the next save is no change
            // made by someone else.
            FtpFileStamp stamp;
            if (GetStamp(target, stamp))
                done.stamp = stamp;
        } else {
            done.serverCopy = FtpSaveReport::ServerCopy::Incomplete;
            if (exists)
                done.keptAt = KeepLocalCopy(target, before);
        }
        m_error = failure;
        return false;
    };
    if (!listed)
        return writeInPlace("the folder could not be listed, so the file's mode was not known");
    if (link)
        return writeInPlace("it is a link whose target the listing does not show");

    static std::mt19937 random{std::random_device{}()};
    wxString temporary = wxString::Format(".%s.%06x.part", name, static_cast<unsigned>(random() & 0xFFFFFF));
    const bool stored = PutFile(ResolveRemotePath(temporary, folder), bytes);
    if (stored && AbortRequested()) {
        // The cancel came while the server's reply was awaited: the temporary
        // is whole, but the file is not replaced.
        DropTemporary(folder, temporary, true);
        m_error.Clear();
        return Fail(ftperr::kCancelled, "The transfer was cancelled.");
    }
    if (!stored) {
        FtpError refusal = m_error;
        // The user knows the file, not its temporary.
        const long code = refusal.replyCode;
        if (refusal.code != ftperr::kCancelled && SaysNoRoom(code, refusal.response))
            refusal.message = NoRoomMessage(target, refusal.response);
        else if (refusal.code == ftperr::kTransferCut || code == 451 || code == 426)
            refusal.message = CutUploadMessage(target, refusal.response);
        const bool began = StoreBegan();
        DropTemporary(folder, temporary, began);
        m_error = refusal;
        // A folder that does not let the user make a file (550, 553) may still
        // hold a file the user may write.
        if (stopped(refusal) || began || (refusal.replyCode != 550 && refusal.replyCode != 553))
            return false;
        return writeInPlace("the folder does not let a new file be made beside it");
    }
    if (exists) {
        // The temporary shows the owner and group a new file gets; a rename would
        // hand them to the file.
        FtpListEntry made;
        bool madeFound = false;
        bool relisted = ForEachEntry(folder, [&](const FtpListReader& reader) {
            if (reader.GetListRawName() == temporary) {
                made = reader.Entry();
                madeFound = true;
            }
        });
        if (stopped(m_error)) {
            DropTemporary(folder, temporary, true);
            return false;
        }
        if (!relisted || !madeFound || made.owner != old.owner || made.group != old.group) {
            DropTemporary(folder, temporary, true);
            wxString owner = wxString::FromUTF8(old.owner + (old.group.empty() ? "" : ":" + old.group));
            return writeInPlace(!relisted || !madeFound ? wxString("the folder could not be listed again")
                                                        : "it belongs to " + owner + ", which a new copy would not");
        }
    }
    wxString mode = exists ? FormatChmodMode(wxString::FromUTF8(old.permissions)) : wxString();
    if (!mode.empty() && !SendCommands({"SITE chmod " + mode + " " + temporary}, folder)) {
        FtpError refusal = m_error;
        DropTemporary(folder, temporary, true);
        if (stopped(refusal)) {
            m_error = refusal;
            return false;
        }
        return writeInPlace("the server refused to give the new copy the file's mode (" + refusal.response + ")");
    }
    if (!SendCommands({"RNFR " + temporary, "RNTO " + name}, folder)) {
        DropTemporary(folder, temporary, true);
        return false;
    }
    // A server may answer the rename as done and still hold the old file
    // under the name (one that takes a name's last blank for no part of it
    // renames to a name of its own): the file must show the length written.
    FtpFileStamp after;
    if (GetStamp(target, after) && after.known && after.size != bytes.size()) {
        m_error.Clear();
        return Fail(ftperr::kTransferCut,
                    wxString::Format("The FTP server answered that \"%s\" was replaced, but it still shows %llu "
                                     "bytes where %zu were written: the text was not saved.",
                                     RemoteDisplayName(target), static_cast<unsigned long long>(after.size),
                                     bytes.size()));
    }
    m_error.Clear();
    done.stamp = after;
    return true;
}

bool FtpConnection::ListNames(const wxString& folder, std::vector<wxString>& names, std::vector<bool>* isFolder)
{
    names.clear();
    if (isFolder)
        isFolder->clear();
    FtpListReader reader(this);
    reader.SetAskLongListing(false);
    if (!reader.StartList("*", false, folder)) {
        if (m_error.code == ftperr::kNoMoreFiles) {
            m_error.Clear();
            return true;
        }
        return false;
    }
    while (reader.ParseListLine()) {
        if (reader.IsDotsEntry())
            continue;
        names.push_back(reader.GetListRawName());
        if (isFolder)
            isFolder->push_back(reader.IsDirectoryEntry());
    }
    if (reader.Error().Failed()) {
        m_error = reader.Error();
        return false;
    }
    // A name missing from a listing cut short proves nothing.
    if (reader.LimitReached())
        return SetError(ftperr::kLimitReached, reader.LimitMessage());
    return true;
}
