/*
 * Keeps a text in memory with one style byte per character, the sorted offsets where lines start,
 * and a fold level and a state per line, and answers the lexer's calls from them. SetText rebuilds
 * everything, so styles, levels, states and fold data all start over with each new text.
 */
#include "component/lexers/MemoryDocument.h"

#include <algorithm>
#include <cstring>

namespace lexers {

MemoryDocument::MemoryDocument(std::string text) { SetText(std::move(text)); }

void MemoryDocument::SetText(std::string text) {
    m_text = std::move(text);
    m_styles.assign(m_text.size(), 0);
    // Breaks are "\n", "\r\n" (counted once, at its '\n') and a lone "\r": "a\r\nb\rc" gives
    // starts 0, 3, 5. Empty text still has one line.
    m_lineStarts.assign(1, 0);
    const int n = static_cast<int>(m_text.size());
    for (int i = 0; i < n; ++i) {
        const char c = m_text[i];
        if (c == '\n' || (c == '\r' && (i + 1 >= n || m_text[i + 1] != '\n')))
            m_lineStarts.push_back(i + 1);
    }
    m_levels.assign(m_lineStarts.size(), kFoldLevelBase);
    m_lineStates.assign(m_lineStarts.size(), 0);
    m_fold = FoldLineStore();
}

void MemoryDocument::Read(int start, int len, char* chars, unsigned char* styles) {
    std::memcpy(chars, m_text.data() + start, len);
    std::memcpy(styles, m_styles.data() + start, len);
}

void MemoryDocument::ReadChars(int start, int len, char* chars) {
    std::memcpy(chars, m_text.data() + start, len);
}

void MemoryDocument::ReadStyles(int start, int len, unsigned char* styles) {
    std::memcpy(styles, m_styles.data() + start, len);
}

void MemoryDocument::SetStyles(int start, int len, const unsigned char* styles) {
    // A request that reaches outside the text writes nothing rather than a clipped part.
    if (start < 0 || start + len > Length()) return;
    std::memcpy(m_styles.data() + start, styles, len);
}

int MemoryDocument::LineFromPosition(int pos) {
    auto it = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), pos);
    return std::max(0, static_cast<int>(it - m_lineStarts.begin()) - 1);
}

int MemoryDocument::LineStart(int line) {
    if (line < 0) return 0;
    if (line >= LineCount()) return Length();
    return m_lineStarts[line];
}

int MemoryDocument::GetLevel(int line) {
    return line < 0 || line >= LineCount() ? kFoldLevelBase : m_levels[line];
}

void MemoryDocument::SetLevel(int line, int level) {
    if (line >= 0 && line < LineCount()) m_levels[line] = level;
}

int MemoryDocument::GetLineState(int line) {
    return line < 0 || line >= LineCount() ? 0 : m_lineStates[line];
}

void MemoryDocument::SetLineState(int line, int state) {
    if (line >= 0 && line < LineCount()) m_lineStates[line] = state;
}

}  // namespace lexers
