/*
 * Keeps a record file in the user's state folder listing upload temporaries left on servers, one
 * tab-separated line per entry with escaped host, user and path around a decimal port.
 * RememberLeftTemporary, LeftTemporariesOf and ForgetLeftTemporaries each hold an exclusive lock
 * on a sibling ".lock" file while they read the whole record and, for the first and last, write it
 * back atomically or delete it once empty. Entries pass Usable both before they are stored and
 * before they are handed out. Lines that do not parse back are dropped.
 */
#include "ftp/FtpLeftTemporaries.h"
#include "ftp/FtpConnection.h"
#include "platform/AtomicFile.h"

#include <algorithm>
#include <cctype>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const char kRecordName[] = "ftp-temporaries";
constexpr size_t kMaxRecords = 1000;  // the oldest go first beyond this

// Writes '%', every control byte and DEL as '%' plus two uppercase hex digits, so a tab becomes
// "%09" and '%' becomes "%25"; bytes from 0x80 up pass unchanged, which keeps UTF-8 intact.
std::string Escape(const std::string& field)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : field) {
        if (c == '%' || c < 0x20 || c == 0x7F) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Accepts uppercase hex only, matching what Escape writes; "%0a" is therefore rejected.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// False on a raw control byte, a truncated or non-hex code, or any code Escape would not have
// written.
bool Unescape(const std::string& field, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < field.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(field[i]);
        if (c < 0x20 || c == 0x7F)
            return false;
        if (c != '%') {
            out += static_cast<char>(c);
            continue;
        }
        // A code needs two more characters: for "%09" (size 3) at i = 0, 2 >= 3 is false and it is
        // read.
        if (i + 2 >= field.size())
            return false;
        const int high = HexDigit(field[i + 1]);
        const int low = HexDigit(field[i + 2]);
        if (high < 0 || low < 0)
            return false;
        const char decoded = static_cast<char>(high * 16 + low);
        // Only what Escape writes as a code is read as one: one text, one line.
        if (decoded != '%' && static_cast<unsigned char>(decoded) >= 0x20 && decoded != 0x7F)
            return false;
        out += decoded;
        i += 2;
    }
    return true;
}

// Relies on wxString::FromUTF8 giving an empty string for invalid UTF-8; an empty input counts as
// valid.
bool ValidUtf8(const std::string& bytes)
{
    return bytes.empty() || !wxString::FromUTF8(bytes.data(), bytes.size()).empty();
}

// Empty when there is no state folder; every caller then does nothing.
std::string RecordPath()
{
    const std::string folder = platform::StateFolder();
    return folder.empty() ? std::string() : folder + "/" + kRecordName;
}

// Holds the record for one change, so that two editors do not lose each
// other's notes.
class RecordLock {
public:
    explicit RecordLock(const std::string& record)
    {
        if (record.empty())
            return;
        // When the lock file cannot be opened, m_fd stays -1 and the caller goes on without the
        // lock; the lock is released when the destructor closes the descriptor.
        m_fd = ::open((record + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (m_fd >= 0)
            ::flock(m_fd, LOCK_EX);
    }
    ~RecordLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    RecordLock(const RecordLock&) = delete;
    RecordLock& operator=(const RecordLock&) = delete;

private:
    int m_fd = -1;
};

// Reads at most 1 MiB; any read that fails yields an empty list, as does a missing record.
std::vector<FtpLeftTemporary> ReadRecord(const std::string& record)
{
    std::string bytes;
    if (record.empty() || !platform::ReadWholeFile(record, bytes, nullptr, 1u << 20))
        return {};
    return ParseLeftTemporaries(bytes);
}

// An empty list removes the record instead of leaving an empty file; the unlink result is not
// checked.
bool WriteRecord(const std::string& record, const std::vector<FtpLeftTemporary>& temporaries)
{
    if (temporaries.empty()) {
        ::unlink(record.c_str());
        return true;
    }
    return platform::WriteFileAtomicWithMode(record, FormatLeftTemporaries(temporaries), 0600);
}

// The path must be absolute, already in the form ResolveRemotePath gives it against "/", and end
// in an upload temporary's name.
bool Usable(const FtpLeftTemporary& temporary)
{
    return temporary.path.StartsWith("/") && !HasUnsafeCommandChars(temporary.path) &&
           !HasUnsafeCommandChars(temporary.host) && !HasUnsafeCommandChars(temporary.user) &&
           IsUploadTemporaryName(temporary.path.AfterLast('/')) &&
           ResolveRemotePath(temporary.path, "/") == temporary.path;
}

}  // namespace

std::string FormatLeftTemporaries(const std::vector<FtpLeftTemporary>& temporaries)
{
    std::string out;
    for (const FtpLeftTemporary& temporary : temporaries) {
        // The path goes through RemoteNameToBytes so the server's own name bytes are stored.
        out += Escape(temporary.host.utf8_string()) + '\t' + std::to_string(temporary.port) + '\t' +
               Escape(temporary.user.utf8_string()) + '\t' + Escape(RemoteNameToBytes(temporary.path)) + '\n';
    }
    return out;
}

std::vector<FtpLeftTemporary> ParseLeftTemporaries(const std::string& bytes)
{
    std::vector<FtpLeftTemporary> out;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        // A final line with no '\n' is taken as cut short and ignored.
        if (end == std::string::npos)
            break;  // a line without its end was cut short
        const std::string line = bytes.substr(start, end - start);
        start = end + 1;
        std::vector<std::string> fields;
        size_t from = 0;
        for (;;) {
            const size_t tab = line.find('\t', from);
            // Empty fields are kept, so "a\t\tb\tc" gives four fields with an empty user.
            fields.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
            if (tab == std::string::npos)
                break;
            from = tab + 1;
        }
        // At most five digits keeps std::stoi from throwing; "70000" passes here and fails the
        // range check below.
        if (fields.size() != 4 || fields[1].empty() || fields[1].size() > 5 ||
            !std::all_of(fields[1].begin(), fields[1].end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const int port = std::stoi(fields[1]);
        std::string host, user, path;
        // Host and path must be non-empty; the user may be empty.
        if (port < 1 || port > 65535 || !Unescape(fields[0], host) || !Unescape(fields[2], user) ||
            !Unescape(fields[3], path) || host.empty() || !ValidUtf8(host) || !ValidUtf8(user) || path.empty())
            continue;
        FtpLeftTemporary temporary;
        temporary.host = wxString::FromUTF8(host);
        temporary.port = port;
        temporary.user = wxString::FromUTF8(user);
        temporary.path = RemoteNameFromBytes(path);
        out.push_back(temporary);
    }
    return out;
}

bool IsUploadTemporaryName(const wxString& name)
{
    // "." + the file's name + "." + six hex digits + ".part"
    if (name.size() < 14 || name[0] != '.' || !name.EndsWith(".part"))
        return false;
    const wxString stem = name.substr(0, name.size() - 5);
    // The stem keeps at least "." + name + "." + six digits, and the dot seven from its end must
    // precede the digits, as in ".a.0f3c9e.part".
    if (stem.size() < 9 || stem[stem.size() - 7] != '.')
        return false;
    // Only lowercase hex digits are accepted here.
    for (size_t i = stem.size() - 6; i < stem.size(); ++i) {
        const wxUniChar c = stem[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return name.find('/') == wxString::npos;
}

bool RememberLeftTemporary(const FtpLeftTemporary& temporary)
{
    if (!Usable(temporary))
        return false;
    const std::string record = RecordPath();
    if (record.empty())
        return false;
    RecordLock lock(record);
    std::vector<FtpLeftTemporary> temporaries = ReadRecord(record);
    // A duplicate is reported as noted without rewriting the record.
    if (std::find(temporaries.begin(), temporaries.end(), temporary) != temporaries.end())
        return true;
    temporaries.push_back(temporary);
    // Beyond kMaxRecords the front entries are dropped: with 1001 entries, the first one goes.
    if (temporaries.size() > kMaxRecords)
        temporaries.erase(temporaries.begin(), temporaries.end() - kMaxRecords);
    return WriteRecord(record, temporaries);
}

std::vector<FtpLeftTemporary> LeftTemporariesOf(const wxString& host, int port, const wxString& user)
{
    const std::string record = RecordPath();
    // Most logins find no record: they read nothing more.
    if (record.empty() || ::access(record.c_str(), F_OK) != 0)
        return {};
    RecordLock lock(record);
    std::vector<FtpLeftTemporary> out;
    for (const FtpLeftTemporary& temporary : ReadRecord(record)) {
        // The host matches without regard to case, the user and port exactly; Usable is checked
        // again because the file may have been edited.
        if (temporary.host.CmpNoCase(host) == 0 && temporary.port == port && temporary.user == user &&
            Usable(temporary))
            out.push_back(temporary);
    }
    return out;
}

void ForgetLeftTemporaries(const std::vector<FtpLeftTemporary>& gone)
{
    if (gone.empty())
        return;
    const std::string record = RecordPath();
    if (record.empty())
        return;
    RecordLock lock(record);
    std::vector<FtpLeftTemporary> temporaries = ReadRecord(record);
    // Every record entry equal to any entry of gone is removed; the write's result is not checked.
    temporaries.erase(std::remove_if(temporaries.begin(), temporaries.end(),
                                     [&](const FtpLeftTemporary& temporary) {
                                         return std::find(gone.begin(), gone.end(), temporary) != gone.end();
                                     }),
                      temporaries.end());
    WriteRecord(record, temporaries);
}
