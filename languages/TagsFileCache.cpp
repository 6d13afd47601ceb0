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
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// ---------------------------------------------------------------------------
// References and the cache

void IncludeFileRef::Release() {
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
    project.nameList.clear();
    project.ref.Release();
}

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
        if (search->FindLines(name, lines) == TagsAnswer::kPreparing) return false;
        for (std::string& line : lines) {
            TagEntry entry;
            if (MakeTagEntry(&line[0], line.size(), entry)) AppendDefinition(entry, out);
        }
        return true;
    }
    std::vector<TagEntry>& entries = tags->Entries();
    // The global tags file is sorted by name in byte order (ctags' default).
    auto it = std::lower_bound(entries.begin(), entries.end(), name, [](const TagEntry& e, const std::string& n) {
        return std::strcmp(e.name, n.c_str()) < 0;
    });
    for (; it != entries.end() && name == it->name; ++it) AppendDefinition(*it, out);
    return true;
}

std::string CollectScopeMembers(ProjectTags& project, const std::string&, char separator, bool* preparing) {
    if (preparing) *preparing = false;
    if (project.CheckChanged())
        project.nameList.clear();
    else if (!project.nameList.empty())
        return project.nameList;
    auto* tags = project.ref.file ? dynamic_cast<CtagsFile*>(project.ref.file) : nullptr;
    if (!tags) return std::string();
    if (TagsFileSearch* search = tags->InPlace()) {
        std::string list;
        if (search->NameList(separator, list) == TagsAnswer::kPreparing) {
            if (preparing) *preparing = true;
            return std::string();
        }
        project.nameList = list;
        return list;
    }
    if (tags->GetCount() == 0) return std::string();
    std::vector<const char*> names;
    names.reserve(tags->GetCount());
    for (const TagEntry& e : *tags) names.push_back(e.name);
    project.nameList = JoinSuggestionNames(names, separator);
    return project.nameList;
}
