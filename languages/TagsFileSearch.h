// A large tags file searched where it lies, never read whole into memory.
//
// A file whose header says it is sorted by name in byte order (the line
// "!_TAG_FILE_SORTED<TAB>1", what ctags writes by default) is searched by a
// binary search over its bytes: each step reads the line that begins after the
// offset it lands on. Any other file is indexed by a worker thread (the
// offsets of its named lines, in file order) and searched over that index once
// it is ready; until then a lookup answers that it is being prepared. The list
// of every name for symbol suggestion is built by a worker thread too.
//
// The lines are those of the tags reader in memory: a line ends at a CR or an
// LF, a line whose first TAB is not its first byte names the text before that
// TAB (up to a NUL in it), and the answers are the ones a lower-bound search
// over the lines in file order gives. A line is read at most `kMaxLineBytes`
// long, and one lookup gives at most `kMaxMatches` lines, so that a damaged
// file cannot hold the window.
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
    bool IsSorted() const { return m_sorted; }
    bool IsIndexed() const { return m_sorted || m_indexReady.load(std::memory_order_acquire); }

    // The lines (without their line ends) that name `name`, in file order.
    TagsAnswer FindLines(const std::string& name, std::vector<std::string>& lines);
    // The suggestion list of every name of the file (see JoinSuggestionNames);
    // the first ask starts building it.
    TagsAnswer NameList(char separator, std::string& list);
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
    uint64_t LineStartFrom(uint64_t offset) const;
    uint64_t SkipLineEnds(uint64_t offset) const;
    std::string KeyAt(uint64_t start) const;
    bool ForEachName(const std::function<void(uint64_t, const std::string&)>& onName) const;
    void BuildIndex();
    void BuildNames(char separator);

    platform::PositionalFile m_file;
    bool m_sorted = false;
    std::atomic<bool> m_cancel{false};

    std::vector<uint64_t> m_index;  // written by the indexer before m_indexReady
    bool m_indexStarted = false;
    std::atomic<bool> m_indexReady{false};

    std::mutex m_namesLock;
    bool m_namesStarted = false;
    bool m_namesReady = false;
    char m_namesSeparator = 0;
    std::string m_names;
};
