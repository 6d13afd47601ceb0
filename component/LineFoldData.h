// Per-line fold data of one document: where the fold that a line heads starts,
// which folds close on the line (with their depth, end position and expanded
// flag), and the fold kind that picks the placeholder text of a collapsed fold.
//
// One store belongs to each document of the editing component and is shared by
// every control that shows that document. The folders write it after styling;
// edits move its lines (and the positions held in it) with the text, so the
// values of lines below an edit survive until the folder visits them again.
//
// An edit costs about as much as in the component's own line data: the lines
// sit in a gap buffer, and the positions of all lines from a step line on carry
// one pending shift that is applied when they are read. Moving the step costs
// only the lines between its old and new place, so edits close together (typing)
// touch a few lines whatever the document's length.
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
    struct Line {
        std::int32_t startPos = 0;   // raw: add the pending shift from the step line on
        std::uint32_t ends = 0;      // first of the line's nodes in m_nodes
        std::int16_t kind = 0;
        // What startPos holds: nothing (the value 0), a position that moves with
        // the text, or a value that is no position (the -1 a folder writes for a
        // line that opens no fold) and is read back as written.
        enum : std::uint8_t { kNoStart, kStartPosition, kStartValue };
        std::uint8_t start = kNoStart;
        std::uint8_t endCount = 0;   // number of fold-end nodes
    };
    struct Node {
        std::int32_t value;   // raw, as startPos
        std::int16_t key;
        bool expanded;
    };
    static_assert(sizeof(Line) <= 12, "a line's fold data stays small");

    Line& Ref(std::size_t line) const;
    const Line* At(int line) const;
    bool Grow(int line, int lineLimit);
    int Shift(std::size_t line) const { return line >= m_stepLine ? m_stepDelta : 0; }
    // Applies the pending shift to lines before `line` and takes it off lines
    // from `line` on, so that the step sits at `line`.
    void MoveStep(std::size_t line) const;
    void AddToLine(Line& l, int delta) const;
    void FreeEnds(Line& l);
    void MoveGap(std::size_t at) const;
    void InsertDefaults(std::size_t at, std::size_t count);
    void Erase(std::size_t from, std::size_t count);

    // Gap buffer of lines: m_body holds m_size lines and a gap of m_gapLength
    // entries at m_gapStart.
    mutable std::vector<Line> m_body;
    mutable std::size_t m_gapStart = 0;
    mutable std::size_t m_gapLength = 0;
    std::size_t m_size = 0;
    mutable std::size_t m_stepLine = 0;
    mutable int m_stepDelta = 0;
    // Fold-end nodes of all lines; a line's nodes stand together. A list that
    // grows moves to the end; the space left behind is reclaimed in one pass
    // once it is half of the whole.
    mutable std::vector<Node> m_nodes;
    std::size_t m_garbage = 0;
    mutable std::vector<FoldEndNode> m_listOut;   // what GetFoldEnds hands out
    void Compact();
};

}  // namespace component
