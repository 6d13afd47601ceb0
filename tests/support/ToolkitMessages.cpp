/*
 * Sends standard error to an unlinked temporary file for the object's lifetime; Collected reads
 * that file from its start and keeps the lines of glib's log format that carry a warning, critical
 * or error level, and the destructor puts the real standard error back and copies everything
 * captured onto it.
 */
#include "tests/support/ToolkitMessages.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sstream>
#include <unistd.h>

namespace qtest {

namespace {

std::string ReadAll(int fd)
{
    std::string text;
    char buffer[4096];
    for (off_t at = 0;;) {
        // pread reads at its own offsets and leaves the file offset alone, which writes to
        // standard error share through dup2 and keep appending at.
        const ssize_t got = pread(fd, buffer, sizeof buffer, at);
        if (got <= 0)
            break;
        text.append(buffer, static_cast<size_t>(got));
        at += got;
    }
    return text;
}

}  // namespace

ToolkitMessages::ToolkitMessages()
{
    char name[] = "/tmp/quillet-stderr-XXXXXX";
    m_file = mkstemp(name);
    if (m_file < 0)
        return;
    // Unlinked at once, the file disappears when its last descriptor closes.
    unlink(name);
    // Flushing first sends any buffered text to the real standard error rather than to the file.
    std::fflush(stderr);
    m_saved = dup(STDERR_FILENO);
    dup2(m_file, STDERR_FILENO);
}

ToolkitMessages::~ToolkitMessages()
{
    if (m_file < 0)
        return;
    // The flush moves buffered text into the file before it is read back.
    std::fflush(stderr);
    dup2(m_saved, STDERR_FILENO);
    close(m_saved);
    const std::string text = ReadAll(m_file);
    close(m_file);
    if (!text.empty())
        (void)!write(STDERR_FILENO, text.data(), text.size());
}

std::vector<std::string> ToolkitMessages::Collected() const
{
    std::vector<std::string> found;
    if (m_file < 0)
        return found;
    std::fflush(stderr);
    std::istringstream lines(ReadAll(m_file));
    for (std::string line; std::getline(lines, line);)
        if (line.find("-CRITICAL **") != std::string::npos || line.find("-WARNING **") != std::string::npos ||
            line.find("-ERROR **") != std::string::npos)
            found.push_back(line);
    return found;
}

}  // namespace qtest
