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

std::string Mapped(const std::string& bytes, bool upper) { return Mapped(bytes.data(), bytes.size(), upper); }

// Appends one character mapped to upper or lower case. ASCII letters other than
// 'i' and 'I' (whose mapping depends on the language) need no look-up.
void AppendMapped(std::string& out, const char* bytes, size_t length, bool upper) {
    if (length == 1) {
        const char c = bytes[0];
        if (c != 'i' && c != 'I' && static_cast<unsigned char>(c) < 0x80) {
            if (upper && c >= 'a' && c <= 'z')
                out.push_back(static_cast<char>(c - 'a' + 'A'));
            else if (!upper && c >= 'A' && c <= 'Z')
                out.push_back(static_cast<char>(c - 'A' + 'a'));
            else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || !g_ascii_isalpha(c))
                out.push_back(c);
            return;
        }
    }
    out += Mapped(bytes, length, upper);
}

// Whole valid runs are mapped at once, so that context rules (a final sigma) apply.
std::string MapRuns(const std::string& text, bool upper) {
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        const char* end = nullptr;
        g_utf8_validate(text.data() + at, static_cast<gssize>(text.size() - at), &end);
        const size_t valid = static_cast<size_t>(end - (text.data() + at));
        if (valid > 0) out += Mapped(text.substr(at, valid), upper);
        at += valid;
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
                AppendMapped(out, bytes, length, starts);
        });
    } else if (change == CaseChange::Sentence) {
        bool state = afterPeriod && *afterPeriod;
        ForEachCharacter(utf8, [&](long c, const char* bytes, size_t length) {
            if (c == '.') {
                state = true;
            } else if (state && c > 0 && g_unichar_isalpha(static_cast<gunichar>(c))) {
                state = false;
                if (g_unichar_islower(static_cast<gunichar>(c))) {
                    AppendMapped(out, bytes, length, true);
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
            else if (c > 0 && g_unichar_isupper(static_cast<gunichar>(c))) AppendMapped(out, bytes, length, false);
            else if (c > 0 && g_unichar_islower(static_cast<gunichar>(c))) AppendMapped(out, bytes, length, true);
            else out.append(bytes, length);
        });
    }
    return out;
}

}  // namespace platform
