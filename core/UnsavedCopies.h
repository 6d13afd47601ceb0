// Copies of unsaved text, written when the editor has to end and nobody can
// answer its save questions (the desktop session ends, its display is gone), and
// offered at the next start. They live in the user's state folder
// (platform::StateFolder), or, when that cannot take them, in the first of these
// private folders that does: one below /var/tmp (kept across a logout and a
// reboot), one below $TMPDIR (kept across a logout), the runtime folder (emptied
// when the user's last session ends); each is two files:
//
//   unsaved-XXXXXX        the document's bytes as the editing component holds
//                         them (UTF-8 text, or any bytes a file's open gave it),
//                         or as the hex view shows them
//   unsaved-XXXXXX.doc    what it belongs to, written once the text is whole:
//                           quillet-unsaved 1
//                           path=<the document's file, empty when untitled>
//                           title=<the document's title>
//                           remote=<ftp://user@host:port/path of a document
//                                   opened from an FTP server; path= is empty>
//                           encoding=<0-4, the file's encoding (Encoding.h)>
//                           eol=<0 CR LF, 1 CR, 2 LF: the document's line ends>
//                           view=hex   (only for the bytes of the hex view)
//                         the lines after title= are there only when known.
//
// Values are UTF-8, with "\\" written as "\\\\" and a line break as "\\n".
#pragma once

#include <wx/string.h>

#include <string>
#include <vector>

// What a save of the document needs, as its record keeps it.
struct UnsavedRecord {
    wxString path;          // the document's file (empty for an untitled or remote one)
    wxString title;
    wxString remote;        // where a document opened from an FTP server lives
    int encoding = -1;      // the encoding code, -1 when not recorded
    int eol = -1;           // the line-end mode, -1 when not recorded
    bool hexBytes = false;  // the bytes the hex view showed, not the component's text
};

struct UnsavedCopy {
    std::string textFile;   // the copy's text
    std::string recordFile; // its record
    wxString path;          // the document's file (empty for an untitled one)
    wxString title;
    wxString remote;
    int encoding = -1;
    int eol = -1;
    bool kept = false;      // the user chose to keep it without opening it
    bool hexBytes = false;  // the bytes the hex view showed, not the component's text
    bool recordLost = false; // whole text without its record: an untitled document
};

// The record's text for a document, and the reverse; ParseUnsavedRecord is false
// for anything that is not such a record.
std::string FormatUnsavedRecord(const UnsavedRecord& record);
bool ParseUnsavedRecord(const std::string& bytes, UnsavedRecord& record);
std::string FormatUnsavedRecord(const wxString& path, const wxString& title, bool hexBytes = false);
bool ParseUnsavedRecord(const std::string& bytes, wxString& path, wxString& title, bool* hexBytes = nullptr);

// The folders a copy may be written to, in the order they are tried, what
// survives longest first: the state folder, a private folder below /var/tmp,
// one below $TMPDIR, the runtime folder. Those that cannot be had are left out;
// without `create`, so are the private ones that are missing.
std::vector<std::string> UnsavedCopyFolders(bool create = true);

// Writes a copy of `text` for the document of `path` and `title` into `folder`,
// by default into the first of UnsavedCopyFolders that takes it whole. False
// with the cause in `error`; `writtenTo` receives the copy's file.
bool WriteUnsavedCopy(const wxString& path, const wxString& title, const std::string& text,
                      std::string* error = nullptr, const std::string& folder = std::string(),
                      bool hexBytes = false, std::string* writtenTo = nullptr);
bool WriteUnsavedCopy(const UnsavedRecord& record, const std::string& text, std::string* error = nullptr,
                      const std::string& folder = std::string(), std::string* writtenTo = nullptr);

// The copies in `folder` (by default in every one of UnsavedCopyFolders),
// oldest first; with `includeKept`, those the user chose to keep too. Records
// without their text are removed, and so is an empty text without a record
// (the writer was stopped before the text was in). A text that is there
// without its record was written whole (the record comes after it): it is
// offered as an untitled document. A copy whose record is there but cannot be
// read or is damaged is kept aside, its text as "unsaved-XXXXXX.bad" and its
// record with ".bad" added, and the text's new name is added to `keptAside`.
std::vector<UnsavedCopy> FindUnsavedCopies(bool includeKept = false, const std::string& folder = std::string(),
                                           std::vector<std::string>* keptAside = nullptr);
// Reads the copy's bytes, however large: as large as a document may be.
bool ReadUnsavedText(const UnsavedCopy& copy, std::string& text, std::string* error = nullptr);
// Removes the copy (once its text is back in a document).
void RemoveUnsavedCopy(const UnsavedCopy& copy);
// The same for the copy whose text WriteUnsavedCopy wrote to `textFile`.
void RemoveUnsavedCopy(const std::string& textFile);
// Leaves the copy where it is and no longer offers it.
bool KeepUnsavedCopy(const UnsavedCopy& copy);
