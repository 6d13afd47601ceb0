#include "core/UnsavedCopies.h"

#include "core/TempFolder.h"
#include "platform/AtomicFile.h"
#include "platform/FileNames.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kHeader[] = "quillet-unsaved 1\n";
const char kPrefix[] = "unsaved-";
const char kRecordSuffix[] = ".doc";
const char kKeptSuffix[] = ".kept";
const size_t kUniqueLength = 6;
// The encoding codes (0-4) and line-end modes (CR LF, CR, LF) a record may name.
const int kEncodings = 5;
const int kEolModes = 3;
// A record names a path and a title: anything longer is not one of ours.
const size_t kMaxRecord = 64 * 1024;

std::string Escape(const wxString& value)
{
    std::string out;
    for (char c : std::string(value.utf8_str())) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

bool Unescape(const std::string& value, wxString& out)
{
    std::string raw;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            raw += value[i];
            continue;
        }
        if (++i == value.size())
            return false;
        if (value[i] == '\\')
            raw += '\\';
        else if (value[i] == 'n')
            raw += '\n';
        else
            return false;
    }
    // UTF-8 characters only: the toolkit's own conversion takes encoded
    // surrogates and values above U+10FFFF as characters, which no text
    // function can write back.
    for (size_t i = 0; i < raw.size();) {
        const size_t length = platform::Utf8CharacterLength(raw.data() + i, raw.size() - i);
        if (length == 0 || raw[i] == '\0')
            return false;
        i += length;
    }
    out = wxString::FromUTF8(raw.data(), raw.size());
    return raw.empty() || !out.empty();
}

bool IsCopyName(const std::string& name)
{
    const size_t prefix = std::strlen(kPrefix);
    if (name.size() != prefix + kUniqueLength || name.compare(0, prefix, kPrefix) != 0)
        return false;
    return std::all_of(name.begin() + static_cast<long>(prefix), name.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0; });
}

bool Exists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

std::string Utf8(const wxString& s) { return std::string(s.utf8_str()); }

}  // namespace

std::string FormatUnsavedRecord(const UnsavedRecord& record)
{
    std::string text = std::string(kHeader) + "path=" + Escape(record.path) + "\ntitle=" + Escape(record.title) + "\n";
    if (!record.remote.empty())
        text += "remote=" + Escape(record.remote) + "\n";
    if (record.encoding >= 0 && record.encoding < kEncodings)
        text += "encoding=" + std::to_string(record.encoding) + "\n";
    if (record.eol >= 0 && record.eol < kEolModes)
        text += "eol=" + std::to_string(record.eol) + "\n";
    if (record.hexBytes)
        text += "view=hex\n";
    return text;
}

std::string FormatUnsavedRecord(const wxString& path, const wxString& title, bool hexBytes)
{
    UnsavedRecord record;
    record.path = path;
    record.title = title;
    record.hexBytes = hexBytes;
    return FormatUnsavedRecord(record);
}

namespace {

// A small number written as the record writes it: one digit below `count`.
bool ReadCode(const std::string& value, int count, int& code)
{
    if (value.size() != 1 || value[0] < '0' || value[0] >= '0' + count)
        return false;
    code = value[0] - '0';
    return true;
}

}  // namespace

bool ParseUnsavedRecord(const std::string& bytes, UnsavedRecord& record)
{
    record = UnsavedRecord();
    const size_t header = std::strlen(kHeader);
    if (bytes.size() > kMaxRecord || bytes.compare(0, header, kHeader) != 0 || bytes.back() != '\n')
        return false;
    bool hasPath = false, hasTitle = false, hasView = false, hasRemote = false, hasEncoding = false, hasEol = false;
    size_t at = header;
    while (at < bytes.size()) {
        const size_t end = bytes.find('\n', at);
        const std::string line = bytes.substr(at, end - at);
        at = end + 1;
        const size_t equals = line.find('=');
        if (equals == std::string::npos)
            return false;
        const std::string key = line.substr(0, equals), value = line.substr(equals + 1);
        if (key == "path" && !hasPath) {
            hasPath = Unescape(value, record.path);
            if (!hasPath || (!record.path.empty() && !record.path.StartsWith("/")))
                return false;
        } else if (key == "title" && !hasTitle) {
            hasTitle = Unescape(value, record.title);
            if (!hasTitle)
                return false;
        } else if (key == "remote" && !hasRemote) {
            hasRemote = Unescape(value, record.remote);
            if (!hasRemote || record.remote.empty())
                return false;
        } else if (key == "encoding" && !hasEncoding) {
            hasEncoding = ReadCode(value, kEncodings, record.encoding);
            if (!hasEncoding)
                return false;
        } else if (key == "eol" && !hasEol) {
            hasEol = ReadCode(value, kEolModes, record.eol);
            if (!hasEol)
                return false;
        } else if (key == "view" && !hasView && value == "hex") {
            hasView = true;
            record.hexBytes = true;
        } else {
            return false;
        }
    }
    // A remote document's file is on its server: it has no local path.
    return hasPath && hasTitle && !(hasRemote && !record.path.empty());
}

bool ParseUnsavedRecord(const std::string& bytes, wxString& path, wxString& title, bool* hexBytes)
{
    UnsavedRecord record;
    if (!ParseUnsavedRecord(bytes, record))
        return false;
    path = record.path;
    title = record.title;
    if (hexBytes)
        *hexBytes = record.hexBytes;
    return true;
}

std::vector<std::string> UnsavedCopyFolders(bool create)
{
    std::vector<std::string> folders;
    auto add = [&folders](const std::string& folder) {
        if (!folder.empty() && std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    };
    // What survives longest first: the state folder is kept for good, /var/tmp
    // across a reboot, $TMPDIR (often emptied at a reboot) across a logout, and
    // the runtime folder is emptied when the user's last session ends, which is
    // when these copies are written.
    add(platform::StateFolder());
    add(Utf8(GetLastingTempFolder(create)));
    add(Utf8(GetUserTempFolder(create)));
    wxString runtime;
    if (wxGetEnv("XDG_RUNTIME_DIR", &runtime) && runtime.StartsWith("/"))
        add(Utf8(GetRuntimeFolder()));
    return folders;
}

namespace {

bool WriteCopyInto(const std::string& folder, const UnsavedRecord& record, const std::string& text, std::string* error,
                   std::string* writtenTo)
{
    std::string name = folder + "/" + kPrefix + "XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        if (error)
            *error = "Cannot create a copy in \"" + folder + "\"";
        return false;
    }
    ::close(fd);
    // The text comes whole (renamed over the empty file that holds its name),
    // then the record: a text without one is whole, an empty one may not be.
    if (!platform::WriteFileAtomicWithMode(name, text, 0600, error) ||
        !platform::WriteFileAtomicWithMode(name + kRecordSuffix, FormatUnsavedRecord(record), 0600,
                                           error)) {
        std::remove(name.c_str());
        return false;
    }
    if (writtenTo)
        *writtenTo = name;
    return true;
}

}  // namespace

bool WriteUnsavedCopy(const wxString& path, const wxString& title, const std::string& text, std::string* error,
                      const std::string& given, bool hexBytes, std::string* writtenTo)
{
    UnsavedRecord record;
    record.path = path;
    record.title = title;
    record.hexBytes = hexBytes;
    return WriteUnsavedCopy(record, text, error, given, writtenTo);
}

bool WriteUnsavedCopy(const UnsavedRecord& record, const std::string& text, std::string* error,
                      const std::string& given, std::string* writtenTo)
{
    const std::vector<std::string> folders = given.empty() ? UnsavedCopyFolders() : std::vector<std::string>{given};
    if (folders.empty()) {
        if (error)
            *error = "No private folder for the copy";
        return false;
    }
    // A folder that cannot take it (a full disk, no rights) leaves the next one.
    for (const std::string& folder : folders)
        if (WriteCopyInto(folder, record, text, error, writtenTo))
            return true;
    return false;
}

namespace {

void FindCopiesIn(const std::string& folder, bool includeKept, std::vector<UnsavedCopy>& found,
                  std::vector<std::string>* keptAside)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    std::vector<std::pair<long long, std::string>> names;
    std::vector<std::string> records;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        struct stat st;
        if (IsCopyName(name) && ::lstat((folder + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
            names.emplace_back(static_cast<long long>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, name);
        for (const char* suffix : {kRecordSuffix, kKeptSuffix}) {
            const size_t n = std::strlen(suffix);
            if (name.size() > n && name.compare(name.size() - n, n, suffix) == 0 &&
                IsCopyName(name.substr(0, name.size() - n)))
                records.push_back(name.substr(0, name.size() - n));
        }
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    for (const auto& entry : names) {
        UnsavedCopy copy;
        copy.textFile = folder + "/" + entry.second;
        std::string record;
        copy.recordFile = copy.textFile + kRecordSuffix;
        bool present = Exists(copy.recordFile);
        if (!present) {
            copy.recordFile = copy.textFile + kKeptSuffix;
            present = Exists(copy.recordFile);
            copy.kept = present;
        }
        if (!present) {
            // The writer was stopped before the record: the text was renamed
            // into place whole, unless it is the empty file that held its name.
            struct stat st;
            if (::lstat(copy.textFile.c_str(), &st) == 0 && st.st_size == 0) {
                std::remove(copy.textFile.c_str());
                continue;
            }
            copy.recordFile = copy.textFile + kRecordSuffix;
            copy.recordLost = true;
            found.push_back(copy);
            continue;
        }
        // A record that cannot be read or names nothing to open the text in:
        // the text goes aside (first, so that it is never a text without a
        // record, which is offered as untitled), then its record, and neither
        // is offered again.
        UnsavedRecord parsed;
        if (!platform::ReadWholeFile(copy.recordFile, record) || !ParseUnsavedRecord(record, parsed)) {
            std::string textAside;
            if (platform::KeepAside(copy.textFile, ".bad", &textAside)) {
                platform::KeepAside(copy.recordFile, ".bad");
                if (keptAside)
                    keptAside->push_back(textAside);
            }
            continue;
        }
        copy.path = parsed.path;
        copy.title = parsed.title;
        copy.remote = parsed.remote;
        copy.encoding = parsed.encoding;
        copy.eol = parsed.eol;
        copy.hexBytes = parsed.hexBytes;
        if (!copy.kept || includeKept)
            found.push_back(copy);
    }
    for (const std::string& name : records) {
        struct stat st;
        if (::lstat((folder + "/" + name).c_str(), &st) != 0) {
            std::remove((folder + "/" + name + kRecordSuffix).c_str());
            std::remove((folder + "/" + name + kKeptSuffix).c_str());
        }
    }
}

}  // namespace

std::vector<UnsavedCopy> FindUnsavedCopies(bool includeKept, const std::string& given,
                                           std::vector<std::string>* keptAside)
{
    std::vector<UnsavedCopy> found;
    for (const std::string& folder : given.empty() ? UnsavedCopyFolders(false) : std::vector<std::string>{given})
        FindCopiesIn(folder, includeKept, found, keptAside);
    return found;
}

bool ReadUnsavedText(const UnsavedCopy& copy, std::string& text, std::string* error)
{
    // The editing component holds at most INT_MAX bytes.
    return platform::ReadWholeFile(copy.textFile, text, error, static_cast<size_t>(INT_MAX));
}

void RemoveUnsavedCopy(const UnsavedCopy& copy)
{
    std::remove(copy.recordFile.c_str());
    std::remove(copy.textFile.c_str());
}

void RemoveUnsavedCopy(const std::string& textFile)
{
    std::remove((textFile + kRecordSuffix).c_str());
    std::remove(textFile.c_str());
}

bool KeepUnsavedCopy(const UnsavedCopy& copy)
{
    if (copy.kept)
        return true;
    const std::string kept = copy.textFile + kKeptSuffix;
    // A text whose record was lost is kept as the untitled document it is offered as.
    if (copy.recordLost)
        return platform::WriteFileAtomicWithMode(kept, FormatUnsavedRecord(wxString(), wxString()), 0600);
    return std::rename(copy.recordFile.c_str(), kept.c_str()) == 0;
}
