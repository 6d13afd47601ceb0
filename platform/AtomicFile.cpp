#include "platform/AtomicFile.h"

#include "platform/FileSystem.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <cstdint>
#include <random>
#include <sys/file.h>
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

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    struct passwd* entry = ::getpwuid(::geteuid());
    return entry && entry->pw_dir && entry->pw_dir[0] == '/' ? entry->pw_dir : std::string();
}

}  // namespace

std::string StateFolder(std::string* error) {
    std::string base;
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/') {
        base = state;
    } else {
        base = HomeFolder();
        if (base.empty()) {
            SetError(error, "Cannot find the home folder");
            return std::string();
        }
        base += "/.local/state";
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    // The folders above it are made as the desktop's base folders are: private.
    for (size_t slash = base.find('/', 1); ; slash = base.find('/', slash + 1)) {
        const std::string part = slash == std::string::npos ? base : base.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            SetError(error, Cause("Cannot create", part, errno));
            return std::string();
        }
        if (slash == std::string::npos) break;
    }
    const std::string folder = (base == "/" ? std::string() : base) + "/quillet-editor";
    if (!EnsurePrivateFolder(folder, error)) return std::string();
    return folder;
}

namespace {

bool WriteAtomic(const std::string& path, const std::string& bytes, int forcedMode, std::string* error,
                 const std::string& backupFolder) {
    AtomicFileWriter writer;
    if (forcedMode >= 0) writer.SetMode(static_cast<unsigned>(forcedMode));
    return writer.Open(path, error, backupFolder) && writer.Write(bytes.data(), bytes.size(), error) &&
           writer.Commit(error);
}

}  // namespace

bool WriteFileAtomic(const std::string& path, const std::string& bytes, std::string* error,
                     const std::string& backupFolder) {
    return WriteAtomic(path, bytes, -1, error, backupFolder);
}

bool WriteFileAtomicWithMode(const std::string& path, const std::string& bytes, unsigned mode,
                             std::string* error) {
    return WriteAtomic(path, bytes, static_cast<int>(mode & 07777), error, std::string());
}

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string* error, size_t maxBytes) {
    bytes.clear();
    // Without O_NONBLOCK, opening a FIFO waits for a writer that never comes.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        SetError(error, Cause("Cannot open", path, errno));
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        int err = errno;
        ::close(fd);
        SetError(error, Cause("Cannot read", path, err));
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        SetError(error, "\"" + path + "\" is not a regular file");
        return false;
    }
    auto tooLarge = [&]() {
        ::close(fd);
        bytes.clear();
        bytes.shrink_to_fit();
        SetError(error, "\"" + path + "\" is too large (more than " + std::to_string(maxBytes) + " bytes)");
        return false;
    };
    if (st.st_size > 0 && static_cast<unsigned long long>(st.st_size) > maxBytes) return tooLarge();
    if (st.st_size > 0) bytes.reserve(static_cast<size_t>(st.st_size));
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
        // A file that grows while it is read (or reports no size) is bounded too.
        if (static_cast<size_t>(n) > maxBytes - bytes.size()) return tooLarge();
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

const char kTempMarker[] = ".quillet-";
// Copies are "QuEditor-backup-<name>.XXXXXX": no scratch file of the editor
// begins so, whatever the name of the file it belongs to.
const char kBackupPrefix[] = "QuEditor-backup-";
const char kRecordSuffix[] = ".origin";
// Records of temporary files beside their targets: "unfinished-XXXXXX".
const char kTempRecordPrefix[] = "unfinished-";
const char kKeptSuffix[] = ".kept";
// mkstemp's six letters.
const size_t kUniqueLength = 6;
// Names stay well within NAME_MAX with the markers added.
const size_t kMaxBaseLength = 200;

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
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (base.size() > kMaxBaseLength) base.resize(kMaxBaseLength);
    return base;
}

bool IsUniquePart(const std::string& text, size_t at) {
    if (text.size() < at + kUniqueLength) return false;
    for (size_t i = at; i < at + kUniqueLength; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c)) return false;
    }
    return true;
}

void SyncFolder(const std::string& folder) {
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

// Opens one of our own files in `dirFd` and takes its lock without waiting; -1
// when it is not a regular file of this user or a running writer holds it.
int LockOwnFile(int dirFd, const char* name) {
    int fd = ::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
        ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Removes the temporary files of `base` in `folder` that a writer left when it
// was killed: ours by their name and owner, and held by no running writer.
void RemoveStaleTemps(const std::string& folder, const std::string& base) {
    const std::string prefix = "." + base + kTempMarker;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() != prefix.size() + kUniqueLength || name.compare(0, prefix.size(), prefix) != 0 ||
            !IsUniquePart(name, prefix.size()))
            continue;
        int fd = LockOwnFile(::dirfd(dir), name.c_str());
        if (fd < 0) continue;
        ::unlinkat(::dirfd(dir), name.c_str(), 0);
        ::close(fd);
    }
    ::closedir(dir);
}

// Where the unique part of a copy's name starts (the name may go on with the
// suffix of a record), or npos for other names.
size_t BackupUniqueAt(const std::string& name) {
    const size_t prefix = std::strlen(kBackupPrefix);
    if (name.compare(0, prefix, kBackupPrefix) != 0) return std::string::npos;
    std::string copy = name;
    for (const char* suffix : {kRecordSuffix, kKeptSuffix}) {
        const size_t n = std::strlen(suffix);
        if (copy.size() > n && copy.compare(copy.size() - n, n, suffix) == 0) {
            copy.resize(copy.size() - n);
            break;
        }
    }
    // At least one letter of the file's name, a dot and the unique part.
    if (copy.size() < prefix + 2 + kUniqueLength || copy[copy.size() - kUniqueLength - 1] != '.') return std::string::npos;
    const size_t unique = copy.size() - kUniqueLength;
    return IsUniquePart(copy, unique) ? unique : std::string::npos;
}

bool ReadSmallFile(const std::string& path, std::string& text) {
    return ReadWholeFile(path, text) && text.size() < 65536;
}

// Reads up to `size` bytes (fewer only at the end); -1 on an error.
ssize_t ReadFull(int fd, char* buf, size_t size) {
    size_t got = 0;
    while (got < size) {
        ssize_t n = ::read(fd, buf + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

bool SameContents(const std::string& a, const std::string& b) {
    int fa = ::open(a.c_str(), O_RDONLY | O_CLOEXEC);
    int fb = ::open(b.c_str(), O_RDONLY | O_CLOEXEC);
    bool same = fa >= 0 && fb >= 0;
    std::vector<char> ba(1 << 16), bb(1 << 16);
    while (same) {
        ssize_t na = ReadFull(fa, ba.data(), ba.size());
        ssize_t nb = ReadFull(fb, bb.data(), bb.size());
        same = na >= 0 && na == nb && std::memcmp(ba.data(), bb.data(), static_cast<size_t>(na)) == 0;
        if (na <= 0) break;
    }
    if (fa >= 0) ::close(fa);
    if (fb >= 0) ::close(fb);
    return same;
}

void (*g_temporaryMade)(const std::string&) = nullptr;

// Six letters and digits, as mkstemp makes them.
std::string UniquePart() {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // Drawn afresh each time: a process started by fork() must not repeat its
    // parent's names.
    std::random_device device;
    std::mt19937_64 random{(static_cast<std::uint64_t>(device()) << 32) ^ device() ^
                           static_cast<std::uint64_t>(::getpid())};
    std::string unique(kUniqueLength, 'X');
    for (char& c : unique) c = kLetters[random() % (sizeof kLetters - 1)];
    return unique;
}

}  // namespace

void SetTemporaryMadeObserver(void (*observer)(const std::string& temporary)) { g_temporaryMade = observer; }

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
        const std::string folder = FolderOf(m_path);
        const std::string base = BaseName(m_path);
        RemoveStaleTemps(folder, base);
        // The record naming the temporary file comes first: a kill at any point
        // after the file exists leaves it named for the next start.
        std::string tmpl;
        int fd = -1;
        int err = EEXIST;
        for (int attempt = 0; attempt < 100 && fd < 0 && err == EEXIST; ++attempt) {
            tmpl = folder + "/." + base + kTempMarker + UniquePart();
            RecordTemp(tmpl);
            fd = ::open(tmpl.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd < 0) {
                err = errno;
                DropRecord();
            }
        }
        if (fd >= 0 && g_temporaryMade) g_temporaryMade(tmpl);
        if (fd >= 0) {
            // Locked while it is written, so that no other writer takes it for a
            // stale one; the second handle keeps the lock until the rename is done.
            ::flock(fd, LOCK_EX);
            m_lockFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
            mode_t mode;
            if (m_forcedMode >= 0) {
                mode = static_cast<mode_t>(m_forcedMode);
            } else if (m_hadFile) {
                mode = st.st_mode & 07777;
            } else {
                mode_t mask = umask(0);
                umask(mask);
                mode = 0666 & ~mask;
            }
            if (m_hadFile && fchown(fd, st.st_uid, st.st_gid) != 0) {
                // Not the owner: the new file is ours, which is all a rename can give.
            }
            fchmod(fd, mode);
            m_fd = fd;
            m_temp = tmpl;
            return true;
        }
        if (!m_hadFile || (err != EACCES && err != EPERM && err != EROFS)) {
            SetError(error, Cause("Cannot create a temporary file beside", path, err));
            return false;
        }
        m_inPlace = true;  // the folder takes no new file: write the file itself
    }

    std::string copies = backupFolder.empty() ? StateFolder() : backupFolder;
    if (copies.empty()) copies = FolderOf(m_path);
    if (m_hadFile && !KeepBackup(copies, error)) return false;
    m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (m_fd < 0) {
        int err = errno;
        DropBackup();
        SetError(error, Cause("Cannot open", path, err) + " for writing");
        return false;
    }
    if (m_forcedMode >= 0) fchmod(m_fd, static_cast<mode_t>(m_forcedMode));
    return true;
}

// The copy of an in-place write: locked while the write runs, and named in a
// record (written once the copy is whole) so that a copy left by a killed
// writer can be given back.
bool AtomicFileWriter::KeepBackup(const std::string& folder, std::string* error) {
    std::string tmpl = folder + "/" + kBackupPrefix + BaseName(m_path) + ".XXXXXX";
    int bfd = mkostemp(tmpl.data(), O_CLOEXEC);
    if (bfd < 0) {
        SetError(error, Cause("Cannot keep a copy of", m_path, errno) + " (needed to write it in place)");
        return false;
    }
    ::flock(bfd, LOCK_EX);
    m_lockFd = bfd;
    m_backup = tmpl;
    bool ok = CopyFileContents(m_path, bfd);
    int err = errno;
    if (ok) {
        const std::string record = m_path + "\n";
        int rfd = ::open((m_backup + kRecordSuffix).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        ok = rfd >= 0 && WriteAll(rfd, record.data(), record.size()) && ::fsync(rfd) == 0;
        err = errno;
        if (rfd >= 0) ::close(rfd);
        if (ok) SyncFolder(folder);
    }
    if (!ok) {
        DropBackup();
        SetError(error, Cause("Cannot keep a copy of", m_path, err) + " (needed to write it in place)");
        return false;
    }
    return true;
}

void AtomicFileWriter::DropBackup() {
    if (!m_backup.empty()) {
        ::unlink((m_backup + kRecordSuffix).c_str());
        ::unlink(m_backup.c_str());
        m_backup.clear();
    }
    if (m_lockFd >= 0) {
        ::close(m_lockFd);
        m_lockFd = -1;
    }
}

// Names the temporary file in a record of the state folder, locked while this
// writer runs. Without a state folder the temporary file is still removed when
// its file is written again.
void AtomicFileWriter::RecordTemp(const std::string& temporary) {
    const std::string folder = StateFolder();
    if (folder.empty()) return;
    std::string name = folder + "/" + kTempRecordPrefix + "XXXXXX";
    int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return;
    ::flock(fd, LOCK_EX);
    const std::string line = temporary + "\n";
    if (!WriteAll(fd, line.data(), line.size())) {
        ::unlink(name.c_str());
        ::close(fd);
        return;
    }
    m_record = name;
    m_recordFd = fd;
}

void AtomicFileWriter::DropRecord() {
    if (!m_record.empty()) ::unlink(m_record.c_str());
    m_record.clear();
    if (m_recordFd >= 0) {
        ::close(m_recordFd);
        m_recordFd = -1;
    }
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
        DropBackup();
    } else {
        if (m_lockFd >= 0) {
            ::close(m_lockFd);
            m_lockFd = -1;
        }
        SyncFolder(FolderOf(m_path));
    }
    m_temp.clear();
    DropRecord();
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
    if (ok) DropBackup();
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
    DropRecord();
    // A copy still named here could not be put back: it stays on disk with its
    // record, and the next start offers it.
    m_backup.clear();
    if (m_lockFd >= 0) {
        ::close(m_lockFd);
        m_lockFd = -1;
    }
}

// ---------------------------------------------------------------------------
// Copies left by interrupted in-place writes

bool IsInPlaceBackupName(const std::string& name) {
    size_t unique = BackupUniqueAt(name);
    if (unique == std::string::npos) return false;
    const std::string rest = name.substr(unique + kUniqueLength);
    return rest.empty() || rest == kRecordSuffix || rest == kKeptSuffix;
}

std::vector<InterruptedWrite> FindInterruptedWrites(const std::string& folder, bool includeKept) {
    std::vector<InterruptedWrite> found;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return found;
    std::vector<std::string> names;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        const size_t unique = BackupUniqueAt(name);
        if (unique != std::string::npos && name.size() == unique + kUniqueLength) names.push_back(name);
    }
    for (const std::string& name : names) {
        int fd = LockOwnFile(::dirfd(dir), name.c_str());
        if (fd < 0) continue;  // a running writer's copy (or not ours)
        InterruptedWrite write;
        write.backup = folder + "/" + name;
        std::string record;
        bool complete = ReadSmallFile(write.backup + kRecordSuffix, record);
        if (!complete && includeKept) {
            complete = ReadSmallFile(write.backup + kKeptSuffix, record);
            write.kept = complete;
        } else if (!complete) {
            struct stat st;
            if (::stat((write.backup + kKeptSuffix).c_str(), &st) == 0) {
                ::close(fd);
                continue;
            }
        }
        complete = complete && record.size() > 1 && record.back() == '\n' && record[0] == '/';
        if (!complete) {
            // The writer died while copying: the file itself was never touched.
            ::unlink((write.backup + kRecordSuffix).c_str());
            ::unlink(write.backup.c_str());
            ::close(fd);
            continue;
        }
        record.pop_back();
        write.original = record;
        if (!write.kept && SameContents(write.backup, write.original)) {
            // Killed before the file changed, or after it was written whole.
            ::unlink((write.backup + kRecordSuffix).c_str());
            ::unlink(write.backup.c_str());
        } else {
            found.push_back(write);
        }
        ::close(fd);
    }
    ::closedir(dir);
    return found;
}

bool RestoreInterruptedWrite(const InterruptedWrite& write, std::string* error) {
    AtomicFileWriter writer;
    if (!writer.Open(write.original, error, FolderOf(write.backup))) return false;
    int in = ::open(write.backup.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        SetError(error, Cause("Cannot read", write.backup, errno));
        return false;
    }
    char buf[1 << 16];
    for (;;) {
        ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            SetError(error, Cause("Cannot read", write.backup, errno));
            ::close(in);
            return false;
        }
        if (n == 0) break;
        if (!writer.Write(buf, static_cast<size_t>(n), error)) {
            ::close(in);
            return false;
        }
    }
    ::close(in);
    if (!writer.Commit(error)) return false;
    ::unlink((write.backup + kRecordSuffix).c_str());
    ::unlink((write.backup + kKeptSuffix).c_str());
    ::unlink(write.backup.c_str());
    return true;
}

bool KeepInterruptedWrite(const InterruptedWrite& write) {
    if (write.kept) return true;
    return ::rename((write.backup + kRecordSuffix).c_str(), (write.backup + kKeptSuffix).c_str()) == 0;
}

// ---------------------------------------------------------------------------
// Temporary files left beside their targets

namespace {

// True when `path` ends with a name the writer gives its temporary files:
// ".<name>.quillet-XXXXXX".
bool IsWriterTempName(const std::string& path) {
    const std::string name = path.substr(path.rfind('/') + 1);
    const size_t marker = std::strlen(kTempMarker);
    if (name.size() < 2 + marker + kUniqueLength || name[0] != '.') return false;
    const size_t at = name.size() - kUniqueLength - marker;
    return name.compare(at, marker, kTempMarker) == 0 && IsUniquePart(name, at + marker) && at > 1;
}

}  // namespace

std::vector<std::string> RemoveUnfinishedTemporaries(const std::string& stateFolder) {
    std::vector<std::string> removed;
    DIR* dir = ::opendir(stateFolder.c_str());
    if (!dir) return removed;
    const size_t prefix = std::strlen(kTempRecordPrefix);
    std::vector<std::string> records;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() == prefix + kUniqueLength && name.compare(0, prefix, kTempRecordPrefix) == 0 &&
            IsUniquePart(name, prefix))
            records.push_back(name);
    }
    for (const std::string& name : records) {
        // A record still locked belongs to a writer that runs (in another instance).
        int recordFd = LockOwnFile(::dirfd(dir), name.c_str());
        if (recordFd < 0) continue;
        std::string temp;
        const bool read = ReadSmallFile(stateFolder + "/" + name, temp);
        if (read && temp.size() > 1 && temp.back() == '\n' && temp[0] == '/') {
            temp.pop_back();
            if (temp.find('\n') == std::string::npos && IsWriterTempName(temp)) {
                const std::string folder = FolderOf(temp);
                const std::string base = temp.substr(folder.size() + 1);
                int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                if (dirFd >= 0) {
                    int fd = LockOwnFile(dirFd, base.c_str());
                    if (fd >= 0) {
                        if (::unlinkat(dirFd, base.c_str(), 0) == 0) removed.push_back(temp);
                        ::close(fd);
                    }
                    ::close(dirFd);
                }
            }
        }
        ::unlinkat(::dirfd(dir), name.c_str(), 0);
        ::close(recordFd);
    }
    ::closedir(dir);
    return removed;
}

}  // namespace platform
