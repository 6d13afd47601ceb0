/*
 * Changes the case of UTF-8 text through GLib. ASCII runs are mapped with byte arithmetic, and
 * everything else goes through g_utf8_strup or g_utf8_strdown, whose results a per-call
 * MappingCache keeps. AsciiI checks once per call whether the language maps 'i' and 'I' plainly;
 * if not, the byte-arithmetic fast paths are switched off so those two letters take the language's
 * mapping. Invalid bytes are copied unchanged. Upper and Lower map whole words; Capitalize,
 * Sentence and the remaining change, which swaps each letter's case, walk the text with
 * ForEachRun.
 */
#include "platform/TextCase.h"

#include <glib.h>

#include <unordered_map>

namespace platform {

namespace {

// Calls `each(character, bytes, length)` for every character of the text; an
// invalid byte comes alone with the character -1.
template <typename Each>
void ForEachCharacter(std::string_view text, Each each) {
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        // An ASCII byte skips validation because it is always one whole character.
        if (static_cast<unsigned char>(*p) < 0x80) {
            each(static_cast<long>(*p), p, size_t{1});
            ++p;
            continue;
        }
        const gunichar c = g_utf8_get_char_validated(p, end - p);
        // -1 (invalid) and -2 (incomplete at the end of the text) both yield one invalid byte, so
        // scanning resumes at the next byte.
        if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) {
            each(-1, p, size_t{1});
            ++p;
            continue;
        }
        const char* next = g_utf8_next_char(p);
        each(static_cast<long>(c), p, static_cast<size_t>(next - p));
        p = next;
    }
}

// As ForEachCharacter, but with `plainAscii` each run of ASCII characters
// goes to `ascii(bytes, length)` at once.
template <typename Ascii, typename Each>
void ForEachRun(std::string_view text, bool plainAscii, Ascii ascii, Each each) {
    size_t at = 0;
    while (at < text.size()) {
        size_t end = at;
        // Without plainAscii no run is gathered, and every byte goes down the per-character path
        // below.
        if (plainAscii)
            while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80) ++end;
        if (end > at) {
            ascii(text.data() + at, end - at);
            at = end;
        }
        // Stops when the run reached the end; otherwise `at` marks the byte right after the run.
        if (at >= text.size()) break;
        // One character (or one invalid byte) the slow way.
        size_t next = at + 1;
        // `next` covers a whole valid character, or just one byte when that byte is ASCII or
        // invalid, so the slice handed on is one character; for example, the two-byte "é" gives
        // next = at + 2.
        if (static_cast<unsigned char>(text[at]) >= 0x80) {
            const gunichar c = g_utf8_get_char_validated(text.data() + at, static_cast<gssize>(text.size() - at));
            if (c != static_cast<gunichar>(-1) && c != static_cast<gunichar>(-2))
                next = static_cast<size_t>(g_utf8_next_char(text.data() + at) - text.data());
        }
        ForEachCharacter(text.substr(at, next - at), each);
        at = next;
    }
}

// Appends `length` bytes and gives the appended bytes to change in place.
char* AppendForChange(std::string& out, const char* bytes, size_t length) {
    const size_t at = out.size();
    out.append(bytes, length);
    // The pointer stays valid only until `out` grows again.
    return &out[at];
}

bool IsAsciiLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }

std::string Mapped(const char* bytes, size_t length, bool upper) {
    gchar* mapped = upper ? g_utf8_strup(bytes, static_cast<gssize>(length))
                          : g_utf8_strdown(bytes, static_cast<gssize>(length));
    // A failed mapping falls back to the input bytes unchanged.
    std::string result = mapped ? std::string(mapped) : std::string(bytes, length);
    g_free(mapped);
    return result;
}

// The mappings of 'i' and 'I', which depend on the language (Turkish dots its
// capital I), looked up once per call; every other ASCII letter maps alone.
struct AsciiI {
    std::string upper = Mapped("i", 1, true);
    std::string lower = Mapped("I", 1, false);
    // Whether 'i' and 'I' map as every other ASCII letter does.
    bool plain = upper == "I" && lower == "i";
};

void AppendAscii(std::string& out, char c, bool upper, const AsciiI& ai) {
    if (upper && c == 'i')
        out += ai.upper;
    else if (!upper && c == 'I')
        out += ai.lower;
    else if (upper && c >= 'a' && c <= 'z')
        out.push_back(static_cast<char>(c - 'a' + 'A'));
    else if (!upper && c >= 'A' && c <= 'Z')
        out.push_back(static_cast<char>(c - 'A' + 'a'));
    else
        out.push_back(c);
}

// Appends text[from, to), all ASCII, mapped to upper or lower case.
void AppendAsciiRun(std::string& out, std::string_view text, size_t from, size_t to, bool upper, const AsciiI& ai) {
    // When not plain, each byte goes through AppendAscii so that 'i' and 'I' get the language's
    // mapping.
    if (!ai.plain) {
        for (size_t i = from; i < to; ++i) AppendAscii(out, text[i], upper, ai);
        return;
    }
    const size_t at = out.size();
    out.append(text.data() + from, to - from);
    const char first = upper ? 'a' : 'A';
    // Subtracting the first letter of the case being replaced makes anything outside that range
    // wrap to 26 or more as an unsigned char. XOR with 0x20 flips an ASCII letter's case; for
    // example, 'a' (0x61) becomes 'A' (0x41).
    for (char* p = &out[at], *end = p + (to - from); p < end; ++p)
        if (static_cast<unsigned char>(*p - first) < 26) *p = static_cast<char>(*p ^ 0x20);
}

// The GLib mappings already made in one call, so that a character or word
// that comes again is not looked up again (a mapping depends only on the
// characters mapped and the language).
class MappingCache {
public:
    const std::string& Get(const char* bytes, size_t length, bool upper) {
        auto& map = upper ? m_upper : m_lower;
        std::string key(bytes, length);
        auto it = map.find(key);
        if (it != map.end()) return it->second;
        // When full, the whole map is dropped rather than evicting one entry, which keeps each
        // direction at no more than kLimit entries.
        if (map.size() >= kLimit) map.clear();
        // The returned reference lives until a later Get clears the map; callers append it at
        // once.
        return map.emplace(std::move(key), Mapped(bytes, length, upper)).first->second;
    }

private:
    static constexpr size_t kLimit = 1 << 16;
    std::unordered_map<std::string, std::string> m_upper, m_lower;
};

// Appends one character mapped to upper or lower case.
void AppendMapped(std::string& out, const char* bytes, size_t length, bool upper, const AsciiI& ai,
                  MappingCache& cache) {
    // A lone ASCII byte never reaches GLib; AppendAscii still honours the 'i' and 'I' mappings.
    if (length == 1 && static_cast<unsigned char>(bytes[0]) < 0x80) {
        AppendAscii(out, bytes[0], upper, ai);
        return;
    }
    out += cache.Get(bytes, length, upper);
}

// Only these six ASCII separators split words; other spaces stay inside a word.
bool IsAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// Whole valid words are mapped at once, so that context rules (a final sigma)
// apply; a word of ASCII alone needs no look-up.
void MapRuns(std::string& out, std::string_view text, bool upper) {
    const AsciiI ai;
    MappingCache cache;
    // The extra sixteenth leaves room for mappings that take more bytes than their input.
    out.reserve(out.size() + text.size() + text.size() / 16);
    size_t at = 0;
    while (at < text.size()) {
        const char* end = nullptr;
        // `end` stops at the first invalid byte, so [at, valid) can be mapped in whole words, and
        // the bad byte is copied alone at the bottom of the loop.
        g_utf8_validate(text.data() + at, static_cast<gssize>(text.size() - at), &end);
        const size_t valid = at + static_cast<size_t>(end - (text.data() + at));
        while (at < valid) {
            if (IsAsciiSpace(text[at])) {
                out.push_back(text[at++]);
                continue;
            }
            size_t wordEnd = at;
            bool ascii = true;
            for (; wordEnd < valid && !IsAsciiSpace(text[wordEnd]); ++wordEnd)
                ascii = ascii && static_cast<unsigned char>(text[wordEnd]) < 0x80;
            // A single byte of 0x80 or more sends the whole word to GLib through the cache.
            if (ascii)
                AppendAsciiRun(out, text, at, wordEnd, upper, ai);
            else
                out += cache.Get(text.data() + at, wordEnd - at, upper);
            at = wordEnd;
        }
        if (at < text.size()) out += text[at++];
    }
}

enum class CharClass { Space, Word, Punctuation };

CharClass ClassOf(long c) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') return CharClass::Space;
    // Invalid bytes (-1) and every non-ASCII character count as word characters, as does '_'.
    if (c < 0 || c >= 0x80 || c == '_' || g_ascii_isalnum(static_cast<gchar>(c))) return CharClass::Word;
    return CharClass::Punctuation;
}

}  // namespace

bool IsLetterAt(const std::string& utf8, size_t at) {
    if (at >= utf8.size()) return false;
    // -2 marks an incomplete character at the end of the text; both failure values read as no
    // letter.
    const gunichar c = g_utf8_get_char_validated(utf8.data() + at, static_cast<gssize>(utf8.size() - at));
    return c != static_cast<gunichar>(-1) && c != static_cast<gunichar>(-2) && g_unichar_isalpha(c);
}

std::string ChangeCase(std::string_view utf8, CaseChange change, bool* afterPeriod) {
    std::string out;
    AppendChangedCase(out, utf8, change, afterPeriod);
    return out;
}

void AppendChangedCase(std::string& out, std::string_view utf8, CaseChange change, bool* afterPeriod) {
    switch (change) {
    case CaseChange::Upper: MapRuns(out, utf8, true); return;
    case CaseChange::Lower: MapRuns(out, utf8, false); return;
    default: break;
    }
    const AsciiI ai;
    MappingCache cache;
    out.reserve(out.size() + utf8.size() + utf8.size() / 8);
    if (change == CaseChange::Capitalize) {
        bool first = true;
        CharClass previous = CharClass::Space;
        auto ascii = [&](const char* bytes, size_t length) {
            char* p = AppendForChange(out, bytes, length);
            for (char* end = p + length; p < end; ++p) {
                const CharClass kind = ClassOf(*p);
                // A character starts a word when it is not a space and is either the first in the
                // text or of a different class from the one before. For example, "foo.bar" becomes
                // "Foo.Bar", and "hELLO" becomes "Hello".
                const bool starts = kind != CharClass::Space && (first || kind != previous);
                first = false;
                previous = kind;
                // A starting lower-case letter goes up, and any other upper-case letter goes down.
                if (starts ? IsAsciiLower(*p) : IsAsciiUpper(*p)) *p = static_cast<char>(*p ^ 0x20);
            }
        };
        ForEachRun(utf8, ai.plain, ascii, [&](long c, const char* bytes, size_t length) {
            const CharClass kind = ClassOf(c);
            const bool starts = kind != CharClass::Space && (first || kind != previous);
            first = false;
            previous = kind;
            // `starts` picks the direction: upper for a word's first character, lower for the
            // rest.
            if (c < 0)
                out.append(bytes, length);
            else
                AppendMapped(out, bytes, length, starts, ai, cache);
        });
    } else if (change == CaseChange::Sentence) {
        // With a non-null afterPeriod the state carries over between calls, so text changed in
        // pieces can continue a sentence begun earlier; with null it starts outside one.
        bool state = afterPeriod && *afterPeriod;
        auto ascii = [&](const char* bytes, size_t length) {
            char* p = AppendForChange(out, bytes, length);
            for (char* end = p + length; p < end; ++p) {
                // Only a letter ends the wait: spaces, digits and punctuation after a '.' leave
                // the state set, and an upper-case letter clears it unchanged.
                if (*p == '.') {
                    state = true;
                } else if (state && (IsAsciiLower(*p) || IsAsciiUpper(*p))) {
                    state = false;
                    if (IsAsciiLower(*p)) *p = static_cast<char>(*p ^ 0x20);
                }
            }
        };
        ForEachRun(utf8, ai.plain, ascii, [&](long c, const char* bytes, size_t length) {
            if (c == '.') {
                state = true;
            } else if (state && c > 0 && g_unichar_isalpha(static_cast<gunichar>(c))) {
                state = false;
                if (g_unichar_islower(static_cast<gunichar>(c))) {
                    AppendMapped(out, bytes, length, true, ai, cache);
                    return;
                }
            }
            out.append(bytes, length);
        });
        // The final state is written back for the next piece.
        if (afterPeriod) *afterPeriod = state;
    } else {
        auto ascii = [&](const char* bytes, size_t length) {
            char* p = AppendForChange(out, bytes, length);
            // Flips the case of each ASCII letter; this path runs only while 'i' and 'I' map
            // plainly.
            for (char* end = p + length; p < end; ++p)
                if (IsAsciiLower(*p) || IsAsciiUpper(*p)) *p = static_cast<char>(*p ^ 0x20);
        };
        ForEachRun(utf8, ai.plain, ascii, [&](long c, const char* bytes, size_t length) {
            // 'i' and 'I' skip the arithmetic so they reach AppendMapped, which maps them by the
            // language. A character that is neither upper nor lower case, and any invalid byte, is
            // copied unchanged.
            if (c >= 'a' && c <= 'z' && c != 'i') out.push_back(static_cast<char>(c - 'a' + 'A'));
            else if (c >= 'A' && c <= 'Z' && c != 'I') out.push_back(static_cast<char>(c - 'A' + 'a'));
            else if (c > 0 && c < 0x80 && c != 'i' && c != 'I') out.push_back(static_cast<char>(c));
            else if (c > 0 && g_unichar_isupper(static_cast<gunichar>(c))) AppendMapped(out, bytes, length, false, ai, cache);
            else if (c > 0 && g_unichar_islower(static_cast<gunichar>(c))) AppendMapped(out, bytes, length, true, ai, cache);
            else out.append(bytes, length);
        });
    }
}

}  // namespace platform
