/*
 * Keeps one process-wide map from tags file name to loaded IncludeFile, guarded by a mutex; each
 * file's refCount counts the IncludeFileRefs pointing at it. OpenTagsFile moves a reference onto a
 * path, reusing a cached file or loading a new CtagsFile, and re-probes a file at most every
 * kProbeInterval ticks unless forced. ProjectTags holds the reference to the global tags file.
 * FindDefinitions and the suggestion functions call CheckChanged first so a reload is noticed,
 * then search either through the file's in-place search or over its loaded entries.
 */
#include "languages/TagsFileCache.h"

#include "core/AppSettings.h"
#include "core/Paths.h"
#include "platform/FileNames.h"

#include <wx/filename.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

constexpr uint32_t kProbeInterval = 2000;
constexpr uint32_t kSweepAge = 60000;

// E.g. "/^int foo()$/" loses its first two and last two characters, giving "int foo()", and every
// backslash is then removed; a line number such as "12" has no slashes and passes through
// unchanged.
std::string PatternOf(const char* exCommand) {
    std::string pattern(exCommand);
    if (pattern.size() >= 4 && pattern.front() == '/' && pattern.back() == '/')
        pattern = pattern.substr(2, pattern.size() - 4);
    pattern.erase(std::remove(pattern.begin(), pattern.end(), '\\'), pattern.end());
    return pattern;
}

std::string ResolveDefinitionPath(const char* file) {
    const wxString path = platform::PathFromBytes(file);
    if (wxFileName(path).IsAbsolute()) return file;
    wxString base;
    if (CAppSettings* settings = GetAppSettings()) base = settings->GetCtagsSourceDir();
    if (base.empty()) base = GetExecutableFolder();
    return platform::PathBytes(ResolveRelativePath(path, base));
}

}  // namespace

uint32_t GetTickCount32() {
    using namespace std::chrono;
    // Truncation to 32 bits makes the value wrap; ages elsewhere are taken as uint32_t
    // differences, which stay right across the wrap.
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// ---------------------------------------------------------------------------
// References and the cache

void IncludeFileRef::Release() {
    // Drops this reference's count; only an owned file, never entered in the cache, is deleted
    // here, while cached ones wait for Sweep or Clear.
    if (file) {
        --file->refCount;
        if (owned) delete file;
    }
    file = nullptr;
    owned = false;
}

TagsFileCache::~TagsFileCache() { Clear(); }

TagsFileCache& TagsFileCache::Instance() {
    static TagsFileCache cache;
    return cache;
}

IncludeFile* TagsFileCache::Find(const NullableString& name) {
    std::lock_guard<std::mutex> hold(m_lock);
    auto it = m_files.find(name);
    if (it == m_files.end()) return nullptr;
    ++it->second->refCount;
    return it->second;
}

bool TagsFileCache::Insert(IncludeFile* file) {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_files.emplace(file->GetNameValue(), file).second;
}

void TagsFileCache::Clear() {
    std::lock_guard<std::mutex> hold(m_lock);
    for (auto& entry : m_files) delete entry.second;
    m_files.clear();
}

void TagsFileCache::Sweep(uint32_t now) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_lastSweepTick = now;
    for (auto it = m_files.begin(); it != m_files.end();) {
        IncludeFile* file = it->second;
        // Unsigned difference: with now 5000 just after a wrap and lastCheckTick 4294965000, the
        // age comes out as 7296 ms.
        if (static_cast<uint32_t>(now - file->lastCheckTick) >= kSweepAge && file->refCount == 0) {
            delete file;
            it = m_files.erase(it);
        } else {
            ++it;
        }
    }
}

size_t TagsFileCache::GetCount() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_files.size();
}

namespace {

bool OpenTagsFile(const wxString& path, IncludeFileRef& ref, bool force) {
    const uint32_t now = GetTickCount32();
    auto recent = [&](const IncludeFile* file) {
        return !force && static_cast<uint32_t>(now - file->lastCheckTick) < kProbeInterval;
    };
    // The reference already holds this path, so there is no cache lookup: either the last result
    // within the interval or a fresh probe.
    if (ref.file && !ref.file->name.IsNull() && ref.file->name.RawValue() == path) {
        if (path.empty()) return false;
        if (recent(ref.file)) return ref.file->lastLoadResult;
        return ref.file->RefreshFileStamp(now);
    }
    if (ref.file) ref.Release();

    const NullableString name = NullableString::FromString(path);
    bool result;
    bool owned = false;
    IncludeFile* file = TagsFileCache::Instance().Find(name);
    if (file) {
        result = recent(file) ? file->lastLoadResult : file->RefreshFileStamp(now);
    } else {
        file = new CtagsFile(name);
        result = file->RefreshFileStamp(now);
        // A file that failed its first load stays with this reference alone.
        owned = !(result && TagsFileCache::Instance().Insert(file));
    }
    ref.file = file;
    ref.owned = owned;
    return result;
}

}  // namespace

bool OpenTagsFile(const wxString& path, IncludeFileRef& ref) { return OpenTagsFile(path, ref, false); }

bool ReloadTagsFile(const wxString& path, IncludeFileRef& ref) { return OpenTagsFile(path, ref, true); }

// ---------------------------------------------------------------------------
// The project's tags

ProjectTags& GetProjectTags() {
    static ProjectTags project;
    return project;
}

void DestroyProjectTagsRef() {
    ProjectTags& project = GetProjectTags();
    project.nameList.reset();
    project.ref.Release();
}

// Re-opens by the file's own name, which probes at most every 2000 ms. A loadCount other than
// seenLoadCount means a reload since the last call, and storing it makes true come once per
// reload.
bool ProjectTags::CheckChanged() {
    if (!ref.file) return false;
    const wxString name = ref.file->GetName();
    OpenTagsFile(name, ref);
    if (!ref.file) return false;
    if (ref.file->loadCount != seenLoadCount) {
        seenLoadCount = ref.file->loadCount;
        return true;
    }
    return false;
}

namespace {

void AppendDefinition(TagEntry& entry, std::vector<TagDefinition*>& out) {
    TagLineFields fields;
    if (!entry.GetFields(fields)) return;
    auto definition = std::make_unique<TagDefinition>();
    definition->path = ResolveDefinitionPath(fields.file);
    definition->pattern = PatternOf(fields.exCommand);
    definition->kindDescription = TagKindName(fields.kind);
    definition->kindLetter = fields.kind ? std::string(1, fields.kind) : std::string();
    definition->line = std::to_string(fields.line);
    out.push_back(definition.release());
}

}  // namespace

bool FindDefinitions(ProjectTags& project, const std::string& name, std::vector<TagDefinition*>& out) {
    if (!project.ref.file) return true;
    project.CheckChanged();
    auto* tags = dynamic_cast<CtagsFile*>(project.ref.file);
    if (!tags) return true;
    if (TagsFileSearch* search = tags->InPlace()) {
        std::vector<std::string> lines;
        // While the search is still preparing its index, nothing is appended and false tells the
        // caller to try again later.
        if (search->FindLines(name, lines) == TagsAnswer::kPreparing) return false;
        for (std::string& line : lines) {
            TagEntry entry;
            if (MakeTagEntry(&line[0], line.size(), entry)) AppendDefinition(entry, out);
        }
        return true;
    }
    std::vector<TagEntry>& entries = tags->Entries();
    // Over the entries by name, whatever order the file has.
    const std::vector<uint32_t>& order = tags->NameOrder();
    const size_t count = entries.size();
    // With an empty NameOrder the entries themselves are the sorted sequence; otherwise order maps
    // sorted position to entry index.
    auto at = [&](size_t i) -> TagEntry& { return entries[order.empty() ? i : order[i]]; };
    size_t lo = 0, hi = count;
    // Lower bound by strcmp: for names a, b, b, c and name b, lo ends at 1 and the loop below
    // appends both b entries.
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (std::strcmp(at(mid).name, name.c_str()) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    for (; lo < count && name == at(lo).name; ++lo) AppendDefinition(at(lo), out);
    return true;
}

namespace {

// Brings the project's name list up to date; false (the list empty) while a
// large file's list is still being built.
bool RefreshNameList(ProjectTags& project, char separator) {
    // A reload discards the list so it is rebuilt below; otherwise a non-empty list is reused, and
    // an empty one is rebuilt on each call.
    if (project.CheckChanged()) {
        project.nameList.reset();
        project.nameCount = 0;
    } else if (project.nameList && !project.nameList->empty()) {
        return true;
    }
    auto* tags = project.ref.file ? dynamic_cast<CtagsFile*>(project.ref.file) : nullptr;
    if (!tags) return true;
    if (TagsFileSearch* search = tags->InPlace()) {
        // The worker's list as it stands, without a copy or a pass over it here.
        if (search->NameList(separator, project.nameList, project.nameCount) == TagsAnswer::kPreparing) return false;
        return true;
    } else {
        if (tags->GetCount() == 0) return true;
        std::vector<const char*> names;
        names.reserve(tags->GetCount());
        for (const TagEntry& e : *tags) names.push_back(e.name);
        auto list = std::make_shared<std::string>(JoinSuggestionNames(names, separator));
        // Names are separators plus one, 0 for an empty list: with separator ' ', "a b c" gives 3.
        project.nameCount =
            list->empty() ? 0 : 1 + static_cast<size_t>(std::count(list->begin(), list->end(), separator));
        project.nameList = std::move(list);
    }
    return true;
}

// The component's folding for its case-insensitive list search, in the order
// of the list (see JoinSuggestionNames): ASCII letters as upper case, bytes as
// signed chars, the end of a name before any byte but those from 0x80.
int FoldForList(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return static_cast<signed char>(c);
}

// The name at [at, end) against the first bytes of `word`: below, 0 when it
// begins with the word, above.
int ComparePrefix(const char* at, const char* end, const std::string& word) {
    for (size_t i = 0; i < word.size(); ++i) {
        // Past the name's end the name compares as 0: "AB" against the word "abc" returns 0 - 'C',
        // below, so the search moves on.
        const int a = at + i < end ? FoldForList(at[i]) : 0;
        const int b = FoldForList(word[i]);
        if (a != b) return a - b;
        if (a == 0) return 0;
    }
    return 0;
}

}  // namespace

std::string SuggestionWindow(const std::string& list, size_t count, const std::string& word, char separator,
                             size_t maxNames, bool* cut) {
    if (cut) *cut = count > maxNames;
    if (count <= maxNames) return list;
    const char* const begin = list.data();
    const char* const end = begin + list.size();
    // Maps any byte position to the start of the name at or after it. The list start and a
    // position just after a separator map to themselves. A position on a separator or inside a
    // name moves to the next name, or to end.
    auto nameFrom = [&](const char* p) {
        if (p == begin) return p;
        const void* sep = std::memchr(p - 1, separator, static_cast<size_t>(end - (p - 1)));
        return sep ? static_cast<const char*>(sep) + 1 : end;
    };
    auto nameEnd = [&](const char* p) {
        const void* sep = std::memchr(p, separator, static_cast<size_t>(end - p));
        return sep ? static_cast<const char*>(sep) : end;
    };
    // The first name that begins with the word or comes after it.
    const char *lo = begin, *hi = end;
    // Binary search over byte positions: each probe snaps to a name, and lo ends at the first name
    // that begins with the word or sorts after it.
    while (lo < hi) {
        const char* mid = lo + (hi - lo) / 2;
        const char* name = nameFrom(mid);
        if (name >= end || ComparePrefix(name, nameEnd(name), word) >= 0) {
            hi = mid;
        } else {
            lo = std::min(hi, nameEnd(name) + 1);
        }
    }
    // maxNames names from there, or the last maxNames when fewer follow.
    const char* first = nameFrom(lo);
    const char* last = first;
    size_t taken = 0;
    while (taken < maxNames && last < end) {
        last = nameEnd(last);
        if (++taken < maxNames && last < end) ++last;
    }
    // No name reaches the word, so the window is built back from the list's last name, counted as
    // one taken.
    if (taken < maxNames && first == end) {
        while (first > begin && first[-1] != separator) --first;
        ++taken;
        last = end;
    }
    // When fewer than maxNames names followed the first one, this fills up from before it, one
    // name per step. E.g. with 10 names, maxNames 4 and a start at the 9th, 2 are taken forward
    // and 2 added before, ending with the last 4.
    for (; taken < maxNames && first > begin; ++taken) {
        --first;   // onto the separator before the name
        while (first > begin && first[-1] != separator) --first;
    }
    return std::string(first, last);
}

std::string CollectSuggestions(ProjectTags& project, const std::string& word, char separator, size_t maxNames,
                               bool* preparing, bool* cut) {
    if (cut) *cut = false;
    const bool ready = RefreshNameList(project, separator);
    if (preparing) *preparing = !ready;
    if (!ready) return std::string();
    if (!project.nameList) return std::string();
    return SuggestionWindow(*project.nameList, project.nameCount, word, separator, maxNames, cut);
}

std::string CollectScopeMembers(ProjectTags& project, const std::string&, char separator, bool* preparing) {
    const bool ready = RefreshNameList(project, separator);
    if (preparing) *preparing = !ready;
    return ready && project.nameList ? *project.nameList : std::string();
}
