// Text encodings of files on disk and their conversion to and from the UTF-8 that
// the editing component holds.
//
// Encoding codes (stored in views, shown in the status bar, used by the commands):
//   0 ANSI (a legacy single-byte code page, windows-1252 unless set otherwise)
//   1 UCS-2 big endian (mark FE FF)
//   2 UCS-2 little endian (mark FF FE)
//   3 UTF-8 with mark (EF BB BF)
//   4 UTF-8 without mark
//
// Nothing here touches a window or a file: the functions work on byte blocks, so a
// file can be read or written block by block and the result is the same as
// converting it whole.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum TextEncoding {
    kEncodingAnsi = 0,
    kEncodingUcs2BigEndian = 1,
    kEncodingUcs2LittleEndian = 2,
    kEncodingUtf8 = 3,
    kEncodingUtf8NoMark = 4,
};

const int kEncodingCount = 5;

// The byte-order mark of a code (3 bytes, zero-padded) and its length (0, 2 or 3).
const unsigned char* ByteOrderMark(int code);
int ByteOrderMarkLength(int code);

// Looks at the first block of a file (of any length, empty too). Returns the
// length of the byte-order mark found (0, 2 or 3) and sets `code` to 1, 2 or 3
// for a mark, to 4 when the bytes look like UTF-8 without a mark (plain 7-bit
// text included); otherwise `code` is left as it is (callers start from 0, ANSI).
// A lead byte as the last byte of the block passes, so a character cut by the
// end of the block does not spoil the detection. Every road that opens a file
// (editor views, search in closed files) detects with this one function.
int DetectEncoding(size_t length, const unsigned char* bytes, int& code);
// The code alone (0 when the bytes cannot be UTF-8).
int DetectEncoding(const unsigned char* bytes, size_t length);
// How many bytes the last character of a block still lacks when the block ends
// inside a UTF-8 sequence (1 to 3), 0 when it ends on a whole character. A reader
// that has more of the file reads these bytes on before detecting, so that a
// character cut by the end of the block is judged whole.
size_t Utf8BytesMissingAtEnd(const unsigned char* bytes, size_t length);

// A legacy single-byte code page ("ANSI"). Every byte value maps to one character
// and back, so a file that was not edited is written back byte for byte. Byte
// values the code page leaves undefined map to the C1 control with the same value.
class AnsiCodePage {
public:
    // windows-1252.
    AnsiCodePage();

    // The code page of ANSI documents in this process: the application's ANSI
    // code page (GetAnsiCodePage, windows-1252 by default) when it is a
    // single-byte one.
    static const AnsiCodePage& Process();
    // Builds the process table for a code page by number (e.g. 1250, 1251, 1252,
    // 28591). Returns false, changing nothing, when the system cannot convert it
    // or it is not a single-byte code page.
    static bool SetProcessCodePage(int number);

    // Builds the table for a code page by number; false when it cannot.
    bool Build(int number);

    int Number() const { return m_number; }

    // Appends the UTF-8 of `n` bytes to `out`.
    void Decode(const char* bytes, size_t n, std::string& out) const;
    // The code page's byte for a character, or -1 when it has none.
    int ByteFor(uint32_t codePoint) const;

private:
    void SetByte(int byte, uint32_t codePoint);

    int m_number = 1252;
    // UTF-8 of every byte value: length in [0], bytes in [1..3].
    unsigned char m_utf8[256][4];
    // Byte for each character of the first plane; 0xFFFF when none.
    std::vector<uint16_t> m_fromUnicode;
};

// The state of one file's decoding, alive for one load. Blocks are decoded one
// after another; a UCS-2 unit or surrogate pair cut by the end of a block is
// carried into the next one.
struct FileTextDecoder {
    int code = 0;
    bool firstBlock = true;
    const AnsiCodePage* codePage = nullptr;  // ANSI; the process code page when null

    // Output of the last call: points into the input block (UTF-8) or into `buffer`.
    const char* output = nullptr;
    std::string buffer;

    // UCS-2 carried state.
    int carriedByte = -1;        // first half of a unit cut by a block end
    uint32_t pendingHigh = 0;    // high surrogate waiting for its low one

    // After FinishFileText: the odd byte a UCS-2 file ended with (-1: none).
    int oddByte = -1;
};

// Decodes one block of a file. The mark (of `markLength` bytes) is skipped in the
// first block only, and only when the block really starts with it. Returns the
// number of UTF-8 bytes left at `decoder.output`.
size_t DecodeFileText(FileTextDecoder& decoder, int code, int markLength, size_t length, const char* bytes);

// Ends a decoding: flushes a high surrogate that was still waiting (it is kept as
// its own three-byte sequence) and records an odd final byte in `oddByte`.
// Returns the number of bytes left at `decoder.output` (usually 0).
size_t FinishFileText(FileTextDecoder& decoder);

// The state of one file's encoding, alive for one save. Blocks of UTF-8 may end
// inside a character; the rest is carried into the next block.
struct FileTextEncoder {
    int code = kEncodingUtf8;
    bool firstWrite = true;
    bool writeMark = true;
    const AnsiCodePage* codePage = nullptr;

    std::string carried;        // incomplete UTF-8 sequence from the previous block
    uint64_t consumed = 0;      // UTF-8 bytes taken so far (complete characters)

    // Set when a character cannot be stored in the target encoding.
    bool failed = false;
    uint64_t failedOffset = 0;  // offset in the UTF-8 text of that character
};

// Sets up an encoder for a save: code 4 is written as 3 without a mark.
void StartFileText(FileTextEncoder& encoder, int code, const AnsiCodePage* codePage = nullptr);

// Encodes one block of UTF-8 and appends the bytes to write to `out`. Returns
// false (and sets `failed`) at the first character the target cannot hold: an
// ANSI character outside the code page, or bytes that are not UTF-8 for UCS-2.
// UTF-8 targets take any bytes unchanged.
bool EncodeFileText(FileTextEncoder& encoder, size_t length, const char* utf8, std::string& out);

// Ends an encoding: an incomplete sequence left at the end is an error for ANSI
// and UCS-2 and is written unchanged for UTF-8.
bool FinishEncodeFileText(FileTextEncoder& encoder, std::string& out);

// Converts a whole text; convenience for small buffers and tests.
std::string DecodeWholeText(const std::string& bytes, int code, int* oddByte = nullptr);
bool EncodeWholeText(const std::string& utf8, int code, std::string& out, uint64_t* failedOffset = nullptr);

// The text of bytes taken from the editing component, as UTF-8 that any other
// program reads: every UTF-8 character as it is, and each other byte (a file
// opened as UTF-8 keeps a stray byte as it is, and so does unsaved text put
// back as it was) as the character the ANSI code page gives that byte, which
// is what opening such bytes from disk shows. A lone surrogate kept from a
// UCS-2 file stays the one character it is. Cut, copy, drags and the
// clipboard history take the component's bytes through this one function, so
// a byte reaches the clipboard the same way whatever road put it in.
std::string ComponentBytesToText(const char* bytes, size_t length);
// The character ComponentBytesToText gives each byte value that starts no
// UTF-8 character, for the writers that read the component's bytes themselves.
std::array<uint32_t, 256> StrayByteCharacters();

// The first offset in a UTF-8 text whose character `code` cannot store, or -1.
long long FindUnencodable(const char* utf8, size_t length, int code);
// Returned by FindUnencodable when the long operation it ran in was cancelled.
const long long kUnencodableCancelled = -2;

// End-of-line modes of the editing component.
enum EolMode { kEolCrLf = 0, kEolCr = 1, kEolLf = 2 };

// Line-end kinds seen in the first `maxLines` lines of a text, as bits
// (1 << kEolCrLf, 1 << kEolCr, 1 << kEolLf). The scan stops as soon as two kinds
// have been seen.
int ScanLineEnds(const char* text, size_t length, int maxLines = 100);
// The single mode in `kinds`, or -1 when none or several were seen.
int SingleEolMode(int kinds);

// `text` with every CR LF, CR and LF replaced by the line end of `mode`.
std::string ConvertLineEnds(const std::string& text, int mode);

// The caption of a code for the status bar and menus ("ANSI", "UTF-8", ...).
const char* EncodingName(int code);
