// The small interface through which our lexers and folders see a document.
//
// A lexer or folder is a pure function of the document's bytes, the styles before
// its range and the previous line's state. It reaches the document only through
// `Accessor`, which buffers reads and styling over a `DocumentSource`. Two sources
// exist: an in-memory document (tests, benchmarks) and the adapter over a real
// editing component (StcLexerHost).
#pragma once

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace lexers {

enum : int {
    kFoldLevelBase = 0x400,
    kFoldLevelWhiteFlag = 0x1000,
    kFoldLevelHeaderFlag = 0x2000,
    kFoldLevelNumberMask = 0x0FFF,
    // The deepest level the component's level word holds.
    kFoldLevelTop = kFoldLevelNumberMask,
};

// A level within what the component holds: from the base (no fold open) to the
// top. Folders keep their levels there at every step: a closer with no fold open
// and an opener at the top leave the level as it is.
inline int BoundedLevel(int level) {
    return std::clamp(level, static_cast<int>(kFoldLevelBase), static_cast<int>(kFoldLevelTop));
}

// Default fold kind and the kinds the folders write (placeholder selectors).
enum FoldKind : int {
    kFoldKindDefault = 39,
    kFoldKindComment = 129,
    kFoldKindDocComment = 130,
    kFoldKindImports = 131,
    kFoldKindClass = 132,
    kFoldKindMethod = 133,
    kFoldKindCData = 137,
    kFoldKindScriptDocComment = 138,
};

// What a document must offer to the lexers. Positions are byte positions.
class DocumentSource {
public:
    virtual ~DocumentSource() = default;

    virtual int Length() = 0;
    // Copies bytes and styles of [start, start + len) (the range lies inside the text).
    virtual void Read(int start, int len, char* chars, unsigned char* styles) = 0;
    // The bytes or the styles alone of such a range.
    virtual void ReadChars(int start, int len, char* chars);
    virtual void ReadStyles(int start, int len, unsigned char* styles);
    virtual void SetStyles(int start, int len, const unsigned char* styles) = 0;

    virtual int LineCount() = 0;
    virtual int LineFromPosition(int pos) = 0;
    virtual int LineStart(int line) = 0;

    virtual int GetLevel(int line) = 0;
    virtual void SetLevel(int line, int level) = 0;
    virtual int GetLineState(int line) = 0;
    virtual void SetLineState(int line, int state) = 0;

    // Per-line fold data (fold start position, fold-end list, fold kind).
    virtual int GetFoldStartPos(int line) = 0;
    virtual int SetFoldStartPos(int line, int pos) = 0;
    virtual int GetFoldEndPos(int line, int depth) = 0;
    virtual int SetFoldEndPos(int line, int pos, int depth) = 0;
    virtual int SetFoldKind(int line, int kind) = 0;
    virtual int GetFoldKind(int line) = 0;
    // The fold-end list of a line in insertion order: (depth, position) pairs.
    virtual std::vector<std::pair<int, int>> FoldEnds(int line) = 0;
    // A folder's last word on a line: its fold start and kind (each written
    // only when it differs), and, with dropEnds, no fold-end list.
    virtual void FinishLineFold(int line, int start, bool dropEnds, int kind);
};

// Lexer properties ("fold", "fold.comment", ...), read as integers.
class PropertySet {
public:
    void Set(const std::string& name, const std::string& value) { m_values[name] = value; }
    int GetInt(const std::string& name, int defaultValue = 0) const;
    std::string Get(const std::string& name) const;

private:
    std::map<std::string, std::string> m_values;
};

// A keyword list. Words are separated by blanks, line ends or zero bytes; the
// list keeps the byte length of its text so that words appended with `Add`
// (each followed by a zero byte) are split like the others.
//
// Every document of a language holds the same lists, so the sorted words of a
// text are kept once and shared by all the lists set to that text; a list
// owns only the words added to it. An empty list holds no table at all.
class WordList {
public:
    WordList();
    ~WordList();
    WordList(WordList&&) noexcept;
    WordList& operator=(WordList&&) noexcept;
    WordList(const WordList&) = delete;
    WordList& operator=(const WordList&) = delete;

    void Set(const std::string& text);
    void Clear();
    // Appends one word; it takes part in the next look-up.
    void Add(const std::string& word);
    bool InList(const char* word) const { return InList(word, std::strlen(word)); }
    bool InList(const std::string& word) const { return InList(word.data(), word.size()); }
    bool InList(const char* word, size_t length) const;
    bool Empty() const;
    size_t TextLength() const;
    // The words, sorted.
    std::vector<std::string> Words() const;
    // Whether this list and `other` look their listed words up in one table.
    bool SharesTableWith(const WordList& other) const { return m_sorted && m_sorted == other.m_sorted; }

    struct Sorted;
    struct Added;

private:
    // The sorted words of a text (shared between lists set to the same text).
    std::shared_ptr<const Sorted> m_sorted;
    // Text appended by Add after the shared text, zero bytes included.
    std::string m_appended;
    // Words added one at a time (a lexer may add thousands in a run): looked up
    // by hash, so that adding one does not move the sorted list. Null until
    // the first is added.
    std::unique_ptr<Added> m_added;
};

using KeywordSets = std::vector<WordList*>;

// Buffered window onto a document for one lexing or folding run.
class Accessor {
public:
    // Reads ahead stop at readLimit (default: the document's end), so a run over a
    // short range reads little more than that range.
    Accessor(DocumentSource& doc, const PropertySet& props, int readLimit = -1);
    ~Accessor();
    Accessor(const Accessor&) = delete;
    Accessor& operator=(const Accessor&) = delete;

    int Length() const { return m_length; }
    // Byte at pos; a blank outside the document. (The read window lies inside
    // the document, so a position in the window needs no other check.)
    char CharAt(int pos) {
        if (pos >= m_bufStart && pos < m_bufEnd) return m_chars[pos - m_bufStart];
        return CharOutsideWindow(pos, ' ');
    }
    // Style at pos, including styles set in this run and not yet flushed.
    int StyleAt(int pos) {
        if (m_pending.empty()) {
            if (pos >= m_writtenStart && pos < m_writtenEnd) return m_written[pos - m_writtenStart];
            if (m_stylesRead && pos >= m_bufStart && pos < m_bufEnd) return m_styles[pos - m_bufStart];
        }
        return StyleOutsideWindow(pos);
    }
    char SafeGetCharAt(int pos, char outside = ' ') {
        if (pos >= m_bufStart && pos < m_bufEnd) return m_chars[pos - m_bufStart];
        return CharOutsideWindow(pos, outside);
    }
    // For a folder's inner loop: the read window holding pos (a position in the
    // document), as bytes and styles of [start, end). Valid until the next call
    // that reads outside the window (styles still pending are written first).
    struct Window {
        const char* chars = nullptr;
        const unsigned char* styles = nullptr;
        int start = 0;
        int end = 0;
    };
    Window WindowAt(int pos);
    // Up to maxLen bytes of [start, end) appended to out.
    void GetRange(int start, int end, size_t maxLen, std::string& out);

    // The document's lines do not change during a run: their count is read once.
    int LineCount() const { return m_lineCount; }
    int GetLine(int pos);
    int LineStart(int line) { return m_doc.LineStart(line); }
    int LineEnd(int line);  // position of the line's end characters
    int LevelAt(int line) { return line < 0 || line >= m_lineCount ? kFoldLevelBase : m_doc.GetLevel(line); }
    void SetLevel(int line, int level) { if (line >= 0 && line < m_lineCount) m_doc.SetLevel(line, level); }
    // A line's state is kept here while the run stays on that line, and written
    // once when it moves on (or flushes): a colouriser that resets a line's state
    // and sets it again changes the document once, if at all.
    int GetLineState(int line) {
        if (line == m_stateLine) return m_state;
        return line < 0 || line >= m_lineCount ? 0 : m_doc.GetLineState(line);
    }
    void SetLineState(int line, int state);

    int GetPropertyInt(const std::string& name, int defaultValue = 0) const { return m_props.GetInt(name, defaultValue); }
    std::string GetProperty(const std::string& name) const { return m_props.Get(name); }

    // Styling: StartAt once, then ColourTo with increasing positions.
    void StartAt(int pos);
    void ColourTo(int pos, int style) {
        if (pos >= m_length) pos = m_length - 1;
        if (pos < m_segStart) return;
        const size_t from = static_cast<size_t>(m_segStart - m_styleStart);
        const size_t needed = static_cast<size_t>(pos + 1 - m_styleStart);
        const unsigned char value = static_cast<unsigned char>(style);
        if (from < m_pending.size()) std::fill(m_pending.begin() + from, m_pending.end(), value);
        if (m_pending.size() < needed) m_pending.resize(needed, value);
        m_segStart = pos + 1;
    }
    int GetStartSegment() const { return m_segStart; }
    void Flush();

    // Per-line fold data, acting on the document at once.
    int GetFoldStartPos(int line) { return m_doc.GetFoldStartPos(line); }
    int SetFoldStartPos(int line, int pos) { return m_doc.SetFoldStartPos(line, pos); }
    int GetFoldEndPos(int line, int depth) { return m_doc.GetFoldEndPos(line, depth); }
    int SetFoldEndPos(int line, int pos, int depth) { return m_doc.SetFoldEndPos(line, pos, depth); }
    int SetFoldKind(int line, int kind) { return m_doc.SetFoldKind(line, kind); }
    int GetFoldKind(int line) { return m_doc.GetFoldKind(line); }
    void FinishLineFold(int line, int start, bool dropEnds, int kind) { m_doc.FinishLineFold(line, start, dropEnds, kind); }

private:
    void Fill(int pos);
    char CharOutsideWindow(int pos, char outside);
    int StyleOutsideWindow(int pos);
    void ReadWindowStyles();
    void FlushLineState();

    DocumentSource& m_doc;
    const PropertySet& m_props;
    int m_length;
    int m_readLimit;
    int m_lineCount;
    // The line GetLine found last: [m_lineStart, m_nextLineStart).
    int m_line = -1;
    int m_lineStart = 0;
    int m_nextLineStart = 0;
    int m_stateLine = -1;  // the line whose state is held, or -1
    int m_state = 0;
    static constexpr int kBufferSize = 65536;
    std::vector<char> m_chars;
    std::vector<unsigned char> m_styles;
    bool m_stylesRead = false;
    int m_bufStart = 0;
    int m_bufEnd = 0;
    // Pending styles of this run: [m_styleStart, m_styleStart + m_pending.size()).
    int m_styleStart = 0;
    int m_segStart = 0;
    std::vector<unsigned char> m_pending;
    // The styles last written to the document, [m_writtenStart, m_writtenEnd):
    // a folder running after the colouriser on the same accessor reads them here.
    std::vector<unsigned char> m_written;
    int m_writtenStart = 0;
    int m_writtenEnd = 0;
};

// Per-line fold data kept in memory: the fold start position, the fold-end list
// (depth -> end position, with an expanded flag) and the fold kind of each line.
class FoldLineStore {
public:
    int GetFoldStartPos(int line);
    int SetFoldStartPos(int line, int pos);
    int GetFoldEndPos(int line, int depth);
    int SetFoldEndPos(int line, int pos, int depth);
    int SetFoldKind(int line, int kind);
    int GetFoldKind(int line);
    // The fold-end list of a line in insertion order: (depth, position) pairs.
    std::vector<std::pair<int, int>> FoldEnds(int line);
    bool HasFoldEndList(int line);

private:
    struct FoldEnd {
        int depth;
        int pos;
        bool expanded;
    };
    void Grow(int line);
    std::vector<int> m_start;
    std::vector<int> m_kind;
    std::vector<std::unique_ptr<std::vector<FoldEnd>>> m_ends;  // null: no list
};

}  // namespace lexers
