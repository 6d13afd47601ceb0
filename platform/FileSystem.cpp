/*
 * Creates and checks per-user private folders, writes and renames files without replacing what
 * exists, moves files to the trash through GIO, empties folders by descriptor, and holds an
 * instance lock on a shared file. Folder removal works through open descriptors with openat,
 * fstatat and unlinkat and does not follow symbolic links, so a link inside the tree is unlinked,
 * not entered. Functions that report failure take an optional error string, which SetError fills
 * only when one is given. InstanceLock keeps one descriptor with a shared flock from Acquire until
 * Release or destruction; IsOnlyHolder tries to upgrade it to exclusive to learn whether another
 * process holds the same file.
 */
#include "platform/FileSystem.h"

#include <gio/gio.h>

#include <cerrno>
#include <functional>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace platform {
namespace {

void SetError(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
}

std::string Errno(int e) { return std::strerror(e); }

// Deletes the entries of an open folder, recursing into sub-folders by handle;
// entries `keep` names are left (at this level only).
bool RemoveContentsAt(int dirFd, const std::function<bool(const std::string&)>& keep = nullptr)
{
    // On success fdopendir takes over dirFd and closedir below closes it; on failure it is closed
    // here, so the descriptor passed in is released on every path.
    DIR* dir = fdopendir(dirFd);
    if (!dir) {
        close(dirFd);
        return false;
    }
    bool ok = true;
    while (dirent* entry = readdir(dir)) {
        const char* name = entry->d_name;
        // keep applies only at this level; the recursive call passes none, so sub-folders are
        // emptied entirely.
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0 || (keep && keep(name)))
            continue;
        struct stat st;
        // AT_SYMLINK_NOFOLLOW makes a link to a folder count as a link, to be unlinked rather than
        // entered. A failing entry sets ok false but the loop goes on, so as much as possible is
        // removed.
        if (fstatat(dirfd(dir), name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            ok = false;
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            // O_NOFOLLOW and O_DIRECTORY make the open fail if the entry became a link or a
            // non-folder since fstatat; the recursive call owns and closes the descriptor.
            int sub = openat(dirfd(dir), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub < 0 || !RemoveContentsAt(sub)) {
                ok = false;
                continue;
            }
            // The sub-folder is removed only after its contents are gone.
            if (unlinkat(dirfd(dir), name, AT_REMOVEDIR) != 0)
                ok = false;
        } else if (unlinkat(dirfd(dir), name, 0) != 0) {
            ok = false;
        }
    }
    closedir(dir);
    return ok;
}

}  // namespace

bool EnsurePrivateFolder(const std::string& path, std::string* error)
{
    if (path.empty()) {
        SetError(error, "No folder given");
        return false;
    }
    // EEXIST is accepted because the folder may already exist; the checks below decide whether it
    // can be used.
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        SetError(error, "Cannot create \"" + path + "\": " + Errno(errno));
        return false;
    }
    struct stat st;
    // lstat, so a symbolic link at path is reported rather than followed.
    if (lstat(path.c_str(), &st) != 0) {
        SetError(error, "Cannot read \"" + path + "\": " + Errno(errno));
        return false;
    }
    if (S_ISLNK(st.st_mode)) {
        SetError(error, "\"" + path + "\" is a symbolic link");
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        SetError(error, "\"" + path + "\" is not a folder");
        return false;
    }
    if (st.st_uid != geteuid()) {
        SetError(error, "\"" + path + "\" belongs to another user");
        return false;
    }
    // Any group or other bit (mask 077) counts as too wide: 0750, for one, is narrowed to 0700.
    if ((st.st_mode & 077) != 0) {
        // Our own folder with too wide rights (an old umask): narrow it.
        if (chmod(path.c_str(), 0700) != 0) {
            SetError(error, "\"" + path + "\" is open to other users");
            return false;
        }
    }
    return true;
}

bool RestrictFolderToOwner(const std::string& path)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid())
        return false;
    // Unlike EnsurePrivateFolder this follows links, and it compares all of 07777: 0755, a missing
    // owner bit or a setuid, setgid or sticky bit all lead to chmod.
    return (st.st_mode & 07777) == 0700 || chmod(path.c_str(), 0700) == 0;
}

bool IsOwnPrivateFolder(const std::string& path)
{
    struct stat st;
    // lstat, so a link that names a private folder gives false.
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

bool CreateFileExclusive(const std::string& path, const std::string& bytes, std::string* error)
{
    // O_EXCL fails when anything, a link included, already exists at path; the new file is
    // owner-only.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        SetError(error, "Cannot create \"" + path + "\": " + Errno(errno));
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes also counts as failure, which ends the loop; the partial file is
        // unlinked so no truncated file remains.
        if (n <= 0) {
            int e = errno;
            close(fd);
            unlink(path.c_str());
            SetError(error, "Cannot write \"" + path + "\": " + Errno(e));
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // close can report a delayed write error, so its result also decides success.
    if (close(fd) != 0) {
        int e = errno;
        unlink(path.c_str());
        SetError(error, "Cannot write \"" + path + "\": " + Errno(e));
        return false;
    }
    return true;
}

bool RenamePath(const std::string& from, const std::string& to, bool replace, bool* targetExists, std::string* error)
{
    if (targetExists)
        *targetExists = false;
    if (replace) {
        if (std::rename(from.c_str(), to.c_str()) == 0)
            return true;
        SetError(error, Errno(errno));
        return false;
    }
#ifdef SYS_renameat2
    // RENAME_NOREPLACE (1): the check and the rename are one step.
    if (syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 1u) == 0)
        return true;
    if (errno == EEXIST) {
        if (targetExists)
            *targetExists = true;
        SetError(error, "\"" + to + "\" already exists");
        return false;
    }
    // EINVAL (the file system lacks the flag) and ENOSYS (the kernel lacks the call) fall through
    // to the check below; any other error is final.
    if (errno != EINVAL && errno != ENOSYS) {
        SetError(error, Errno(errno));
        return false;
    }
#endif
    // File systems without the flag: a link fails when the target exists.
    struct stat st;
    if (lstat(to.c_str(), &st) == 0) {
        if (targetExists)
            *targetExists = true;
        SetError(error, "\"" + to + "\" already exists");
        return false;
    }
    if (std::rename(from.c_str(), to.c_str()) == 0)
        return true;
    SetError(error, Errno(errno));
    return false;
}

bool MoveToTrash(const std::string& path, std::string* error)
{
    GFile* file = g_file_new_for_path(path.c_str());
    GError* gerror = nullptr;
    // No cancellable is passed; on failure the GError supplies the message and is freed here.
    gboolean ok = g_file_trash(file, nullptr, &gerror);
    if (!ok) {
        SetError(error, gerror ? gerror->message : "Cannot move to the trash");
        if (gerror)
            g_error_free(gerror);
    }
    g_object_unref(file);
    return ok;
}

bool RemoveFolderContents(const std::string& folder, const std::function<bool(const std::string& name)>& keep)
{
    // O_NOFOLLOW makes this fail when the folder path is itself a symbolic link, so a link is
    // never emptied; the folder itself stays.
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    return RemoveContentsAt(fd, keep);
}

InstanceLock::~InstanceLock() { Release(); }

bool InstanceLock::Acquire(const std::string& path)
{
    // Any earlier lock is dropped first, so a second Acquire does not leak a descriptor.
    Release();
    m_fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_fd < 0)
        return false;
    // Every instance takes a shared lock, so many can hold it at once; closing the descriptor
    // releases it.
    if (flock(m_fd, LOCK_SH) != 0) {
        Release();
        return false;
    }
    return true;
}

bool InstanceLock::IsOnlyHolder()
{
    if (m_fd < 0)
        return false;
    // The exclusive lock succeeds only when no other descriptor holds a lock on the file; it then
    // stays exclusive, so Acquire in another process waits until Release.
    if (flock(m_fd, LOCK_EX | LOCK_NB) == 0)
        return true;
    flock(m_fd, LOCK_SH);  // a failed upgrade may have dropped the shared lock
    return false;
}

void InstanceLock::Release()
{
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
}

std::string CurrentUserId()
{
    return std::to_string(static_cast<unsigned long>(geteuid()));
}

std::string SystemFolder()
{
    return "/usr";
}

std::string OsDescription()
{
    std::string kernel;
    struct utsname names {};
    if (::uname(&names) == 0)
        kernel = std::string(names.sysname) + " " + names.release + " " + names.machine;
    std::string distribution;
    // g_get_os_info may return null, and its result is allocated and freed here; the text becomes
    // the distribution's name, a comma, then kernel name, release and machine.
    if (gchar* pretty = g_get_os_info(G_OS_INFO_KEY_PRETTY_NAME)) {
        distribution = pretty;
        g_free(pretty);
    }
    if (distribution.empty())
        return kernel;
    return kernel.empty() ? distribution : distribution + ", " + kernel;
}

bool ReadFileState(const std::string& path, FileState& state)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // Example: 5 s and 250 ns give 5000000250.
    state.writeTimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    state.size = static_cast<unsigned long long>(st.st_size);
    // Root may write anything; a file without any write bit still counts as
    // read-only, as its owner meant it.
    state.writable = ::access(path.c_str(), W_OK) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    return true;
}

}  // namespace platform

namespace platform {

bool GetFileTimeAndSize(const std::string& path, long long& seconds, long long& nanoseconds, long long& size)
{
    struct stat st;
    // Follows links; anything but a folder, FIFOs and devices included, gives its values.
    if (::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    seconds = static_cast<long long>(st.st_mtim.tv_sec);
    nanoseconds = static_cast<long long>(st.st_mtim.tv_nsec);
    size = static_cast<long long>(st.st_size);
    return true;
}

}  // namespace platform
