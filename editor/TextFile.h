// Reading a text file into UTF-8 and writing UTF-8 back in the file's encoding.
//
// Reading detects the encoding on the first block of 4096 bytes (read on to the
// end of a character the block cuts) and hands the decoded text to a sink in
// blocks. Writing encodes block by block into a
// temporary file beside the target that replaces it only when everything was
// written (platform::AtomicFileWriter), so a failed save leaves the old file.
#pragma once

#include "editor/Encoding.h"

#include <cstdint>
#include <functional>
#include <string>

// Size of the first block, on which the encoding is detected.
const size_t kFirstBlockSize = 4096;
// Size of the later blocks.
const size_t kReadBlockSize = 1 << 20;

// The longest line (bytes of its text) an open gives the editing component.
// The component lays out a line whole whenever it shows or measures any part
// of it, at about a second per megabyte: a file with a longer line opens in
// the hex view, and the text view is had on request.
const size_t kLongestTextLine = 512 * 1024;

// Follows line lengths through text handed over in blocks (line ends LF, CR
// LF or CR).
class LineLengthWatch {
public:
    explicit LineLengthWatch(size_t limit) : m_limit(limit) {}
    // False once a line longer than the limit has been seen.
    bool Feed(const char* text, size_t length);
    bool Exceeded() const { return m_exceeded; }

private:
    size_t m_limit;
    size_t m_run = 0;  // bytes of the line not yet ended
    bool m_exceeded = false;
};

// True when `bytes` hold a line longer than kLongestTextLine.
bool HasOverlongLine(const char* bytes, size_t length);

// The bytes of the longest line of `bytes` (line ends LF, CR LF or CR).
size_t LongestLineLength(const char* bytes, size_t length);

// The memory that showing `length` bytes of text (UTF-8) takes at its peak,
// from the switch to the text view until it is laid out and painted, however
// long its lines; in bytes.
uint64_t TextViewMemory(size_t length);

struct TextLoadInfo {
    int encoding = kEncodingAnsi;   // detected code
    int oddByte = -1;               // a UCS-2 file ended with this half unit (kept for saving)
    bool refused = false;           // the first-block check declined to take the file as text
    uint64_t fileSize = 0;
};

// Receives the decoded text; returning false stops the read (an error).
using TextSink = std::function<bool(const char* utf8, size_t length)>;
// Sees the first block and its detected code before anything is decoded;
// returning false stops the load (the file is taken as binary, for example).
using FirstBlockCheck = std::function<bool(const char* block, size_t length, int code)>;

// Reads and decodes a file. False with a readable cause when it cannot be read.
bool ReadTextFile(const std::string& path, const TextSink& sink, TextLoadInfo& info, std::string* error,
                  const FirstBlockCheck& check = FirstBlockCheck());

// Decodes bytes held in memory as a file would be (detection on the first block).
void DecodeTextBytes(const char* bytes, size_t length, const TextSink& sink, TextLoadInfo& info);

struct TextSaveResult {
    bool ok = true;
    bool unencodable = false;     // a character the encoding cannot hold; nothing was written
    uint64_t badOffset = 0;       // its byte offset in the text
    std::string error;            // readable cause, naming the file
};

// Writes `length` bytes of UTF-8 to `path` in `encoding`. `oddByte` (>= 0) is a
// half unit a UCS-2 file ended with; it is written back after the text. An empty
// text writes an empty file (no byte-order mark), except that a kept half unit is
// written after the mark.
TextSaveResult WriteTextFile(const std::string& path, const char* utf8, size_t length, int encoding,
                             int oddByte = -1);

// Encodes the text into memory (for the hex view and copies).
TextSaveResult EncodeText(const char* utf8, size_t length, int encoding, int oddByte, std::string& out);

// Line and column (1-based, in characters) of a byte offset of UTF-8 text, for
// messages that point at a character.
void OffsetToLineColumn(const char* text, size_t length, uint64_t offset, int& line, int& column);
