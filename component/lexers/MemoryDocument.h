// A document held in memory: text, styles, fold levels, line states and fold
// data. Lexers run on it without any window (tests, benchmarks, tools).
#pragma once

#include "component/lexers/Accessor.h"

#include <string>
#include <vector>

namespace lexers {

// Implements DocumentSource over its own copy of the text. Every override is answered from the
// members below, and the fold calls go to m_fold.
class MemoryDocument : public DocumentSource {
public:
    // With no argument the document is empty but still has one line.
    explicit MemoryDocument(std::string text = std::string());
    void SetText(std::string text);
    const std::string& Text() const { return m_text; }
    const std::vector<unsigned char>& Styles() const { return m_styles; }
    // Writes through this reference must keep the vector as long as the text, since Read and
    // SetStyles index it with text positions.
    std::vector<unsigned char>& MutableStyles() { return m_styles; }
    // SetText resets this to an empty store.
    FoldLineStore& FoldData() { return m_fold; }

    int Length() override { return static_cast<int>(m_text.size()); }
    void Read(int start, int len, char* chars, unsigned char* styles) override;
    void ReadChars(int start, int len, char* chars) override;
    void ReadStyles(int start, int len, unsigned char* styles) override;
    void SetStyles(int start, int len, const unsigned char* styles) override;
    int LineCount() override { return static_cast<int>(m_lineStarts.size()); }
    int LineFromPosition(int pos) override;
    int LineStart(int line) override;
    int GetLevel(int line) override;
    void SetLevel(int line, int level) override;
    int GetLineState(int line) override;
    void SetLineState(int line, int state) override;
    int GetFoldStartPos(int line) override { return m_fold.GetFoldStartPos(line); }
    int SetFoldStartPos(int line, int pos) override { return m_fold.SetFoldStartPos(line, pos); }
    int GetFoldEndPos(int line, int depth) override { return m_fold.GetFoldEndPos(line, depth); }
    int SetFoldEndPos(int line, int pos, int depth) override { return m_fold.SetFoldEndPos(line, pos, depth); }
    int SetFoldKind(int line, int kind) override { return m_fold.SetFoldKind(line, kind); }
    int GetFoldKind(int line) override { return m_fold.GetFoldKind(line); }
    std::vector<std::pair<int, int>> FoldEnds(int line) override { return m_fold.FoldEnds(line); }

private:
    std::string m_text;
    std::vector<unsigned char> m_styles;
    // Ascending start offsets, the first always 0. LineCount is its size, and SetText gives
    // m_levels and m_lineStates one entry per element.
    std::vector<int> m_lineStarts;
    std::vector<int> m_levels;
    std::vector<int> m_lineStates;
    FoldLineStore m_fold;
};

}  // namespace lexers
