// Per-line fold data of one document: where the fold that a line heads starts,
// which folds close on the line (with their depth, end position and expanded
// flag), and the fold kind that picks the placeholder text of a collapsed fold.
//
// One store belongs to each document of the editing component and is shared by
// every control that shows that document. The folders write it after styling;
// edits move its lines (and the positions held in it) with the text, so the
// values of lines below an edit survive until the folder visits them again.
//
// The store is kept small, since a folded document has an entry for every
// line: lines sit in chunks of a few hundred, each line is one byte that says
// what it holds, and only what cannot be said in that byte (a fold start that
// is a position, a fold-end list, an uncommon kind) is kept, in the chunk's
// arrays in line order. A line that opens no fold costs its one byte.
//
// Positions are held per chunk relative to one shift of the chunk, so an edit
// moves the positions of every later line by changing one number per chunk; an
// edit inside a chunk adjusts the positions of that chunk's later lines.
// Reads and writes walking down the document (as a folder does) find a line's
// entries from the last line looked up, without counting the chunk again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace component {

struct FoldEndNode {
    int key = 0;        // fold depth just after the closing character (level - 1024)
    int value = -1;     // position of the closing character
    bool expanded = true;
};

class LineFoldData {
public:
    // Readers answer the default for a line the store does not cover (or a
    // negative line) and never grow the store.
    int GetFoldStartPos(int line) const;
    int GetFoldKind(int line) const;
    int GetFoldEndPos(int line, int key) const;   // -1 when none
    bool HasFoldEnds(int line) const;
    // Null when none; a copy valid until the next call on the store.
    const std::vector<FoldEndNode>* GetFoldEnds(int line) const;

    // Writers take lines 0 .. lineLimit - 1 (the document's line count, or any
    // bound the caller gives; a negative limit means "no bound"). A line outside
    // stores nothing and the writer returns the default.
    int SetFoldStartPos(int line, int pos, int lineLimit = -1);   // previous value
    int SetFoldKind(int line, int kind, int lineLimit = -1);      // previous value
    // pos -1 drops the line's whole list; otherwise the first node with the key
    // takes pos (its expanded flag kept), or a new expanded node is appended.
    // Returns 1, or the default -1 when the line is out of bounds.
    int SetFoldEndPos(int line, int pos, int key, int lineLimit = -1);
    void SetFoldExpanded(int line, int key, bool expanded);
    // Level (key + 1024) of the fold that a collapsed fold-end on pos's line
    // closes: the last collapsed node with key < 100, else the first node; -1
    // when the line has no list.
    int GetFoldLevelAtLine(int line) const;

    // Resets lines first..last (inclusive) to the defaults.
    void ClearRange(int firstLine, int lastLine);
    void Clear();

    // Follow an edit. `line` is the line of the edit position, `atLineStart`
    // whether the position was the start of that line.
    void InsertLines(int line, bool atLineStart, int count);
    void DeleteLines(int line, bool atLineStart, int count);
    // Positions held in the store at or after `pos` move by `delta`; on a
    // deletion (delta < 0) positions inside the deleted span collapse to pos.
    // The positions of line `fromLine` are compared with pos one by one; those
    // of every later line lie after the edit and move as a whole.
    void ShiftPositions(int pos, int delta, int fromLine = 0);

    std::size_t Size() const { return m_size; }
    // Bytes held, for measurements.
    std::size_t MemoryBytes() const;

private:
    // A line's byte: bits 0-1 what its fold start is, bits 2-5 its kind as a
    // code, bits 6-7 the number of its fold-end nodes (3: three or more, the
    // list ends at the node marked last).
    enum : std::uint8_t {
        kStartNone = 0,       // 0, nothing
        kStartMinusOne = 1,   // -1, what a folder writes for a line that opens no fold
        kStartPosition = 2,   // a position in `starts`, moving with the text
        kStartValue = 3,      // another value in `starts` (negative: no position), read back as written
        kStartMask = 3,
        kKindShift = 2,
        kKindMask = 0x3C,
        kKindOther = 15,      // the kind is in `kinds`
        kEndsShift = 6,
        kEndsMany = 3,
    };
    struct Node {
        std::int32_t value;   // raw: add the chunk's shift
        std::int16_t key;
        std::uint8_t flags;   // kExpanded, kLast
    };
    enum : std::uint8_t { kExpanded = 1, kLast = 2 };
    struct Chunk {
        std::vector<std::uint8_t> tags;   // one per line
        std::vector<std::int32_t> starts; // lines whose start is kStartPosition or kStartValue
        std::vector<std::int16_t> kinds;  // lines whose kind code is kKindOther
        std::vector<Node> nodes;          // fold-end lists, line after line
    };
    // Where a line's entries begin in its chunk's arrays.
    struct Where {
        std::size_t start = 0, kind = 0, node = 0;
    };
    struct Cursor {
        std::size_t chunk = SIZE_MAX;
        std::size_t local = 0;
        Where where;
    };

    static constexpr std::size_t kChunkLines = 256;

    static int StartClass(std::uint8_t tag) { return tag & kStartMask; }
    static int KindCode(std::uint8_t tag) { return (tag & kKindMask) >> kKindShift; }
    static int EndsCode(std::uint8_t tag) { return tag >> kEndsShift; }
    static int CodeOfKind(int kind);
    static int KindOfCode(int code);

    // The chunk holding a line (below m_size) and the line's index in it.
    std::size_t ChunkOf(std::size_t line) const;
    Where Locate(std::size_t chunk, std::size_t local) const;
    // Nodes of the line at `local` whose list starts at `node`.
    std::size_t NodeCount(const Chunk& c, std::size_t local, std::size_t node) const;
    // After a write on (chunk, local): a cursor past that line no longer holds.
    void Touched(std::size_t chunk, std::size_t local);
    void Trim(std::size_t chunk);
    bool Grow(int line, int lineLimit);
    void AppendLines(std::size_t count);
    // Removes the entries of lines [from, to) of a chunk; with `dropLines` the
    // lines themselves, otherwise they are left at the defaults.
    void ClearLines(std::size_t chunk, std::size_t from, std::size_t to, bool dropLines);
    // Moves lines from `local` on into a new chunk after this one.
    void Split(std::size_t chunk, std::size_t local);
    // Moves the next chunk's lines into this one.
    void Merge(std::size_t chunk);
    void Renumber(std::size_t fromChunk);
    void AddToPositions(std::size_t chunk, std::size_t fromLocal, int delta);

    std::vector<Chunk> m_chunks;
    std::vector<std::size_t> m_first;   // first line of each chunk
    std::vector<int> m_shift;           // added to each chunk's raw positions
    std::size_t m_size = 0;
    mutable Cursor m_cursor;
    mutable std::size_t m_lastChunk = 0;   // chunk of the line found last
    std::size_t m_written = SIZE_MAX;   // chunk written last, trimmed when writing moves on
    mutable std::vector<FoldEndNode> m_listOut;   // what GetFoldEnds hands out
};

}  // namespace component
