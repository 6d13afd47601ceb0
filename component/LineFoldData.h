// Per-line fold data of one document: where the fold that a line heads starts,
// which folds close on the line (with their depth, end position and expanded
// flag), and the fold kind that picks the placeholder text of a collapsed fold.
//
// One store belongs to each document of the editing component and is shared by
// every control that shows that document. The folders write it after styling;
// edits move its lines (and the positions held in it) with the text, so the
// values of lines below an edit survive until the folder visits them again.
#pragma once

#include <cstddef>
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
    const std::vector<FoldEndNode>* GetFoldEnds(int line) const;  // null when none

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
    // Only lines from `fromLine` on are visited (positions on earlier lines
    // lie before the edit).
    void ShiftPositions(int pos, int delta, int fromLine = 0);

    std::size_t Size() const { return m_lines.size(); }

private:
    struct Line {
        int kind = 0;
        int startPos = 0;
        std::vector<FoldEndNode> ends;
        bool hasEnds = false;   // an empty list still counts as "has a list"
    };
    bool Grow(int line, int lineLimit);
    const Line* At(int line) const;

    std::vector<Line> m_lines;
};

}  // namespace component
