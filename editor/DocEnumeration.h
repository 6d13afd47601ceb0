// Finding the open documents and editor views, and applying one view option to
// every editor view at once.
#pragma once

#include <wx/string.h>

#include <vector>

class wxDocument;
class wxView;

// The document of the main frame's active document window, or null when there is
// no application object, no main frame or no active document window.
wxDocument* GetActiveChildDocument();
// The active view of the main frame's active document window, or null as above.
wxView* GetActiveChildView();
// The folder of the active document's file; empty when there is no active
// document, it has no path yet or it lives on an FTP server.
wxString GetActiveDocumentFolder();

// Appends every open document of every document template, in template order and
// document order.
void GetAllDocuments(std::vector<wxDocument*>& documents);
// How many times GetAllDocuments has made its list (a test figure).
size_t GetDocumentListWalks();
// Whether any open document has changes not saved (asked by the toolbar at
// every idle moment: no list of the documents is made for it).
bool AnyDocumentModified();

// True for a view of the editor view family (TovView and the classes derived
// from it).
bool IsEditorView(const wxView* view);

// Appends, for every open document, the first of its views that is an editor view;
// a document without one adds nothing.
void GetAllEditorViews(std::vector<wxView*>& views);

// The first view of GetAllEditorViews whose document's path equals `path`
// character for character (case counts), or null.
wxView* FindEditorViewByPath(const wxString& path);

// Apply one display switch to every editor view at once.
// Line numbers: on sizes margin 0 to the digits of the line count, off sets it to 0.
void ShowLineNumbersInAllViews(bool show);
void ShowLineBreaksInAllViews(bool show);
void ShowWhitespaceInAllViews(bool show);
// On: guides looking both ways; off: none.
void ShowIndentGuidesInAllViews(bool show);
// Shows or hides the caret-line highlight in every editor view.
void ShowCurrentLineMarkerInAllViews(bool show);
