/*
 * Holds one read-only descriptor of a regular file and reads it with pread, which takes its offset
 * per call and leaves the descriptor's position alone, so threads can read at once.
 */
#include "platform/PositionalFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

PositionalFile::~PositionalFile() {
    if (m_fd >= 0) ::close(m_fd);
}

bool PositionalFile::Open(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    // The old file is closed only once the new one has passed the checks, so a failed Open keeps
    // the previous file.
    if (m_fd >= 0) ::close(m_fd);
    m_fd = fd;
    m_size = static_cast<uint64_t>(st.st_size);
    return true;
}

size_t PositionalFile::ReadAt(uint64_t offset, char* buffer, size_t count) const {
    size_t done = 0;
    while (m_fd >= 0 && done < count) {
        const ssize_t n = ::pread(m_fd, buffer + done, count - done, static_cast<off_t>(offset + done));
        // An interrupted read is retried; a return of 0 means end of file.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    return done;
}

}  // namespace platform
