#include "platform/TextCase.h"

#include <glib.h>

namespace platform {

namespace {

// Calls `each(character, bytes, length)` for every character of the text; an
// invalid byte comes alone with the character -1.
template <typename Each>
void ForEachCharacter(const std::string& text, Each each) {
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        if (static_cast<unsigned char>(*p) < 0x80) {
            each(static_cast<long>(*p), p, size_t{1});
            ++p;
            continue;
        }
        const gunichar c = g_utf8_get_char_validated(p, end - p);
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

std::string Mapped(const char* bytes, size_t length, bool upper) {
    gchar* mapped = upper ? g_utf8_strup(bytes, static_cast<gssize>(length))
                          : g_utf8_strdown(bytes, static_cast<gssize>(length));
    std::string result = mapped ? std::string(mapped) : std::string(bytes, length);
    g_free(mapped);
    return result;
}

// The mappings of 'i' and 'I', which depend on the language (Turkish dots its
// capital I), looked up once per call; every other ASCII letter maps alone.
struct AsciiI {
    std::string upper = Mapped("i", 1, true);
    std::string lower = Mapped("I", 1, false);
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

// Appends one character mapped to upper or lower case.
void AppendMapped(std::string& out, const char* bytes, size_t length, bool upper, const AsciiI& ai) {
    if (length == 1 && static_cast<unsigned char>(bytes[0]) < 0x80) {
        AppendAscii(out, bytes[0], upper, ai);
        return;
    }
    out += Mapped(bytes, length, upper);
}

bool IsAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// Whole valid words are mapped at once, so that context rules (a final sigma)
// apply; a word of ASCII alone needs no look-up.
std::string MapRuns(const std::string& text, bool upper) {
    const AsciiI ai;
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        const char* end = nullptr;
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
            if (ascii) {
                for (size_t i = at; i < wordEnd; ++i) AppendAscii(out, text[i], upper, ai);
            } else {
                out += Mapped(text.data() + at, wordEnd - at, upper);
            }
            at = wordEnd;
        }
        if (at < text.size()) out += text[at++];
    }
    return out;
}

enum class CharClass { Space, Word, Punctuation };

CharClass ClassOf(long c) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') return CharClass::Space;
    if (c < 0 || c >= 0x80 || c == '_' || g_ascii_isalnum(static_cast<gchar>(c))) return CharClass::Word;
    return CharClass::Punctuation;
}

}  // namespace

bool IsLetterAt(const std::string& utf8, size_t at) {
    if (at >= utf8.size()) return false;
    const gunichar c = g_utf8_get_char_validated(utf8.data() + at, static_cast<gssize>(utf8.size() - at));
    return c != static_cast<gunichar>(-1) && c != static_cast<gunichar>(-2) && g_unichar_isalpha(c);
}

std::string ChangeCase(const std::string& utf8, CaseChange change, bool* afterPeriod) {
    switch (change) {
    case CaseChange::Upper: return MapRuns(utf8, true);
    case CaseChange::Lower: return MapRuns(utf8, false);
    default: break;
    }
    const AsciiI ai;
    std::string out;
    out.reserve(utf8.size() + utf8.size() / 8);
    if (change == CaseChange::Capitalize) {
        bool first = true;
        CharClass previous = CharClass::Space;
        ForEachCharacter(utf8, [&](long c, const char* bytes, size_t length) {
            const CharClass kind = ClassOf(c);
            const bool starts = kind != CharClass::Space && (first || kind != previous);
            first = false;
            previous = kind;
            if (c < 0)
                out.append(bytes, length);
            else
                AppendMapped(out, bytes, length, starts, ai);
        });
    } else if (change == CaseChange::Sentence) {
        bool state = afterPeriod && *afterPeriod;
        ForEachCharacter(utf8, [&](long c, const char* bytes, size_t length) {
            if (c == '.') {
                state = true;
            } else if (state && c > 0 && g_unichar_isalpha(static_cast<gunichar>(c))) {
                state = false;
                if (g_unichar_islower(static_cast<gunichar>(c))) {
                    AppendMapped(out, bytes, length, true, ai);
                    return;
                }
            }
            out.append(bytes, length);
        });
        if (afterPeriod) *afterPeriod = state;
    } else {
        ForEachCharacter(utf8, [&](long c, const char* bytes, size_t length) {
            if (c >= 'a' && c <= 'z' && c != 'i') out.push_back(static_cast<char>(c - 'a' + 'A'));
            else if (c >= 'A' && c <= 'Z' && c != 'I') out.push_back(static_cast<char>(c - 'A' + 'a'));
            else if (c > 0 && c < 0x80 && c != 'i' && c != 'I') out.push_back(static_cast<char>(c));
            else if (c > 0 && g_unichar_isupper(static_cast<gunichar>(c))) AppendMapped(out, bytes, length, false, ai);
            else if (c > 0 && g_unichar_islower(static_cast<gunichar>(c))) AppendMapped(out, bytes, length, true, ai);
            else out.append(bytes, length);
        });
    }
    return out;
}

}  // namespace platform
