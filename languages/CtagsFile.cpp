#include "languages/CtagsFile.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/log.h>

#include <cstring>

namespace {

const char* const kNullText = "(null)";
const char* const kNullError = "Error: dereferencing null String";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
bool IsFieldEnd(char c) { return c == 0 || IsBlank(c) || IsLineEnd(c); }

}  // namespace

// ---------------------------------------------------------------------------
// NullableString

NullableString::NullableString() : m_value(kNullText), m_isNull(true) {}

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
    if (m_isNull) throw kNullError;
    return m_value;
}

bool NullableString::operator<(const NullableString& other) const {
    if (m_isNull || other.m_isNull) return m_isNull && !other.m_isNull;
    return m_value.compare(other.m_value) < 0;
}

bool NullableString::operator==(const NullableString& other) const {
    if (m_isNull || other.m_isNull) return m_isNull == other.m_isNull;
    return m_value == other.m_value;
}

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
            p = *q == delimiter ? q + 1 : q;
        } else if (*p >= '0' && *p <= '9') {
            while (*p >= '0' && *p <= '9') ++p;
        } else {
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

char* ParseExtensionFields(char* p, TagLineFields& fields) {
    for (;;) {
        if (IsBlank(*p)) {
            *p++ = 0;
            while (IsBlank(*p)) ++p;
        }
        char* end = p;
        while (!IsFieldEnd(*end)) ++end;
        if (end == p) break;
        char* colon = static_cast<char*>(std::memchr(p, ':', static_cast<size_t>(end - p)));
        if (!colon) {
            if (end - p == 1) fields.kind = *p;
        } else {
            const size_t keyLength = static_cast<size_t>(colon - p);
            const char* value = colon + 1;
            if (keyLength == 4 && std::strncmp(p, "line", 4) == 0) {
                if (value == end) {
                    p = end;
                    break;
                }
                int line = 0;
                for (const char* d = value; *d >= '0' && *d <= '9'; ++d) line = line * 10 + (*d - '0');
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
        while (IsBlank(*ex)) ++ex;
        fields.exCommand = ex;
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

bool IncludeFile::RefreshFileStamp(uint32_t tick) {
    lastCheckTick = tick;
    const int64_t t = GetFileModifiedTime(name);
    if (t == 0) return false;
    if (t == lastFileTime) return true;
    lastFileTime = t;
    lastLoadResult = Load();
    return lastLoadResult;
}

CtagsFile::CtagsFile(const NullableString& fileName) : IncludeFile(fileName) {}
CtagsFile::~CtagsFile() { ClearEntries(); }

void CtagsFile::ClearEntries() {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) it->fields.reset();
    entries.clear();
}

bool CtagsFile::Load() {
    if (name.IsNull()) return false;
    wxFFile file;
    {
        wxLogNull quiet;
        if (!file.Open(name.RawValue(), "rb")) return false;
    }
    const wxFileOffset length = file.Length();
    if (length < 0) return false;
    std::unique_ptr<char[]> buffer(new char[static_cast<size_t>(length) + 1]);
    size_t read = file.Read(buffer.get(), static_cast<size_t>(length));
    // Read as text: a CR LF pair counts as one LF.
    size_t n = 0;
    for (size_t i = 0; i < read; ++i) {
        if (buffer[i] == '\r' && i + 1 < read && buffer[i + 1] == '\n') continue;
        buffer[n++] = buffer[i];
    }
    buffer[n] = 0;
    ClearEntries();

    char* p = buffer.get();
    char* const end = p + n;
    while (p < end) {
        char* q = p;
        while (q < end && !IsBlank(*q) && !IsLineEnd(*q)) ++q;
        if (q == end) break;   // a last line without any separator
        char* rest = nullptr;
        char* from = q;
        if (q > p && IsBlank(*q)) {
            rest = q + 1;
            while (IsBlank(*rest)) ++rest;
            from = rest;
        }
        char* lineEnd = from;
        while (lineEnd < end && !IsLineEnd(*lineEnd)) ++lineEnd;
        char* next = lineEnd;
        if (next < end) next += (next[0] == '\r' && next + 1 < end && next[1] == '\n') ? 2 : 1;
        // The name always ends where it does: at its blank, or at the line end
        // of a line that holds nothing else.
        *q = 0;
        TagEntry entry;
        entry.name = p;
        entry.rest = rest;
        entries.push_back(std::move(entry));
        p = next;
    }
    text = std::move(buffer);
    return true;
}

// ---------------------------------------------------------------------------
// File times

bool IsHttpUrl(const NullableString& name) {
    if (name.IsNull()) return false;
    return name.RawValue().StartsWith("http://") || name.RawValue().StartsWith("https://");
}

NullableString GetJarArchivePath(NullableString& name) {
    if (name.IsNull()) return NullableString::FromString(wxString());
    const wxString value = name.GetValue();
    const int at = value.Lower().Find(".jar");
    if (at == wxNOT_FOUND) return NullableString::FromString(wxString());
    const size_t c = static_cast<size_t>(at) + 4;
    size_t count = 0;
    while (c + count < value.length() && (value[c + count] == '/' || value[c + count] == '\\')) ++count;
    if (count == 0) return NullableString::FromString(wxString());
    NullableString inside = NullableString::FromString(value.Mid(c + count));
    name = NullableString::FromString(value.Left(c));
    return inside;
}

int64_t GetFileModifiedTime(NullableString name) {
    GetJarArchivePath(name);
    if (name.IsNull()) return 0;
    // Files named by URL are not probed: their time stays unknown.
    if (IsHttpUrl(name)) return 0;
    wxLogNull quiet;
    const time_t t = wxFileModificationTime(name.RawValue());
    return t == static_cast<time_t>(-1) ? 0 : static_cast<int64_t>(t);
}
