// The one writer of every file the user keeps.
//
// The bytes go to a temporary file in the target's folder, are flushed to disk and
// renamed over the target, so a failed write (full disk, read-only folder, crash)
// leaves the old file as it was. The target's permissions are kept.
#pragma once

#include <string>

namespace platform {

// Writes `bytes` to `path` atomically. On failure returns false, leaves any old
// file untouched and puts a readable cause (naming the file) into `error`.
bool WriteFileAtomic(const std::string& path, const std::string& bytes, std::string* error = nullptr);
// The same, but the file gets exactly `mode` (e.g. 0600 for a file holding
// secrets), whatever the old file or the umask allowed. The temporary file has
// that mode from its creation on.
bool WriteFileAtomicWithMode(const std::string& path, const std::string& bytes, unsigned mode,
                             std::string* error = nullptr);

// Reads a whole file. Returns false (with a readable cause) when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string* error = nullptr);

// Keeps an unreadable file aside instead of overwriting it: renames `path` to
// `path + suffix`, or, when an older copy is kept there already, to the first free
// `path + ".1" + suffix`, `path + ".2" + suffix`, ... so no kept copy is ever
// replaced. `keptAs` receives the new name.
bool KeepAside(const std::string& path, const std::string& suffix = ".bad", std::string* keptAs = nullptr);


// Streaming form of WriteFileAtomic for large files (a document being saved).
// Open, Write in blocks, Commit. Until Commit succeeds the file on disk is the old
// one; a writer destroyed without Commit removes what it wrote.
//
// A symlink is followed and its target replaced. Where a rename would break the
// file's identity (a file with several hard links) or cannot be done (the folder
// does not take new files), the file is written in place instead, after a copy
// of it was kept in `backupFolder`; a failed write then puts the copy back.
class AtomicFileWriter {
public:
    AtomicFileWriter() = default;
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    bool Open(const std::string& path, std::string* error = nullptr, const std::string& backupFolder = std::string());
    bool Write(const char* data, size_t size, std::string* error = nullptr);
    bool Commit(std::string* error = nullptr);
    void Abort();
    // True when Open chose to write in place.
    bool InPlace() const { return m_inPlace; }

private:
    bool Restore();
    // Puts an in-place write's old content back, drops the temporary file and
    // reports `cause` with what became of the old file.
    bool Fail(std::string cause, std::string* error);

    std::string m_path;      // the file finally written (symlinks resolved)
    std::string m_temp;      // temporary file beside it (atomic mode)
    std::string m_backup;    // copy of the old file (in-place mode)
    int m_fd = -1;
    bool m_inPlace = false;
    bool m_hadFile = false;
};

}  // namespace platform
