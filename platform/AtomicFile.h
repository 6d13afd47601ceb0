// The one writer of every file the user keeps.
//
// The bytes go to a temporary file in the target's folder, are flushed to disk and
// renamed over the target, so a failed write (full disk, read-only folder, crash)
// leaves the old file as it was. The target's permissions are kept.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// The user's own persistent folder for what an interrupted write leaves behind:
// "$XDG_STATE_HOME/quillet-editor" (by default "~/.local/state/quillet-editor"),
// created with mode 0700 and narrowed to it when it is open to others. Empty (with
// the cause in `error`) when it is a link, someone else's or cannot be made.
// Every writer keeps its copies and records there, and the next start looks there.
std::string StateFolder(std::string* error = nullptr);

// Writes `bytes` to `path` atomically (through AtomicFileWriter below: a symlink
// is written through, a file with several names in place, with its copy kept in
// `backupFolder`, by default StateFolder()). On failure returns false, leaves any
// old file untouched and puts a readable cause (naming the file) into `error`.
bool WriteFileAtomic(const std::string& path, const std::string& bytes, std::string* error = nullptr,
                     const std::string& backupFolder = std::string());
// The same, but the file gets exactly `mode` (e.g. 0600 for a file holding
// secrets), whatever the old file or the umask allowed. The temporary file has
// that mode from its creation on.
bool WriteFileAtomicWithMode(const std::string& path, const std::string& bytes, unsigned mode,
                             std::string* error = nullptr);

// Settings, XML and layout files are read whole; none the editor writes comes near
// this size.
constexpr size_t kMaxSettingsFileBytes = 32u * 1024 * 1024;

// Reads a whole file. Returns false (with a readable cause) when it cannot be read,
// when it is not a regular file (a FIFO, a device, a folder: opening one never
// waits) or when it holds more than `maxBytes`.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string* error = nullptr,
                   size_t maxBytes = kMaxSettingsFileBytes);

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
// of it was kept in `backupFolder` (by default StateFolder(), the file's own
// folder only when there is none); a failed write then puts the copy back. The
// copy lives until the write has completed: one left by a writer that was killed
// is found by FindInterruptedWrites.
//
// The temporary file of a rename is named ".<name>.quillet-XXXXXX" and locked
// while it is written; such files of the same name that no running writer holds
// (left by a writer that was killed) are removed when the file is written again.
// While it exists, a record in StateFolder() names it, so that one left beside a
// file that is never written again is found by RemoveUnfinishedTemporaries.
class AtomicFileWriter {
public:
    AtomicFileWriter() = default;
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // The file gets exactly `mode` (set before Open), whatever the old file or the
    // umask allowed.
    void SetMode(unsigned mode) { m_forcedMode = static_cast<int>(mode & 07777); }
    bool Open(const std::string& path, std::string* error = nullptr, const std::string& backupFolder = std::string());
    bool Write(const char* data, size_t size, std::string* error = nullptr);
    bool Commit(std::string* error = nullptr);
    void Abort();
    // True when Open chose to write in place.
    bool InPlace() const { return m_inPlace; }
    // The copy of the old file kept during an in-place write (empty otherwise).
    const std::string& BackupPath() const { return m_backup; }

private:
    bool Restore();
    // Puts an in-place write's old content back, drops the temporary file and
    // reports `cause` with what became of the old file.
    bool Fail(std::string cause, std::string* error);
    bool KeepBackup(const std::string& folder, std::string* error);
    void DropBackup();
    void RecordTemp(const std::string& temporary);
    void DropRecord();

    std::string m_path;      // the file finally written (symlinks resolved)
    std::string m_temp;      // temporary file beside it (atomic mode)
    std::string m_backup;    // copy of the old file (in-place mode)
    int m_fd = -1;
    int m_lockFd = -1;       // holds the lock on the temporary file or the copy
    std::string m_record;    // the record naming the temporary file
    int m_recordFd = -1;     // holds the lock on that record
    int m_forcedMode = -1;
    bool m_inPlace = false;
    bool m_hadFile = false;
};

// Called, when set, the moment a writer has made its temporary file beside the
// target (the tests stop a writer there, as a kill would).
void SetTemporaryMadeObserver(void (*observer)(const std::string& temporary));

// A copy kept by an in-place write that never completed (its writer was killed):
// the file `original` may be incomplete; `backup` holds its content from before.
struct InterruptedWrite {
    std::string backup;
    std::string original;
    bool kept = false;   // the user chose to keep the copy where it is
};

// The copies in `folder` left by in-place writes whose writer no longer runs. A
// copy that is not complete (the file itself was not touched yet) and one equal to
// the file as it is now are removed; with `includeKept`, copies the user chose to
// keep are listed too.
std::vector<InterruptedWrite> FindInterruptedWrites(const std::string& folder, bool includeKept = false);
// Writes the copy back over the original (itself written safely) and removes it.
bool RestoreInterruptedWrite(const InterruptedWrite& write, std::string* error = nullptr);
// Leaves the copy where it is and no longer offers it (it is still never removed).
bool KeepInterruptedWrite(const InterruptedWrite& write);
// True for the names of such copies and of their records, which emptying the
// temporary folder leaves alone.
bool IsInPlaceBackupName(const std::string& name);

// Removes the temporary files beside their targets that writers which no longer
// run left behind (named by the records in `stateFolder`), and those records.
// Only files of this user that carry the writer's own temporary name are removed;
// the temporaries of running writers stay. Returns the paths removed.
std::vector<std::string> RemoveUnfinishedTemporaries(const std::string& stateFolder);

}  // namespace platform
