#include "platform/TextCase.h"

#include <glib.h>

namespace platform {

namespace {

// Calls `each(character, bytes)` for every character of the text; an invalid
// byte comes alone with the character -1.
template <typename Each>
void ForEachCharacter(const std::string& text, Each each) {
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        const gunichar c = g_utf8_get_char_validated(p, end - p);
        if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) {
            each(-1, std::string(p, 1));
            ++p;
            continue;
        }
        const char* next = g_utf8_next_char(p);
        each(static_cast<long>(c), std::string(p, static_cast<size_t>(next - p)));
        p = next;
    }
}

std::string Mapped(const std::string& bytes, bool upper) {
    gchar* mapped = upper ? g_utf8_strup(bytes.data(), static_cast<gssize>(bytes.size()))
                          : g_utf8_strdown(bytes.data(), static_cast<gssize>(bytes.size()));
    std::string result = mapped ? mapped : bytes;
    g_free(mapped);
    return result;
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
        ForEachCharacter(utf8, [&](long c, const std::string& bytes) {
            const CharClass kind = ClassOf(c);
            const bool starts = kind != CharClass::Space && (first || kind != previous);
            first = false;
            previous = kind;
            out += c < 0 ? bytes : Mapped(bytes, starts);
        });
    } else if (change == CaseChange::Sentence) {
        bool state = afterPeriod && *afterPeriod;
        ForEachCharacter(utf8, [&](long c, const std::string& bytes) {
            if (c == '.') {
                state = true;
            } else if (state && c > 0 && g_unichar_isalpha(static_cast<gunichar>(c))) {
                state = false;
                if (g_unichar_islower(static_cast<gunichar>(c))) {
                    out += Mapped(bytes, true);
                    return;
                }
            }
            out += bytes;
        });
        if (afterPeriod) *afterPeriod = state;
    } else {
        ForEachCharacter(utf8, [&](long c, const std::string& bytes) {
            if (c > 0 && g_unichar_isupper(static_cast<gunichar>(c))) out += Mapped(bytes, false);
            else if (c > 0 && g_unichar_islower(static_cast<gunichar>(c))) out += Mapped(bytes, true);
            else out += bytes;
        });
    }
    return out;
}

}  // namespace platform
