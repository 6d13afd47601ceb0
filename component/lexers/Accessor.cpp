#include "component/lexers/Accessor.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string_view>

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

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0'; }
}  // namespace

struct WordList::Sorted {
    std::string text;                // whole list text, zero bytes included
    std::vector<std::string> words;  // sorted
    // Words starting with byte b: [first[b], first[b + 1]) of words.
    unsigned first[257] = {};
    // Lengths (bit min(length, 63)) of the words, by first byte.
    unsigned long long lengths[256] = {};

    explicit Sorted(std::string t) : text(std::move(t)) {
        size_t i = 0;
        const size_t n = text.size();  // the stored length, zero bytes included
        while (i < n) {
            while (i < n && IsSeparator(text[i])) ++i;
            size_t j = i;
            while (j < n && !IsSeparator(text[j])) ++j;
            if (j > i) words.emplace_back(text, i, j - i);
            i = j;
        }
        std::sort(words.begin(), words.end());
        size_t w = 0;
        for (unsigned b = 0; b < 256; ++b) {
            first[b] = static_cast<unsigned>(w);
            for (; w < words.size() && static_cast<unsigned char>(words[w][0]) == b; ++w)
                lengths[b] |= LengthBit(words[w].size());
        }
        first[256] = static_cast<unsigned>(words.size());
    }
};

struct WordList::Added {
    std::unordered_set<std::string> words;
    // Lengths (bit min(length, 63)) of the added words, by first byte: most
    // look-ups end here without hashing.
    unsigned long long lengths[256] = {};
};

namespace {

// The sorted tables in use, by text. An entry goes when the last list set to
// its text lets go of it. Never destroyed: lists held by other statics may
// let go of theirs while the program ends.
struct SortedTables {
    std::mutex mutex;
    std::map<std::string_view, std::weak_ptr<const WordList::Sorted>> byText;
};

SortedTables& Tables() {
    static SortedTables* tables = new SortedTables;
    return *tables;
}

std::shared_ptr<const WordList::Sorted> SortedFor(const std::string& text) {
    if (text.empty()) return nullptr;
    SortedTables& tables = Tables();
    {
        std::lock_guard<std::mutex> lock(tables.mutex);
        auto it = tables.byText.find(text);
        if (it != tables.byText.end())
            if (auto found = it->second.lock()) return found;
    }
    // Built outside the lock: a long list takes a while to sort.
    std::shared_ptr<const WordList::Sorted> made(new WordList::Sorted(text), [](const WordList::Sorted* sorted) {
        SortedTables& t = Tables();
        {
            std::lock_guard<std::mutex> lock(t.mutex);
            auto it = t.byText.find(sorted->text);
            // The entry may already name a newer table of the same text.
            if (it != t.byText.end() && it->second.expired()) t.byText.erase(it);
        }
        delete sorted;
    });
    std::shared_ptr<const WordList::Sorted> other;
    {
        std::lock_guard<std::mutex> lock(tables.mutex);
        auto it = tables.byText.find(text);
        if (it != tables.byText.end()) {
            other = it->second.lock();
            // The key views the text of the table it names: it is replaced with it.
            if (!other) tables.byText.erase(it);
        }
        if (!other) tables.byText.emplace(std::string_view(made->text), made);
    }
    // `made` is released (when another thread got there first) outside the lock.
    return other ? other : made;
}

}  // namespace

WordList::WordList() = default;
WordList::~WordList() = default;
WordList::WordList(WordList&&) noexcept = default;
WordList& WordList::operator=(WordList&&) noexcept = default;

void WordList::Set(const std::string& text) {
    std::shared_ptr<const Sorted> sorted = SortedFor(text);
    m_sorted.swap(sorted);
    m_appended.clear();
    m_added.reset();
}

void WordList::Clear() { Set(std::string()); }

bool WordList::Empty() const {
    return (!m_sorted || m_sorted->words.empty()) && (!m_added || m_added->words.empty());
}

size_t WordList::TextLength() const { return (m_sorted ? m_sorted->text.size() : 0) + m_appended.size(); }

void WordList::Add(const std::string& word) {
    if (word.empty()) return;
    // The list's own text need not end with a separator: without one the new
    // word would be glued to the last listed word.
    const char* last = !m_appended.empty() ? &m_appended.back()
                       : m_sorted          ? &m_sorted->text.back()
                                           : nullptr;
    if (last && !IsSeparator(*last)) m_appended.push_back('\0');
    m_appended.append(word);
    m_appended.push_back('\0');
    // The word as the list's text would cut it: up to its first separator.
    const size_t cut = word.find_first_of(std::string(" \t\r\n\0", 5));
    const std::string w = cut == std::string::npos ? word : word.substr(0, cut);
    if (w.empty() || cut != std::string::npos) {
        // None or more than one word: the whole text is cut again.
        Set((m_sorted ? m_sorted->text : std::string()) + m_appended);
        return;
    }
    if (!m_added) m_added = std::make_unique<Added>();
    m_added->words.insert(w);
    m_added->lengths[static_cast<unsigned char>(w[0])] |= LengthBit(w.size());
}

std::vector<std::string> WordList::Words() const {
    std::vector<std::string> words;
    if (m_sorted) words = m_sorted->words;
    if (m_added) words.insert(words.end(), m_added->words.begin(), m_added->words.end());
    std::sort(words.begin(), words.end());
    return words;
}

bool WordList::InList(const char* word, size_t length) const {
    if (length == 0) return false;
    const unsigned char b = static_cast<unsigned char>(word[0]);
    if (m_added && (m_added->lengths[b] & LengthBit(length)) && m_added->words.count(std::string(word, length)))
        return true;
    if (!m_sorted || !(m_sorted->lengths[b] & LengthBit(length))) return false;
    const std::vector<std::string>& words = m_sorted->words;
    size_t lo = m_sorted->first[b], hi = m_sorted->first[b + 1];
    // Binary search among the words of the same first byte.
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        const std::string& m = words[mid];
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
