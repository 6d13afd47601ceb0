#include "component/LineFoldData.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace component {

LineFoldData::Line& LineFoldData::Ref(std::size_t line) const {
    return m_body[line < m_gapStart ? line : line + m_gapLength];
}

const LineFoldData::Line* LineFoldData::At(int line) const {
    if (line < 0 || static_cast<std::size_t>(line) >= m_size)
        return nullptr;
    return &Ref(static_cast<std::size_t>(line));
}

void LineFoldData::MoveGap(std::size_t at) const {
    if (at == m_gapStart)
        return;
    if (m_gapLength > 0) {
        if (at < m_gapStart) {
            // Lines at..gapStart move behind the gap.
            std::memmove(&m_body[at + m_gapLength], &m_body[at], (m_gapStart - at) * sizeof(Line));
        } else {
            std::memmove(&m_body[m_gapStart], &m_body[m_gapStart + m_gapLength], (at - m_gapStart) * sizeof(Line));
        }
    }
    m_gapStart = at;
}

void LineFoldData::InsertDefaults(std::size_t at, std::size_t count) {
    if (count == 0)
        return;
    if (m_gapLength < count) {
        // Grow the gap: move it to the end, enlarge the buffer.
        MoveGap(m_size);
        const std::size_t grow = std::max(count - m_gapLength, m_size / 6 + 256);
        m_body.resize(m_body.size() + grow);
        m_gapLength += grow;
    }
    MoveGap(at);
    std::fill(m_body.begin() + static_cast<std::ptrdiff_t>(at),
              m_body.begin() + static_cast<std::ptrdiff_t>(at + count), Line());
    m_gapStart += count;
    m_gapLength -= count;
    m_size += count;
}

void LineFoldData::Erase(std::size_t from, std::size_t count) {
    if (count == 0)
        return;
    for (std::size_t i = from; i < from + count; ++i)
        FreeEnds(Ref(i));
    MoveGap(from);
    m_gapLength += count;
    m_size -= count;
}

void LineFoldData::FreeEnds(Line& l) {
    m_garbage += l.endCount;
    l.endCount = 0;
    l.ends = 0;
}

void LineFoldData::Compact() {
    std::vector<Node> nodes;
    nodes.reserve(m_nodes.size() - m_garbage + 64);
    for (std::size_t i = 0; i < m_size; ++i) {
        Line& l = Ref(i);
        if (!l.endCount)
            continue;
        const std::uint32_t at = static_cast<std::uint32_t>(nodes.size());
        nodes.insert(nodes.end(), m_nodes.begin() + l.ends, m_nodes.begin() + l.ends + l.endCount);
        l.ends = at;
    }
    m_nodes.swap(nodes);
    m_garbage = 0;
}

void LineFoldData::AddToLine(Line& l, int delta) const {
    if (l.start == Line::kStartPosition)
        l.startPos += delta;
    for (std::size_t i = 0; i < l.endCount; ++i)
        m_nodes[l.ends + i].value += delta;
}

void LineFoldData::MoveStep(std::size_t line) const {
    line = std::min(line, m_size);
    if (m_stepDelta == 0) {
        m_stepLine = line;
        return;
    }
    // Lines between the old and the new step change sides.
    for (std::size_t i = std::min(line, m_stepLine); i < std::max(line, m_stepLine) && i < m_size; ++i)
        AddToLine(Ref(i), line > m_stepLine ? m_stepDelta : -m_stepDelta);
    m_stepLine = line;
}

bool LineFoldData::Grow(int line, int lineLimit) {
    if (line < 0 || (lineLimit >= 0 && line >= lineLimit))
        return false;
    if (static_cast<std::size_t>(line) >= m_size)
        InsertDefaults(m_size, static_cast<std::size_t>(line) + 1 - m_size);
    return true;
}

int LineFoldData::GetFoldStartPos(int line) const {
    const Line* l = At(line);
    if (!l || l->start == Line::kNoStart)
        return 0;
    if (l->start == Line::kStartValue)
        return l->startPos;
    return l->startPos + Shift(static_cast<std::size_t>(line));
}

int LineFoldData::GetFoldKind(int line) const {
    const Line* l = At(line);
    return l ? l->kind : 0;
}

int LineFoldData::GetFoldEndPos(int line, int key) const {
    const Line* l = At(line);
    if (!l)
        return -1;
    for (std::size_t i = 0; i < l->endCount; ++i)
        if (m_nodes[l->ends + i].key == key)
            return m_nodes[l->ends + i].value + Shift(static_cast<std::size_t>(line));
    return -1;
}

bool LineFoldData::HasFoldEnds(int line) const {
    const Line* l = At(line);
    return l && l->endCount;
}

const std::vector<FoldEndNode>* LineFoldData::GetFoldEnds(int line) const {
    const Line* l = At(line);
    if (!l || !l->endCount)
        return nullptr;
    m_listOut.clear();
    const int shift = Shift(static_cast<std::size_t>(line));
    for (std::size_t i = 0; i < l->endCount; ++i) {
        const Node& n = m_nodes[l->ends + i];
        m_listOut.push_back(FoldEndNode{n.key, n.value + shift, n.expanded});
    }
    return &m_listOut;
}

int LineFoldData::SetFoldStartPos(int line, int pos, int lineLimit) {
    if (!Grow(line, lineLimit))
        return 0;
    const int previous = GetFoldStartPos(line);
    const std::size_t at = static_cast<std::size_t>(line);
    Line& l = Ref(at);
    // 0 stands for "no fold start"; a negative value is no position either.
    l.start = pos > 0 ? Line::kStartPosition : pos < 0 ? Line::kStartValue : Line::kNoStart;
    l.startPos = pos > 0 ? pos - Shift(at) : pos;
    return previous;
}

int LineFoldData::SetFoldKind(int line, int kind, int lineLimit) {
    if (!Grow(line, lineLimit))
        return 0;
    Line& l = Ref(static_cast<std::size_t>(line));
    return std::exchange(l.kind, static_cast<std::int16_t>(kind));
}

int LineFoldData::SetFoldEndPos(int line, int pos, int key, int lineLimit) {
    if (pos == -1) {
        // Dropping a list never needs to grow the store.
        if (line < 0 || (lineLimit >= 0 && line >= lineLimit))
            return -1;
        if (static_cast<std::size_t>(line) < m_size)
            FreeEnds(Ref(static_cast<std::size_t>(line)));
        return 1;
    }
    if (!Grow(line, lineLimit))
        return -1;
    const std::size_t at = static_cast<std::size_t>(line);
    Line& l = Ref(at);
    const int raw = pos - Shift(at);
    for (std::size_t i = 0; i < l.endCount; ++i) {
        if (m_nodes[l.ends + i].key == key) {
            m_nodes[l.ends + i].value = raw;
            return 1;
        }
    }
    if (l.endCount == 255)
        return 1;   // more folds than any line closes
    const Node added{raw, static_cast<std::int16_t>(key), true};
    if (l.endCount == 0 || l.ends + l.endCount != m_nodes.size()) {
        // Move the list to the end, where it can grow.
        const std::size_t from = l.ends;
        const std::uint32_t to = static_cast<std::uint32_t>(m_nodes.size());
        Node moved[255];
        std::copy(m_nodes.begin() + static_cast<std::ptrdiff_t>(from),
                  m_nodes.begin() + static_cast<std::ptrdiff_t>(from + l.endCount), moved);
        m_nodes.insert(m_nodes.end(), moved, moved + l.endCount);
        m_garbage += l.endCount;
        l.ends = to;
    }
    m_nodes.push_back(added);
    ++l.endCount;
    if (m_garbage > 4096 && m_garbage > m_nodes.size() / 2)
        Compact();
    return 1;
}

void LineFoldData::SetFoldExpanded(int line, int key, bool expanded) {
    const Line* l = At(line);
    if (!l)
        return;
    for (std::size_t i = 0; i < l->endCount; ++i)
        if (m_nodes[l->ends + i].key == key)
            m_nodes[l->ends + i].expanded = expanded;
}

int LineFoldData::GetFoldLevelAtLine(int line) const {
    const Line* l = At(line);
    if (!l || !l->endCount)
        return -1;
    const Node* chosen = nullptr;
    for (std::size_t i = 0; i < l->endCount; ++i) {
        const Node& n = m_nodes[l->ends + i];
        if (!n.expanded && n.key < 100)
            chosen = &n;
    }
    if (!chosen)
        chosen = &m_nodes[l->ends];
    return chosen->key + 1024;
}

void LineFoldData::ClearRange(int firstLine, int lastLine) {
    if (firstLine < 0)
        firstLine = 0;
    if (lastLine < firstLine || m_size == 0)
        return;
    const std::size_t last = std::min<std::size_t>(static_cast<std::size_t>(lastLine), m_size - 1);
    for (std::size_t i = static_cast<std::size_t>(firstLine); i <= last; ++i) {
        Line& l = Ref(i);
        FreeEnds(l);
        l = Line();
    }
}

void LineFoldData::Clear() {
    m_body.clear();
    m_body.shrink_to_fit();
    m_gapStart = m_gapLength = m_size = 0;
    m_stepLine = 0;
    m_stepDelta = 0;
    m_nodes.clear();
    m_nodes.shrink_to_fit();
    m_garbage = 0;
    m_listOut.clear();
}

void LineFoldData::InsertLines(int line, bool atLineStart, int count) {
    if (count <= 0 || line < 0)
        return;
    // Text inserted at a line start pushes that whole line down; inserted
    // inside a line, the line keeps its head and the new lines follow it.
    const std::size_t at = static_cast<std::size_t>(atLineStart ? line : line + 1);
    if (at >= m_size)
        return;
    InsertDefaults(at, static_cast<std::size_t>(count));
    // New lines hold no positions; the lines that moved down keep their side.
    if (m_stepLine >= at && m_stepLine < m_size - static_cast<std::size_t>(count))
        m_stepLine += static_cast<std::size_t>(count);
    else if (m_stepLine >= at)
        m_stepLine = m_size;
}

void LineFoldData::DeleteLines(int line, bool atLineStart, int count) {
    if (count <= 0 || line < 0)
        return;
    // A deletion from a line start up to a later line start removes the lines
    // it started on; one that starts inside a line joins the line's head with
    // the tail of the last line, and the head keeps its entries.
    const std::size_t from = static_cast<std::size_t>(atLineStart ? line : line + 1);
    if (from >= m_size)
        return;
    const std::size_t n = std::min(m_size - from, static_cast<std::size_t>(count));
    Erase(from, n);
    if (m_stepLine >= from + n)
        m_stepLine -= n;
    else if (m_stepLine > from)
        m_stepLine = from;
}

void LineFoldData::ShiftPositions(int pos, int delta, int fromLine) {
    if (delta == 0)
        return;
    const std::size_t first = static_cast<std::size_t>(std::max(fromLine, 0));
    if (first >= m_size)
        return;
    // Every line after the edit line moves as a whole: put the step there and
    // grow its shift. The edit line itself compares each position.
    MoveStep(first + 1);
    m_stepDelta += delta;
    auto move = [pos, delta](std::int32_t& value) {
        if (value < pos)
            return;
        if (delta < 0 && value < pos - delta)
            value = pos;
        else
            value += delta;
    };
    Line& l = Ref(first);
    if (l.start == Line::kStartPosition) {
        move(l.startPos);
        if (l.startPos == 0)
            l.start = Line::kNoStart;
    }
    for (std::size_t i = 0; i < l.endCount; ++i)
        if (m_nodes[l.ends + i].value >= 0)
            move(m_nodes[l.ends + i].value);
}

std::size_t LineFoldData::MemoryBytes() const {
    return m_body.capacity() * sizeof(Line) + m_nodes.capacity() * sizeof(Node) +
           m_listOut.capacity() * sizeof(FoldEndNode);
}

}  // namespace component
