/*
 * Keeps per-line fold data (a fold start position, a fold kind and a list of keyed fold end
 * positions) in chunks of consecutive lines, so an edit reworks one chunk and a lookup never scans
 * the whole document. Each line has one tag byte holding its start class, a small code for common
 * kinds and how many end nodes it owns; only lines that need more keep entries in their chunk's
 * starts, kinds and nodes vectors, which stand in line order. Positions are stored relative to a
 * per-chunk shift, so a text edit moves every later chunk by changing one number. Locate turns a
 * line into indices into those vectors by counting tags from a cached cursor, so writes that add
 * or remove entries call Touched and structural changes drop the cursor.
 */
#include "component/LineFoldData.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace component {

namespace {

// Removes elements [from, to); the indices come from Locate or from line offsets within one chunk.
template <class T>
void EraseRange(std::vector<T>& v, std::size_t from, std::size_t to) {
    v.erase(v.begin() + static_cast<std::ptrdiff_t>(from), v.begin() + static_cast<std::ptrdiff_t>(to));
}

// Hands back what a vector holds beyond a little room to grow.
template <class T>
void TrimVector(std::vector<T>& v) {
    // Shrinks only when capacity passes size plus an eighth plus 8: size 80 with capacity 100
    // (limit 98) shrinks, while capacity 98 stays.
    if (v.capacity() > v.size() + v.size() / 8 + 8)
        v.shrink_to_fit();
}

}  // namespace

// Packs the common kinds into a code that fits the tag byte; other kinds get kKindOther and need
// their own entry in the chunk's kinds vector. Example: kind 39 gives code 1, and KindOfCode(1)
// gives 39 back.
int LineFoldData::CodeOfKind(int kind) {
    switch (kind) {
    case 0: return 0;
    case 39: return 1;
    case 129: return 2;
    case 130: return 3;
    case 131: return 4;
    case 132: return 5;
    case 133: return 6;
    case 137: return 7;
    case 138: return 8;
    default: return kKindOther;
    }
}

// Inverse of CodeOfKind for the packed codes; a code of 9 or more answers 0.
int LineFoldData::KindOfCode(int code) {
    static const int kinds[] = {0, 39, 129, 130, 131, 132, 133, 137, 138};
    return code < 9 ? kinds[code] : 0;
}

std::size_t LineFoldData::ChunkOf(std::size_t line) const {
    if (m_lastChunk < m_chunks.size() && line >= m_first[m_lastChunk] &&
        line < m_first[m_lastChunk] + m_chunks[m_lastChunk].tags.size())
        return m_lastChunk;
    // The next chunk, for a walk down the document.
    const std::size_t next = m_lastChunk + 1;
    if (next < m_chunks.size() && line >= m_first[next] && line < m_first[next] + m_chunks[next].tags.size())
        return m_lastChunk = next;
    // m_first[0] is always 0, so upper_bound never returns begin() for a valid line and the
    // subtraction cannot wrap.
    const auto it = std::upper_bound(m_first.begin(), m_first.end(), line);
    return m_lastChunk = static_cast<std::size_t>(std::distance(m_first.begin(), it)) - 1;
}

// Counts the starts, kinds and nodes entries that belong to lines before local in this chunk;
// those counts are the indices of local's own entries. It resumes from the cursor when the cursor
// is in the same chunk at or before local, then stores the result as the new cursor.
LineFoldData::Where LineFoldData::Locate(std::size_t chunk, std::size_t local) const {
    const Chunk& c = m_chunks[chunk];
    std::size_t from = 0;
    Where w;
    if (m_cursor.chunk == chunk && m_cursor.local <= local) {
        from = m_cursor.local;
        w = m_cursor.where;
    }
    for (std::size_t i = from; i < local; ++i) {
        const std::uint8_t tag = c.tags[i];
        w.start += StartClass(tag) >= kStartPosition;
        w.kind += KindCode(tag) == kKindOther;
        const int ends = EndsCode(tag);
        // A line holding kEndsMany or more nodes does not store its count: its nodes run up to the
        // one flagged kLast.
        if (ends == kEndsMany) {
            while (!(c.nodes[w.node].flags & kLast))
                ++w.node;
            ++w.node;
        } else {
            w.node += static_cast<std::size_t>(ends);
        }
    }
    m_cursor.chunk = chunk;
    m_cursor.local = local;
    m_cursor.where = w;
    return w;
}

// Node count of line local, whose first node is at index node; for kEndsMany it walks to the kLast
// flag, so node must be that line's first node.
std::size_t LineFoldData::NodeCount(const Chunk& c, std::size_t local, std::size_t node) const {
    const int ends = EndsCode(c.tags[local]);
    if (ends != kEndsMany)
        return static_cast<std::size_t>(ends);
    std::size_t n = 1;
    while (!(c.nodes[node + n - 1].flags & kLast))
        ++n;
    return n;
}

// Entries of line local may have been inserted or removed, which moves the indices of every later
// line: a cursor past local is dropped, while one at or before local still counts correctly. When
// writing moves to another chunk, the chunk written before gets its spare capacity trimmed.
void LineFoldData::Touched(std::size_t chunk, std::size_t local) {
    if (m_cursor.chunk == chunk && m_cursor.local > local)
        m_cursor.chunk = SIZE_MAX;
    if (m_written != chunk) {
        if (m_written < m_chunks.size())
            Trim(m_written);
        m_written = chunk;
    }
}

void LineFoldData::Trim(std::size_t chunk) {
    Chunk& c = m_chunks[chunk];
    TrimVector(c.tags);
    TrimVector(c.starts);
    TrimVector(c.kinds);
    TrimVector(c.nodes);
}

// Adds empty lines at the end, filling the last chunk up to kChunkLines before opening a new one;
// a new chunk starts at the current size with shift 0.
void LineFoldData::AppendLines(std::size_t count) {
    while (count > 0) {
        if (m_chunks.empty() || m_chunks.back().tags.size() >= kChunkLines) {
            m_chunks.emplace_back();
            m_first.push_back(m_size);
            m_shift.push_back(0);
        }
        std::vector<std::uint8_t>& tags = m_chunks.back().tags;
        const std::size_t n = std::min(count, kChunkLines - tags.size());
        tags.insert(tags.end(), n, 0);
        m_size += n;
        count -= n;
    }
}

// Rejects negative lines and, when lineLimit is not negative, lines at or past it; otherwise
// extends the store so that line exists.
bool LineFoldData::Grow(int line, int lineLimit) {
    if (line < 0 || (lineLimit >= 0 && line >= lineLimit))
        return false;
    if (static_cast<std::size_t>(line) >= m_size)
        AppendLines(static_cast<std::size_t>(line) + 1 - m_size);
    return true;
}

// Removes every entry of lines [from, to) in one chunk; dropLines also removes their tags,
// otherwise the tags are zeroed and the lines stay as empty lines. The two Locate calls run before
// any erase, so both counts refer to the same layout.
void LineFoldData::ClearLines(std::size_t chunk, std::size_t from, std::size_t to, bool dropLines) {
    if (from >= to)
        return;
    const Where a = Locate(chunk, from);
    const Where b = Locate(chunk, to);
    Chunk& c = m_chunks[chunk];
    EraseRange(c.starts, a.start, b.start);
    EraseRange(c.kinds, a.kind, b.kind);
    EraseRange(c.nodes, a.node, b.node);
    if (dropLines)
        EraseRange(c.tags, from, to);
    else
        std::fill(c.tags.begin() + static_cast<std::ptrdiff_t>(from), c.tags.begin() + static_cast<std::ptrdiff_t>(to), 0);
    m_cursor.chunk = SIZE_MAX;
}

// Moves lines from local onward into a new chunk placed right after this one. The new chunk takes
// the same shift, so its raw positions need no change.
void LineFoldData::Split(std::size_t chunk, std::size_t local) {
    const Where w = Locate(chunk, local);
    Chunk tail;
    {
        Chunk& c = m_chunks[chunk];
        tail.tags.assign(c.tags.begin() + static_cast<std::ptrdiff_t>(local), c.tags.end());
        tail.starts.assign(c.starts.begin() + static_cast<std::ptrdiff_t>(w.start), c.starts.end());
        tail.kinds.assign(c.kinds.begin() + static_cast<std::ptrdiff_t>(w.kind), c.kinds.end());
        tail.nodes.assign(c.nodes.begin() + static_cast<std::ptrdiff_t>(w.node), c.nodes.end());
        c.tags.resize(local);
        c.starts.resize(w.start);
        c.kinds.resize(w.kind);
        c.nodes.resize(w.node);
        Trim(chunk);
    }
    const auto at = static_cast<std::ptrdiff_t>(chunk + 1);
    m_chunks.insert(m_chunks.begin() + at, std::move(tail));
    m_first.insert(m_first.begin() + at, m_first[chunk] + local);
    m_shift.insert(m_shift.begin() + at, m_shift[chunk]);
    m_cursor.chunk = SIZE_MAX;
    m_written = SIZE_MAX;
}

// Appends chunk+1 to chunk and removes it. Its raw positions are rebased first: with shift 0 here,
// shift 40 in the next chunk and a raw value of 10 (position 50), the stored value becomes 50.
void LineFoldData::Merge(std::size_t chunk) {
    const std::size_t next = chunk + 1;
    Chunk& c = m_chunks[chunk];
    Chunk& n = m_chunks[next];
    // The next chunk's positions are made relative to this chunk's shift.
    const int delta = m_shift[next] - m_shift[chunk];
    if (delta != 0) {
        std::size_t s = 0;
        for (const std::uint8_t tag : n.tags) {
            // Only kStartPosition starts are positions; other stored start values stay as they
            // are.
            if (StartClass(tag) == kStartPosition)
                n.starts[s] += delta;
            s += StartClass(tag) >= kStartPosition;
        }
        for (Node& node : n.nodes)
            node.value += delta;
    }
    c.tags.insert(c.tags.end(), n.tags.begin(), n.tags.end());
    c.starts.insert(c.starts.end(), n.starts.begin(), n.starts.end());
    c.kinds.insert(c.kinds.end(), n.kinds.begin(), n.kinds.end());
    c.nodes.insert(c.nodes.end(), n.nodes.begin(), n.nodes.end());
    const auto at = static_cast<std::ptrdiff_t>(next);
    m_chunks.erase(m_chunks.begin() + at);
    m_first.erase(m_first.begin() + at);
    m_shift.erase(m_shift.begin() + at);
    m_cursor.chunk = SIZE_MAX;
    m_written = SIZE_MAX;
}

// Recomputes the first line of each chunk from fromChunk on, from the line counts of the chunks
// before it.
void LineFoldData::Renumber(std::size_t fromChunk) {
    for (std::size_t k = std::max<std::size_t>(fromChunk, 1); k < m_chunks.size(); ++k)
        m_first[k] = m_first[k - 1] + m_chunks[k - 1].tags.size();
    if (!m_chunks.empty())
        m_first[0] = 0;
}

// Adds delta to the stored positions of lines fromLocal to the end of this chunk, both their
// position-class starts and their end nodes.
void LineFoldData::AddToPositions(std::size_t chunk, std::size_t fromLocal, int delta) {
    Chunk& c = m_chunks[chunk];
    if (fromLocal >= c.tags.size())
        return;
    const Where w = Locate(chunk, fromLocal);
    std::size_t s = w.start;
    for (std::size_t i = fromLocal; i < c.tags.size(); ++i) {
        const int start = StartClass(c.tags[i]);
        if (start == kStartPosition)
            c.starts[s] += delta;
        s += start >= kStartPosition;
    }
    // The nodes stand in line order: all from this line's on.
    for (std::size_t k = w.node; k < c.nodes.size(); ++k)
        c.nodes[k].value += delta;
}

// Returns 0 for a line out of range or with no fold start, -1 for the minus-one class, the stored
// value plus the chunk shift for a position, and the stored value as it is for the other negative
// class.
int LineFoldData::GetFoldStartPos(int line) const {
    if (line < 0 || static_cast<std::size_t>(line) >= m_size)
        return 0;
    const std::size_t chunk = ChunkOf(static_cast<std::size_t>(line));
    const std::size_t local = static_cast<std::size_t>(line) - m_first[chunk];
    const int start = StartClass(m_chunks[chunk].tags[local]);
    if (start == kStartNone)
        return 0;
    if (start == kStartMinusOne)
        return -1;
    const int raw = m_chunks[chunk].starts[Locate(chunk, local).start];
    return start == kStartPosition ? raw + m_shift[chunk] : raw;
}

// Packed kinds come from the tag; only kKindOther reads the kinds vector.
int LineFoldData::GetFoldKind(int line) const {
    if (line < 0 || static_cast<std::size_t>(line) >= m_size)
        return 0;
    const std::size_t chunk = ChunkOf(static_cast<std::size_t>(line));
    const std::size_t local = static_cast<std::size_t>(line) - m_first[chunk];
    const int code = KindCode(m_chunks[chunk].tags[local]);
    if (code != kKindOther)
        return KindOfCode(code);
    return m_chunks[chunk].kinds[Locate(chunk, local).kind];
}

// The absolute end position stored under key on line, or -1 when the line has no node with that
// key.
int LineFoldData::GetFoldEndPos(int line, int key) const {
    if (!HasFoldEnds(line))
        return -1;
    const std::size_t chunk = ChunkOf(static_cast<std::size_t>(line));
    const std::size_t local = static_cast<std::size_t>(line) - m_first[chunk];
    const Chunk& c = m_chunks[chunk];
    const std::size_t first = Locate(chunk, local).node;
    const std::size_t count = NodeCount(c, local, first);
    for (std::size_t i = first; i < first + count; ++i)
        if (c.nodes[i].key == key)
            return c.nodes[i].value + m_shift[chunk];
    return -1;
}

bool LineFoldData::HasFoldEnds(int line) const {
    if (line < 0 || static_cast<std::size_t>(line) >= m_size)
        return false;
    const std::size_t chunk = ChunkOf(static_cast<std::size_t>(line));
    return EndsCode(m_chunks[chunk].tags[static_cast<std::size_t>(line) - m_first[chunk]]) != 0;
}

// Builds absolute positions into m_listOut and returns it, so the result stays valid only until
// the next call; nullptr when the line has no end nodes.
const std::vector<FoldEndNode>* LineFoldData::GetFoldEnds(int line) const {
    if (!HasFoldEnds(line))
        return nullptr;
    const std::size_t chunk = ChunkOf(static_cast<std::size_t>(line));
    const std::size_t local = static_cast<std::size_t>(line) - m_first[chunk];
    const Chunk& c = m_chunks[chunk];
    const std::size_t first = Locate(chunk, local).node;
    const std::size_t count = NodeCount(c, local, first);
    m_listOut.clear();
    for (std::size_t i = first; i < first + count; ++i) {
        const Node& n = c.nodes[i];
        m_listOut.push_back(FoldEndNode{n.key, n.value + m_shift[chunk], (n.flags & kExpanded) != 0});
    }
    return &m_listOut;
}

// Stores pos as line's fold start and returns the previous value, or 0 when Grow rejects the line.
// Classes at or above kStartPosition keep a word in starts; a change between such a class and one
// without a word inserts or erases that word. Example: pos 120 with chunk shift 20 is stored as
// 100, while pos -5 is stored as -5.
int LineFoldData::SetFoldStartPos(int line, int pos, int lineLimit) {
    if (!Grow(line, lineLimit))
        return 0;
    const int previous = GetFoldStartPos(line);
    const std::size_t chunk = ChunkOf(static_cast<std::size_t>(line));
    const std::size_t local = static_cast<std::size_t>(line) - m_first[chunk];
    Chunk& c = m_chunks[chunk];
    const int oldStart = StartClass(c.tags[local]);
    // 0 stands for "no fold start"; a negative value is no position either.
    const int newStart = pos > 0 ? kStartPosition : pos == -1 ? kStartMinusOne : pos < 0 ? kStartValue : kStartNone;
    if (oldStart >= kStartPosition || newStart >= kStartPosition) {
        const std::size_t at = Locate(chunk, local).start;
        const std::int32_t raw = newStart == kStartPosition ? pos - m_shift[chunk] : pos;
        if (oldStart >= kStartPosition && newStart >= kStartPosition)
            c.starts[at] = raw;
        else if (oldStart >= kStartPosition)
            c.starts.erase(c.starts.begin() + static_cast<std::ptrdiff_t>(at));
        else
            c.starts.insert(c.starts.begin() + static_cast<std::ptrdiff_t>(at), raw);
    }
    c.tags[local] = static_cast<std::uint8_t>((c.tags[local] & ~kStartMask) | newStart);
    Touched(chunk, local);
    return previous;
}

// The kind is taken as a 16-bit value both for its code and for its stored entry; returns the
// previous kind, or 0 when Grow rejects the line.
int LineFoldData::SetFoldKind(int line, int kind, int lineLimit) {
    if (!Grow(line, lineLimit))
        return 0;
    const int previous = GetFoldKind(line);
    const std::size_t chunk = ChunkOf(static_cast<std::size_t>(line));
    const std::size_t local = static_cast<std::size_t>(line) - m_first[chunk];
    Chunk& c = m_chunks[chunk];
    const int oldCode = KindCode(c.tags[local]);
    const int newCode = CodeOfKind(static_cast<std::int16_t>(kind));
    if (oldCode == kKindOther || newCode == kKindOther) {
        const std::size_t at = Locate(chunk, local).kind;
        const auto value = static_cast<std::int16_t>(kind);
        if (oldCode == kKindOther && newCode == kKindOther)
            c.kinds[at] = value;
        else if (oldCode == kKindOther)
            c.kinds.erase(c.kinds.begin() + static_cast<std::ptrdiff_t>(at));
        else
            c.kinds.insert(c.kinds.begin() + static_cast<std::ptrdiff_t>(at), value);
    }
    c.tags[local] = static_cast<std::uint8_t>((c.tags[local] & ~kKindMask) | (newCode << kKindShift));
    Touched(chunk, local);
    return previous;
}

// Sets the end position stored under key on line, adding a node when the key is new. Returns 1, or
// -1 when the line is rejected.
int LineFoldData::SetFoldEndPos(int line, int pos, int key, int lineLimit) {
    // pos -1 removes the whole end list of the line, every key included, and answers 1 even when
    // there was none.
    if (pos == -1) {
        // Dropping a list never needs to grow the store.
        if (line < 0 || (lineLimit >= 0 && line >= lineLimit))
            return -1;
        if (HasFoldEnds(line)) {
            const std::size_t chunk = ChunkOf(static_cast<std::size_t>(line));
            const std::size_t local = static_cast<std::size_t>(line) - m_first[chunk];
            Chunk& c = m_chunks[chunk];
            const std::size_t first = Locate(chunk, local).node;
            EraseRange(c.nodes, first, first + NodeCount(c, local, first));
            // kEndsMany, shifted into place, is used as the mask of the ends field.
            c.tags[local] = static_cast<std::uint8_t>(c.tags[local] & ~(kEndsMany << kEndsShift));
            Touched(chunk, local);
        }
        return 1;
    }
    if (!Grow(line, lineLimit))
        return -1;
    const std::size_t chunk = ChunkOf(static_cast<std::size_t>(line));
    const std::size_t local = static_cast<std::size_t>(line) - m_first[chunk];
    Chunk& c = m_chunks[chunk];
    const std::size_t first = Locate(chunk, local).node;
    const std::size_t count = NodeCount(c, local, first);
    const std::int32_t raw = pos - m_shift[chunk];
    for (std::size_t i = first; i < first + count; ++i) {
        if (c.nodes[i].key == key) {
            c.nodes[i].value = raw;
            return 1;
        }
    }
    // A line keeps at most 255 nodes; a new key beyond that is dropped, though the call still
    // answers 1.
    if (count == 255)
        return 1;   // more folds than any line closes
    // The new node becomes the last one, so the former last node loses kLast and the walk in
    // Locate and NodeCount runs on to the new one.
    if (count > 0)
        c.nodes[first + count - 1].flags &= static_cast<std::uint8_t>(~kLast);
    c.nodes.insert(c.nodes.begin() + static_cast<std::ptrdiff_t>(first + count),
                   Node{raw, static_cast<std::int16_t>(key), static_cast<std::uint8_t>(kExpanded | kLast)});
    // Counts below kEndsMany are stored in the tag; from kEndsMany on, the tag holds kEndsMany and
    // the kLast flag ends the list.
    const int code = static_cast<int>(std::min<std::size_t>(count + 1, kEndsMany));
    c.tags[local] = static_cast<std::uint8_t>((c.tags[local] & ~(kEndsMany << kEndsShift)) | (code << kEndsShift));
    Touched(chunk, local);
    return 1;
}

// Only flips flags and changes no entry counts, so the cursor stays valid without a call to
// Touched.
void LineFoldData::SetFoldExpanded(int line, int key, bool expanded) {
    if (!HasFoldEnds(line))
        return;
    const std::size_t chunk = ChunkOf(static_cast<std::size_t>(line));
    const std::size_t local = static_cast<std::size_t>(line) - m_first[chunk];
    Chunk& c = m_chunks[chunk];
    const std::size_t first = Locate(chunk, local).node;
    const std::size_t count = NodeCount(c, local, first);
    for (std::size_t i = first; i < first + count; ++i) {
        if (c.nodes[i].key != key)
            continue;
        if (expanded)
            c.nodes[i].flags |= kExpanded;
        else
            c.nodes[i].flags &= static_cast<std::uint8_t>(~kExpanded);
    }
}

// Picks the last collapsed node whose key is below 100, otherwise the first node, and returns its
// key plus 1024: key 3 gives 1027. Returns -1 when the line has no end nodes.
int LineFoldData::GetFoldLevelAtLine(int line) const {
    const std::vector<FoldEndNode>* ends = GetFoldEnds(line);
    if (!ends)
        return -1;
    const FoldEndNode* chosen = nullptr;
    for (const FoldEndNode& n : *ends)
        if (!n.expanded && n.key < 100)
            chosen = &n;
    if (!chosen)
        chosen = &ends->front();
    return chosen->key + 1024;
}

// Empties the entries of lines firstLine to lastLine, clamped to the stored lines, one chunk at a
// time; the lines themselves stay.
void LineFoldData::ClearRange(int firstLine, int lastLine) {
    if (firstLine < 0)
        firstLine = 0;
    if (lastLine < firstLine || m_size == 0 || static_cast<std::size_t>(firstLine) >= m_size)
        return;
    const std::size_t end = std::min<std::size_t>(static_cast<std::size_t>(lastLine) + 1, m_size);
    for (std::size_t line = static_cast<std::size_t>(firstLine); line < end;) {
        const std::size_t chunk = ChunkOf(line);
        const std::size_t first = m_first[chunk];
        const std::size_t to = std::min(end, first + m_chunks[chunk].tags.size());
        ClearLines(chunk, line - first, to - first, false);
        line = to;
    }
}

// Swapping with empty vectors releases their memory, which clear() would keep.
void LineFoldData::Clear() {
    std::vector<Chunk>().swap(m_chunks);
    std::vector<std::size_t>().swap(m_first);
    std::vector<int>().swap(m_shift);
    m_size = 0;
    m_cursor = Cursor();
    m_lastChunk = 0;
    m_written = SIZE_MAX;
    m_listOut.clear();
}

// Adds count empty lines; lines at or past the stored size are left out, since Grow adds lines
// when they are written.
void LineFoldData::InsertLines(int line, bool atLineStart, int count) {
    if (count <= 0 || line < 0)
        return;
    // Text inserted at a line start pushes that whole line down; inserted
    // inside a line, the line keeps its head and the new lines follow it.
    const std::size_t at = static_cast<std::size_t>(atLineStart ? line : line + 1);
    if (at >= m_size)
        return;
    const std::size_t n = static_cast<std::size_t>(count);
    const std::size_t chunk = ChunkOf(at);
    const std::size_t local = at - m_first[chunk];
    m_cursor.chunk = SIZE_MAX;
    // Up to kChunkLines new lines go into the chunk's tags only; a chunk that grows past twice
    // kChunkLines is split in half.
    if (n <= kChunkLines) {
        // New lines hold nothing: the entries of the lines below stay in order.
        std::vector<std::uint8_t>& tags = m_chunks[chunk].tags;
        tags.insert(tags.begin() + static_cast<std::ptrdiff_t>(local), n, 0);
        if (tags.size() > 2 * kChunkLines)
            Split(chunk, tags.size() / 2);
    } else {
        // Many lines: chunks of their own, between the two parts of this one.
        std::size_t where = chunk;
        if (local > 0) {
            Split(chunk, local);
            where = chunk + 1;
        }
        // Example: n equal to twice kChunkLines plus one needs three chunks, the last holding one
        // line; all three take the shift of the chunk they came from.
        const std::size_t chunks = (n + kChunkLines - 1) / kChunkLines;
        const int shift = m_shift[chunk];
        m_chunks.insert(m_chunks.begin() + static_cast<std::ptrdiff_t>(where), chunks, Chunk());
        m_first.insert(m_first.begin() + static_cast<std::ptrdiff_t>(where), chunks, 0);
        m_shift.insert(m_shift.begin() + static_cast<std::ptrdiff_t>(where), chunks, shift);
        for (std::size_t k = 0, left = n; k < chunks; ++k, left -= kChunkLines)
            m_chunks[where + k].tags.assign(std::min(left, kChunkLines), 0);
    }
    m_size += n;
    Renumber(chunk);
    m_cursor.chunk = SIZE_MAX;
    m_written = SIZE_MAX;
}

// Removes count lines, clamped to the stored size, with all their entries.
void LineFoldData::DeleteLines(int line, bool atLineStart, int count) {
    if (count <= 0 || line < 0)
        return;
    // A deletion from a line start up to a later line start removes the lines
    // it started on; one that starts inside a line joins the line's head with
    // the tail of the last line, and the head keeps its entries.
    const std::size_t from = static_cast<std::size_t>(atLineStart ? line : line + 1);
    if (from >= m_size)
        return;
    const std::size_t end = from + std::min(m_size - from, static_cast<std::size_t>(count));
    const std::size_t chunk = ChunkOf(from);
    // Line numbers of the chunks stay as before the deletion until the end.
    for (std::size_t k = chunk, at = from; at < end;) {
        const std::size_t first = m_first[k];
        const std::size_t size = m_chunks[k].tags.size();
        const std::size_t to = std::min(size, end - first);
        ClearLines(k, at - first, to, true);
        at = first + to;
        if (m_chunks[k].tags.empty()) {
            m_chunks.erase(m_chunks.begin() + static_cast<std::ptrdiff_t>(k));
            m_first.erase(m_first.begin() + static_cast<std::ptrdiff_t>(k));
            m_shift.erase(m_shift.begin() + static_cast<std::ptrdiff_t>(k));
        } else {
            ++k;
        }
    }
    m_size -= end - from;
    // Small chunks left by the deletion join a neighbour.
    std::size_t renumberFrom = chunk;
    // First joins the chunk with the one after it, then the result with the one before it,
    // whenever the pair fits in kChunkLines.
    if (chunk < m_chunks.size() && chunk + 1 < m_chunks.size() &&
        m_chunks[chunk].tags.size() + m_chunks[chunk + 1].tags.size() <= kChunkLines)
        Merge(chunk);
    if (chunk > 0 && chunk < m_chunks.size() &&
        m_chunks[chunk - 1].tags.size() + m_chunks[chunk].tags.size() <= kChunkLines) {
        Merge(chunk - 1);
        renumberFrom = chunk - 1;
    }
    Renumber(renumberFrom);
    m_cursor.chunk = SIZE_MAX;
    m_written = SIZE_MAX;
}

// Moves stored positions by delta for an edit at pos, starting at line fromLine. Later chunks
// change only their shift; later lines of this chunk change through AddToPositions; the edit line
// itself checks each value against pos.
void LineFoldData::ShiftPositions(int pos, int delta, int fromLine) {
    if (delta == 0)
        return;
    const std::size_t line = static_cast<std::size_t>(std::max(fromLine, 0));
    if (line >= m_size)
        return;
    const std::size_t chunk = ChunkOf(line);
    const std::size_t local = line - m_first[chunk];
    // Every line after the edit line moves as a whole: later chunks by their
    // shift, the later lines of this chunk one by one. The edit line itself
    // compares each position.
    for (std::size_t k = chunk + 1; k < m_shift.size(); ++k)
        m_shift[k] += delta;
    const Where w = Locate(chunk, local);
    AddToPositions(chunk, local + 1, delta);
    Chunk& c = m_chunks[chunk];
    const int shift = m_shift[chunk];
    // Values before pos stay; with delta -10 and pos 50, a value of 55 inside the deleted text
    // becomes 50 and 70 becomes 60; with delta +5, a value of 50 becomes 55.
    auto move = [pos, delta](int value) {
        if (value < pos)
            return value;
        if (delta < 0 && value < pos - delta)
            return pos;
        return value + delta;
    };
    if (StartClass(c.tags[local]) == kStartPosition) {
        const int moved = move(c.starts[w.start] + shift);
        // A start moved to 0 is removed, since 0 stands for "no fold start".
        if (moved == 0) {
            c.starts.erase(c.starts.begin() + static_cast<std::ptrdiff_t>(w.start));
            c.tags[local] = static_cast<std::uint8_t>((c.tags[local] & ~kStartMask) | kStartNone);
        } else {
            c.starts[w.start] = moved - shift;
        }
    }
    const std::size_t count = NodeCount(c, local, w.node);
    for (std::size_t i = w.node; i < w.node + count; ++i) {
        const int value = c.nodes[i].value + shift;
        // Negative end values on the edit line are left unchanged.
        if (value >= 0)
            c.nodes[i].value = move(value) - shift;
    }
    Touched(chunk, local);
}

// Counts allocated capacity, not size, with one byte for each tag.
std::size_t LineFoldData::MemoryBytes() const {
    std::size_t bytes = m_chunks.capacity() * sizeof(Chunk) + m_first.capacity() * sizeof(std::size_t) +
                        m_shift.capacity() * sizeof(int) + m_listOut.capacity() * sizeof(FoldEndNode);
    for (const Chunk& c : m_chunks)
        bytes += c.tags.capacity() + c.starts.capacity() * sizeof(std::int32_t) +
                 c.kinds.capacity() * sizeof(std::int16_t) + c.nodes.capacity() * sizeof(Node);
    return bytes;
}

}  // namespace component
