// A tags file of the ctags program held in memory: one TagEntry per line, in
// file order, whose fields are split only when somebody asks for them.
//
// Format (extended ctags format): name TAB file TAB ex-command ;" TAB fields,
// where the ex-command is a search pattern (/.../ or ?...?) or a line number and
// the fields are a one-letter kind and key:value pairs ("line:12", "class:App").
// Only TABs separate fields: names and scopes may hold blanks ("operator ()").
#pragma once

#include "languages/FileTimeProbe.h"
#include "languages/TagsFileSearch.h"

#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <vector>

// A file name that may be absent. An absent name reads "(null)", so its value
// is never empty; asking for the value of an absent name throws.
class NullableString {
public:
    NullableString();   // null
    explicit NullableString(const char* utf8);   // null for a null pointer
    static NullableString FromString(const wxString& text);

    bool IsNull() const { return m_isNull; }
    // Throws the text "Error: dereferencing null String" on a null string.
    const wxString& GetValue() const;
    const wxString& RawValue() const { return m_value; }

    // Null orders before any value; values compare code unit by code unit.
    bool operator<(const NullableString& other) const;
    bool operator==(const NullableString& other) const;
    int Find(const NullableString& needle) const;
    bool StartsWith(const NullableString& prefix) const;
    NullableString Left(size_t count) const;
    NullableString Mid(size_t count) const;

private:
    wxString m_value;
    bool m_isNull = true;
};

// The parsed fields of one tags line. The pointers point into the file's text.
struct TagLineFields {
    const char* name = nullptr;
    const char* file = nullptr;        // null: the line has no file field
    const char* exCommand = nullptr;   // null: the line has no ex-command
    char kind = 0;
    char scopeKind = 0;                // 'c' class, 'g' enum, 'f' function, 's' struct, 'u' union
    const char* scope = "";
    int line = 0;
};

// One line of a tags file.
struct TagEntry {
    char* name = nullptr;
    char* rest = nullptr;              // after the name and its TAB; null when the line ends there
    std::unique_ptr<TagLineFields> fields;

    // Splits the line on the first call and keeps the result; true when the
    // line has an ex-command (it then names a definition).
    bool GetFields(TagLineFields& out);
};

// The entry of one line of `length` bytes (NUL-terminated, without its line
// end): false when the line names nothing (no TAB, or a TAB first). Writes a NUL
// over the TAB behind the name.
bool MakeTagEntry(char* line, size_t length, TagEntry& entry);

// Splits the rest of a line (file, ex-command, extension fields), writing NULs
// into the text; `cursor` ends behind the line.
bool ParseTagLine(TagLineFields& fields, char*& cursor);
char* SkipExCommand(char* p);
char* ParseExtensionFields(char* p, TagLineFields& fields);

// Description of a kind letter ("function or method name" for 'f'); empty for
// a letter without one.
const char* TagKindName(char kind);
// 'c', 'g', 'f', 's' or 'u' for the scope keys class, enum, function, struct,
// union; 0 for any other key.
char ScopeKindLetter(const char* key, size_t length);

// A file kept in the tags-file cache.
class IncludeFile {
public:
    explicit IncludeFile(const NullableString& name);
    virtual ~IncludeFile();
    virtual bool Load() = 0;

    const wxString& GetName() const { return name.GetValue(); }
    NullableString GetNameValue() const { return name; }
    // Probes the file's stamp (how often is the caller's business) and loads it
    // when the stamp changed or the last load failed; false when the file is
    // missing or cannot be read.
    bool RefreshFileStamp(uint32_t tick);

    int refCount = 1;
    const NullableString name;
    int64_t lastFileTime = 0;          // seconds of lastStamp
    FileStamp lastStamp;
    uint32_t lastCheckTick = 0;
    bool lastLoadResult = false;
    uint64_t loadCount = 0;            // successful loads so far
};

// A file at or above `CtagsFile::InPlaceBytes()` is not read whole: it is
// searched where it lies (TagsFileSearch), and its entries are read only when
// somebody walks them. A smaller one, and one inside an archive, is held whole.
class CtagsFile : public IncludeFile {
public:
    explicit CtagsFile(const NullableString& name);
    ~CtagsFile() override;

    // Reads the whole file (or the archive entry a ".jar/..." name points at) and
    // rebuilds the entries, or opens a large file for searching in place; false
    // (contents kept) when it cannot be read.
    bool Load() override;
    void ClearEntries();

    // The entries in file order; a file searched in place is read whole on the
    // first walk after each load.
    std::vector<TagEntry>& Entries();
    size_t GetCount() { return Entries().size(); }
    std::vector<TagEntry>::iterator begin() { return Entries().begin(); }
    std::vector<TagEntry>::iterator end() { return Entries().end(); }

    // The entries' indexes by name (byte order), those of one name in file
    // order; empty when the entries are in that order already. Built on the
    // first ask after each load.
    const std::vector<uint32_t>& NameOrder();

    // The search over a file held in place; null for a file held whole.
    TagsFileSearch* InPlace() const { return m_search.get(); }

    static uint64_t InPlaceBytes() { return s_inPlaceBytes; }
    // For tests and the fuzz target: which files are searched in place.
    static void SetInPlaceBytes(uint64_t bytes) { s_inPlaceBytes = bytes; }

private:
    void BuildEntries(const std::string& bytes);
    void SetSearch(std::shared_ptr<TagsFileSearch> search);

    std::unique_ptr<char[]> text;
    std::vector<TagEntry> entries;
    std::vector<uint32_t> m_nameOrder;
    bool m_nameOrderBuilt = false;
    std::shared_ptr<TagsFileSearch> m_search;
    bool m_entriesRead = true;
    static uint64_t s_inPlaceBytes;
};
