// Finds text in a ByteSource forward or backward, either as plain bytes with optional ASCII case
// folding and whole-word or word-start checks, or as a PCRE2 regular expression. FindText is the
// entry point: it moves positions off UTF-8 continuation bytes, then hands plain text to
// ScanForward or ScanBackward with an accept predicate, or a pattern to FindRegex. FindRegex
// compiles through a one-entry cache in m_compiled and runs Exec, forward once or backward line by
// line. The groups of the last successful regex search stay in m_groups and m_matchCount, where
// Group and SubstituteByPosition read them. Helpers beside these compute columns, UTF-8 steps and
// word boundaries.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "component/DocumentSearch.h"

#include <pcre2.h>

#include <algorithm>
#include <cstring>

namespace component {

namespace {

// Length of the UTF-8 sequence that byte b starts (0: not a lead byte).
int SequenceLength(unsigned char b) {
    // Only C2–DF, E0–EF and F0–F4 give a length; ASCII, continuation bytes, C0, C1 and F5–FF give
    // 0.
    if (b >= 0xC2 && b <= 0xDF) return 2;
    if (b >= 0xE0 && b <= 0xEF) return 3;
    if (b >= 0xF0 && b <= 0xF4) return 4;
    return 0;
}

// Length of the valid UTF-8 character at pos, or 0 when pos starts none.
int ValidSequenceAt(const ByteSource& src, int pos) {
    // The sequence must fit before length and each following byte must have the 10xxxxxx form;
    // e.g. E2 82 AC gives 3, E2 41 gives 0.
    const int n = SequenceLength(src.At(pos));
    if (n == 0 || pos + n > src.length)
        return 0;
    for (int k = 1; k < n; ++k)
        if ((src.At(pos + k) & 0xC0) != 0x80)
            return 0;
    return n;
}

enum CharClass { ccSpace, ccNewLine, ccWord, ccPunctuation };

// CR and LF form their own class, other control bytes count as space, and every byte from 0x80 up
// counts as a word byte, so multi-byte UTF-8 characters join words.
CharClass ClassOf(unsigned char b) {
    if (b == '\r' || b == '\n')
        return ccNewLine;
    if (b < 0x20 || b == ' ')
        return ccSpace;
    if (b >= 0x80 || (b >= '0' && b <= '9') || (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || b == '_')
        return ccWord;
    return ccPunctuation;
}

// exact is the identity; ascii maps a–z to A–Z and leaves every other byte unchanged. fold[x] ==
// fold[y] is the comparison both scanners use.
struct FoldTable {
    unsigned char exact[256];
    unsigned char ascii[256];
    FoldTable() {
        for (int i = 0; i < 256; ++i) {
            exact[i] = static_cast<unsigned char>(i);
            ascii[i] = static_cast<unsigned char>((i >= 'a' && i <= 'z') ? i - 'a' + 'A' : i);
        }
    }
};

const FoldTable& Folds() {
    static const FoldTable table;
    return table;
}

// Boyer-Moore-Horspool over bytes, in either direction, with an optional
// ASCII case fold. `accept` decides whether a candidate counts.
template <typename Accept>
int ScanForward(const unsigned char* hay, int from, int lastStart, const std::string& needle, const unsigned char* fold,
                Accept accept) {
    // Returns the lowest start in [from, lastStart] where the needle matches and accept agrees, or
    // -1; every read reaches lastStart + m - 1, which callers keep inside the buffer.
    const int m = static_cast<int>(needle.size());
    const auto* n = reinterpret_cast<const unsigned char*>(needle.data());
    // A one-byte exact search uses memchr, resuming one byte after each candidate that accept
    // rejects.
    if (m == 1 && fold == Folds().exact) {
        for (int i = from; i <= lastStart;) {
            const void* hit = std::memchr(hay + i, n[0], static_cast<std::size_t>(lastStart - i + 1));
            if (!hit)
                return -1;
            const int p = static_cast<int>(static_cast<const unsigned char*>(hit) - hay);
            if (accept(p))
                return p;
            i = p + 1;
        }
        return -1;
    }
    // Sixteen candidate starts at a time: a start is looked at only when its
    // first and last bytes both match (compared in vectors), which passes over
    // ordinary text several times faster than skipping byte by byte.
    typedef unsigned char Vec __attribute__((vector_size(16)));
    // Without case the first and last bytes are compared with both of their
    // cases (the fold table changes ASCII letters only).
    auto otherCase = [&](unsigned char c) {
        if (fold == Folds().exact) return c;
        if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 'a' + 'A');
        if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c - 'A' + 'a');
        return c;
    };
    // Each lane holds the needle's first or last byte in one case; with the exact fold heads2 and
    // lasts2 equal heads and lasts.
    Vec heads, heads2, lasts, lasts2;
    for (int k = 0; k < 16; ++k) {
        heads[k] = n[0];
        heads2[k] = otherCase(n[0]);
        lasts[k] = n[m - 1];
        lasts2[k] = otherCase(n[m - 1]);
    }
    int i0 = from;
    // Blocks run only while all 16 starts are at most lastStart; b reads up to i0 + 15 + m - 1,
    // which stays inside the buffer.
    for (; i0 + 15 <= lastStart; i0 += 16) {
        Vec a, b;
        std::memcpy(&a, hay + i0, 16);
        std::memcpy(&b, hay + i0 + m - 1, 16);
        // A lane is all ones when its start byte matches the needle's first byte and the byte m -
        // 1 further matches its last, in either case.
        const Vec eq = Vec(((a == heads) | (a == heads2)) & ((b == lasts) | (b == lasts2)));
        std::uint64_t lo, hi;
        std::memcpy(&lo, &eq, 8);
        std::memcpy(reinterpret_cast<char*>(&hi), reinterpret_cast<const char*>(&eq) + 8, 8);
        if (!(lo | hi))
            continue;
        // Lanes are tried in order, so the lowest start wins; only bytes 1..m-2 remain to compare,
        // none when m is 1 or 2.
        for (int k = 0; k < 16; ++k) {
            if (!eq[k])
                continue;
            const int p = i0 + k;
            int j = 1;
            while (j < m - 1 && fold[hay[p + j]] == fold[n[j]])
                ++j;
            if (j >= m - 1 && accept(p))
                return p;
        }
    }
    // Horspool scan for the starts the blocks left: a byte shifts by its distance from the
    // needle's last position, m when it is absent. For "abcab", a→1, b→3, c→2 and every other byte
    // 5.
    int skip[256];
    std::fill(skip, skip + 256, m);
    for (int i = 0; i < m - 1; ++i)
        skip[fold[n[i]]] = m - 1 - i;
    const unsigned char last = fold[n[m - 1]];
    for (int i = i0; i <= lastStart;) {
        // The shift uses the folded byte under the needle's last position, whether or not this
        // start matched.
        const unsigned char tail = fold[hay[i + m - 1]];
        if (tail == last) {
            int j = m - 2;
            while (j >= 0 && fold[hay[i + j]] == fold[n[j]])
                --j;
            if (j < 0 && accept(i))
                return i;
        }
        i += skip[tail];
    }
    return -1;
}

template <typename Accept>
int ScanBackward(const unsigned char* hay, int from, int lowest, const std::string& needle, const unsigned char* fold,
                 Accept accept) {
    // Mirrored scan from start `from` down to lowest, returning the highest accepted start;
    // callers keep from + m inside the buffer. A byte shifts by the lowest index above 0 where it
    // occurs in the needle, m when absent; for "abcab", b→1, c→2, a→3.
    const int m = static_cast<int>(needle.size());
    const auto* n = reinterpret_cast<const unsigned char*>(needle.data());
    int skip[256];
    std::fill(skip, skip + 256, m);
    for (int i = m - 1; i > 0; --i)
        skip[fold[n[i]]] = i;
    const unsigned char first = fold[n[0]];
    for (int i = from; i >= lowest;) {
        const unsigned char head = fold[hay[i]];
        if (head == first) {
            int j = 1;
            while (j < m && fold[hay[i + j]] == fold[n[j]])
                ++j;
            if (j == m && accept(i))
                return i;
        }
        i -= skip[head];
    }
    return -1;
}

// An even count of backslashes before the final $ leaves it unescaped: a\$ gives false, a\\$ gives
// true.
bool EndsWithUnescapedDollar(const std::string& pattern) {
    if (pattern.empty() || pattern.back() != '$')
        return false;
    std::size_t backslashes = 0;
    for (std::size_t i = pattern.size() - 1; i > 0 && pattern[i - 1] == '\\'; --i)
        ++backslashes;
    return backslashes % 2 == 0;
}

// Walks back to just after the previous CR or LF, or to 0.
int LineStartOf(const ByteSource& src, int pos) {
    while (pos > 0) {
        const unsigned char b = src.At(pos - 1);
        if (b == '\n' || b == '\r')
            break;
        --pos;
    }
    return pos;
}

// Walks forward to the next CR or LF, or to length; the line end itself is excluded.
int LineEndOf(const ByteSource& src, int pos) {
    while (pos < src.length) {
        const unsigned char b = src.At(pos);
        if (b == '\n' || b == '\r')
            break;
        ++pos;
    }
    return pos;
}

}  // namespace

// Columns restart at 0 after CR or LF, and tabs jump to the next multiple of tabWidth (at least
// 1). In UTF-8 continuation bytes add nothing, so each character counts once. With width 4, a tab
// moves column 3 to 4 and column 4 to 8.
int AdvanceColumn(int column, const char* bytes, std::size_t n, int tabWidth, bool utf8) {
    if (tabWidth < 1)
        tabWidth = 1;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == '\n' || c == '\r')
            column = 0;
        else if (c == '\t')
            column = (column / tabWidth + 1) * tabWidth;
        else if (!utf8 || (c & 0xC0) != 0x80)
            ++column;
    }
    return column;
}

// Clamps pos to [0, length]. In UTF-8, a pos on a continuation byte inside a valid sequence goes
// past the sequence when dir > 0 and to its lead byte otherwise. With E2 82 AC at 10–12, pos 11
// gives 13 forward and 10 backward. A continuation byte with no covering sequence within three
// bytes back stays where it is.
int MovePositionOutsideChar(const ByteSource& src, int pos, int dir) {
    pos = std::max(0, std::min(pos, src.length));
    if (!src.IsUtf8() || pos == 0 || pos >= src.length || (src.At(pos) & 0xC0) != 0x80)
        return pos;
    for (int k = 1; k <= 3 && pos - k >= 0; ++k) {
        const unsigned char b = src.At(pos - k);
        if ((b & 0xC0) == 0x80)
            continue;
        const int n = ValidSequenceAt(src, pos - k);
        if (n > k)
            return dir > 0 ? pos - k + n : pos - k;
        return pos;
    }
    return pos;
}

// Steps over one whole valid UTF-8 sequence, or over one byte for anything else, and clamps to [0,
// length].
int PositionAfter(const ByteSource& src, int pos) {
    if (pos >= src.length)
        return src.length;
    if (pos < 0)
        return 0;
    if (src.IsUtf8()) {
        const int n = ValidSequenceAt(src, pos);
        if (n > 0)
            return pos + n;
    }
    return pos + 1;
}

// Steps one byte back, then onto the lead byte of the character containing that byte.
int PositionBefore(const ByteSource& src, int pos) {
    if (pos <= 0)
        return 0;
    return MovePositionOutsideChar(src, std::min(pos, src.length) - 1, -1);
}

// A word or punctuation byte after a byte of another class starts a word. Position 0 counts
// whenever the buffer is not empty; length or beyond never does.
bool IsWordStartAt(const ByteSource& src, int pos) {
    if (pos >= src.length)
        return false;
    if (pos > 0) {
        const CharClass cur = ClassOf(src.At(pos));
        const CharClass prev = ClassOf(src.At(pos - 1));
        return (cur == ccWord || cur == ccPunctuation) && cur != prev;
    }
    return true;
}

// A word or punctuation byte before a byte of another class ends a word. The buffer's end counts;
// 0 never does.
bool IsWordEndAt(const ByteSource& src, int pos) {
    if (pos <= 0)
        return false;
    if (pos < src.length) {
        const CharClass cur = ClassOf(src.At(pos));
        const CharClass prev = ClassOf(src.At(pos - 1));
        return (prev == ccWord || prev == ccPunctuation) && cur != prev;
    }
    return true;
}

// ---------------------------------------------------------------------------

struct DocumentSearch::Compiled {
    // pattern and options form the key Compile compares; the PCRE2 objects are owned here and
    // freed together.
    std::string pattern;
    std::uint32_t options = 0;
    pcre2_code* code = nullptr;
    pcre2_match_data* matchData = nullptr;
    pcre2_match_context* matchContext = nullptr;
    pcre2_jit_stack* jitStack = nullptr;

    ~Compiled() {
        if (matchData) pcre2_match_data_free(matchData);
        if (matchContext) pcre2_match_context_free(matchContext);
        if (jitStack) pcre2_jit_stack_free(jitStack);
        if (code) pcre2_code_free(code);
    }
};

DocumentSearch::DocumentSearch() = default;

DocumentSearch::~DocumentSearch() { delete m_compiled; }

// Only groups of the last successful regex search exist; any other index gives {-1, -1}.
std::pair<int, int> DocumentSearch::Group(int n) const {
    if (n < 0 || n >= m_matchCount || static_cast<std::size_t>(n) >= m_groups.size())
        return {-1, -1};
    return m_groups[static_cast<std::size_t>(n)];
}

DocumentSearch::Compiled* DocumentSearch::Compile(const std::string& pattern, bool caseSensitive, bool backward,
                                                  bool utf8) {
    // Multiline lets ^ and $ match at every line, and the compile context accepts CR, LF and CRLF
    // as line ends. Backward searches add PCRE2_FIRSTLINE, so a match must start on the first line
    // after the start offset, which the line-by-line loop in FindRegex uses. UTF-8 text is
    // compiled with PCRE2_MATCH_INVALID_UTF, so invalid bytes don't fail the match.
    std::uint32_t options = PCRE2_MULTILINE;
    if (!caseSensitive)
        options |= PCRE2_CASELESS;
    if (backward)
        options |= PCRE2_FIRSTLINE;
    if (utf8)
        options |= PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
    // The cached code is reused while pattern and options are unchanged; otherwise it is freed
    // first, so a failed compile leaves no cache and m_lastError names the offset.
    if (m_compiled && m_compiled->pattern == pattern && m_compiled->options == options)
        return m_compiled;
    delete m_compiled;
    m_compiled = nullptr;

    pcre2_compile_context* cc = pcre2_compile_context_create(nullptr);
    pcre2_set_newline(cc, PCRE2_NEWLINE_ANYCRLF);
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), options,
                                     &errorCode, &errorOffset, cc);
    pcre2_compile_context_free(cc);
    if (!code) {
        PCRE2_UCHAR buffer[256];
        pcre2_get_error_message(errorCode, buffer, sizeof buffer);
        m_lastError = "Invalid regular expression at offset " + std::to_string(errorOffset) + ": " +
                      reinterpret_cast<const char*>(buffer);
        return nullptr;
    }
    auto* c = new Compiled;
    c->pattern = pattern;
    c->options = options;
    c->code = code;
    c->matchData = pcre2_match_data_create_from_pattern(code, nullptr);
    c->matchContext = pcre2_match_context_create(nullptr);
    // When JIT compilation fails, matching runs without JIT; a JIT stack grows from 32 KiB up to 4
    // MiB.
    pcre2_set_match_limit(c->matchContext, m_matchLimit);
    if (pcre2_jit_compile(code, PCRE2_JIT_COMPLETE) == 0) {
        c->jitStack = pcre2_jit_stack_create(32 * 1024, 4 * 1024 * 1024, nullptr);
        if (c->jitStack)
            pcre2_jit_stack_assign(c->matchContext, nullptr, c->jitStack);
    }
    m_compiled = c;
    return c;
}

int DocumentSearch::Exec(Compiled& c, const ByteSource& src, int subjectEnd, int offset,
                         std::vector<std::pair<int, int>>& groups) {
    // A null buffer is matched as an empty subject through a one-byte static array.
    static const char empty[1] = {0};
    const char* subject = src.data ? src.data : empty;
    // The subject ends at subjectEnd, so nothing after it can match, while text before offset is
    // still seen by lookbehind. PCRE2_NOTEMPTY rejects empty matches.
    const int rc = pcre2_match(c.code, reinterpret_cast<PCRE2_SPTR>(subject), static_cast<PCRE2_SIZE>(subjectEnd),
                               static_cast<PCRE2_SIZE>(offset), PCRE2_NOTEMPTY, c.matchData, c.matchContext);
    // Returns 0 for no match, -1 on error and 1 with groups filled; resource limits also set
    // m_hitLimit.
    if (rc == PCRE2_ERROR_NOMATCH)
        return 0;
    if (rc < 0) {
        if (rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT || rc == PCRE2_ERROR_HEAPLIMIT ||
            rc == PCRE2_ERROR_JIT_STACKLIMIT) {
            m_hitLimit = true;
            m_lastError = "The regular expression needs too many steps on this text; the search was stopped.";
        } else {
            PCRE2_UCHAR buffer[256];
            pcre2_get_error_message(rc, buffer, sizeof buffer);
            m_lastError = reinterpret_cast<const char*>(buffer);
        }
        return -1;
    }
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(c.matchData);
    const std::uint32_t pairs = pcre2_get_ovector_count(c.matchData);
    // Groups that took no part stay {-1, -1}.
    groups.assign(pairs, {-1, -1});
    for (std::uint32_t i = 0; i < pairs; ++i) {
        if (ov[2 * i] != PCRE2_UNSET)
            groups[i] = {static_cast<int>(ov[2 * i]), static_cast<int>(ov[2 * i + 1])};
    }
    return 1;
}

int DocumentSearch::FindRegex(const ByteSource& src, int startPos, int endPos, const std::string& pattern,
                              bool caseSensitive, int* matchLength) {
    // A startPos above endPos means a backward search.
    const bool backward = startPos > endPos;
    Compiled* c = Compile(pattern, caseSensitive, backward, src.IsUtf8());
    if (!c)
        return -1;
    std::vector<std::pair<int, int>> groups;
    // Forward: the first match starting at startPos whose text ends by endPos.
    if (!backward) {
        const int rc = Exec(*c, src, endPos, startPos, groups);
        if (rc != 1)
            return -1;
        m_groups = groups;
        m_matchCount = static_cast<int>(groups.size());
        *matchLength = groups[0].second - groups[0].first;
        return groups[0].first;
    }

    // Backward: line by line from the higher end, the last match that starts
    // on the first line that has one.
    const bool caret = !pattern.empty() && pattern[0] == '^';
    const bool dollar = EndsWithUnescapedDollar(pattern);
    // Starts with the line holding startPos and moves to earlier lines until the one holding
    // endPos.
    int lineStart = LineStartOf(src, startPos);
    for (;;) {
        const int lineEnd = LineEndOf(src, lineStart);
        const bool firstLine = lineStart <= startPos && startPos <= lineEnd;
        // The line holding endPos is searched from endPos rather than from its start.
        const bool lastLine = lineStart <= endPos;
        int from = lineStart;
        bool skip = false;
        if (lastLine) {
            // A leading ^ matches only at a line start, which here lies before endPos, so the line
            // is skipped unless endPos is that start.
            if (endPos != lineStart && caret)
                skip = true;
            else
                from = endPos;
        }
        // The subject ends at startPos, and $ matches at the subject's end, so a trailing $ would
        // match mid-line; the line is skipped unless startPos is its end.
        if (firstLine && startPos != lineEnd && dollar)
            skip = true;
        if (!skip && from <= startPos) {
            int rc = Exec(*c, src, startPos, from, groups);
            if (rc < 0)
                return -1;
            // A match found must start on this line; a start past lineEnd belongs to a later
            // search.
            if (rc == 1 && groups[0].first <= lineEnd) {
                std::vector<std::pair<int, int>> best = groups;
                // Searches again after each match for a later one on the same line. On "abab" with
                // startPos 4, pattern ab finds 0–2, then 2–4, and returns 2. An empty match
                // advances by one.
                while (best[0].second < startPos) {
                    const int next = best[0].second > best[0].first ? best[0].second : best[0].second + 1;
                    rc = Exec(*c, src, startPos, next, groups);
                    if (rc < 0)
                        return -1;
                    if (rc == 0 || groups[0].first > lineEnd)
                        break;
                    best = groups;
                }
                m_groups = best;
                m_matchCount = static_cast<int>(best.size());
                *matchLength = best[0].second - best[0].first;
                return best[0].first;
            }
        }
        // Stops after the line holding endPos, or at the document's first line.
        if (lastLine || lineStart == 0)
            break;
        int p = lineStart - 1;   // the previous line's end characters
        // A CRLF is stepped over as one line end before LineStartOf looks further back.
        if (src.At(p) == '\n' && p > 0 && src.At(p - 1) == '\r')
            --p;
        lineStart = LineStartOf(src, p);
    }
    return -1;
}

int DocumentSearch::FindText(const ByteSource& src, int minPos, int maxPos, const char* text, int textLength,
                             int flags, int* matchLength) {
    // matchLength may be null; the length then goes to a local.
    int dummy = 0;
    if (!matchLength)
        matchLength = &dummy;
    if (!text)
        return -1;
    // A negative textLength means text ends at its first NUL.
    const std::string needle(text, textLength < 0 ? std::strlen(text) : static_cast<std::size_t>(textLength));
    const bool forward = minPos <= maxPos;
    const int dir = forward ? 1 : -1;
    // Regex searches move both ends forward out of any UTF-8 character; plain searches below move
    // them in the search direction.
    const int startPos = MovePositionOutsideChar(src, minPos, 1);
    const int endPos = MovePositionOutsideChar(src, maxPos, 1);
    const bool caseSensitive = (flags & SEARCH_MATCHCASE) != 0;
    // The error and limit flags are reset on every call.
    m_lastError.clear();
    m_hitLimit = false;

    // Groups are cleared first, so a failed regex search leaves Group empty; m_searched lets
    // SubstituteByPosition run.
    if (flags & SEARCH_REGEXP) {
        m_searched = true;
        m_matchCount = 0;
        m_groups.clear();
        const int pos = FindRegex(src, startPos, endPos, needle, caseSensitive, matchLength);
        if (pos < 0)
            *matchLength = 0;
        return pos;
    }

    const int m = static_cast<int>(needle.size());
    // An empty needle or a null buffer finds nothing.
    if (m == 0 || !src.data)
        return -1;
    const int from = MovePositionOutsideChar(src, minPos, dir);
    const int to = MovePositionOutsideChar(src, maxPos, dir);
    const bool word = (flags & SEARCH_WHOLEWORD) != 0;
    const bool wordStart = (flags & SEARCH_WORDSTART) != 0;
    auto accept = [&](int p) {
        // Never a match that starts or ends inside a character.
        if (src.IsUtf8() && (MovePositionOutsideChar(src, p, 1) != p || MovePositionOutsideChar(src, p + m, 1) != p + m))
            return false;
        // A whole word needs a word start at p and a word end at p + m; a word start needs only
        // the first.
        if (word && !(IsWordStartAt(src, p) && IsWordEndAt(src, p + m)))
            return false;
        if (wordStart && !IsWordStartAt(src, p))
            return false;
        return true;
    };
    const auto* hay = reinterpret_cast<const unsigned char*>(src.data);
    const unsigned char* fold = caseSensitive ? Folds().exact : Folds().ascii;
    int pos = -1;
    if (forward) {
        // Starts run from `from` to to - m, so every match ends at or before to.
        const int lastStart = to - m;
        if (from <= lastStart)
            pos = ScanForward(hay, from, lastStart, needle, fold, accept);
    } else {
        // The highest start is from - m, capped so the needle fits in the buffer, so a match ends
        // at or before from: from 10 with m 3 starts at 7. Starts go down to to, never below 0.
        const int first = std::min(from - m, src.length - m);
        if (first >= to && first >= 0)
            pos = ScanBackward(hay, first, std::max(to, 0), needle, fold, accept);
    }
    if (pos >= 0)
        *matchLength = m;
    return pos;
}

bool DocumentSearch::SubstituteByPosition(const ByteSource& src, const char* text, int length,
                                          std::string& result) const {
    // Gives false and an empty result until m_searched is set; a null text gives an empty result
    // and true.
    result.clear();
    if (!m_searched)
        return false;
    if (!text)
        return true;
    const std::size_t n = length < 0 ? std::strlen(text) : static_cast<std::size_t>(length);
    for (std::size_t i = 0; i < n; ++i) {
        const char ch = text[i];
        // A backslash as the last character is copied as it is.
        if (ch != '\\' || i + 1 >= n) {
            result += ch;
            continue;
        }
        const char next = text[i + 1];
        // Groups 1-9; there is no reference to the whole match: "\0" stays
        // a backslash and a 0.
        if (next >= '1' && next <= '9') {
            // A group that took no part or reaches past length expands to nothing.
            const auto g = Group(next - '0');
            if (g.first >= 0 && g.second >= g.first && g.second <= src.length)
                result.append(src.data + g.first, static_cast<std::size_t>(g.second - g.first));
            ++i;
            continue;
        }
        // \a \b \f \n \r \t \v become control characters; e.g. \1-\t with group 1 "ab" gives "ab-"
        // and a tab.
        char control = 0;
        switch (next) {
        case 'a': control = '\a'; break;
        case 'b': control = '\b'; break;
        case 'f': control = '\f'; break;
        case 'n': control = '\n'; break;
        case 'r': control = '\r'; break;
        case 't': control = '\t'; break;
        case 'v': control = '\v'; break;
        default: break;
        }
        if (control) {
            result += control;
            ++i;
        } else {
            // A backslash before anything else stays; the next character is
            // read on its own.
            result += '\\';
        }
    }
    return true;
}

}  // namespace component
