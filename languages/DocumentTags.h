// The ctags run over one document: its temporary copy, its own tags file and the
// state the Outline pane keeps per document.
#pragma once

#include "languages/TagsFileCache.h"

#include <wx/string.h>

struct DocumentTags {
    DocumentTags() = default;
    DocumentTags(const DocumentTags&) = delete;
    DocumentTags& operator=(const DocumentTags&) = delete;
    ~DocumentTags() { ref.Release(); }

    IncludeFileRef ref;
    wxString documentPath;   // the document whose tags ref holds; empty when none
    int viewType = 0;        // Outline: 0 by name, 1 by source, 2 by type, 3 classified
    bool expanded = true;
};

// The temporary folder + the document's name prefix + the file title +
// ".ctags" (never shared by two documents); empty without a temporary folder.
wxString GetDocumentTagsPath(const wxString& documentPath);

// The program and arguments of the ctags run over the document's temporary
// copy (language forced when given, line numbers added, source order kept).
std::vector<wxString> BuildDocumentCtagsCommand(const wxString& program, const wxString& language,
                                                const wxString& tagsPath, const wxString& copyPath);

// Runs ctags over the temporary copy of `documentPath` (written by the caller)
// and loads the result into `tags`; false when the copy is missing, ctags said
// anything, or its output cannot be read.
bool GenerateDocumentTags(DocumentTags& tags, const wxString& documentPath, const wxString& language);
