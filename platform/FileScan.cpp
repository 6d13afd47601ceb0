/*
 * Wraps POSIX calls for a search over many files: folder listing classifies each entry and follows
 * only symbolic links to learn what they name, while files are opened non-blocking and checked
 * with fstat on the open descriptor before anything is read, so only a regular file is read.
 * ReadRegularFile and GetFileIdentity both build a FileIdentity from stat data through IdentityOf,
 * so an identity taken while reading equals one taken later only if device, inode, size and
 * modification time all match. ReadRegularFile can stop after a first block when the caller's look
 * callback declines the rest.
 */
#include "platform/FileScan.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Copies the fields FileIdentity compares; the modification time keeps its nanoseconds, so two
// writes in the same second still differ where the file system records them.
FileIdentity IdentityOf(const struct stat& st) {
    FileIdentity id;
    id.device = static_cast<uint64_t>(st.st_dev);
    id.inode = static_cast<uint64_t>(st.st_ino);
    id.size = static_cast<int64_t>(st.st_size);
    id.mtimeSec = static_cast<int64_t>(st.st_mtim.tv_sec);
    id.mtimeNsec = static_cast<int64_t>(st.st_mtim.tv_nsec);
    return id;
}

// Follows the link with stat; a dangling link, a link loop, or a link to anything but a folder or
// regular file gives kOther.
FolderEntryKind KindOfLinkTarget(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return FolderEntryKind::kOther;
    if (S_ISDIR(st.st_mode)) return FolderEntryKind::kLinkToFolder;
    if (S_ISREG(st.st_mode)) return FolderEntryKind::kLinkToFile;
    return FolderEntryKind::kOther;
}

}  // namespace

// entries is cleared first, so it is empty when the folder cannot be opened.
bool ReadFolderEntries(const std::string& folder, std::vector<FolderEntry>& entries) {
    entries.clear();
    DIR* d = ::opendir(folder.c_str());
    if (!d) return false;
    std::string base = folder;
    if (!base.empty() && base.back() != '/') base += '/';
    while (dirent* e = ::readdir(d)) {
        const char* name = e->d_name;
        // Skips exactly "." and ".."; names such as "..x" or ".hidden" are kept.
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
        FolderEntry entry;
        entry.name = name;
        unsigned char type = e->d_type;
        // Some file systems leave d_type unset; lstat (not stat) then tells a link from what it
        // names, and an entry gone since readdir is skipped.
        if (type == DT_UNKNOWN) {
            struct stat st {};
            if (::lstat((base + name).c_str(), &st) != 0) continue;
            type = S_ISLNK(st.st_mode) ? DT_LNK : S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
        }
        switch (type) {
        case DT_REG: entry.kind = FolderEntryKind::kFile; break;
        case DT_DIR: entry.kind = FolderEntryKind::kFolder; break;
        case DT_LNK: entry.kind = KindOfLinkTarget(base + name); break;
        default: entry.kind = FolderEntryKind::kOther; break;
        }
        entries.push_back(std::move(entry));
    }
    ::closedir(d);
    return true;
}

bool ResolvePath(const std::string& path, std::string& resolved) {
    // realpath with a null buffer allocates the result with malloc, so it is copied and then
    // freed.
    char* r = ::realpath(path.c_str(), nullptr);
    if (!r) return false;
    resolved = r;
    std::free(r);
    return true;
}

bool GetFileIdentity(const std::string& path, FileIdentity& identity, int* error) {
    struct stat st {};
    // stat follows links, so the identity is that of the final target.
    if (::stat(path.c_str(), &st) != 0) {
        if (error) *error = errno;
        return false;
    }
    identity = IdentityOf(st);
    return true;
}

std::FILE* OpenRegularFile(const std::string& path) {
    // O_NONBLOCK keeps open from waiting on a FIFO that has no writer; O_NOCTTY keeps a terminal
    // from becoming the controlling terminal.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = S_ISREG(st.st_mode) ? errno : EINVAL;
        ::close(fd);
        errno = error;
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Blocking mode was switched back on just above, so stdio reads wait for data rather than
    // coming back short.
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        // errno is saved across close so the caller sees fdopen's error.
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    return file;
}

bool ReadRegularFile(const std::string& path, std::string& bytes, FileIdentity& identity, int& error,
                     size_t firstBlock, const std::function<bool(const char*, size_t, uint64_t)>& look, bool* whole) {
    // whole starts true and turns false only when the look declines the rest.
    if (whole) *whole = true;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = errno;
        bytes.clear();
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = S_ISREG(st.st_mode) ? errno : EINVAL;
        ::close(fd);
        bytes.clear();
        return false;
    }
    // The limit is just under 2^31 bytes; a larger file fails with EFBIG before anything is read.
    if (st.st_size > 0x7FFFFFF0) {   // beyond what a document can hold
        error = EFBIG;
        ::close(fd);
        bytes.clear();
        return false;
    }
    identity = IdentityOf(st);
    // The buffer only grows: bytes it holds already are not cleared first.
    // Reading stops at the size the file had when it was opened (a file
    // that grows meanwhile shows a new identity when it is written back).
    const size_t expected = static_cast<size_t>(st.st_size);
    size_t got = 0;
    // Without a look, looked starts true and the loop reads the whole expected size at once.
    // Example: firstBlock 4096 and a 100000-byte file give until 4096; the loop reads 4096 bytes,
    // calls look, then reads on to 100000. A firstBlock of 0 makes the first block one byte.
    bool looked = !look;
    size_t until = looked ? expected : std::min(expected, std::max<size_t>(firstBlock, 1));
    // Room for the first block only, until the look has said the rest is wanted.
    if (bytes.size() < until + 1) bytes.resize(until + 1);
    while (got < expected) {
        // The look runs at most once, only when exactly until bytes are in and more remain; a file
        // no larger than the first block skips this and is looked at after the loop.
        if (!looked && got == until) {
            looked = true;
            if (!look(bytes.data(), got, expected)) {
                // Declined: bytes is cut to the first block and the call still succeeds.
                bytes.resize(got);
                ::close(fd);
                if (whole) *whole = false;
                return true;
            }
            until = expected;
            if (bytes.size() < expected + 1) bytes.resize(expected + 1);
        }
        // Reads no further than until, so the first pass never goes past the first block.
        const ssize_t n = ::read(fd, &bytes[got], until - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            ::close(fd);
            bytes.clear();
            return false;
        }
        // An end of file before expected (the file shrank) stops with what was read.
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    // A file that says it is empty may still give text (files of the kernel
    // do): it is read to its end.
    if (expected == 0) {
        for (;;) {
            // The open-ended read stops before the total reaches the same limit as the size check.
            if (got + 65536 > 0x7FFFFFF0u) break;
            bytes.resize(got + 65536);
            const ssize_t n = ::read(fd, &bytes[got], 65536);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
    }
    bytes.resize(got);
    ::close(fd);
    // A small file (or one read to its end without a size known first) is
    // looked at now, whole.
    if (!looked && !look(bytes.data(), firstBlock ? std::min(got, firstBlock) : got, got)) {
        if (whole) *whole = false;
    }
    return true;
}

// strerror may reuse its buffer on a later call, so the text is copied into a string at once.
std::string ErrorText(int error) { return std::strerror(error); }

}  // namespace platform
