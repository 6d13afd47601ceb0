// The writers of the user's language files: custom_style.xml (the languages the
// user changed or switched off) and the user's snippet file (every language's
// snippets). LanguageFiles.h has the readers of the same files.
//
// Both rewrite the whole file atomically: on failure the old file stays as it was
// and the result says why. An old file that cannot be parsed is kept aside as
// "<name>.bad" and the new file starts empty; a byte-order mark the old file had
// is kept.
#pragma once

#include "core/AppSettings.h"

#include <wx/string.h>

#include <string>

namespace langdata {

// Writes custom_style.xml at `path` from `settings`: one LexerType per loaded
// language that is customised or not shown, in id order.
bool SaveCustomStylesTo(const CAppSettings& settings, const wxString& path, wxString* error = nullptr);

// Writes the user's snippet file at `path`: one Lexer per language holding
// snippets, in id order, the texts in the escaped form.
bool SaveSnippetsTo(const CAppSettings& settings, const wxString& path, wxString* error = nullptr);

// The text the writers would put in a new file (no byte-order mark).
std::string CustomStylesText(const CAppSettings& settings);
std::string SnippetsText(const CAppSettings& settings);

// "<user folder>/custom_style.xml".
wxString CustomStyleFilePath();

}  // namespace langdata

// The same on GetAppSettings() and the files of the user folder (created when
// missing). A failure is reported to the user; the result says whether it was written.
bool SaveCustomStyleFile();
bool SaveUserSnippetFile();
