#include "core/UnsavedCopies.h"

#include "platform/AtomicFile.h"
#include "platform/FileNames.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cerrno>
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

std::string FolderOrState(const std::string& folder)
{
    return folder.empty() ? platform::StateFolder() : folder;
}

bool Exists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

// True when the file holds UTF-8 characters only, which a document takes back
// byte for byte. Read in blocks: a copy may be as large as its document.
bool HoldsUtf8Text(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    std::string block;
    size_t carried = 0;
    bool good = true;
    for (;;) {
        block.resize(carried + (1 << 16));
        const ssize_t n = ::read(fd, block.data() + carried, block.size() - carried);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            good = false;
            break;
        }
        const size_t size = carried + static_cast<size_t>(n);
        size_t i = 0;
        while (i < size) {
            const size_t length = platform::Utf8CharacterLength(block.data() + i, size - i);
            if (length == 0)
                break;
            i += length;
        }
        carried = size - i;
        // What is left is a character cut by the block's end, or no character.
        if (carried >= 4 || (carried > 0 && n == 0)) {
            good = false;
            break;
        }
        if (n == 0)
            break;
        block.erase(0, i);
    }
    ::close(fd);
    return good;
}

}  // namespace

std::string FormatUnsavedRecord(const wxString& path, const wxString& title)
{
    return std::string(kHeader) + "path=" + Escape(path) + "\ntitle=" + Escape(title) + "\n";
}

bool ParseUnsavedRecord(const std::string& bytes, wxString& path, wxString& title)
{
    const size_t header = std::strlen(kHeader);
    if (bytes.size() > kMaxRecord || bytes.compare(0, header, kHeader) != 0 || bytes.back() != '\n')
        return false;
    bool hasPath = false, hasTitle = false;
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
            hasPath = Unescape(value, path);
            if (!hasPath || (!path.empty() && !path.StartsWith("/")))
                return false;
        } else if (key == "title" && !hasTitle) {
            hasTitle = Unescape(value, title);
            if (!hasTitle)
                return false;
        } else {
            return false;
        }
    }
    return hasPath && hasTitle;
}

bool WriteUnsavedCopy(const wxString& path, const wxString& title, const std::string& text, std::string* error,
                      const std::string& given)
{
    const std::string folder = FolderOrState(given);
    if (folder.empty()) {
        if (error)
            *error = "No private state folder for the copy";
        return false;
    }
    std::string name = folder + "/" + kPrefix + "XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        if (error)
            *error = "Cannot create a copy in \"" + folder + "\"";
        return false;
    }
    ::close(fd);
    // The record comes last: a copy without one was not written whole.
    if (!platform::WriteFileAtomicWithMode(name, text, 0600, error) ||
        !platform::WriteFileAtomicWithMode(name + kRecordSuffix, FormatUnsavedRecord(path, title), 0600, error)) {
        std::remove(name.c_str());
        return false;
    }
    return true;
}

std::vector<UnsavedCopy> FindUnsavedCopies(bool includeKept, const std::string& given,
                                           std::vector<std::string>* keptAside)
{
    std::vector<UnsavedCopy> found;
    const std::string folder = FolderOrState(given);
    DIR* dir = folder.empty() ? nullptr : ::opendir(folder.c_str());
    if (!dir)
        return found;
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
            // The writer was stopped before the copy was whole: there is nothing to offer.
            std::remove(copy.textFile.c_str());
            continue;
        }
        // A record that cannot be read or names nothing to open the text in,
        // and a text a document cannot take back as it is: the text goes aside
        // (first, so that it is never a copy without a record, which is
        // removed), then its record, and neither is offered again.
        if (!platform::ReadWholeFile(copy.recordFile, record) ||
            !ParseUnsavedRecord(record, copy.path, copy.title) || !HoldsUtf8Text(copy.textFile)) {
            std::string textAside;
            if (platform::KeepAside(copy.textFile, ".bad", &textAside)) {
                platform::KeepAside(copy.recordFile, ".bad");
                if (keptAside)
                    keptAside->push_back(textAside);
            }
            continue;
        }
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
    return found;
}

bool ReadUnsavedText(const UnsavedCopy& copy, std::string& text, std::string* error)
{
    return platform::ReadWholeFile(copy.textFile, text, error);
}

void RemoveUnsavedCopy(const UnsavedCopy& copy)
{
    std::remove(copy.recordFile.c_str());
    std::remove(copy.textFile.c_str());
}

bool KeepUnsavedCopy(const UnsavedCopy& copy)
{
    if (copy.kept)
        return true;
    return std::rename(copy.recordFile.c_str(), (copy.textFile + kKeptSuffix).c_str()) == 0;
}
