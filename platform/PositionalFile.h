// A regular file held open and read at any offset, from any thread at once:
// what a reader needs that searches a large file where it lies instead of
// reading it whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class PositionalFile {
public:
    PositionalFile() = default;
    ~PositionalFile();
    PositionalFile(const PositionalFile&) = delete;
    PositionalFile& operator=(const PositionalFile&) = delete;

    // Opens a regular file for reading; false for anything else (a folder, a
    // FIFO: never waited on) and when it cannot be opened.
    bool Open(const std::string& path);
    // The size when it was opened; a file that shrinks later reads short.
    uint64_t Size() const { return m_size; }
    // Up to `count` bytes from `offset` into `buffer`; fewer at the end of the
    // file, 0 past it or on an error.
    size_t ReadAt(uint64_t offset, char* buffer, size_t count) const;

private:
    int m_fd = -1;
    uint64_t m_size = 0;
};

}  // namespace platform
