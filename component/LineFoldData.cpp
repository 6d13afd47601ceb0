#include "component/LineFoldData.h"

#include <algorithm>
#include <utility>

namespace component {

const LineFoldData::Line* LineFoldData::At(int line) const {
    if (line < 0 || static_cast<std::size_t>(line) >= m_lines.size())
        return nullptr;
    return &m_lines[line];
}

bool LineFoldData::Grow(int line, int lineLimit) {
    if (line < 0 || (lineLimit >= 0 && line >= lineLimit))
        return false;
    if (static_cast<std::size_t>(line) >= m_lines.size())
        m_lines.resize(static_cast<std::size_t>(line) + 1);
    return true;
}

int LineFoldData::GetFoldStartPos(int line) const {
    const Line* l = At(line);
    return l ? l->startPos : 0;
}

int LineFoldData::GetFoldKind(int line) const {
    const Line* l = At(line);
    return l ? l->kind : 0;
}

int LineFoldData::GetFoldEndPos(int line, int key) const {
    const Line* l = At(line);
    if (!l || !l->hasEnds)
        return -1;
    for (const FoldEndNode& n : l->ends)
        if (n.key == key)
            return n.value;
    return -1;
}

bool LineFoldData::HasFoldEnds(int line) const {
    const Line* l = At(line);
    return l && l->hasEnds;
}

const std::vector<FoldEndNode>* LineFoldData::GetFoldEnds(int line) const {
    const Line* l = At(line);
    return (l && l->hasEnds) ? &l->ends : nullptr;
}

int LineFoldData::SetFoldStartPos(int line, int pos, int lineLimit) {
    if (!Grow(line, lineLimit))
        return 0;
    return std::exchange(m_lines[line].startPos, pos);
}

int LineFoldData::SetFoldKind(int line, int kind, int lineLimit) {
    if (!Grow(line, lineLimit))
        return 0;
    return std::exchange(m_lines[line].kind, kind);
}

int LineFoldData::SetFoldEndPos(int line, int pos, int key, int lineLimit) {
    if (pos == -1) {
        // Dropping a list never needs to grow the store.
        if (line < 0 || (lineLimit >= 0 && line >= lineLimit))
            return -1;
        if (static_cast<std::size_t>(line) < m_lines.size()) {
            m_lines[line].ends.clear();
            m_lines[line].ends.shrink_to_fit();
            m_lines[line].hasEnds = false;
        }
        return 1;
    }
    if (!Grow(line, lineLimit))
        return -1;
    Line& l = m_lines[line];
    l.hasEnds = true;
    for (FoldEndNode& n : l.ends) {
        if (n.key == key) {
            n.value = pos;
            return 1;
        }
    }
    l.ends.push_back(FoldEndNode{key, pos, true});
    return 1;
}

void LineFoldData::SetFoldExpanded(int line, int key, bool expanded) {
    if (line < 0 || static_cast<std::size_t>(line) >= m_lines.size())
        return;
    for (FoldEndNode& n : m_lines[line].ends)
        if (n.key == key)
            n.expanded = expanded;
}

int LineFoldData::GetFoldLevelAtLine(int line) const {
    const Line* l = At(line);
    if (!l || !l->hasEnds || l->ends.empty())
        return -1;
    const FoldEndNode* chosen = nullptr;
    for (const FoldEndNode& n : l->ends)
        if (!n.expanded && n.key < 100)
            chosen = &n;
    if (!chosen)
        chosen = &l->ends.front();
    return chosen->key + 1024;
}

void LineFoldData::ClearRange(int firstLine, int lastLine) {
    if (firstLine < 0)
        firstLine = 0;
    if (lastLine < firstLine || m_lines.empty())
        return;
    const std::size_t last = std::min<std::size_t>(static_cast<std::size_t>(lastLine), m_lines.size() - 1);
    for (std::size_t i = static_cast<std::size_t>(firstLine); i <= last; ++i)
        m_lines[i] = Line();
}

void LineFoldData::Clear() {
    m_lines.clear();
    m_lines.shrink_to_fit();
}

void LineFoldData::InsertLines(int line, bool atLineStart, int count) {
    if (count <= 0 || line < 0)
        return;
    // Text inserted at a line start pushes that whole line down; inserted
    // inside a line, the line keeps its head and the new lines follow it.
    const std::size_t at = static_cast<std::size_t>(atLineStart ? line : line + 1);
    if (at >= m_lines.size())
        return;
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::size_t>(count), Line());
}

void LineFoldData::DeleteLines(int line, bool atLineStart, int count) {
    if (count <= 0 || line < 0)
        return;
    // A deletion from a line start up to a later line start removes the lines
    // it started on; one that starts inside a line joins the line's head with
    // the tail of the last line, and the head keeps its entries.
    const std::size_t from = static_cast<std::size_t>(atLineStart ? line : line + 1);
    if (from >= m_lines.size())
        return;
    const std::size_t to = std::min(m_lines.size(), from + static_cast<std::size_t>(count));
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(from), m_lines.begin() + static_cast<std::ptrdiff_t>(to));
}

void LineFoldData::ShiftPositions(int pos, int delta, int fromLine) {
    if (delta == 0)
        return;
    auto move = [pos, delta](int& value) {
        if (value < pos)
            return;
        if (delta < 0 && value < pos - delta)
            value = pos;
        else
            value += delta;
    };
    for (std::size_t i = static_cast<std::size_t>(std::max(fromLine, 0)); i < m_lines.size(); ++i) {
        Line& l = m_lines[i];
        if (l.startPos > 0)
            move(l.startPos);
        for (FoldEndNode& n : l.ends)
            if (n.value >= 0)
                move(n.value);
    }
}

}  // namespace component
