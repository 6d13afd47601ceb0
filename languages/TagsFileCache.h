// The process-wide cache of loaded tags files, counted references to them, and
// the lookups of go-to-definition and symbol suggestion over the global tags file.
#pragma once

#include "languages/CtagsFile.h"

#include <map>
#include <mutex>
#include <memory>
#include <string>
#include <vector>

// A counted reference to a cached tags file; owned files (never entered in the
// cache) die with their reference.
struct IncludeFileRef {
    IncludeFile* file = nullptr;
    bool owned = false;

    void Release();
};

class TagsFileCache {
public:
    ~TagsFileCache();
    static TagsFileCache& Instance();

    // The cached file of that name with its count raised, or null.
    IncludeFile* Find(const NullableString& name);
    // False (nothing changes) when the name is cached already.
    bool Insert(IncludeFile* file);
    void Clear();
    // Drops files nobody references that were not probed for 60 seconds.
    void Sweep(uint32_t now);
    size_t GetCount();

private:
    std::map<NullableString, IncludeFile*> m_files;
    uint32_t m_lastSweepTick = 0;
    std::mutex m_lock;
};

// Milliseconds of a steady clock, wrapping at 2^32.
uint32_t GetTickCount32();

// Points `ref` at the current contents of the tags file `path`, probing the
// file at most every 2000 ms; true when it names a loaded, current file.
bool OpenTagsFile(const wxString& path, IncludeFileRef& ref);
// The same, probing at once: for a caller that has just rewritten the file.
bool ReloadTagsFile(const wxString& path, IncludeFileRef& ref);

// One definition found: file path, search pattern (or line number), kind
// description, kind letter, line number; UTF-8 but the path, which is the
// file name's bytes (platform::PathFromBytes gives the path).
struct TagDefinition {
    std::string path;
    std::string pattern;
    std::string kindDescription;
    std::string kindLetter;
    std::string line;
};

// The reference to the global tags file that every document shares.
struct ProjectTags {
    IncludeFileRef ref;
    uint64_t seenLoadCount = 0;   // the file's loadCount when last seen
    std::shared_ptr<const std::string> nameList;   // shared with the file's search
    size_t nameCount = 0;         // names in nameList

    // Re-checks the file; true once after each reload.
    bool CheckChanged();
};
ProjectTags& GetProjectTags();
void DestroyProjectTagsRef();

// Every definition of `name` in the project's tags file, in file order. Paths
// in the file that are absolute stay as they are; relative ones are resolved
// against the ctags source folder (or the program's folder when none is set).
// False (nothing found) while a large file is still being indexed.
bool FindDefinitions(ProjectTags& project, const std::string& name, std::vector<TagDefinition*>& out);
// Every tag name of the project's tags file, each once, joined by `separator`,
// in the order the editing component's case-insensitive completion searches
// (ASCII letters folded to upper case; names equal but for case in byte order).
// The word is not used. Empty, with `preparing` set, while the list of a large
// file is still being built.
std::string CollectScopeMembers(ProjectTags& project, const std::string& word, char separator,
                                bool* preparing = nullptr);

// What the editing component is given of the list of CollectScopeMembers: the
// whole list when it holds at most `maxNames` names, else `maxNames` names from
// the first that begins with `word` (ASCII letters' case ignored, as the
// component's list search compares), with `cut` set. Empty, with `preparing`
// set, while the list of a large file is still being built.
std::string CollectSuggestions(ProjectTags& project, const std::string& word, char separator, size_t maxNames,
                               bool* preparing, bool* cut);
// The same of a list at hand holding `count` names.
std::string SuggestionWindow(const std::string& list, size_t count, const std::string& word, char separator,
                             size_t maxNames, bool* cut);
