// What a search over many files needs of the file system: the entries of a
// folder with their kinds (links reported as links), a path with its links
// resolved, a file's identity on disk, and a regular file read whole.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class FolderEntryKind {
    kFile,          // a regular file
    kFolder,        // a folder
    kLinkToFile,    // a symbolic link that names a regular file
    kLinkToFolder,  // a symbolic link that names a folder
    kOther,         // FIFOs, sockets, devices, dangling links
};

struct FolderEntry {
    std::string name;
    FolderEntryKind kind = FolderEntryKind::kOther;
};

// The entries of a folder ("." and ".." left out) in the order the file system
// gives them. False when the folder cannot be read.
bool ReadFolderEntries(const std::string& folder, std::vector<FolderEntry>& entries);

// The absolute path with every symbolic link resolved; false when the path does
// not exist.
bool ResolvePath(const std::string& path, std::string& resolved);

// Where a file is and how it was when it was looked at: a file replaced,
// rewritten or resized since compares unequal.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = -1;
    int64_t mtimeSec = 0;
    int64_t mtimeNsec = 0;

    bool operator==(const FileIdentity& o) const {
        return device == o.device && inode == o.inode && size == o.size && mtimeSec == o.mtimeSec &&
               mtimeNsec == o.mtimeNsec;
    }
    bool operator!=(const FileIdentity& o) const { return !(*this == o); }
};

// The identity of what the path names (links followed); false with errno's
// value in `error` when there is nothing.
bool GetFileIdentity(const std::string& path, FileIdentity& identity, int* error = nullptr);

// Reads a regular file whole into `bytes` (its old content is dropped; its
// capacity is kept, so a buffer reused over many files is allocated once).
// Never opens anything else and never blocks on a FIFO that replaced the file.
// False with errno's value in `error` (EINVAL for something not a regular file,
// EFBIG for a file of 2 GB or more).
//
// With `look`, the file is read in two steps: once its first `firstBlock`
// bytes are in, `look` is given them and the file's size, and when it answers
// false the rest is not read (`bytes` then holds the first block only and
// `whole` is set false). The look may wait (for room to read a large file).
bool ReadRegularFile(const std::string& path, std::string& bytes, FileIdentity& identity, int& error,
                     size_t firstBlock = 0, const std::function<bool(const char*, size_t, uint64_t)>& look = {},
                     bool* whole = nullptr);

// The file at `path` opened for reading ("rb"), or null (errno set) when it
// cannot be opened or is not a regular file; never blocks on a FIFO.
std::FILE* OpenRegularFile(const std::string& path);

// The system's text for an errno value.
std::string ErrorText(int error);

}  // namespace platform
