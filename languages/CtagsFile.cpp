/*
 * Parses ctags tag files and keeps them loaded for lookup. CtagsFile reads a small file whole and
 * splits it into TagEntry lines, whose pointers all lead into one owned text buffer. A file of at
 * least s_inPlaceBytes is handed to a TagsFileSearch instead, and its entries are read only when
 * Entries is first asked for. A TagEntry keeps its name and the rest of its line, and GetFields
 * parses that rest into TagLineFields through ParseTagLine on the first call.
 * IncludeFile::RefreshFileStamp reloads only when the file's stamp changed or the last load
 * failed.
 */
#include "languages/CtagsFile.h"

#include "platform/FileNames.h"

#include <wx/filefn.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

const char* const kNullText = "(null)";
const char* const kNullError = "Error: dereferencing null String";

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

}  // namespace

// ---------------------------------------------------------------------------
// NullableString

NullableString::NullableString() : m_value(kNullText), m_isNull(true) {}

// A null pointer gives a null string whose value is the placeholder text; reading it through
// GetValue throws.
NullableString::NullableString(const char* utf8) {
    if (utf8) {
        m_value = wxString::FromUTF8(utf8);
        m_isNull = false;
    } else {
        m_value = kNullText;
    }
}

NullableString NullableString::FromString(const wxString& text) {
    NullableString s;
    s.m_value = text;
    s.m_isNull = false;
    return s;
}

const wxString& NullableString::GetValue() const {
    // The thrown object is a C string pointer, so a handler must catch const char*.
    if (m_isNull) throw kNullError;
    return m_value;
}

bool NullableString::operator<(const NullableString& other) const {
    // Null sorts before every non-null string and equals only null. Null < "a" is true, "a" < null
    // is false, and null < null is false.
    if (m_isNull || other.m_isNull) return m_isNull && !other.m_isNull;
    return m_value.compare(other.m_value) < 0;
}

bool NullableString::operator==(const NullableString& other) const {
    if (m_isNull || other.m_isNull) return m_isNull == other.m_isNull;
    return m_value == other.m_value;
}

// Find, StartsWith, Left and Mid go through GetValue, so they throw when either string is null.
int NullableString::Find(const NullableString& needle) const { return GetValue().Find(needle.GetValue()); }

bool NullableString::StartsWith(const NullableString& prefix) const {
    return GetValue().StartsWith(prefix.GetValue());
}

NullableString NullableString::Left(size_t count) const { return FromString(GetValue().Left(count)); }
NullableString NullableString::Mid(size_t count) const { return FromString(GetValue().Mid(count)); }

// ---------------------------------------------------------------------------
// Kinds and scopes

const char* TagKindName(char kind) {
    switch (kind) {
    case 'F': return "file name";
    case 'c': return "class name";
    case 'd': return "define (from #define XXX)";
    case 'e': return "enumerator";
    case 'f': return "function or method name";
    case 'g': return "enumeration name";
    case 'm': return "member (of structure or class data)";
    case 'p': return "function prototype";
    case 's': return "structure name";
    case 't': return "typedef";
    case 'u': return "union name";
    case 'v': return "variable";
    default: return "";
    }
}

// `key` points into a line and is not ended at the key, so only exactly `length` bytes are
// compared. "class:Foo" with length 5 gives 'c'; an unknown key gives 0, and its field is skipped.
char ScopeKindLetter(const char* key, size_t length) {
    static const struct { const char* key; char letter; } kScopes[] = {
        {"class", 'c'}, {"enum", 'g'}, {"function", 'f'}, {"struct", 's'}, {"union", 'u'},
    };
    for (const auto& s : kScopes)
        if (std::strlen(s.key) == length && std::strncmp(s.key, key, length) == 0) return s.letter;
    return 0;
}

// ---------------------------------------------------------------------------
// Line parsing

char* SkipExCommand(char* p) {
    // Steps over the ex-command. That is a search pattern between '/' or '?' (a delimiter after a
    // backslash does not end it) or a line number, possibly several joined by ';'. Returns null
    // when the text ends inside a pattern. When ';"' follows, it cuts the string there and returns
    // what follows. For '/^int x;$/;"<TAB>v', the pattern ends at the second '/', a 0 is written
    // over the ';' and the TAB is returned.
    for (;;) {
        if (*p == '/' || *p == '?') {
            const char delimiter = *p;
            char* q = p + 1;
            for (;;) {
                if (*q == 0) return nullptr;
                if (IsLineEnd(*q)) break;
                if (*q == delimiter && q[-1] != '\\') break;
                ++q;
            }
            // A pattern cut short by a line end counts as ended there.
            p = *q == delimiter ? q + 1 : q;
        } else if (*p >= '0' && *p <= '9') {
            while (*p >= '0' && *p <= '9') ++p;
        } else {
            // Anything else ends the command where it stands, without cutting the string.
            return p;
        }
        if (*p != ';') return p;
        if (p[1] == '"') {
            *p = 0;   // ends the ex-command
            return p + 2;
        }
        ++p;   // two commands joined by ";"
    }
}

// A lone one-letter field is the kind, "line:N" sets the line, and a scope key such as "class:"
// sets the scope and its kind letter; other keys are skipped. Each TAB before a field becomes 0,
// which ends the previous value in place, so `scope` points into the line.
char* ParseExtensionFields(char* p, TagLineFields& fields) {
    for (;;) {
        // Fields are separated by TABs; a value may hold blanks.
        if (*p == '\t') {
            *p++ = 0;
            while (*p == '\t') ++p;
        }
        char* end = p;
        while (*end && *end != '\t' && !IsLineEnd(*end)) ++end;
        if (end == p) break;
        char* colon = static_cast<char*>(std::memchr(p, ':', static_cast<size_t>(end - p)));
        if (!colon) {
            if (end - p == 1) fields.kind = *p;
        } else {
            const size_t keyLength = static_cast<size_t>(colon - p);
            const char* value = colon + 1;
            if (keyLength == 4 && std::strncmp(p, "line", 4) == 0) {
                // "line:" with no digits ends all field parsing.
                if (value == end) {
                    p = end;
                    break;
                }
                int line = 0;
                // Digits stop once the value reaches 100000000, so at most one more digit is added
                // and the largest result, 999999999, fits in an int. "line:42" gives 42.
                for (const char* d = value; *d >= '0' && *d <= '9' && line < 100000000; ++d)
                    line = line * 10 + (*d - '0');
                fields.line = line;
            } else if (const char letter = ScopeKindLetter(p, keyLength)) {
                fields.scope = value;
                fields.scopeKind = letter;
            }
        }
        p = end;
    }
    return p;
}

// Splits one line in place. The text before the first TAB is the file and the text after it is the
// ex-command. Returns true only when the command could be skipped. The cursor always moves to the
// next line, and the line end (CR LF counted as one) is overwritten with 0. A line without a TAB,
// or with an empty first column, leaves `file` null.
bool ParseTagLine(TagLineFields& fields, char*& cursor) {
    fields.file = nullptr;
    char* reached = cursor;
    char* t = cursor;
    while (*t && *t != '\t' && !IsLineEnd(*t)) ++t;
    bool result = false;
    if (*t == '\t' && t != cursor) {
        *t = 0;
        fields.file = cursor;
        char* ex = t + 1;
        while (*ex == '\t') ++ex;
        fields.exCommand = ex;
        // The defaults are set only once a file column is found, so a line that fails earlier
        // leaves the other fields as they were.
        fields.kind = 0;
        fields.scopeKind = 0;
        fields.line = 0;
        fields.scope = "";
        reached = ex;
        if (char* after = SkipExCommand(ex)) {
            reached = ParseExtensionFields(after, fields);
            result = true;
        }
    }
    while (*reached && !IsLineEnd(*reached)) ++reached;
    if (reached[0] == '\r' && reached[1] == '\n') {
        reached[0] = 0;
        reached += 2;
    } else if (IsLineEnd(*reached)) {
        *reached++ = 0;
    }
    cursor = reached;
    return result;
}

bool TagEntry::GetFields(TagLineFields& out) {
    // Parsed once and cached; later calls copy the cache. Parsing writes zeros into the shared
    // text, so a second parse would find zeros where the TABs were. The result is true once
    // ParseTagLine has set exCommand, which happens as soon as a file column is found, even when
    // the command itself could not be skipped.
    if (!fields) {
        fields = std::make_unique<TagLineFields>();
        fields->name = name;
        if (rest) {
            char* cursor = rest;
            ParseTagLine(*fields, cursor);
        }
    }
    out = *fields;
    return out.exCommand != nullptr;
}

// ---------------------------------------------------------------------------
// Files

IncludeFile::IncludeFile(const NullableString& fileName) : name(fileName) {}
IncludeFile::~IncludeFile() = default;

// The check tick is recorded even when nothing is reloaded. An unknown stamp keeps the old
// contents but reports them as not current, and an unchanged stamp after a successful load skips
// reading. A changed stamp, or an earlier failure, reloads the file; loadCount counts the loads
// that succeed.
bool IncludeFile::RefreshFileStamp(uint32_t tick) {
    lastCheckTick = tick;
    const FileStamp stamp = GetFileStamp(name);
    if (!stamp.IsKnown()) {
        // Gone or unreachable: the last contents stay, but they are not current.
        lastLoadResult = false;
        return false;
    }
    if (stamp == lastStamp && lastLoadResult) return true;
    lastStamp = stamp;
    lastFileTime = stamp.seconds;
    lastLoadResult = Load();
    if (lastLoadResult) ++loadCount;
    return lastLoadResult;
}

// 4 * 1024 * 1024 = 4194304 bytes; files of this size or more are searched on disk instead of
// being read whole.
uint64_t CtagsFile::s_inPlaceBytes = 4 * 1024 * 1024;

CtagsFile::CtagsFile(const NullableString& fileName) : IncludeFile(fileName) {}
// The search is cancelled before the entries go.
CtagsFile::~CtagsFile() {
    SetSearch(nullptr);
    ClearEntries();
}

void CtagsFile::ClearEntries() {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) it->fields.reset();
    entries.clear();
    m_nameOrder.clear();
    m_nameOrderBuilt = false;
}

// Indices of the entries in name order, built once until ClearEntries. The list stays empty when
// the entries are already in strcmp order, so an empty order for a non-empty file means file
// order. Otherwise a stable sort keeps equal names in file order. Entries() is called first, so a
// large file's entries are read before the order is built.
const std::vector<uint32_t>& CtagsFile::NameOrder() {
    std::vector<TagEntry>& all = Entries();
    if (m_nameOrderBuilt) return m_nameOrder;
    m_nameOrderBuilt = true;
    auto less = [&](uint32_t a, uint32_t b) { return std::strcmp(all[a].name, all[b].name) < 0; };
    bool inOrder = true;
    for (size_t i = 1; i < all.size() && inOrder; ++i)
        inOrder = std::strcmp(all[i - 1].name, all[i].name) <= 0;
    if (inOrder) return m_nameOrder;
    m_nameOrder.resize(all.size());
    for (size_t i = 0; i < all.size(); ++i) m_nameOrder[i] = static_cast<uint32_t>(i);
    std::stable_sort(m_nameOrder.begin(), m_nameOrder.end(), less);
    return m_nameOrder;
}

void CtagsFile::SetSearch(std::shared_ptr<TagsFileSearch> search) {
    // A search that is replaced is cancelled first, so the indexing of an old file does not go on
    // after a reload.
    if (m_search) m_search->Cancel();
    m_search = std::move(search);
}

bool MakeTagEntry(char* line, size_t length, TagEntry& entry) {
    // The name runs to the first TAB; a line without one names nothing.
    char* tab = static_cast<char*>(std::memchr(line, '\t', length));
    // The cut is made in place. The runs of TABs after the name are skipped, and a name with
    // nothing after it gets a null rest, which GetFields treats as having no fields.
    if (!tab || tab == line) return false;
    *tab = 0;
    char* rest = tab + 1;
    while (*rest == '\t') ++rest;
    entry.name = line;
    entry.rest = *rest ? rest : nullptr;
    entry.fields.reset();
    return true;
}

bool CtagsFile::Load() {
    if (name.IsNull()) return false;
    NullableString archive = name;
    // A non-empty inner path means the tags come from that entry of `archive` instead of from a
    // file.
    const NullableString inside = GetJarArchivePath(archive);
    std::string bytes;
    if (inside.RawValue().empty()) {
        // Nothing but a regular file is read: a folder or a FIFO put in its
        // place fails at once instead of being opened.
        std::shared_ptr<TagsFileSearch> search = TagsFileSearch::Open(platform::PathBytes(name.RawValue()));
        if (!search) return false;
        // For a large file the old entries and the buffer are dropped and m_entriesRead is
        // cleared, so Entries reads the whole file on first need.
        if (search->Size() >= s_inPlaceBytes) {
            // Indexed at once, so that the first lookup is likely to find the
            // index ready.
            search->StartIndexing();
            ClearEntries();
            text.reset();
            SetSearch(std::move(search));
            m_entriesRead = false;
            return true;
        }
        if (!search->ReadAll(bytes)) return false;
    } else if (!ReadArchiveEntry(archive.RawValue(), inside.RawValue(), bytes)) {
        return false;
    }
    // A file read whole needs no search, so any earlier one is cancelled.
    SetSearch(nullptr);
    BuildEntries(bytes);
    m_entriesRead = true;
    return true;
}

std::vector<TagEntry>& CtagsFile::Entries() {
    // After a large file was loaded, the entries are read on the first call and count as read
    // until the next Load.
    if (!m_entriesRead && m_search) {
        std::string bytes;
        m_search->ReadAll(bytes);
        BuildEntries(bytes);
        m_entriesRead = true;
    }
    return entries;
}

void CtagsFile::BuildEntries(const std::string& bytes) {
    // Read as text: a CR LF pair counts as one LF.
    std::unique_ptr<char[]> buffer(new char[bytes.size() + 1]);
    size_t n = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        buffer[n++] = bytes[i];
    }
    buffer[n] = 0;
    ClearEntries();

    char* p = buffer.get();
    char* const end = p + n;
    while (p < end) {
        // Every line ends at its own line end, whatever it holds.
        char* lineEnd = p;
        while (lineEnd < end && !IsLineEnd(*lineEnd)) ++lineEnd;
        // The line end is overwritten with 0, so each line is its own C string; a last line
        // without an end is ended by the extra byte.
        char* next = lineEnd < end ? lineEnd + 1 : end;
        *lineEnd = 0;
        TagEntry entry;
        // Lines without a TAB or starting with one are dropped, blank lines included.
        if (MakeTagEntry(p, static_cast<size_t>(lineEnd - p), entry)) entries.push_back(std::move(entry));
        p = next;
    }
    text = std::move(buffer);
}
