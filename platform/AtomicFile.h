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

// Reads a whole file. Returns false (with a readable cause) when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string* error = nullptr);

// Renames `path` to `path + suffix` (replacing an older kept copy); used to keep an
// unreadable file aside instead of overwriting it.
bool KeepAside(const std::string& path, const std::string& suffix = ".bad");

}  // namespace platform
