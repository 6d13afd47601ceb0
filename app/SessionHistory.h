// history.xml in the user data folder: the documents that were open when the
// editor closed, the caret line of each, and the one that was active.
//
//   <project>
//       <openedDocuments>
//           <openedDoc path="/home/me/a.c" lineNo="41" />
//       </openedDocuments>
//       <activeDoc path="/home/me/a.c" lineNo="41" />
//   </project>
//
// `lineNo` is 0-based. With "Remember Open Documents" off the file is written
// empty (zero bytes), and the next start reopens nothing. Documents opened from an
// FTP server are not written: their path names a file on the server, and reopening
// it would open the local file of the same name instead.
#pragma once

#include <wx/string.h>

#include <functional>

class TiXmlElement;
class wxDocument;

// "<user data folder>/history.xml".
wxString GetHistoryFilePath();

// Opens a path (or activates it when open) and returns its document, or null.
using HistoryDocumentOpener = std::function<wxDocument*(const wxString& path)>;

// Reopens the documents of the last close through `open`, in file order, moves
// each caret to its line and makes the active one active again. Entries without a
// path, with a path that is gone or that `open` declines are skipped. A file that
// cannot be read is kept aside as "history.xml.bad" and reported (into `error`
// when given, else in a message box); the result is then false.
bool LoadHistory(const HistoryDocumentOpener& open, wxString* error = nullptr);
// The same through the application's OpenDocumentFile.
void LoadHistory();

// Writes the open documents (or, with the option off, an empty file). The file is
// replaced atomically; on failure the old one stays, the result is false and the
// cause goes to `error` when given, else to a message box.
bool SaveHistory(wxString* error = nullptr);

// A new `openedDocuments` element with one `openedDoc` per open local document
// that has an editor view, in enumeration order. The caller owns it.
TiXmlElement* BuildOpenedDocumentsElement();
