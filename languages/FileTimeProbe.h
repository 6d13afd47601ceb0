// When a tags file last changed, for three kinds of name: a local path, a path
// into a Java archive ("lib.jar/tags": the archive entry's time) and an http or
// https URL (the Last-Modified header of a HEAD request).
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <string>

class NullableString;

// What a probe saw of a file. Two stamps are equal only when the time to the
// nanosecond and the size agree, so a file rewritten within one second with a
// different length is still seen as changed.
struct FileStamp {
    int64_t seconds = 0;       // since 1970-01-01 UTC; 0: nothing could be had
    int64_t nanoseconds = 0;   // within the second (a CRC for archive entries)
    int64_t size = -1;         // -1 when unknown (URLs)

    bool IsKnown() const { return seconds != 0; }
    bool operator==(const FileStamp& other) const {
        return seconds == other.seconds && nanoseconds == other.nanoseconds && size == other.size;
    }
    bool operator!=(const FileStamp& other) const { return !(*this == other); }
};

// The full stamp of a name; seconds 0 when the file is missing or unreachable.
FileStamp GetFileStamp(NullableString name);
// Modification time in seconds since 1970, 0 when it cannot be had.
int64_t GetFileModifiedTime(NullableString name);

// True when the name begins with "http://" or "https://" (exact case).
bool IsHttpUrl(const NullableString& name);
// For "a.jar/x/y" (any case of ".jar", then slashes or backslashes) cuts the name
// back to "a.jar" and returns "x/y"; otherwise leaves the name and returns an
// empty string.
NullableString GetJarArchivePath(NullableString& name);
// The bytes of the entry `inside` of the zip archive `archive`; false when the
// archive or the entry cannot be read.
bool ReadArchiveEntry(const wxString& archive, const wxString& inside, std::string& bytes);

// Time limits of one HEAD request, in milliseconds.
constexpr long kHttpProbeConnectTimeoutMs = 5000;
constexpr long kHttpProbeTotalTimeoutMs = 15000;
// At most this many HEAD requests run at once; further callers wait.
constexpr int kHttpProbeLimit = 5;
