// A large tags file searched where it lies, never read whole into memory.
//
// A file whose header says it is sorted by name (the line
// "!_TAG_FILE_SORTED<TAB>1", byte order, what ctags writes by default, or
// "<TAB>2", ASCII letters folded to upper case) is searched by a binary search
// over its bytes in that order: each step reads the line that begins after the
// offset it lands on, however far that is. Any other file is indexed by a
// worker thread (the offsets of its named lines, sorted by name) and searched
// over that index once it is ready; until then a lookup answers that it is
// being prepared. The list of every name for symbol suggestion is built by a
// worker thread too.
//
// The lines are those of the tags reader in memory: a line ends at a CR or an
// LF, a line whose first TAB is not its first byte names the text before that
// TAB (up to a NUL in it), and a lookup gives every line that names the name,
// in file order. A line's text is kept at most `kMaxLineBytes` long, and one
// lookup gives at most `kMaxMatches` lines, so that a damaged file cannot hold
// the window.
#pragma once

#include "platform/PositionalFile.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

enum class TagsAnswer { kReady, kPreparing };

// The order of a tags file's lines by name, as its header gives it.
enum class TagsOrder { kNone, kBytes, kFolded };

// Compares names in `order` (kNone compares bytes).
int CompareInOrder(const std::string& a, const std::string& b, TagsOrder order);

// The suggestion list of the names given: sorted as the editing component's
// case-insensitive list search expects, each exact name once, header names
// (beginning with '!') left out, joined by `separator`. Sorts `names`.
std::string JoinSuggestionNames(std::vector<const char*>& names, char separator);

class TagsFileSearch : public std::enable_shared_from_this<TagsFileSearch> {
public:
    static constexpr size_t kMaxLineBytes = 1 << 20;
    static constexpr size_t kMaxMatches = 100000;

    // Null when the path names no regular file that can be opened.
    static std::shared_ptr<TagsFileSearch> Open(const std::string& pathBytes);
    // Starts indexing a file that is not sorted (once; the first lookup starts
    // it too).
    void StartIndexing();

    uint64_t Size() const { return m_file.Size(); }
    // True when the file is searched over its bytes in the order its header
    // gives (no index).
    bool IsSorted() const { return m_order != TagsOrder::kNone; }
    TagsOrder Order() const { return m_order; }
    bool IsIndexed() const { return IsSorted() || m_indexReady.load(std::memory_order_acquire); }

    // The lines (without their line ends) that name `name`, in file order.
    TagsAnswer FindLines(const std::string& name, std::vector<std::string>& lines);
    // The suggestion list of every name of the file (see JoinSuggestionNames)
    // and the number of names in it, shared rather than copied (it may hold
    // millions); the first ask starts building it.
    TagsAnswer NameList(char separator, std::shared_ptr<const std::string>& list, size_t& count);
    // The whole file (for a reader that wants every line); false when it could
    // not be read whole.
    bool ReadAll(std::string& bytes) const;
    // The workers stop soon after; lookups still work.
    void Cancel() { m_cancel.store(true); }

private:
    struct Line {
        std::string text;   // up to the line end, at most kMaxLineBytes
        uint64_t next = 0;  // where the next line begins (past every line end)
    };

    TagsFileSearch() = default;
    bool ReadLine(uint64_t start, Line& line) const;
    uint64_t FindLineEndIn(uint64_t from, uint64_t limit) const;
    uint64_t LineStartFrom(uint64_t offset, uint64_t limit, uint64_t atLimit) const;
    uint64_t SkipLineEnds(uint64_t offset) const;
    std::string KeyAt(uint64_t start) const;
    bool ForEachName(const std::function<void(uint64_t, const std::string&)>& onName) const;
    void BuildIndex();
    void BuildNames(char separator);

    platform::PositionalFile m_file;
    TagsOrder m_order = TagsOrder::kNone;
    std::atomic<bool> m_cancel{false};

    // The named lines' starts by name (byte order), those of one name in file
    // order; written by the indexer before m_indexReady.
    std::vector<uint64_t> m_index;
    bool m_indexStarted = false;
    std::atomic<bool> m_indexReady{false};

    std::mutex m_namesLock;
    bool m_namesStarted = false;
    bool m_namesReady = false;
    char m_namesSeparator = 0;
    std::shared_ptr<const std::string> m_names;
    size_t m_namesCount = 0;
};
