#include "component/lexers/Accessor.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace lexers {

int PropertySet::GetInt(const std::string& name, int defaultValue) const {
    auto it = m_values.find(name);
    if (it == m_values.end() || it->second.empty()) return defaultValue;
    return std::atoi(it->second.c_str());
}

std::string PropertySet::Get(const std::string& name) const {
    auto it = m_values.find(name);
    return it == m_values.end() ? std::string() : it->second;
}

// ---------------------------------------------------------------------------

namespace {
unsigned long long LengthBit(size_t length) { return 1ULL << std::min<size_t>(length, 63); }
}  // namespace

void WordList::Set(const std::string& text) {
    m_text = text;
    Split();
}

void WordList::Clear() {
    m_text.clear();
    Split();
}

void WordList::Add(const std::string& word) {
    if (word.empty()) return;
    // The list's own text need not end with a separator: without one the new
    // word would be glued to the last listed word.
    if (!m_text.empty()) {
        const char last = m_text.back();
        if (last != ' ' && last != '\t' && last != '\r' && last != '\n' && last != '\0') m_text.push_back('\0');
    }
    m_text.append(word);
    m_text.push_back('\0');
    // The word as Split would cut it out of the text: up to its first separator.
    const size_t cut = word.find_first_of(std::string(" \t\r\n\0", 5));
    const std::string w = cut == std::string::npos ? word : word.substr(0, cut);
    if (w.empty() || cut != std::string::npos) {
        Split();  // none or more than one word: cut them all as Split does
        return;
    }
    m_added.insert(w);
    m_addedLengths[static_cast<unsigned char>(w[0])] |= LengthBit(w.size());
}

std::vector<std::string> WordList::Words() const {
    std::vector<std::string> words = m_words;
    words.insert(words.end(), m_added.begin(), m_added.end());
    std::sort(words.begin(), words.end());
    return words;
}

void WordList::Split() {
    m_words.clear();
    m_added.clear();
    std::fill(std::begin(m_addedLengths), std::end(m_addedLengths), 0ULL);
    size_t i = 0;
    const size_t n = m_text.size();  // the stored length, zero bytes included
    while (i < n) {
        while (i < n && (m_text[i] == ' ' || m_text[i] == '\t' || m_text[i] == '\r' ||
                         m_text[i] == '\n' || m_text[i] == '\0'))
            ++i;
        size_t j = i;
        while (j < n && !(m_text[j] == ' ' || m_text[j] == '\t' || m_text[j] == '\r' ||
                          m_text[j] == '\n' || m_text[j] == '\0'))
            ++j;
        if (j > i) m_words.emplace_back(m_text, i, j - i);
        i = j;
    }
    std::sort(m_words.begin(), m_words.end());
    Index();
}

void WordList::Index() {
    size_t w = 0;
    for (unsigned b = 0; b < 256; ++b) {
        m_first[b] = static_cast<unsigned>(w);
        m_lengths[b] = 0;
        for (; w < m_words.size() && static_cast<unsigned char>(m_words[w][0]) == b; ++w)
            m_lengths[b] |= LengthBit(m_words[w].size());
    }
    m_first[256] = static_cast<unsigned>(m_words.size());
}

bool WordList::InList(const char* word, size_t length) const {
    if (length == 0) return false;
    if ((m_addedLengths[static_cast<unsigned char>(word[0])] & LengthBit(length)) &&
        m_added.count(std::string(word, length)))
        return true;
    const unsigned char b = static_cast<unsigned char>(word[0]);
    if (!(m_lengths[b] & LengthBit(length))) return false;
    size_t lo = m_first[b], hi = m_first[b + 1];
    // Binary search among the words of the same first byte.
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        const std::string& m = m_words[mid];
        const size_t n = std::min(m.size(), length);
        int c = std::memcmp(m.data(), word, n);
        if (c == 0) c = m.size() < length ? -1 : m.size() > length ? 1 : 0;
        if (c == 0) return true;
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return false;
}

// ---------------------------------------------------------------------------

void DocumentSource::FinishLineFold(int line, int start, bool dropEnds, int kind) {
    if (start != GetFoldStartPos(line)) SetFoldStartPos(line, start);
    if (dropEnds) SetFoldEndPos(line, -1, 0);
    if (kind != GetFoldKind(line)) SetFoldKind(line, kind);
}

void DocumentSource::ReadChars(int start, int len, char* chars) {
    std::vector<unsigned char> styles(len > 0 ? len : 0);
    if (len > 0) Read(start, len, chars, styles.data());
}

void DocumentSource::ReadStyles(int start, int len, unsigned char* styles) {
    std::vector<char> chars(len > 0 ? len : 0);
    if (len > 0) Read(start, len, chars.data(), styles);
}

// ---------------------------------------------------------------------------

Accessor::Accessor(DocumentSource& doc, const PropertySet& props, int readLimit)
    : m_doc(doc), m_props(props), m_length(doc.Length()),
      m_readLimit(readLimit < 0 ? m_length : std::min(readLimit, m_length)), m_lineCount(doc.LineCount()) {}

Accessor::~Accessor() { Flush(); }

int Accessor::GetLine(int pos) {
    if (m_line >= 0 && pos >= m_lineStart) {
        if (pos < m_nextLineStart) return m_line;
        // Runs walk forwards: the next line is the likely one.
        if (m_line + 1 < m_lineCount) {
            const int after = m_doc.LineStart(m_line + 2);
            if (pos < after || m_line + 2 >= m_lineCount) {
                ++m_line;
                m_lineStart = m_nextLineStart;
                m_nextLineStart = m_line + 1 < m_lineCount ? after : INT_MAX;
                return m_line;
            }
        }
    }
    m_line = m_doc.LineFromPosition(pos);
    m_lineStart = m_doc.LineStart(m_line);
    m_nextLineStart = m_line + 1 < m_lineCount ? m_doc.LineStart(m_line + 1) : INT_MAX;
    return m_line;
}

void Accessor::SetLineState(int line, int state) {
    if (line < 0 || line >= m_lineCount) return;
    if (line != m_stateLine) {
        FlushLineState();
        m_stateLine = line;
    }
    m_state = state;
}

void Accessor::FlushLineState() {
    if (m_stateLine < 0) return;
    if (m_doc.GetLineState(m_stateLine) != m_state) m_doc.SetLineState(m_stateLine, m_state);
    m_stateLine = -1;
}

void Accessor::Fill(int pos) {
    if (pos < 0 || pos >= m_length) return;
    constexpr int kBack = 256;
    int start = std::max(0, pos - kBack);
    int end = pos < m_readLimit ? std::min(m_readLimit + 1, start + kBufferSize) : pos + kBack;
    end = std::min(m_length, std::max(end, pos + 1));
    m_chars.resize(end - start);
    m_doc.ReadChars(start, end - start, m_chars.data());
    // Styles are read when first asked for: a colouriser seldom looks at them.
    m_stylesRead = false;
    m_bufStart = start;
    m_bufEnd = end;
}

char Accessor::CharOutsideWindow(int pos, char outside) {
    if (pos < 0 || pos >= m_length) return outside;
    Fill(pos);
    return m_chars[pos - m_bufStart];
}

void Accessor::GetRange(int start, int end, size_t maxLen, std::string& out) {
    int p = start;
    for (; p < end && p < 0 && maxLen > 0; ++p, --maxLen) out.push_back(' ');
    const int inside = std::min(end, m_length);
    while (p < inside && maxLen > 0) {
        if (p < m_bufStart || p >= m_bufEnd) Fill(p);
        const size_t n = std::min<size_t>(maxLen, static_cast<size_t>(std::min(inside, m_bufEnd) - p));
        out.append(m_chars.data() + (p - m_bufStart), n);
        maxLen -= n;
        p += static_cast<int>(n);
    }
    for (; p < end && maxLen > 0; ++p, --maxLen) out.push_back(' ');
}

int Accessor::StyleOutsideWindow(int pos) {
    if (pos < 0 || pos >= m_length) return 0;
    if (pos >= m_styleStart && pos < m_styleStart + static_cast<int>(m_pending.size()))
        return m_pending[pos - m_styleStart];
    if (pos >= m_writtenStart && pos < m_writtenEnd) return m_written[pos - m_writtenStart];
    if (pos < m_bufStart || pos >= m_bufEnd) Fill(pos);
    ReadWindowStyles();
    return m_styles[pos - m_bufStart];
}

void Accessor::ReadWindowStyles() {
    if (m_stylesRead) return;
    m_styles.resize(m_bufEnd - m_bufStart);
    // Styles written in this run are at hand; the others come from the document.
    const int known = std::max(m_bufStart, m_writtenStart);
    const int knownEnd = std::min(m_bufEnd, m_writtenEnd);
    if (known >= knownEnd) {
        m_doc.ReadStyles(m_bufStart, m_bufEnd - m_bufStart, m_styles.data());
    } else {
        if (known > m_bufStart) m_doc.ReadStyles(m_bufStart, known - m_bufStart, m_styles.data());
        std::memcpy(m_styles.data() + (known - m_bufStart), m_written.data() + (known - m_writtenStart),
                    static_cast<size_t>(knownEnd - known));
        if (knownEnd < m_bufEnd)
            m_doc.ReadStyles(knownEnd, m_bufEnd - knownEnd, m_styles.data() + (knownEnd - m_bufStart));
    }
    m_stylesRead = true;
}

Accessor::Window Accessor::WindowAt(int pos) {
    if (!m_pending.empty()) Flush();  // the window shows the document's styles
    if (pos < m_bufStart || pos >= m_bufEnd) Fill(pos);
    ReadWindowStyles();
    return Window{m_chars.data(), m_styles.data(), m_bufStart, m_bufEnd};
}

int Accessor::LineEnd(int line) {
    if (line >= m_lineCount - 1) return m_length;
    int pos = m_doc.LineStart(line + 1);
    if (pos > 0 && SafeGetCharAt(pos - 1) == '\n') --pos;
    if (pos > 0 && SafeGetCharAt(pos - 1) == '\r') --pos;
    return pos;
}

void Accessor::StartAt(int pos) {
    Flush();
    m_styleStart = m_segStart = pos;
    m_pending.reserve(static_cast<size_t>(std::max(0, std::min(m_readLimit, m_length) - pos)));
}

void Accessor::Flush() {
    FlushLineState();
    if (m_pending.empty()) return;
    const int len = static_cast<int>(m_pending.size());
    m_doc.SetStyles(m_styleStart, len, m_pending.data());
    // Keep the read window in step with what was written.
    if (m_stylesRead) {
        const int from = std::max(m_styleStart, m_bufStart);
        const int to = std::min(m_styleStart + len, m_bufEnd);
        for (int p = from; p < to; ++p) m_styles[p - m_bufStart] = m_pending[p - m_styleStart];
    }
    m_written.swap(m_pending);
    m_writtenStart = m_styleStart;
    m_writtenEnd = m_styleStart + len;
    m_styleStart += len;
    m_pending.clear();
}

// ---------------------------------------------------------------------------

void FoldLineStore::Grow(int line) {
    if (static_cast<size_t>(line) >= m_start.size()) {
        m_start.resize(line + 1, 0);
        m_kind.resize(line + 1, 0);
        m_ends.resize(line + 1);
    }
}

int FoldLineStore::GetFoldStartPos(int line) {
    if (line < 0) return 0;
    Grow(line);
    return m_start[line];
}

int FoldLineStore::SetFoldStartPos(int line, int pos) {
    if (line < 0) return 0;
    Grow(line);
    return std::exchange(m_start[line], pos);
}

int FoldLineStore::GetFoldKind(int line) {
    if (line < 0) return 0;
    Grow(line);
    return m_kind[line];
}

int FoldLineStore::SetFoldKind(int line, int kind) {
    if (line < 0) return 0;
    Grow(line);
    return std::exchange(m_kind[line], kind);
}

int FoldLineStore::GetFoldEndPos(int line, int depth) {
    if (line < 0) return -1;
    Grow(line);
    if (!m_ends[line]) return -1;
    for (const FoldEnd& e : *m_ends[line])
        if (e.depth == depth) return e.pos;
    return -1;
}

int FoldLineStore::SetFoldEndPos(int line, int pos, int depth) {
    if (line < 0) return -1;
    Grow(line);
    if (pos == -1) {
        m_ends[line].reset();
        return 1;
    }
    if (!m_ends[line]) m_ends[line] = std::make_unique<std::vector<FoldEnd>>();
    for (FoldEnd& e : *m_ends[line]) {
        if (e.depth == depth) {
            e.pos = pos;
            return 1;
        }
    }
    m_ends[line]->push_back(FoldEnd{depth, pos, true});
    return 1;
}

std::vector<std::pair<int, int>> FoldLineStore::FoldEnds(int line) {
    std::vector<std::pair<int, int>> out;
    if (line >= 0 && static_cast<size_t>(line) < m_ends.size() && m_ends[line])
        for (const FoldEnd& e : *m_ends[line]) out.emplace_back(e.depth, e.pos);
    return out;
}

bool FoldLineStore::HasFoldEndList(int line) {
    return line >= 0 && static_cast<size_t>(line) < m_ends.size() && m_ends[line] != nullptr;
}

}  // namespace lexers
