// File-system services the portable code reaches only through here: private
// folders, exclusive creation, renames that never replace, the desktop trash.
#pragma once

#include <functional>
#include <string>

namespace platform {

// Makes sure `path` is a folder that only the current user can use: created with
// mode 0700 when missing; refused (false, with a reason in `error`) when it is a
// symbolic link, not a folder, owned by someone else, or open to others.
bool EnsurePrivateFolder(const std::string& path, std::string* error = nullptr);

// Takes the rights of group and others away from an existing folder of the
// current user (a link to one is followed): it ends with mode 0700. False when it
// is not such a folder or its mode cannot be changed.
bool RestrictFolderToOwner(const std::string& path);

// True when `path` is, as it stands, a folder (not a link) of the current user
// that no one else may use; nothing is created or changed.
bool IsOwnPrivateFolder(const std::string& path);

// Creates a new file with mode 0600 and writes `bytes`; fails when the name exists
// already (also as a dangling link).
bool CreateFileExclusive(const std::string& path, const std::string& bytes, std::string* error = nullptr);

// Renames `from` to `to`. Without `replace`, an existing `to` is left alone and the
// call fails with `*targetExists` set.
bool RenamePath(const std::string& from, const std::string& to, bool replace, bool* targetExists = nullptr,
                std::string* error = nullptr);

// Moves a file or folder to the user's trash (freedesktop trash through GIO).
bool MoveToTrash(const std::string& path, std::string* error = nullptr);

// Deletes everything inside `folder` (not the folder itself), never following a
// symbolic link out of it, except the entries directly inside it that `keep`
// names. False when something could not be deleted.
bool RemoveFolderContents(const std::string& folder,
                          const std::function<bool(const std::string& name)>& keep = nullptr);

// A shared lock on a file that every running instance holds for its lifetime, so
// that one instance can tell whether others still run.
class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes a shared lock on `path` (created when missing).
    bool Acquire(const std::string& path);
    // True when no other process holds the lock (this one then holds it alone).
    bool IsOnlyHolder();
    void Release();

private:
    int m_fd = -1;
};

// A regular file's state on disk: its last write time in nanoseconds, its size
// and whether this user may write it. False when there is no regular file.
struct FileState {
    long long writeTimeNs = 0;
    unsigned long long size = 0;
    bool writable = false;
};
bool ReadFileState(const std::string& path, FileState& state);

// The user's id as text, for names of per-user folders.
std::string CurrentUserId();

// The folder the operating system itself lives in: the Windows folder on
// Windows, the system prefix "/usr" elsewhere.
std::string SystemFolder();

// The operating system as the About box names it: the distribution's name and
// release (from its os-release file), then the kernel's name, release and
// machine ("Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64 x86_64"); the
// kernel alone when the distribution does not say.
std::string OsDescription();

// Modification time (seconds since 1970 and nanoseconds) and size of a file
// (links followed); false when its status cannot be read or it is a folder.
bool GetFileTimeAndSize(const std::string& path, long long& seconds, long long& nanoseconds, long long& size);

}  // namespace platform
