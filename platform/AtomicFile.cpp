#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::string Cause(const std::string& what, const std::string& path, int err) {
    char buf[256];
    const char* text = strerror_r(err, buf, sizeof buf);
    return what + " \"" + path + "\": " + text;
}

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

namespace {

// -1: keep the old file's mode (or the umask's default for a new file).
bool WriteAtomic(const std::string& path, const std::string& bytes, int forcedMode, std::string* error) {
    std::string tmpl = path + ".XXXXXX";
    int fd = mkstemp(tmpl.data());  // created 0600
    if (fd < 0) {
        SetError(error, Cause("Cannot create a temporary file beside", path, errno));
        return false;
    }
    struct stat st;
    mode_t mode = 0644;
    if (forcedMode >= 0) {
        mode = static_cast<mode_t>(forcedMode) & 07777;
    } else if (::stat(path.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    fchmod(fd, mode);
    if (!WriteAll(fd, bytes.data(), bytes.size()) || ::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        ::unlink(tmpl.c_str());
        SetError(error, Cause("Cannot write", path, err));
        return false;
    }
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(tmpl.c_str());
        SetError(error, Cause("Cannot write", path, err));
        return false;
    }
    if (::rename(tmpl.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(tmpl.c_str());
        SetError(error, Cause("Cannot replace", path, err));
        return false;
    }
    // Make the rename itself durable.
    int dfd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace

bool WriteFileAtomic(const std::string& path, const std::string& bytes, std::string* error) {
    return WriteAtomic(path, bytes, -1, error);
}

bool WriteFileAtomicWithMode(const std::string& path, const std::string& bytes, unsigned mode,
                             std::string* error) {
    return WriteAtomic(path, bytes, static_cast<int>(mode & 07777), error);
}

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string* error) {
    bytes.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        SetError(error, Cause("Cannot open", path, errno));
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) == 0 && st.st_size > 0) bytes.reserve(static_cast<size_t>(st.st_size));
    char buf[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            SetError(error, Cause("Cannot read", path, err));
            return false;
        }
        if (n == 0) break;
        bytes.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

namespace {

// Renames without replacing: false with EEXIST when `to` exists.
bool RenameNoReplace(const std::string& from, const std::string& to) {
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return true;
    }
    if (errno == EEXIST) return false;
    // A file system without hard links: check, then rename.
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

bool KeepAside(const std::string& path, const std::string& suffix, std::string* keptAs) {
    for (int n = 0; n < 10000; ++n) {
        std::string target = n == 0 ? path + suffix : path + "." + std::to_string(n) + suffix;
        if (RenameNoReplace(path, target)) {
            if (keptAs) *keptAs = target;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}


// ---------------------------------------------------------------------------
// AtomicFileWriter

namespace {

bool CopyFileContents(const std::string& from, int toFd) {
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    char buf[1 << 16];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        if (n == 0) break;
        if (!WriteAll(toFd, buf, static_cast<size_t>(n))) {
            ok = false;
            break;
        }
    }
    ::close(in);
    return ok && ::fsync(toFd) == 0;
}

std::string BaseName(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

AtomicFileWriter::~AtomicFileWriter() { Abort(); }

bool AtomicFileWriter::Open(const std::string& path, std::string* error, const std::string& backupFolder) {
    Abort();
    m_path = path;
    m_inPlace = false;
    struct stat lst;
    bool isLink = ::lstat(path.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode);
    if (isLink) {
        char* real = ::realpath(path.c_str(), nullptr);
        if (real) {
            m_path = real;
            free(real);
        } else {
            m_inPlace = true;  // a link to a file that does not exist yet
        }
    }
    struct stat st;
    m_hadFile = ::stat(m_path.c_str(), &st) == 0;
    if (m_hadFile && !S_ISREG(st.st_mode)) {
        SetError(error, "Cannot write \"" + path + "\": it is not a regular file");
        return false;
    }
    if (m_hadFile && st.st_nlink > 1) m_inPlace = true;

    if (!m_inPlace) {
        std::string tmpl = m_path + ".XXXXXX";
        int fd = mkstemp(tmpl.data());
        if (fd >= 0) {
            mode_t mode;
            if (m_hadFile) {
                mode = st.st_mode & 07777;
                if (fchown(fd, st.st_uid, st.st_gid) != 0) {
                    // Not the owner: the new file is ours, which is all a rename can give.
                }
            } else {
                mode_t mask = umask(0);
                umask(mask);
                mode = 0666 & ~mask;
            }
            fchmod(fd, mode);
            m_fd = fd;
            m_temp = tmpl;
            return true;
        }
        int err = errno;
        if (!m_hadFile || (err != EACCES && err != EPERM && err != EROFS)) {
            SetError(error, Cause("Cannot create a temporary file beside", path, err));
            return false;
        }
        m_inPlace = true;  // the folder takes no new file: write the file itself
    }

    if (m_hadFile) {
        std::string folder = backupFolder.empty() ? FolderOf(m_path) : backupFolder;
        std::string tmpl = folder + "/" + BaseName(m_path) + ".backup.XXXXXX";
        int bfd = mkstemp(tmpl.data());
        if (bfd < 0) {
            SetError(error, Cause("Cannot keep a copy of", path, errno) + " (needed to write it in place)");
            return false;
        }
        bool copied = CopyFileContents(m_path, bfd);
        ::close(bfd);
        if (!copied) {
            ::unlink(tmpl.c_str());
            SetError(error, Cause("Cannot keep a copy of", path, errno) + " (needed to write it in place)");
            return false;
        }
        m_backup = tmpl;
    }
    m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (m_fd < 0) {
        int err = errno;
        if (!m_backup.empty()) ::unlink(m_backup.c_str());
        m_backup.clear();
        SetError(error, Cause("Cannot open", path, err) + " for writing");
        return false;
    }
    return true;
}

bool AtomicFileWriter::Write(const char* data, size_t size, std::string* error) {
    if (m_fd < 0) {
        SetError(error, "Cannot write \"" + m_path + "\": the file is not open");
        return false;
    }
    if (WriteAll(m_fd, data, size)) return true;
    return Fail(Cause("Cannot write", m_path, errno), error);
}

bool AtomicFileWriter::Fail(std::string cause, std::string* error) {
    bool inPlace = m_inPlace;
    bool restored = inPlace ? Restore() : true;
    std::string backup = m_backup;
    Abort();
    if (inPlace) cause += restored ? "; the old content was put back" : "; a copy of the old file is kept in \"" + backup + "\"";
    SetError(error, cause);
    return false;
}

bool AtomicFileWriter::Commit(std::string* error) {
    if (m_fd < 0) {
        SetError(error, "Cannot write \"" + m_path + "\": the file is not open");
        return false;
    }
    int err = 0;
    if (::fsync(m_fd) != 0) err = errno;
    if (::close(m_fd) != 0 && err == 0) err = errno;
    m_fd = -1;
    if (err == 0 && !m_inPlace && ::rename(m_temp.c_str(), m_path.c_str()) != 0) err = errno;
    if (err != 0) return Fail(Cause(m_inPlace ? "Cannot write" : "Cannot replace", m_path, err), error);
    if (m_inPlace) {
        if (!m_backup.empty()) ::unlink(m_backup.c_str());
    } else {
        int dfd = ::open(FolderOf(m_path).c_str(), O_RDONLY | O_DIRECTORY);
        if (dfd >= 0) {
            ::fsync(dfd);
            ::close(dfd);
        }
    }
    m_temp.clear();
    m_backup.clear();
    return true;
}

bool AtomicFileWriter::Restore() {
    if (m_backup.empty()) return !m_hadFile;
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    int fd = ::open(m_path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = CopyFileContents(m_backup, fd);
    ::close(fd);
    if (ok) {
        ::unlink(m_backup.c_str());
        m_backup.clear();
    }
    return ok;
}

void AtomicFileWriter::Abort() {
    if (m_inPlace && m_fd >= 0) Restore();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.empty()) ::unlink(m_temp.c_str());
    m_temp.clear();
    m_backup.clear();  // a backup still named here could not be put back: it stays on disk
}

}  // namespace platform
