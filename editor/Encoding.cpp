/*
 * Converts file bytes in five encodings to and from the UTF-8 the editing component holds, block
 * by block, and scans and rewrites line ends. Decoding keeps its state in a FileTextDecoder (the
 * code fixed by the first block, a carried UCS-2 byte, a waiting high surrogate); encoding keeps
 * its state in a FileTextEncoder (a carried incomplete UTF-8 sequence, the count of bytes taken,
 * the first failure). ANSI goes through an AnsiCodePage table, either the one a caller passes or
 * the process table that Process() rebuilds when the application's chosen code page changes. A
 * load calls DecodeFileText per block and then FinishFileText once; a save calls StartFileText,
 * EncodeFileText per block and then FinishEncodeFileText once.
 */
#include "editor/Encoding.h"

#include "core/TextConvert.h"
#include "editor/LongOperation.h"

#include <wx/strconv.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// Indexed by encoding code; each row is padded to three bytes, and only the first
// kMarkLengths[code] bytes of a row are meaningful, so rows of codes without a mark have length 0.
const unsigned char kMarks[kEncodingCount][3] = {
    {0x00, 0x00, 0x00}, {0xFE, 0xFF, 0x00}, {0xFF, 0xFE, 0x00}, {0xEF, 0xBB, 0xBF}, {0x00, 0x00, 0x00}};
const int kMarkLengths[kEncodingCount] = {0, 2, 2, 3, 0};

// Continuation bytes are 10xxxxxx, that is 0x80 to 0xBF.
bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Appends a code point as UTF-8. Surrogates (only lone ones reach here) are kept
// as their own three-byte sequence so that they are written back unchanged.
inline void PutUtf8(uint32_t u, std::string& out) {
    // Example: U+00E9 is below 0x800, so it takes the two-byte branch and gives 0xC0|0x03 = C3,
    // then 0x80|0x29 = A9.
    if (u < 0x80) {
        out.push_back(static_cast<char>(u));
    } else if (u < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (u >> 6)));
        out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    } else if (u < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (u >> 12)));
        out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (u >> 18)));
        out.push_back(static_cast<char>(0x80 | ((u >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    }
}

// Reads one character of UTF-8. Returns its length, 0 when the sequence is cut by
// the end of the data, -1 when the bytes are not UTF-8. Three-byte surrogates are
// accepted: they are how a lone surrogate of a UCS-2 file is held.
int ReadUtf8(const unsigned char* p, size_t n, uint32_t& u) {
    // ASCII is answered at once, before any lead-byte checks.
    unsigned char b = p[0];
    if (b < 0x80) {
        u = b;
        return 1;
    }
    int len;
    uint32_t min;
    // C0 and C1 are excluded here because they could only start overlong two-byte forms; F5 and
    // above would give values past 0x10FFFF.
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2;
        u = b & 0x1F;
        min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
        u = b & 0x0F;
        min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
        u = b & 0x07;
        min = 0x10000;
    } else {
        return -1;
    }
    for (int i = 1; i < len; ++i) {
        // The sequence runs past the data: 0 lets a caller carry the bytes into the next block
        // instead of failing.
        if (static_cast<size_t>(i) >= n) return 0;
        if (!IsContinuation(p[i])) return -1;
        u = (u << 6) | (p[i] & 0x3F);
    }
    // Rejects overlong forms, e.g. E0 80 80 builds 0, which is below 0x800. Surrogates D800 to
    // DFFF are not rejected on purpose.
    if (u < min || u > 0x10FFFF) return -1;
    return len;
}

// Held behind a pointer so that SetProcessCodePage can swap in a whole new table; it starts as
// windows-1252.
std::unique_ptr<AnsiCodePage>& ProcessCodePage() {
    static std::unique_ptr<AnsiCodePage> page(new AnsiCodePage());
    return page;
}

}  // namespace

const unsigned char* ByteOrderMark(int code) {
    // An out-of-range code gets row 0, whose length from ByteOrderMarkLength is 0.
    return code >= 0 && code < kEncodingCount ? kMarks[code] : kMarks[0];
}

int ByteOrderMarkLength(int code) {
    return code >= 0 && code < kEncodingCount ? kMarkLengths[code] : 0;
}

const char* EncodingName(int code) {
    switch (code) {
    case kEncodingAnsi: return "ANSI";
    case kEncodingUcs2BigEndian: return "UCS-2 Big Endian";
    case kEncodingUcs2LittleEndian: return "UCS-2 Little Endian";
    case kEncodingUtf8: return "UTF-8";
    case kEncodingUtf8NoMark: return "UTF-8 without Bom";
    }
    // Unknown codes get an empty caption rather than null.
    return "";
}

// Marks are checked first and win over content, so UTF-16 data starting FF FE is UCS-2 LE even if
// it would also pass as UTF-8.
int DetectEncoding(size_t length, const unsigned char* bytes, int& code) {
    if (length >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
        code = kEncodingUcs2BigEndian;
        return 2;
    }
    if (length >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        code = kEncodingUcs2LittleEndian;
        return 2;
    }
    if (length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        code = kEncodingUtf8;
        return 3;
    }
    // A lead byte must be followed by at least one continuation byte; any number
    // may follow it. Pure 7-bit text is UTF-8 too: the system's own code page is
    // UTF-8, so such a file takes what is typed into it as UTF-8. "ANSI" is left
    // for bytes that cannot be UTF-8, and for a lone lead byte at the end, which
    // proves nothing either way.
    int state = 0;
    // `state` is 0 outside a sequence, 1 right after a lead byte, and 2 or more after
    // continuations, so any count of continuations is accepted after a lead.
    size_t continuations = 0;
    bool highBytes = false;
    for (size_t i = 0; i < length; ++i) {
        unsigned char b = bytes[i];
        bool cont = IsContinuation(b);
        // Trace: E9 20 sets state 1 at E9, then 20 is no continuation, so the function returns
        // with `code` untouched (ANSI). C3 A9 41 passes with one continuation and ends as UTF-8
        // without mark.
        if (state == 1 && !cont) return 0;
        // A continuation byte with no lead byte before it cannot be UTF-8.
        if (state == 0 && cont) return 0;
        if (b >= 0x80) highBytes = true;
        if (b >= 0xC0 && b <= 0xFD) {
            state = 1;
        } else if (b < 0x80) {
            state = 0;
        } else if (cont) {
            ++state;
            ++continuations;
        }
    }
    // A lone lead byte at the end leaves continuations at 0 with highBytes set, so the code stays
    // as the caller gave it.
    if (continuations > 0 || !highBytes) code = kEncodingUtf8NoMark;
    return 0;
}

int DetectEncoding(const unsigned char* bytes, size_t length) {
    int code = kEncodingAnsi;
    DetectEncoding(length, bytes, code);
    return code;
}

// Looks back at most four bytes, the longest UTF-8 sequence.
size_t Utf8BytesMissingAtEnd(const unsigned char* bytes, size_t length) {
    // The last byte that is not a continuation byte, among the last four.
    size_t have = 0;
    while (have < length && have < 4) {
        const unsigned char b = bytes[length - 1 - have];
        ++have;
        if (IsContinuation(b)) continue;
        size_t need = 0;
        if (b >= 0xC0 && b <= 0xDF) need = 2;
        else if (b >= 0xE0 && b <= 0xEF) need = 3;
        else if (b >= 0xF0 && b <= 0xF7) need = 4;
        // Example: a block ending E2 82 finds the lead E2 with have = 2 and need = 3, so 1 byte is
        // missing. An ASCII last byte gives need 0.
        return need > have ? need - have : 0;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// ANSI code pages

AnsiCodePage::AnsiCodePage() {
    // 0xFFFF marks "no byte"; real entries are 0 to 255, so the sentinel cannot collide with them.
    m_fromUnicode.assign(0x10000, 0xFFFF);
    // Called with windows-1252 values only when no table is built from a converter.
    for (int b = 0; b < 256; ++b) SetByte(b, Cp1252ToUnicode(static_cast<unsigned char>(b)));
    m_number = 1252;
}

void AnsiCodePage::SetByte(int byte, uint32_t codePoint) {
    std::string s;
    PutUtf8(codePoint, s);
    m_utf8[byte][0] = static_cast<unsigned char>(s.size());
    for (size_t i = 0; i < s.size() && i < 3; ++i) m_utf8[byte][i + 1] = static_cast<unsigned char>(s[i]);
    // The first byte mapped to a code point keeps it, so a character two bytes share is encoded to
    // the lower byte.
    if (codePoint < 0x10000 && m_fromUnicode[codePoint] == 0xFFFF) m_fromUnicode[codePoint] = static_cast<uint16_t>(byte);
}

bool AnsiCodePage::Build(int number) {
    // windows-1252 is rebuilt from the built-in table, without a system converter.
    if (number == 1252) {
        *this = AnsiCodePage();
        return true;
    }
    wxString name = number == 28591 ? wxString("ISO-8859-1") : wxString::Format("windows-%d", number);
    // Example: 28595 gives "ISO-8859-5"; 28591 gives "ISO-8859-1"; any other number gives
    // "windows-<number>".
    if (number >= 28592 && number <= 28605) name = wxString::Format("ISO-8859-%d", number - 28590);
    wxCSConv conv(name);
    // Returning before touching *this leaves the old table in place on failure.
    if (!conv.IsOk()) return false;
    AnsiCodePage page;
    page.m_fromUnicode.assign(0x10000, 0xFFFF);
    uint32_t mapped[256];
    for (int b = 0; b < 256; ++b) {
        char in[2] = {static_cast<char>(b), 0};
        wchar_t out[4] = {0};
        size_t n = conv.ToWChar(out, 4, in, 1);
        if (b == 0) {
            mapped[b] = 0;
        } else if (n == wxCONV_FAILED || n != 1) {
            // 0x110000 lies past every code point and marks a byte as undefined until the pass
            // below fills it.
            mapped[b] = b >= 0x80 ? 0x110000 : static_cast<uint32_t>(b);
            // A byte that only converts together with a following one is the
            // lead byte of a multi-byte code page, which a byte table cannot hold.
            for (int second : {0x40, 0x41, 0x80, 0xA1, 0xA2}) {
                char pair[3] = {static_cast<char>(b), static_cast<char>(second), 0};
                wchar_t two[4] = {0};
                size_t m = conv.ToWChar(two, 4, pair, 2);
                // A high byte that fails alone but converts as a pair is a lead byte, and the
                // whole code page is refused.
                if (b >= 0x80 && m == 1) return false;
            }
        } else {
            mapped[b] = static_cast<uint32_t>(out[0]);
        }
    }
    // Undefined bytes take the C1 control or Latin-1 character of the same value
    // unless a defined byte already stands for it.
    std::vector<bool> used(0x110001, false);
    for (int b = 0; b < 256; ++b)
        if (mapped[b] <= 0x10FFFF) used[mapped[b]] = true;
    for (int b = 0; b < 256; ++b) {
        if (mapped[b] > 0x10FFFF) {
            // If a defined byte already stands for this byte's own value, no one-to-one table can
            // be made, and the code page is refused.
            if (used[b]) return false;
            mapped[b] = static_cast<uint32_t>(b);
            used[b] = true;
        }
    }
    // Every byte now maps to exactly one distinct character, so decoding and then encoding an
    // unedited file gives back the same bytes.
    for (int b = 0; b < 256; ++b) page.SetByte(b, mapped[b]);
    page.m_number = number;
    *this = std::move(page);
    return true;
}

// Called on each decode and encode, so a change of the chosen code page takes effect without a
// restart.
const AnsiCodePage& AnsiCodePage::Process() {
    // Follows the application's choice of the ANSI code page; a code page that
    // cannot be used (a multi-byte one) leaves the last good table.
    static unsigned refused = 0;
    const unsigned wanted = GetAnsiCodePage();
    std::unique_ptr<AnsiCodePage>& page = ProcessCodePage();
    // `refused` remembers the last code page that could not be built, so it is not tried again on
    // every call; 0 leaves the table as it is.
    if (wanted != 0 && static_cast<int>(wanted) != page->Number() && wanted != refused) {
        if (!SetProcessCodePage(static_cast<int>(wanted))) refused = wanted;
    }
    return *page;
}

bool AnsiCodePage::SetProcessCodePage(int number) {
    // Built aside and only swapped in once Build succeeds, so a failure keeps the table in use.
    std::unique_ptr<AnsiCodePage> page(new AnsiCodePage());
    if (!page->Build(number)) return false;
    ProcessCodePage() = std::move(page);
    return true;
}

void AnsiCodePage::Decode(const char* bytes, size_t n, std::string& out) const {
    size_t start = out.size();
    // Reserves the worst case of three UTF-8 bytes per input byte (SetByte keeps at most three),
    // then shrinks to what was written.
    out.resize(start + n * 3);
    char* w = &out[start];
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < n; ++i) {
        unsigned char b = p[i];
        if (b < 0x80) {
            *w++ = static_cast<char>(b);
        } else {
            // m_utf8[b][0] is the length and [1..3] the bytes.
            const unsigned char* u = m_utf8[b];
            for (int k = 1; k <= u[0]; ++k) *w++ = static_cast<char>(u[k]);
        }
    }
    out.resize(static_cast<size_t>(w - out.data()));
}

int AnsiCodePage::ByteFor(uint32_t codePoint) const {
    if (codePoint >= 0x10000) return -1;
    uint16_t b = m_fromUnicode[codePoint];
    return b == 0xFFFF ? -1 : b;
}

// ---------------------------------------------------------------------------
// Decoding

namespace {

// Turns UCS-2 into UTF-8 in d.buffer. A unit cut by the block end waits in carriedByte, and a high
// surrogate waits in pendingHigh for its low one.
void DecodeUcs2(FileTextDecoder& d, const unsigned char* p, size_t n) {
    std::string& out = d.buffer;
    out.clear();
    out.reserve(n / 2 * 3 + 8);
    bool big = d.code == kEncodingUcs2BigEndian;
    size_t i = 0;
    // Builds a 16-bit unit from two bytes in the file's byte order.
    auto unitAt = [&](unsigned a, unsigned b) -> uint32_t { return big ? (a << 8 | b) : (b << 8 | a); };
    auto put = [&](uint32_t u) {
        if (d.pendingHigh) {
            if (u >= 0xDC00 && u <= 0xDFFF) {
                // Example: D83D then DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written
                // as four bytes.
                PutUtf8(0x10000 + ((d.pendingHigh - 0xD800) << 10) + (u - 0xDC00), out);
                d.pendingHigh = 0;
                return;
            }
            // A high surrogate not followed by a low one is written alone as a three-byte
            // sequence, so it can be saved back unchanged.
            PutUtf8(d.pendingHigh, out);
            d.pendingHigh = 0;
        }
        if (u >= 0xD800 && u <= 0xDBFF) {
            d.pendingHigh = u;
            return;
        }
        PutUtf8(u, out);
    };
    if (d.carriedByte >= 0 && n > 0) {
        // The byte carried from the previous block joins this block's first byte into one unit.
        put(unitAt(static_cast<unsigned>(d.carriedByte), p[0]));
        d.carriedByte = -1;
        i = 1;
    }
    for (; i + 1 < n; i += 2) {
        uint32_t u = unitAt(p[i], p[i + 1]);
        // Fast path for ASCII units; it is skipped when a high surrogate is waiting, so `put` can
        // flush it first.
        if (u < 0x80 && !d.pendingHigh) {
            out.push_back(static_cast<char>(u));
        } else {
            put(u);
        }
    }
    // With an odd number of bytes left, the last one waits for the next block or for
    // FinishFileText.
    if (i < n) d.carriedByte = p[i];
}

}  // namespace

size_t DecodeFileText(FileTextDecoder& d, int code, int markLength, size_t length, const char* bytes) {
    size_t skip = 0;
    // The code and the mark check are fixed by the first block; later calls ignore `code` and
    // `markLength`.
    if (d.firstBlock) {
        d.code = code;
        d.firstBlock = false;
        skip = static_cast<size_t>(markLength);
        if (skip > 0) {
            // The mark is skipped only when the bytes really match it, so a file without the
            // expected mark loses no text.
            if (length < skip || std::memcmp(bytes, ByteOrderMark(code), skip) != 0) skip = 0;
        }
    }
    bytes += skip;
    length -= skip;
    switch (d.code) {
    case kEncodingUtf8:
    case kEncodingUtf8NoMark:
        // UTF-8 is passed on as it is: the output points into the caller's block, which must
        // outlive the use of `output`.
        d.output = bytes;
        return length;
    case kEncodingUcs2BigEndian:
    case kEncodingUcs2LittleEndian:
        DecodeUcs2(d, reinterpret_cast<const unsigned char*>(bytes), length);
        d.output = d.buffer.data();
        return d.buffer.size();
    default: {
        // Plain ASCII reads the same in every code page: hand the bytes on.
        const auto* p = reinterpret_cast<const unsigned char*>(bytes);
        bool ascii = true;
        // Tests eight bytes at a time; memcpy zero-fills the last, shorter word, so the padding
        // cannot set a high bit.
        for (size_t i = 0; i < length && ascii; i += 8) {
            std::uint64_t word = 0;
            const size_t n = std::min<size_t>(8, length - i);
            std::memcpy(&word, p + i, n);
            ascii = (word & 0x8080808080808080ull) == 0;
        }
        if (ascii) {
            d.output = bytes;
            return length;
        }
        d.buffer.clear();
        (d.codePage ? *d.codePage : AnsiCodePage::Process()).Decode(bytes, length, d.buffer);
        d.output = d.buffer.data();
        return d.buffer.size();
    }
    }
}

// Must follow the last DecodeFileText; the output is usually empty and holds only a flushed lone
// high surrogate.
size_t FinishFileText(FileTextDecoder& d) {
    d.buffer.clear();
    if (d.pendingHigh) {
        PutUtf8(d.pendingHigh, d.buffer);
        d.pendingHigh = 0;
    }
    // A UCS-2 file of odd length ends with one byte, which is moved to oddByte rather than dropped
    // silently.
    d.oddByte = d.carriedByte;
    d.carriedByte = -1;
    d.output = d.buffer.data();
    return d.buffer.size();
}

std::string DecodeWholeText(const std::string& bytes, int code, int* oddByte) {
    FileTextDecoder d;
    std::string text;
    size_t n = DecodeFileText(d, code, ByteOrderMarkLength(code), bytes.size(), bytes.data());
    text.append(d.output, n);
    n = FinishFileText(d);
    text.append(d.output, n);
    if (oddByte) *oddByte = d.oddByte;
    return text;
}

// ---------------------------------------------------------------------------
// Encoding

void StartFileText(FileTextEncoder& e, int code, const AnsiCodePage* codePage) {
    // Resets every field, so an encoder can be reused for another save.
    e = FileTextEncoder();
    // UTF-8 without mark encodes like UTF-8; only writeMark differs.
    e.code = code == kEncodingUtf8NoMark ? kEncodingUtf8 : code;
    e.writeMark = code != kEncodingUtf8NoMark;
    e.codePage = codePage;
}

namespace {

inline void PutUnit(uint32_t u, bool big, std::string& out) {
    if (big) {
        out.push_back(static_cast<char>(u >> 8));
        out.push_back(static_cast<char>(u & 0xFF));
    } else {
        out.push_back(static_cast<char>(u & 0xFF));
        out.push_back(static_cast<char>(u >> 8));
    }
}

// Encodes complete characters of `p`; returns the bytes taken, or sets failed.
size_t EncodeChars(FileTextEncoder& e, const unsigned char* p, size_t n, bool final, std::string& out) {
    const AnsiCodePage& page = e.codePage ? *e.codePage : AnsiCodePage::Process();
    bool big = e.code == kEncodingUcs2BigEndian;
    size_t i = 0;
    while (i < n) {
        unsigned char b = p[i];
        if (b < 0x80) {
            if (e.code == kEncodingAnsi) {
                // ANSI keeps an ASCII byte as the same byte unless the table maps it elsewhere.
                out.push_back(static_cast<char>(page.ByteFor(b) >= 0 ? page.ByteFor(b) : b));
            } else {
                PutUnit(b, big, out);
            }
            ++i;
            continue;
        }
        uint32_t u = 0;
        int len = ReadUtf8(p + i, n - i, u);
        // Only a non-final block may stop on a cut sequence; at the end the same case is a
        // failure.
        if (len == 0 && !final) break;  // cut by the block end: carried
        if (len <= 0) {
            e.failed = true;
            // failedOffset counts in the caller's whole UTF-8 text, because `consumed` holds the
            // bytes taken by earlier blocks.
            e.failedOffset = e.consumed + i;
            return i;
        }
        if (e.code == kEncodingAnsi) {
            int byte = page.ByteFor(u);
            if (byte < 0) {
                e.failed = true;
                e.failedOffset = e.consumed + i;
                return i;
            }
            out.push_back(static_cast<char>(byte));
        } else if (u >= 0x10000) {
            // Characters above the first plane become a surrogate pair, so UCS-2 can hold them.
            u -= 0x10000;
            PutUnit(0xD800 + (u >> 10), big, out);
            PutUnit(0xDC00 + (u & 0x3FF), big, out);
        } else {
            PutUnit(u, big, out);
        }
        i += static_cast<size_t>(len);
    }
    return i;
}

bool EncodeBlock(FileTextEncoder& e, const unsigned char* p, size_t n, bool final, std::string& out) {
    size_t taken = EncodeChars(e, p, n, final, out);
    if (e.failed) return false;
    e.consumed += taken;
    // Whatever EncodeChars left, the start of a cut character, is kept for the next block.
    e.carried.assign(reinterpret_cast<const char*>(p) + taken, n - taken);
    return true;
}

}  // namespace

bool EncodeFileText(FileTextEncoder& e, size_t length, const char* utf8, std::string& out) {
    if (e.failed) return false;
    // An empty block writes nothing, not even the mark, so an empty text gives an empty file.
    if (length == 0) return true;
    if (e.firstWrite) {
        e.firstWrite = false;
        if (e.writeMark) {
            const unsigned char* mark = ByteOrderMark(e.code);
            out.append(reinterpret_cast<const char*>(mark), static_cast<size_t>(ByteOrderMarkLength(e.code)));
        }
    }
    // UTF-8 targets copy bytes as they are, with no validation and no carry.
    if (e.code == kEncodingUtf8) {
        out.append(utf8, length);
        e.consumed += length;
        return true;
    }
    const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8);
    if (!e.carried.empty()) {
        // Complete the character cut by the previous block first.
        std::string joined = e.carried;
        // At most four bytes in total are joined. Example: carried E2 82 and a new block AC 41
        // give E2 82 AC 41; EncodeChars takes all four, before = 2, so the new block is advanced
        // by 2 and nothing of it remains.
        size_t extra = std::min<size_t>(length, 4 - joined.size());
        joined.append(utf8, extra);
        e.carried.clear();
        size_t taken = EncodeChars(e, reinterpret_cast<const unsigned char*>(joined.data()), joined.size(), false, out);
        if (e.failed) return false;
        size_t before = joined.size() - extra;  // bytes that came from the carry
        // taken < before means even the carried character is not complete yet.
        if (taken < before) {
            // Still incomplete (the new block was tiny): carry everything.
            e.carried = joined;
            return true;
        }
        e.consumed += taken;
        p += taken - before;
        length -= taken - before;
    }
    // The rest of the block, minus what the joined pass already took, is encoded normally.
    return EncodeBlock(e, p, length, false, out);
}

bool FinishEncodeFileText(FileTextEncoder& e, std::string& out) {
    if (e.failed) return false;
    if (e.carried.empty()) return true;
    std::string rest;
    rest.swap(e.carried);
    // `final` is true here, so a sequence still cut at the end fails instead of being carried
    // again.
    return EncodeBlock(e, reinterpret_cast<const unsigned char*>(rest.data()), rest.size(), true, out);
}

bool EncodeWholeText(const std::string& utf8, int code, std::string& out, uint64_t* failedOffset) {
    FileTextEncoder e;
    StartFileText(e, code);
    out.clear();
    // The short circuit skips the finish when a block has already failed.
    bool ok = EncodeFileText(e, utf8.size(), utf8.data(), out) && FinishEncodeFileText(e, out);
    if (!ok && failedOffset) *failedOffset = e.failedOffset;
    return ok;
}

long long FindUnencodable(const char* utf8, size_t length, int code) {
    if (code == kEncodingUtf8 || code == kEncodingUtf8NoMark) return -1;
    FileTextEncoder e;
    StartFileText(e, code);
    std::string sink;
    // Works in 64 KiB blocks and reports progress once every 16 blocks, that is once per MiB.
    const size_t kBlock = 1 << 16;
    LongOperation* progress = LongOperation::Current();
    for (size_t off = 0; off < length; off += kBlock) {
        if (progress && off % (kBlock * 16) == 0 && !progress->Step(off, length)) return kUnencodableCancelled;
        sink.clear();
        // Each block's output goes to a sink that is cleared and then discarded; only success and
        // the offset matter.
        if (!EncodeFileText(e, std::min(kBlock, length - off), utf8 + off, sink)) return static_cast<long long>(e.failedOffset);
    }
    sink.clear();
    if (!FinishEncodeFileText(e, sink)) return static_cast<long long>(e.failedOffset);
    return -1;
}

std::string ComponentBytesToText(const char* bytes, size_t length) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    const AnsiCodePage& page = AnsiCodePage::Process();
    std::string out;
    out.reserve(length + length / 8);
    size_t i = 0;
    // Each byte that starts no valid UTF-8 character, including a sequence cut at the end, is
    // decoded alone through the process code page, so the result is always valid UTF-8, apart from
    // lone surrogates that pass through unchanged.
    while (i < length) {
        // Runs of plain ASCII go over whole.
        size_t run = i;
        while (run < length && p[run] < 0x80) ++run;
        out.append(bytes + i, run - i);
        i = run;
        if (i >= length) break;
        uint32_t u = 0;
        const int len = ReadUtf8(p + i, length - i, u);
        if (len > 0) {
            out.append(bytes + i, static_cast<size_t>(len));
            i += static_cast<size_t>(len);
        } else {
            page.Decode(bytes + i, 1, out);
            ++i;
        }
    }
    return out;
}

// Built by the same per-byte decode that ComponentBytesToText uses, so both give each stray byte
// the same character.
std::array<uint32_t, 256> StrayByteCharacters() {
    std::array<uint32_t, 256> table{};
    const AnsiCodePage& page = AnsiCodePage::Process();
    std::string utf8;
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        utf8.clear();
        page.Decode(&byte, 1, utf8);
        uint32_t u = 0xFFFD;
        // U+FFFD stands in when a byte decodes to nothing readable.
        if (utf8.empty() || ReadUtf8(reinterpret_cast<const unsigned char*>(utf8.data()), utf8.size(), u) <= 0)
            u = 0xFFFD;
        table[static_cast<size_t>(b)] = u;
    }
    return table;
}

// ---------------------------------------------------------------------------
// Line ends

int ScanLineEnds(const char* text, size_t length, int maxLines) {
    int kinds = 0;
    size_t i = 0;
    // A CR as the very last byte counts as CR, since no LF can follow within `length`.
    for (int line = 0; line < maxLines && i < length; ++line) {
        while (i < length && text[i] != '\r' && text[i] != '\n') ++i;
        if (i >= length) break;
        if (text[i] == '\n') {
            kinds |= 1 << kEolLf;
            ++i;
        } else if (i + 1 < length && text[i + 1] == '\n') {
            kinds |= 1 << kEolCrLf;
            i += 2;
        } else {
            kinds |= 1 << kEolCr;
            ++i;
        }
        // Stops at the second kind: x & (x - 1) is nonzero when two bits are set, e.g. LF then CR
        // LF gives 5 & 4 = 4.
        if ((kinds & (kinds - 1)) != 0) break;
    }
    return kinds;
}

int SingleEolMode(int kinds) {
    // Zero kinds (no line end seen) and mixed kinds both give -1.
    switch (kinds) {
    case 1 << kEolCrLf: return kEolCrLf;
    case 1 << kEolCr: return kEolCr;
    case 1 << kEolLf: return kEolLf;
    }
    return -1;
}

std::string ConvertLineEnds(const std::string& text, int mode) {
    // Any other mode value falls back to LF.
    const char* eol = mode == kEolCrLf ? "\r\n" : mode == kEolCr ? "\r" : "\n";
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r') {
            // CR LF is replaced once, not twice. Example: "a\r\nb\rc\n" in LF mode becomes
            // "a\nb\nc\n".
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += eol;
        } else if (c == '\n') {
            out += eol;
        } else {
            out.push_back(c);
        }
    }
    return out;
}
