#include "app/RegistryFile.h"

#include "platform/AtomicFile.h"
#include "platform/FileNames.h"

#include <wx/log.h>
#include <wx/mstream.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsUniquePart(const std::string& text)
{
    if (text.size() != 6)
        return false;
    for (unsigned char c : text) {
        if (!std::isalnum(c))
            return false;
    }
    return true;
}

// The file holds two recent-file lists of at most a few dozen paths and the
// shortcut table: far less than this. Anything larger is not the editor's.
constexpr size_t kMaxRegistryBytes = 1024 * 1024;

// Takes what the toolkit's reader reports while it is alive.
class ProblemCapture : public wxLog {
public:
    explicit ProblemCapture(RegistryProblems& problems) : m_problems(problems), m_previous(wxLog::SetActiveTarget(this))
    {
    }
    ~ProblemCapture() override { wxLog::SetActiveTarget(m_previous); }

protected:
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&) override
    {
        if (level <= wxLOG_Warning)
            m_problems.Add(message);
    }

private:
    RegistryProblems& m_problems;
    wxLog* m_previous;
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// A backslash takes the character after it as it is; one at the end is dropped.
std::string Unescape(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && ++i == text.size())
            break;
        out += text[i];
    }
    return out;
}

// The group a header names, as the toolkit's reader takes it: a path from the
// root, whatever slashes begin or end it, "." and ".." taken as in a folder's
// path. Empty for the root; false for a ".." above it.
bool GroupPath(std::string_view name, std::string& path)
{
    std::vector<std::string> parts;
    const std::string plain = Unescape(name);
    for (size_t at = 0; at <= plain.size();) {
        size_t end = plain.find('/', at);
        if (end == std::string::npos)
            end = plain.size();
        const std::string part = plain.substr(at, end - at);
        at = end + 1;
        if (part.empty() || part == ".")
            continue;
        if (part != "..") {
            parts.push_back(part);
        } else if (parts.empty()) {
            return false;
        } else {
            parts.pop_back();
        }
    }
    path.clear();
    for (const std::string& part : parts)
        path += "/" + part;
    return true;
}

// The toolkit's reader finds groups and keys by name whatever their case
// ("[a]" and "[A]" are one group): the name as it compares them. It decodes
// the file as UTF-8, or as Latin-1 when the file is not valid UTF-8.
std::string CaseKey(const std::string& name, bool utf8)
{
    const wxString text =
        utf8 ? wxString::FromUTF8(name.data(), name.size()) : wxString(name.data(), wxConvISO8859_1, name.size());
    return text.Lower().utf8_string();
}

}  // namespace

void RegistryProblems::Add(const wxString& cause)
{
    ++count;
    if (shown.size() >= kShown)
        return;
    shown.push_back(cause.length() > kShownLength ? cause.Left(kShownLength) + "..." : cause);
}

wxString RegistryProblems::Text() const
{
    wxString text;
    for (const wxString& cause : shown) {
        if (!text.empty())
            text += "\n";
        text += cause;
    }
    if (count > shown.size())
        text += wxString::Format("\n... and %zu more.", count - shown.size());
    return text;
}

void RegistryFile::CheckText(const std::string& bytes, RegistryProblems& problems)
{
    // The lines as the toolkit's reader splits them (LF, CR LF or CR), and
    // what it skips with a message: a group name without its "]" or with text
    // after it or above the top, a key without "=", a key given twice in its
    // group; and what it does not expect at all: a group begun twice, a value
    // without a key, a zero byte (which it takes for the line's end). Names
    // are compared whatever their case, as that reader finds them.
    std::unordered_map<std::string, size_t> keys;    // "group\nkey" -> its line
    std::unordered_map<std::string, size_t> groups;  // group -> its header's line
    std::string group;
    size_t number = 0;
    // The toolkit's reader takes a file that begins with a UTF-16 mark as
    // UTF-16 (the editor writes UTF-8), and skips a UTF-8 mark.
    if (bytes.compare(0, 2, "\xfe\xff") == 0 || bytes.compare(0, 2, "\xff\xfe") == 0) {
        problems.Add("The file is not UTF-8 text: it begins with a UTF-16 or UTF-32 mark.");
        return;
    }
    const size_t start = bytes.compare(0, 3, "\xef\xbb\xbf") == 0 ? 3 : 0;
    const bool utf8 = wxConvUTF8.ToWChar(nullptr, 0, bytes.data() + start, bytes.size() - start) != wxCONV_FAILED;
    for (size_t at = start; at < bytes.size();) {
        size_t end = bytes.find_first_of("\r\n", at);
        if (end == std::string::npos)
            end = bytes.size();
        std::string_view line(bytes.data() + at, end - at);
        at = end + (bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        ++number;
        // The toolkit's reader stops at a zero byte, and so does its writer:
        // the rest of the line and its end would be lost.
        if (line.find('\0') != std::string_view::npos) {
            problems.Add(wxString::Format("Line %zu holds a zero byte.", number));
            continue;
        }
        size_t i = 0;
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        if (i == line.size() || line[i] == '#' || line[i] == ';')
            continue;
        if (line[i] == '[') {
            size_t close = i + 1;
            while (close < line.size() && line[close] != ']')
                close += line[close] == '\\' ? 2 : 1;
            if (close >= line.size()) {
                problems.Add(wxString::Format("Line %zu: the group name has no closing \"]\".", number));
                continue;
            }
            if (!GroupPath(line.substr(i + 1, close - i - 1), group)) {
                problems.Add(wxString::Format("Line %zu: the group name goes above the top.", number));
                continue;
            }
            // The toolkit's reader does not expect a group twice: it is
            // written once, with all its keys.
            if (!group.empty()) {
                const auto known = groups.emplace(CaseKey(group, utf8), number);
                if (!known.second) {
                    problems.Add(wxString::Format("Line %zu: the group was begun before, on line %zu.", number,
                                                  known.first->second));
                    continue;
                }
            }
            size_t after = close + 1;
            while (after < line.size() && (line[after] == ' ' || line[after] == '\t'))
                ++after;
            if (after < line.size() && line[after] != '#' && line[after] != ';')
                problems.Add(wxString::Format("Line %zu: text follows the group name.", number));
            continue;
        }
        size_t equals = i;
        while (equals < line.size() && line[equals] != '=')
            equals += line[equals] == '\\' ? 2 : 1;
        if (equals >= line.size()) {
            problems.Add(wxString::Format("Line %zu: a key without \"=\" and a value.", number));
            continue;
        }
        size_t keyEnd = equals;
        while (keyEnd > i && IsBlank(line[keyEnd - 1]))
            --keyEnd;
        // The blanks at the end go before the backslashes (also one that
        // takes a blank as it is).
        const std::string name = Unescape(line.substr(i, keyEnd - i));
        if (name.empty()) {
            problems.Add(wxString::Format("Line %zu: a value without its key.", number));
            continue;
        }
        std::string key = CaseKey(group, utf8);
        key += '\n';
        key += CaseKey(name, utf8);
        const auto known = keys.emplace(std::move(key), number);
        if (!known.second)
            problems.Add(wxString::Format("Line %zu: the key was given before in its group, on line %zu.", number,
                                          known.first->second));
    }
}

std::unique_ptr<RegistryFile> RegistryFile::Open(const wxString& appName, const wxString& vendor,
                                                 const wxString& path, RegistryProblems& problems)
{
    const std::string file = path.utf8_string();
    struct stat st;
    if (::lstat(file.c_str(), &st) == 0 || errno != ENOENT) {
        std::string bytes, error;
        if (!platform::ReadWholeFile(file, bytes, &error, kMaxRegistryBytes))
            problems.Add(platform::DisplayText(error));
        else
            CheckText(bytes, problems);
        if (!problems.empty())
            return nullptr;
    }
    ProblemCapture capture(problems);
    return std::make_unique<RegistryFile>(appName, vendor, path);
}

RegistryFile::RegistryFile(const wxString& appName, const wxString& vendor, const wxString& path)
    : wxFileConfig(appName, vendor, path, wxString(), wxCONFIG_USE_LOCAL_FILE), m_path(path.utf8_string())
{
    // The toolkit's own write (remove the old file, then rename) never runs.
    DisableAutoSave();
    platform::ReadWholeFile(m_path, m_written);
}

// Written by its owner's Flush calls only: a file that could not be read is kept
// aside as it was.
RegistryFile::~RegistryFile() = default;

bool RegistryFile::Flush(bool)
{
    m_error.clear();
    wxMemoryOutputStream out;
    if (!Save(out)) {
        m_error = "Its text could not be made.";
        return false;
    }
    std::string text(static_cast<size_t>(out.GetSize()), '\0');
    if (!text.empty())
        out.CopyTo(text.data(), text.size());
    if (text == m_written)
        return true;
    std::string error;
    if (!platform::WriteFileAtomic(m_path, text, &error)) {
        m_error = platform::DisplayText(error);
        return false;
    }
    m_written = std::move(text);
    return true;
}

bool RegistryFile::AdoptOrphan(const wxString& given)
{
    const std::string path = given.utf8_string();
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 || errno != ENOENT)
        return false;
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return false;
    const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
    const std::string name = path.substr(slash + 1);
    const std::string stem = name.substr(0, name.rfind('.') == 0 ? name.size() : name.rfind('.'));
    const std::string ours = "." + name + ".quillet-";
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return false;
    std::string newest;
    struct timespec newestTime = {0, 0};
    while (dirent* entry = ::readdir(dir)) {
        const std::string candidate = entry->d_name;
        std::string unique;
        if (candidate.compare(0, ours.size(), ours) == 0)
            unique = candidate.substr(ours.size());
        else if (candidate.compare(0, stem.size(), stem) == 0)
            unique = candidate.substr(stem.size());
        if (!IsUniquePart(unique))
            continue;
        // A file of ours that no running writer holds.
        const int fd = ::openat(::dirfd(dir), candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat cst;
        const bool usable = ::fstat(fd, &cst) == 0 && S_ISREG(cst.st_mode) && cst.st_uid == ::geteuid() &&
                            cst.st_size > 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        ::close(fd);
        if (!usable)
            continue;
        if (newest.empty() || cst.st_mtim.tv_sec > newestTime.tv_sec ||
            (cst.st_mtim.tv_sec == newestTime.tv_sec && cst.st_mtim.tv_nsec > newestTime.tv_nsec)) {
            newest = candidate;
            newestTime = cst.st_mtim;
        }
    }
    ::closedir(dir);
    if (newest.empty())
        return false;
    return ::rename((folder + "/" + newest).c_str(), path.c_str()) == 0;
}
