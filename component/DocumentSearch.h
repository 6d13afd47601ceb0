// Text and regular-expression search over the bytes of a document.
//
// The same code searches the text of an open document (the control's bytes)
// and a file that is not open (its bytes in memory), so both give the same
// positions. Positions are byte offsets into the text; a match never starts or
// ends inside a UTF-8 character. Regular expressions are Perl-compatible
// (PCRE2, JIT-compiled where available).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace component {

// Contiguous bytes of a document.
struct ByteSource {
    const char* data = nullptr;
    int length = 0;
    int codePage = 65001;   // 65001: UTF-8; anything else: one byte per character

    ByteSource() = default;
    ByteSource(const char* d, int len, int cp = 65001) : data(d), length(len), codePage(cp) {}
    ByteSource(const std::string& s, int cp = 65001) : data(s.data()), length(static_cast<int>(s.size())), codePage(cp) {}
    unsigned char At(int pos) const {
        return (pos >= 0 && pos < length) ? static_cast<unsigned char>(data[pos]) : 0;
    }
    bool IsUtf8() const { return codePage == 65001; }
};

// Flags, with the values of the component's search flags.
enum : int {
    SEARCH_WHOLEWORD = 2,
    SEARCH_MATCHCASE = 4,
    SEARCH_WORDSTART = 0x00100000,
    SEARCH_REGEXP = 0x00200000,
};

// The column reached from `column` over `n` bytes of text: a tab goes to its
// next stop (`tabWidth` at least 1), a character counts once (in UTF-8 at its
// first byte; in other code pages every byte), and a line end (CR or LF)
// starts the count again at 0.
int AdvanceColumn(int column, const char* bytes, std::size_t n, int tabWidth, bool utf8 = true);

// Character helpers over a byte source.
// Moves pos out of a multi-byte character: forward to its end (dir > 0) or
// back to its start.
int MovePositionOutsideChar(const ByteSource& src, int pos, int dir);
int PositionAfter(const ByteSource& src, int pos);
int PositionBefore(const ByteSource& src, int pos);
bool IsWordStartAt(const ByteSource& src, int pos);
bool IsWordEndAt(const ByteSource& src, int pos);

// One searcher per document: it keeps the last regular-expression match for
// the substitution that may follow it.
class DocumentSearch {
public:
    DocumentSearch();
    ~DocumentSearch();
    DocumentSearch(const DocumentSearch&) = delete;
    DocumentSearch& operator=(const DocumentSearch&) = delete;

    // Searches text (textLength bytes, or up to its NUL when -1) from minPos
    // towards maxPos: forward when minPos <= maxPos, backward otherwise.
    // Returns the match position and sets *matchLength, or returns -1.
    // A regular expression never matches the empty string. A pattern that
    // does not compile, or whose matching runs into the match limit, answers
    // -1 and leaves the reason in LastError().
    int FindText(const ByteSource& src, int minPos, int maxPos, const char* text, int textLength, int flags,
                 int* matchLength);

    // Expands a replacement against the last regular-expression match: \1-\9
    // are the groups (empty when the group did not take part), \a \b \f \n
    // \r \t \v the control characters; a backslash before anything else
    // stays a backslash (\0 too: there is no reference to the whole match).
    // False when no regular-expression search was made yet (the result is
    // then empty).
    bool SubstituteByPosition(const ByteSource& src, const char* text, int length, std::string& result) const;

    // Whether the last FindText was a regular expression that matched.
    bool HasMatch() const { return m_matchCount > 0; }
    // Start and end of group n of the last match (-1, -1 when unset).
    std::pair<int, int> Group(int n) const;
    int GroupCount() const { return m_matchCount; }

    const std::string& LastError() const { return m_lastError; }
    bool LastSearchHitLimit() const { return m_hitLimit; }
    void SetMatchLimit(std::uint32_t limit) { m_matchLimit = limit; }

private:
    struct Compiled;
    Compiled* Compile(const std::string& pattern, bool caseSensitive, bool backward, bool utf8);
    int FindRegex(const ByteSource& src, int startPos, int endPos, const std::string& pattern, bool caseSensitive,
                  int* matchLength);
    // Runs the compiled pattern once; returns 1 match, 0 none, -1 error.
    int Exec(Compiled& c, const ByteSource& src, int subjectEnd, int offset, std::vector<std::pair<int, int>>& groups);

    Compiled* m_compiled = nullptr;
    std::vector<std::pair<int, int>> m_groups;   // of the last successful match
    int m_matchCount = 0;
    bool m_searched = false;
    std::string m_lastError;
    bool m_hitLimit = false;
    std::uint32_t m_matchLimit = 5000000;
};

}  // namespace component
