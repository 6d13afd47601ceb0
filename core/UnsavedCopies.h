// Copies of unsaved text, written when the editor has to end and nobody can
// answer its save questions (the desktop session ends, its display is gone), and
// offered at the next start. They live in the user's state folder
// (platform::StateFolder), each as two files:
//
//   unsaved-XXXXXX        the document's text, UTF-8
//   unsaved-XXXXXX.doc    what it belongs to, written once the text is whole:
//                           quillet-unsaved 1
//                           path=<the document's file, empty when untitled>
//                           title=<the document's title>
//
// Values are UTF-8, with "\\" written as "\\\\" and a line break as "\\n".
#pragma once

#include <wx/string.h>

#include <string>
#include <vector>

struct UnsavedCopy {
    std::string textFile;   // the copy's text
    std::string recordFile; // its record
    wxString path;          // the document's file (empty for an untitled one)
    wxString title;
    bool kept = false;      // the user chose to keep it without opening it
};

// The record's text for a document, and the reverse; ParseUnsavedRecord is false
// for anything that is not such a record.
std::string FormatUnsavedRecord(const wxString& path, const wxString& title);
bool ParseUnsavedRecord(const std::string& bytes, wxString& path, wxString& title);

// Writes a copy of `text` (UTF-8) for the document of `path` and `title` into
// `folder` (by default the state folder). False with the cause in `error`.
bool WriteUnsavedCopy(const wxString& path, const wxString& title, const std::string& text,
                      std::string* error = nullptr, const std::string& folder = std::string());

// The copies in `folder` (by default the state folder), oldest first; with
// `includeKept`, those the user chose to keep too. Text files without a whole
// record (the writer was stopped) and records without their text are removed.
// A copy that cannot be put back as it was written (its record is there but
// cannot be read or is damaged, or its text is not UTF-8) is kept aside, its
// text as "unsaved-XXXXXX.bad" and its record with ".bad" added, and the text's
// new name is added to `keptAside`.
std::vector<UnsavedCopy> FindUnsavedCopies(bool includeKept = false, const std::string& folder = std::string(),
                                           std::vector<std::string>* keptAside = nullptr);
bool ReadUnsavedText(const UnsavedCopy& copy, std::string& text, std::string* error = nullptr);
// Removes the copy (once its text is back in a document).
void RemoveUnsavedCopy(const UnsavedCopy& copy);
// Leaves the copy where it is and no longer offers it.
bool KeepUnsavedCopy(const UnsavedCopy& copy);
