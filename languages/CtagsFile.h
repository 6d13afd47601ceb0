// A tags file of the ctags program held in memory: one TagEntry per line, in
// file order, whose fields are split only when somebody asks for them.
//
// Format (extended ctags format): name TAB file TAB ex-command ;" TAB fields,
// where the ex-command is a search pattern (/.../ or ?...?) or a line number and
// the fields are a one-letter kind and key:value pairs ("line:12", "class:App").
// Only TABs separate fields: names and scopes may hold blanks ("operator ()").
#pragma once

#include "languages/FileTimeProbe.h"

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

class CtagsFile : public IncludeFile {
public:
    explicit CtagsFile(const NullableString& name);
    ~CtagsFile() override;

    // Reads the whole file (or the archive entry a ".jar/..." name points at) and
    // rebuilds the entries; false (contents kept) when it cannot be read.
    bool Load() override;
    void ClearEntries();

    std::vector<TagEntry>& Entries() { return entries; }
    size_t GetCount() const { return entries.size(); }
    std::vector<TagEntry>::iterator begin() { return entries.begin(); }
    std::vector<TagEntry>::iterator end() { return entries.end(); }

private:
    std::unique_ptr<char[]> text;
    std::vector<TagEntry> entries;
};

