#include "component/lexers/Accessor.h"

#include <algorithm>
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
    Split();
}

void WordList::Split() {
    m_words.clear();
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
    m_sorted = false;
}

const std::vector<std::string>& WordList::Words() const {
    if (!m_sorted) {
        std::sort(m_words.begin(), m_words.end());
        m_sorted = true;
    }
    return m_words;
}

bool WordList::InList(const char* word) const {
    const auto& words = Words();
    auto it = std::lower_bound(words.begin(), words.end(), word,
                               [](const std::string& a, const char* b) { return std::strcmp(a.c_str(), b) < 0; });
    return it != words.end() && *it == word;
}

// ---------------------------------------------------------------------------

Accessor::Accessor(DocumentSource& doc, const PropertySet& props, int readLimit)
    : m_doc(doc), m_props(props), m_length(doc.Length()),
      m_readLimit(readLimit < 0 ? m_length : std::min(readLimit, m_length)) {}

Accessor::~Accessor() { Flush(); }

void Accessor::Fill(int pos) {
    if (pos < 0 || pos >= m_length) return;
    constexpr int kBack = 256;
    int start = std::max(0, pos - kBack);
    int end = pos < m_readLimit ? std::min(m_readLimit + 1, start + kBufferSize) : pos + kBack;
    end = std::min(m_length, std::max(end, pos + 1));
    m_chars.resize(end - start);
    m_styles.resize(end - start);
    m_doc.Read(start, end - start, m_chars.data(), m_styles.data());
    m_bufStart = start;
    m_bufEnd = end;
}

int Accessor::StyleAt(int pos) {
    if (pos < 0 || pos >= m_length) return 0;
    if (pos >= m_styleStart && pos < m_styleStart + static_cast<int>(m_pending.size()))
        return m_pending[pos - m_styleStart];
    if (pos < m_bufStart || pos >= m_bufEnd) Fill(pos);
    return m_styles[pos - m_bufStart];
}

int Accessor::LineEnd(int line) {
    if (line >= m_doc.LineCount() - 1) return m_length;
    int pos = m_doc.LineStart(line + 1);
    if (pos > 0 && SafeGetCharAt(pos - 1) == '\n') --pos;
    if (pos > 0 && SafeGetCharAt(pos - 1) == '\r') --pos;
    return pos;
}

void Accessor::StartAt(int pos) {
    Flush();
    m_styleStart = m_segStart = pos;
}

void Accessor::ColourTo(int pos, int style) {
    if (pos >= m_length) pos = m_length - 1;
    if (pos < m_segStart) return;
    const size_t needed = static_cast<size_t>(pos + 1 - m_styleStart);
    if (m_pending.size() < needed)
        m_pending.resize(needed, static_cast<unsigned char>(style));
    std::fill(m_pending.begin() + (m_segStart - m_styleStart), m_pending.begin() + needed,
              static_cast<unsigned char>(style));
    m_segStart = pos + 1;
}

void Accessor::Flush() {
    if (m_pending.empty()) return;
    const int len = static_cast<int>(m_pending.size());
    m_doc.SetStyles(m_styleStart, len, m_pending.data());
    // Keep the read window in step with what was written.
    int from = std::max(m_styleStart, m_bufStart);
    int to = std::min(m_styleStart + len, m_bufEnd);
    for (int p = from; p < to; ++p) m_styles[p - m_bufStart] = m_pending[p - m_styleStart];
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
