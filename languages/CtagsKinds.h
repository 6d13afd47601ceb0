// The kinds of symbols the Outline pane knows, and which kind a ctags kind
// letter stands for in the language of a file extension.
#pragma once

#include <wx/string.h>

enum : int {
    CTAGS_KIND_CLASS = 0,
    CTAGS_KIND_ENUM = 3,
    CTAGS_KIND_FIELD = 12,
    CTAGS_KIND_METHOD = 14,
    CTAGS_KIND_GROUP_FOLDER = 80,
    CTAGS_KIND_UNKNOWN = 81,
};

struct CtagsKindInfo {
    int id;
    const char* name;
    const char* description;
};

// The row of a kind id; row 0 for an id no row has.
const CtagsKindInfo& GetCtagsKindInfo(int kind);
const char* GetCtagsKindDescription(int kind);
// The kind of `letter` in the language whose extension list first contains
// `extension` (with its dot, case ignored) as a substring; unknown otherwise.
int GetCtagsKindIndex(const wxString& extension, char letter);
// True when the extension (as given) occurs in the C-family list.
bool IsCFamilyExtension(const wxString& extension);
