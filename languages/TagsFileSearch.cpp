#include "languages/TagsFileSearch.h"

#include <algorithm>
#include <cstring>
#include <thread>

namespace {

constexpr size_t kHeaderBytes = 64 * 1024;
constexpr size_t kChunk = 16 * 1024;
constexpr size_t kScanBlock = 1 << 20;

bool EndsLine(char c) { return c == '\r' || c == '\n'; }

// The first byte in [p, end) that `stops` marks, or end: one pass over the
// bytes, however far the first one lies.
struct ByteSet {
    bool marks[256] = {};
    ByteSet(std::initializer_list<char> bytes) {
        for (char c : bytes) marks[static_cast<unsigned char>(c)] = true;
    }
};

const char* FindFirstOf(const char* p, const char* end, const ByteSet& stops) {
    while (p < end && !stops.marks[static_cast<unsigned char>(*p)]) ++p;
    return p;
}

const ByteSet kLineEnds{'\r', '\n'};
const ByteSet kNameEnds{'\t', '\r', '\n'};

const char* FindLineEnd(const char* p, const char* end) { return FindFirstOf(p, end, kLineEnds); }

// The folding of the component's case-insensitive list search: ASCII lower-case
// letters become upper case, and bytes compare as the component's (signed) chars.
int FoldUpper(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return static_cast<signed char>(c);
}

int CompareFolded(const char* a, const char* b) {
    for (;; ++a, ++b) {
        const int ca = FoldUpper(*a);
        const int cb = FoldUpper(*b);
        if (ca != cb) return ca - cb;
        if (ca == 0) return 0;
    }
}

// The name a line gives: the bytes before its first TAB, up to a NUL among
// them; a line without a TAB keys the search with its whole text.
std::string KeyOfLine(const std::string& text, bool* named = nullptr) {
    const size_t tab = text.find('\t');
    if (named) *named = tab != std::string::npos && tab > 0;
    std::string key = text.substr(0, tab);
    const size_t nul = key.find('\0');
    if (nul != std::string::npos) key.resize(nul);
    return key;
}

// The order the header lines (those at the top beginning with '!') give:
// "!_TAG_FILE_SORTED<TAB>1" byte order, "<TAB>2" ASCII letters folded to upper
// case; anything else (or no such line) none.
TagsOrder HeaderOrder(const std::string& head) {
    static const char kSorted[] = "!_TAG_FILE_SORTED\t";
    const size_t length = sizeof kSorted - 1;
    size_t p = 0;
    while (p < head.size()) {
        while (p < head.size() && EndsLine(head[p])) ++p;
        if (p >= head.size() || head[p] != '!') return TagsOrder::kNone;
        size_t end = p;
        while (end < head.size() && !EndsLine(head[end])) ++end;
        if (end - p > length && head.compare(p, length, kSorted) == 0 &&
            (end - p == length + 1 || head[p + length + 1] == '\t')) {
            switch (head[p + length]) {
            case '1': return TagsOrder::kBytes;
            case '2': return TagsOrder::kFolded;
            default: return TagsOrder::kNone;
            }
        }
        p = end;
    }
    return TagsOrder::kNone;
}

// Bytes as a case-folded file orders them: unsigned, ASCII lower-case letters
// taken as upper case.
unsigned char FoldForOrder(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 'a' && u <= 'z' ? static_cast<unsigned char>(u - 'a' + 'A') : u;
}

}  // namespace

std::string JoinSuggestionNames(std::vector<const char*>& names, char separator) {
    // Names equal but for case keep one fixed order, so exact duplicates end up
    // side by side and are dropped.
    std::sort(names.begin(), names.end(), [](const char* a, const char* b) {
        const int c = CompareFolded(a, b);
        return c != 0 ? c < 0 : std::strcmp(a, b) < 0;
    });
    std::string result;
    const char* last = nullptr;
    for (const char* n : names) {
        if (n[0] == '!' || (last && std::strcmp(n, last) == 0)) continue;
        if (last) result += separator;
        result += n;
        last = n;
    }
    return result;
}

int CompareInOrder(const std::string& a, const std::string& b, TagsOrder order) {
    if (order != TagsOrder::kFolded) return a.compare(b);
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char ca = FoldForOrder(a[i]), cb = FoldForOrder(b[i]);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

std::shared_ptr<TagsFileSearch> TagsFileSearch::Open(const std::string& pathBytes) {
    std::shared_ptr<TagsFileSearch> search(new TagsFileSearch);
    if (!search->m_file.Open(pathBytes)) return nullptr;
    std::string head(static_cast<size_t>(std::min<uint64_t>(kHeaderBytes, search->Size())), '\0');
    head.resize(search->m_file.ReadAt(0, &head[0], head.size()));
    search->m_order = HeaderOrder(head);
    return search;
}

void TagsFileSearch::StartIndexing() {
    if (IsSorted() || m_indexStarted) return;
    m_indexStarted = true;
    std::thread([self = shared_from_this()] { self->BuildIndex(); }).detach();
}

// The first CR or LF in [from, limit), or limit: read in blocks that grow, as
// most lines are short and a few may be very long.
uint64_t TagsFileSearch::FindLineEndIn(uint64_t from, uint64_t limit) const {
    std::vector<char> buffer;
    size_t block = 512;
    limit = std::min(limit, Size());
    while (from < limit) {
        buffer.resize(static_cast<size_t>(std::min<uint64_t>(block, limit - from)));
        const size_t n = m_file.ReadAt(from, buffer.data(), buffer.size());
        if (n == 0) return limit;
        const char* end = FindLineEnd(buffer.data(), buffer.data() + n);
        if (end < buffer.data() + n) return from + static_cast<uint64_t>(end - buffer.data());
        from += n;
        block = std::min(block * 2, kScanBlock);
    }
    return limit;
}

bool TagsFileSearch::ReadLine(uint64_t start, Line& line) const {
    line.text.clear();
    if (start >= Size()) return false;
    char buffer[kChunk];
    uint64_t at = start;
    for (;;) {
        const size_t n = m_file.ReadAt(at, buffer, sizeof buffer);
        const char* end = FindLineEnd(buffer, buffer + n);
        const size_t take = std::min(static_cast<size_t>(end - buffer), kMaxLineBytes - line.text.size());
        line.text.append(buffer, take);
        at += take;
        if (end < buffer + n || n < sizeof buffer) break;
        if (line.text.size() >= kMaxLineBytes) {
            // The text is kept up to the bound; the line goes on to its own end.
            at = FindLineEndIn(at, Size());
            break;
        }
    }
    line.next = SkipLineEnds(at);
    return true;
}

uint64_t TagsFileSearch::SkipLineEnds(uint64_t offset) const {
    char buffer[256];
    for (;;) {
        const size_t n = m_file.ReadAt(offset, buffer, sizeof buffer);
        size_t i = 0;
        while (i < n && EndsLine(buffer[i])) ++i;
        offset += i;
        if (i < n || n < sizeof buffer) return offset;
    }
}

// The first line that begins at `offset` or after it: one that begins behind a
// line end at offset - 1 or later. The caller knows that the first line at
// `limit` or after begins at `atLimit`: no line end before limit - 1 gives that.
uint64_t TagsFileSearch::LineStartFrom(uint64_t offset, uint64_t limit, uint64_t atLimit) const {
    if (offset == 0) return SkipLineEnds(0);
    if (offset >= limit) return atLimit;
    const uint64_t end = FindLineEndIn(offset - 1, limit - 1);
    return end < limit - 1 ? SkipLineEnds(end) : atLimit;
}

// The name of the line at `start`: its bytes up to the first TAB, NUL or line
// end (what KeyOfLine gives of the whole line, without reading all of it).
std::string TagsFileSearch::KeyAt(uint64_t start) const {
    std::string key;
    char buffer[256];
    for (uint64_t at = start; key.size() < kMaxLineBytes;) {
        const size_t n = m_file.ReadAt(at, buffer, sizeof buffer);
        const char* end = std::find_if(buffer, buffer + n, [](char c) { return c == '\t' || c == 0 || EndsLine(c); });
        key.append(buffer, std::min(static_cast<size_t>(end - buffer), kMaxLineBytes - key.size()));
        if (end < buffer + n || n < sizeof buffer) break;
        at += n;
    }
    return key;
}

TagsAnswer TagsFileSearch::FindLines(const std::string& name, std::vector<std::string>& lines) {
    Line line;
    if (IsSorted()) {
        // The smallest offset whose next line names `name` or more in the
        // file's order. Every offset from a probe up to the line start it
        // finds answers alike, so a long line is read through once at most.
        uint64_t lo = 0, hi = Size(), hiStart = Size();
        while (lo < hi) {
            const uint64_t mid = lo + (hi - lo) / 2;
            const uint64_t s = LineStartFrom(mid, hi, hiStart);
            if (s >= Size() || CompareInOrder(KeyAt(s), name, m_order) >= 0) {
                hi = mid;
                hiStart = s;
            } else {
                lo = std::max(mid, s) + 1;
                if (lo > hi) lo = hi;
            }
        }
        // The run of lines whose names are equal in the file's order (a
        // case-folded file's run mixes the cases) holds the matches.
        for (uint64_t start = hiStart; lines.size() < kMaxMatches && ReadLine(start, line); start = line.next) {
            bool named = false;
            const std::string key = KeyOfLine(line.text, &named);
            if (CompareInOrder(key, name, m_order) != 0) break;
            if (named && key == name) lines.push_back(line.text);
        }
        return TagsAnswer::kReady;
    }
    if (!m_indexReady.load(std::memory_order_acquire)) {
        StartIndexing();
        return TagsAnswer::kPreparing;
    }
    // The index holds the named lines by name, and lines of one name in file order.
    auto it = std::lower_bound(m_index.begin(), m_index.end(), name,
                               [this](uint64_t at, const std::string& n) { return KeyAt(at) < n; });
    for (; it != m_index.end() && lines.size() < kMaxMatches && ReadLine(*it, line); ++it) {
        if (KeyOfLine(line.text) != name) break;
        lines.push_back(line.text);
    }
    return TagsAnswer::kReady;
}

bool TagsFileSearch::ForEachName(const std::function<void(uint64_t, const std::string&)>& onName) const {
    std::vector<char> block(kScanBlock);
    uint64_t offset = 0;
    uint64_t lineStart = 0;
    bool inLine = false, tabSeen = false, named = false, nameEnded = false;
    std::string name;
    while (offset < Size()) {
        if (m_cancel.load(std::memory_order_relaxed)) return false;
        const size_t n = m_file.ReadAt(offset, block.data(), block.size());
        if (n == 0) break;
        const char* const begin = block.data();
        const char* const end = begin + n;
        const char* p = begin;
        while (p < end) {
            if (!inLine) {
                while (p < end && EndsLine(*p)) ++p;
                if (p == end) break;
                inLine = true;
                lineStart = offset + static_cast<uint64_t>(p - begin);
                tabSeen = named = nameEnded = false;
                name.clear();
            }
            if (!tabSeen) {
                // The name runs to the first TAB; past a NUL in it (or past
                // the bound) nothing more of it is kept.
                const char* stop = FindFirstOf(p, end, kNameEnds);
                if (!nameEnded) {
                    const char* nul = static_cast<const char*>(std::memchr(p, 0, static_cast<size_t>(stop - p)));
                    const char* keep = nul ? nul : stop;
                    name.append(p, std::min(static_cast<size_t>(keep - p), kMaxLineBytes - name.size()));
                    nameEnded = nul != nullptr || name.size() >= kMaxLineBytes;
                }
                p = stop;
                if (p == end) break;
                if (*p == '\t') {
                    tabSeen = true;
                    named = offset + static_cast<uint64_t>(p - begin) > lineStart;
                    ++p;
                }
            }
            if (tabSeen) p = FindLineEnd(p, end);
            if (p < end) {  // at a line end
                if (named) onName(lineStart, name);
                inLine = false;
            }
        }
        offset += n;
    }
    if (inLine && named) onName(lineStart, name);
    return true;
}

void TagsFileSearch::BuildIndex() {
    // Each named line with the first eight bytes of its name (big-endian, so
    // that most comparisons are one of integers) and the name in an arena.
    struct Named {
        uint64_t prefix;
        uint64_t nameAt;
        uint64_t start;
    };
    std::vector<Named> named;
    std::string arena;
    if (!ForEachName([&](uint64_t start, const std::string& name) {
            uint64_t prefix = 0;
            for (size_t i = 0; i < 8; ++i)
                prefix = prefix << 8 | (i < name.size() ? static_cast<unsigned char>(name[i]) : 0u);
            named.push_back(Named{prefix, arena.size(), start});
            arena.append(name);
            arena.push_back('\0');
        }))
        return;
    // Names hold no NUL: the arena's names compare as C strings.
    const char* const names = arena.data();
    std::sort(named.begin(), named.end(), [names](const Named& a, const Named& b) {
        if (a.prefix != b.prefix) return a.prefix < b.prefix;
        const int c = std::strcmp(names + a.nameAt, names + b.nameAt);
        return c != 0 ? c < 0 : a.start < b.start;
    });
    arena = std::string();
    if (m_cancel.load(std::memory_order_relaxed)) return;
    std::vector<uint64_t> index(named.size());
    for (size_t i = 0; i < named.size(); ++i) index[i] = named[i].start;
    m_index = std::move(index);
    m_indexReady.store(true, std::memory_order_release);
}

TagsAnswer TagsFileSearch::NameList(char separator, std::shared_ptr<const std::string>& list, size_t& count) {
    std::lock_guard<std::mutex> hold(m_namesLock);
    if (m_namesReady && m_namesSeparator == separator) {
        list = m_names;
        count = m_namesCount;
        return TagsAnswer::kReady;
    }
    if (!m_namesStarted || (m_namesReady && m_namesSeparator != separator)) {
        m_namesStarted = true;
        m_namesReady = false;
        m_namesSeparator = separator;
        std::thread([self = shared_from_this(), separator] { self->BuildNames(separator); }).detach();
    }
    return TagsAnswer::kPreparing;
}

void TagsFileSearch::BuildNames(char separator) {
    std::string arena;
    std::vector<size_t> offsets;
    if (!ForEachName([&](uint64_t, const std::string& name) {
            offsets.push_back(arena.size());
            arena.append(name);
            arena.push_back('\0');
        }))
        return;
    std::vector<const char*> names;
    names.reserve(offsets.size());
    for (size_t at : offsets) names.push_back(arena.data() + at);
    offsets = std::vector<size_t>();
    auto list = std::make_shared<std::string>(JoinSuggestionNames(names, separator));
    const size_t count = list->empty() ? 0 : 1 + static_cast<size_t>(std::count(list->begin(), list->end(), separator));
    std::lock_guard<std::mutex> hold(m_namesLock);
    m_names = std::move(list);
    m_namesCount = count;
    m_namesReady = true;
}

bool TagsFileSearch::ReadAll(std::string& bytes) const {
    bytes.assign(static_cast<size_t>(Size()), '\0');
    const size_t n = bytes.empty() ? 0 : m_file.ReadAt(0, &bytes[0], bytes.size());
    bytes.resize(n);
    return true;
}
