/*
 * Converts text between wxString and byte encodings for files, settings and the editor control.
 * UTF-8, windows-1252 and UTF-16 in both byte orders are handled here; any other code page goes
 * through a wxCSConv opened by an iconv name, falling back to windows-1252 when iconv lacks it.
 * Decoding turns bytes that form no character into U+FFFD and keeps zero bytes as characters;
 * encoding writes "?" for characters the target cannot hold. CP_ANSI resolves through one
 * process-wide code page set by SetAnsiCodePage.
 */
#include "core/TextConvert.h"

#include <wx/strconv.h>
#include <wx/stc/stc.h>

#include <atomic>
#include <cstring>
#include <memory>

namespace {

constexpr wchar_t kReplacement = 0xFFFD;

// Atomic, so a read never sees a half-written value; 1252 until SetAnsiCodePage changes it.
std::atomic<unsigned> g_ansiCodePage{1252};

void AppendCodePoint(std::wstring& out, std::uint32_t cp)
{
    // Where wchar_t has 16 bits, U+1F600 becomes 0xF600 after subtracting 0x10000; its top ten
    // bits 0x3D give 0xD83D and its low ten bits 0x200 give 0xDE00.
    if constexpr (sizeof(wchar_t) == 2) {
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<wchar_t>(0xD800 + (cp >> 10));
            out += static_cast<wchar_t>(0xDC00 + (cp & 0x3FF));
            return;
        }
    }
    out += static_cast<wchar_t>(cp);
}

// Strict UTF-8 decoding; each invalid sequence (its maximal valid prefix) becomes
// one U+FFFD, as the Windows converter and browsers do.
void DecodeUtf8(const unsigned char* s, size_t n, std::wstring& out)
{
    out.reserve(out.size() + n);
    size_t i = 0;
    while (i < n) {
        unsigned char c = s[i];
        if (c < 0x80) {
            out += static_cast<wchar_t>(c);
            ++i;
            continue;
        }
        int need;
        std::uint32_t cp;
        // lo and hi bound only the first continuation byte and are reset after it; the narrower
        // bounds for E0, ED, F0 and F4 reject overlong forms, surrogates and values past U+10FFFF
        // at that byte.
        unsigned char lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            need = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            need = 2;
            cp = c & 0x0F;
            if (c == 0xE0) lo = 0xA0;       // overlong
            if (c == 0xED) hi = 0x9F;       // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            need = 3;
            cp = c & 0x07;
            if (c == 0xF0) lo = 0x90;       // overlong
            if (c == 0xF4) hi = 0x8F;       // above U+10FFFF
        } else {
            // Lead bytes 80 to C1 and F5 to FF start no character and each becomes one U+FFFD.
            out += kReplacement;
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool ok = true;
        // Each continuation byte adds six bits: for E2 82 AC, cp is 2, then 0x82, then 0x20AC.
        for (int k = 0; k < need; ++k, ++j) {
            if (j >= n || s[j] < lo || s[j] > hi) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (s[j] & 0x3F);
            lo = 0x80;
            hi = 0xBF;
        }
        if (ok)
            AppendCodePoint(out, cp);
        else
            out += kReplacement;
        // On failure j stops at the offending byte, which is read again as a new start: E2 82 41
        // yields one U+FFFD and then "A".
        i = j;
    }
}

// The code points of a wxString; unpaired surrogates become U+FFFD.
template <typename F>
void ForEachCodePoint(const wxString& text, F f)
{
    const wxStringCharType* p = text.wx_str();
    size_t n = text.length();
    for (size_t i = 0; i < n; ++i) {
        std::uint32_t c = static_cast<std::uint32_t>(p[i]);
        // A high surrogate directly followed by a low one is joined: 0xD83D 0xDE00 gives U+1F600.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n) {
            std::uint32_t d = static_cast<std::uint32_t>(p[i + 1]);
            if (d >= 0xDC00 && d <= 0xDFFF) {
                f(0x10000 + ((c - 0xD800) << 10) + (d - 0xDC00));
                ++i;
                continue;
            }
        }
        // A lone surrogate or a value past U+10FFFF would make invalid output, so the callback
        // gets U+FFFD.
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
            c = kReplacement;
        f(c);
    }
}

std::string EncodeUtf8(const wxString& text)
{
    std::string out;
    out.reserve(text.length());
    ForEachCodePoint(text, [&out](std::uint32_t c) { AppendUtf8(out, c); });
    return out;
}

// windows-1252 is done by table so that every byte maps to a character and back;
// an unedited ANSI file thus round-trips byte for byte.
const std::uint16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void Decode1252(const unsigned char* s, size_t n, std::wstring& out)
{
    out.reserve(out.size() + n);
    for (size_t i = 0; i < n; ++i)
        out += static_cast<wchar_t>(Cp1252ToUnicode(s[i]));
}

std::string Encode1252(const wxString& text)
{
    std::string out;
    out.reserve(text.length());
    ForEachCodePoint(text, [&out](std::uint32_t c) {
        // ASCII and 0xA0 to 0xFF stand for the code point of the same value and are written
        // unchanged.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out += static_cast<char>(c);
            return;
        }
        // Any other code point is looked up in kCp1252High and written as 0x80 plus its index, the
        // byte Cp1252ToUnicode maps back to it; one not found becomes "?".
        for (int k = 0; k < 32; ++k) {
            if (kCp1252High[k] == c) {
                out += static_cast<char>(0x80 + k);
                return;
            }
        }
        out += '?';
    });
    return out;
}

void DecodeUtf16(const unsigned char* s, size_t n, bool bigEndian, std::wstring& out)
{
    out.reserve(out.size() + n / 2);
    auto unit = [&](size_t i) -> std::uint32_t {
        return bigEndian ? (s[i] << 8 | s[i + 1]) : (s[i + 1] << 8 | s[i]);
    };
    size_t i = 0;
    for (; i + 1 < n; i += 2) {
        std::uint32_t c = unit(i);
        // The check i + 3 < n makes sure the whole low surrogate is present; after a join, i
        // advances four bytes in all, two here and two in the loop.
        if (c >= 0xD800 && c <= 0xDBFF && i + 3 < n) {
            std::uint32_t d = unit(i + 2);
            if (d >= 0xDC00 && d <= 0xDFFF) {
                AppendCodePoint(out, 0x10000 + ((c - 0xD800) << 10) + (d - 0xDC00));
                i += 2;
                continue;
            }
        }
        if (c >= 0xD800 && c <= 0xDFFF)
            c = kReplacement;
        out += static_cast<wchar_t>(c);
    }
    if (i < n)  // an odd last byte
        out += kReplacement;
}

std::string EncodeUtf16(const wxString& text, bool bigEndian)
{
    std::string out;
    out.reserve(text.length() * 2);
    auto put = [&](std::uint32_t u) {
        char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        if (bigEndian) { out += hi; out += lo; } else { out += lo; out += hi; }
    };
    // Only code units are written, with no byte-order mark; code points above U+FFFF become a
    // surrogate pair.
    ForEachCodePoint(text, [&](std::uint32_t c) {
        if (c >= 0x10000) {
            c -= 0x10000;
            put(0xD800 + (c >> 10));
            put(0xDC00 + (c & 0x3FF));
        } else {
            put(c);
        }
    });
    return out;
}

// iconv names of the Windows code pages we may meet in files and settings.
wxString IconvName(unsigned cp)
{
    // Codes 1250 to 1258 become "WINDOWS-n" and 28591 to 28606 "ISO-8859-" plus the code less
    // 28590, so 28595 gives "ISO-8859-5"; anything else is tried as "CP<n>".
    switch (cp) {
    case 20127: return "US-ASCII";
    case 20866: return "KOI8-R";
    case 21866: return "KOI8-U";
    case 10000: return "MACINTOSH";
    case 51932: return "EUC-JP";
    case 50220: return "ISO-2022-JP";
    case 54936: return "GB18030";
    case 52936: return "HZ-GB-2312";
    case 20932: return "EUC-JP";
    case 51949: return "EUC-KR";
    }
    if (cp >= 1250 && cp <= 1258)
        return wxString::Format("WINDOWS-%u", cp);
    if (cp >= 28591 && cp <= 28606)
        return wxString::Format("ISO-8859-%u", cp - 28590);
    return wxString::Format("CP%u", cp);
}

unsigned EffectiveCodePage(unsigned cp)
{
    return cp == CP_ANSI ? g_ansiCodePage.load() : cp;
}

// A converter for a code page without a converter of our own; null when iconv
// does not know it.
std::unique_ptr<wxCSConv> MakeConverter(unsigned cp)
{
    // A new converter for each call; when iconv cannot open the name, IsOk is false and the null
    // result makes callers fall back to windows-1252.
    auto conv = std::make_unique<wxCSConv>(IconvName(cp));
    if (!conv->IsOk())
        return nullptr;
    return conv;
}

// Decodes one run without zero bytes. The whole run is tried first; when it holds
// invalid bytes, it is walked character by character and each byte that starts no
// valid character becomes U+FFFD.
void DecodeRun(wxCSConv& conv, const char* s, size_t n, std::wstring& out)
{
    if (n == 0)
        return;
    // The call without a buffer only measures; wxCONV_FAILED means some byte in the run is
    // invalid. Trailing zeros removed below can only be the converter's terminator, because the
    // run holds no zero bytes.
    size_t len = conv.ToWChar(nullptr, 0, s, n);
    if (len != wxCONV_FAILED) {
        std::wstring buf(len, L'\0');
        conv.ToWChar(&buf[0], len, s, n);
        while (!buf.empty() && buf.back() == L'\0')
            buf.pop_back();
        out += buf;
        return;
    }
    wchar_t one[8];
    size_t i = 0;
    while (i < n) {
        bool done = false;
        // The shortest prefix of one to four bytes that converts to a nonzero character is taken;
        // if none does, the first byte becomes U+FFFD and the next byte is tried afresh.
        for (size_t k = 1; k <= 4 && i + k <= n; ++k) {
            size_t r = conv.ToWChar(one, 8, s + i, k);
            if (r != wxCONV_FAILED && r >= 1 && one[0] != L'\0') {
                for (size_t m = 0; m < r && one[m] != L'\0'; ++m)
                    out += one[m];
                i += k;
                done = true;
                break;
            }
        }
        if (!done) {
            out += kReplacement;
            ++i;
        }
    }
}

void DecodeWithConverter(wxCSConv& conv, const char* s, size_t n, std::wstring& out)
{
    // Zero bytes never occur inside a character of the byte-oriented code pages, so
    // runs between them convert on their own and the zeros are kept as characters.
    size_t start = 0;
    // Running to i == n flushes the last run as well: "ab\0c" gives "ab", a zero character, then
    // "c".
    for (size_t i = 0; i <= n; ++i) {
        if (i == n || s[i] == '\0') {
            DecodeRun(conv, s + start, i - start, out);
            if (i < n)
                out += L'\0';
            start = i + 1;
        }
    }
}

std::string EncodeWithConverter(wxCSConv& conv, const wxString& text)
{
    std::string out;
    const std::wstring wide = text.ToStdWstring();
    const wchar_t* w = wide.c_str();
    size_t n = wide.size();
    size_t start = 0;
    auto encodeRun = [&](size_t from, size_t count) {
        if (count == 0)
            return;
        size_t len = conv.FromWChar(nullptr, 0, w + from, count);
        if (len != wxCONV_FAILED) {
            std::string buf(len, '\0');
            conv.FromWChar(&buf[0], len, w + from, count);
            while (!buf.empty() && buf.back() == '\0')
                buf.pop_back();
            out += buf;
            return;
        }
        char one[16];
        // When the run fails as a whole, each wide character is converted alone; one that fails or
        // yields nothing becomes "?", and strnlen drops the terminator.
        for (size_t i = from; i < from + count; ++i) {
            size_t r = conv.FromWChar(one, sizeof one, w + i, 1);
            if (r == wxCONV_FAILED || r == 0)
                out += '?';
            else
                out.append(one, strnlen(one, r));
        }
    };
    for (size_t i = 0; i <= n; ++i) {
        if (i == n || w[i] == L'\0') {
            encodeRun(start, i - start);
            if (i < n)
                out += '\0';
            start = i + 1;
        }
    }
    return out;
}

wxString ToWxString(const std::wstring& w)
{
    // Passing the length keeps embedded zero characters, which a bare pointer would cut off.
    return wxString(w.data(), w.size());
}

}  // namespace

std::uint32_t Cp1252ToUnicode(unsigned char byte)
{
    // Only 0x80 to 0x9F go through the table; every other byte is the code point of the same
    // value.
    return byte >= 0x80 && byte < 0xA0 ? kCp1252High[byte - 0x80] : byte;
}

void AppendUtf8(std::string& out, std::uint32_t c)
{
    // Writes one to four bytes without checking, so the caller must pass a valid scalar value, as
    // ForEachCodePoint ensures; U+20AC gives 0xE0|2, 0x80|0x02, 0x80|0x2C, that is E2 82 AC.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void SetAnsiCodePage(unsigned codePage)
{
    // Passing CP_ANSI sets the default, 1252.
    g_ansiCodePage = codePage == CP_ANSI ? 1252 : codePage;
}

unsigned GetAnsiCodePage() { return g_ansiCodePage.load(); }

size_t Utf16Length(const wxString& text)
{
    size_t count = 0;
    // Counts UTF-16 code units whatever the width of wchar_t: "a" followed by U+1F600 gives 3.
    ForEachCodePoint(text, [&count](std::uint32_t c) { count += c >= 0x10000 ? 2 : 1; });
    return count;
}

std::string CStringToUtf8(const wxString& text) { return EncodeUtf8(text); }

wxString Utf8ToCString(const char* text)
{
    return text ? Utf8BufferToCString(text, std::strlen(text)) : wxString();
}

wxString Utf8ToWide(const char* text) { return Utf8ToCString(text); }

wxString Utf8BufferToCString(const char* bytes, size_t count)
{
    std::wstring out;
    if (bytes)
        DecodeUtf8(reinterpret_cast<const unsigned char*>(bytes), count, out);
    return ToWxString(out);
}

wxString MultiByteBufferToCString(unsigned codePage, const char* bytes, size_t count, size_t* utf16Length)
{
    std::wstring out;
    // Null bytes or a zero count give an empty string, and *utf16Length is still set, to 0.
    if (bytes && count) {
        const auto* u = reinterpret_cast<const unsigned char*>(bytes);
        unsigned cp = EffectiveCodePage(codePage);
        if (cp == CP_UTF8_CODEPAGE) {
            DecodeUtf8(u, count, out);
        } else if (cp == 1252) {
            Decode1252(u, count, out);
        } else if (cp == 1200 || cp == 1201) {
            DecodeUtf16(u, count, cp == 1201, out);
        } else if (auto conv = MakeConverter(cp)) {
            DecodeWithConverter(*conv, bytes, count, out);
        } else {
            Decode1252(u, count, out);  // unknown code page: keep every byte visible
        }
    }
    wxString result = ToWxString(out);
    if (utf16Length)
        *utf16Length = Utf16Length(result);
    return result;
}

wxString MultiByteToWide(const char* text, unsigned codePage, size_t* utf16Length)
{
    // The length comes from strlen, so conversion stops at the first zero byte.
    return MultiByteBufferToCString(codePage, text, text ? std::strlen(text) : 0, utf16Length);
}

wxString StdStringToCString(const std::string& bytes, unsigned codePage)
{
    return MultiByteBufferToCString(codePage, bytes.data(), bytes.size());
}

std::string WideToMultiByte(const wxString& text, unsigned codePage, size_t* byteCount)
{
    std::string out;
    unsigned cp = EffectiveCodePage(codePage);
    // Same cases as the decoder; a code page iconv lacks is written as windows-1252, the form it
    // was read in, with "?" for characters outside it.
    if (cp == CP_UTF8_CODEPAGE)
        out = EncodeUtf8(text);
    else if (cp == 1252)
        out = Encode1252(text);
    else if (cp == 1200 || cp == 1201)
        out = EncodeUtf16(text, cp == 1201);
    else if (auto conv = MakeConverter(cp))
        out = EncodeWithConverter(*conv, text);
    else
        out = Encode1252(text);
    if (byteCount)
        *byteCount = out.size();
    return out;
}

std::string CStringToStdString(const wxString& text, unsigned codePage)
{
    return WideToMultiByte(text, codePage);
}

std::string WideToEditorCodePage(wxStyledTextCtrl& control, const wxString& text)
{
    int cp = control.GetCodePage();
    // Scintilla's UTF-8 code is mapped to CP_UTF8_CODEPAGE; any other value is passed on as a code
    // page number.
    return WideToMultiByte(text, cp == wxSTC_CP_UTF8 ? CP_UTF8_CODEPAGE : static_cast<unsigned>(cp));
}

std::string ColorToHtmlHex(const wxColour& colour)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", colour.Red(), colour.Green(), colour.Blue());
    return buf;
}

wxColour HtmlHexToColor(const char* text)
{
    // Null, a missing "#", a non-hex character, more than eight digits or no digits all give
    // black.
    if (!text || text[0] != '#')
        return *wxBLACK;
    std::uint32_t value = 0;
    size_t digits = 0;
    for (const char* p = text + 1; *p; ++p, ++digits) {
        char c = *p;
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return *wxBLACK;
        if (digits >= 8)
            return *wxBLACK;
        // Each digit shifts in four bits and only the low 24 bits are used: "#ff8000" gives (255,
        // 128, 0), "#80" gives (0, 0, 128), "#11223344" gives (0x22, 0x33, 0x44).
        value = value << 4 | static_cast<std::uint32_t>(d);
    }
    if (digits == 0)
        return *wxBLACK;
    return wxColour((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

wxString UInt64ToString(std::uint64_t value)
{
    return wxString(std::to_string(value));
}

wxDateTime GetCurrentLocalTime() { return wxDateTime::Now(); }

wxString GetSelectedText(wxStyledTextCtrl& control)
{
    wxCharBuffer raw = control.GetSelectedTextRaw();
    size_t length = raw.length();
    // Trailing zero bytes in the raw buffer are dropped so they do not become characters.
    while (length > 0 && raw.data()[length - 1] == '\0')
        --length;
    return Utf8BufferToCString(raw.data(), length);
}
