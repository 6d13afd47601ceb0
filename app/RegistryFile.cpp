#include "app/RegistryFile.h"

#include "platform/AtomicFile.h"

#include <wx/log.h>
#include <wx/mstream.h>

#include <cctype>
#include <cerrno>
#include <cstring>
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

}  // namespace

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
    wxMemoryOutputStream out;
    if (!Save(out))
        return false;
    std::string text(static_cast<size_t>(out.GetSize()), '\0');
    if (!text.empty())
        out.CopyTo(text.data(), text.size());
    if (text == m_written)
        return true;
    std::string error;
    if (!platform::WriteFileAtomic(m_path, text, &error)) {
        wxLogError("%s", wxString::FromUTF8(error.c_str()));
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
