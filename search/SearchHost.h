// What the find dialog, the search results pane and the search commands need of
// the main window. The main frame implements it and installs itself; tests may
// install their own.
#pragma once

#include <wx/string.h>

#include <vector>

class wxDocument;
class wxWindow;
class TovView;
struct SearchOptions;

class ISearchHost {
public:
    virtual ~ISearchHost() = default;

    // The main window: owner of the find dialog and of message boxes.
    virtual wxWindow* GetSearchWindow() = 0;
    // The active view of the active document window when it is an editor view.
    virtual TovView* GetActiveEditorView() = 0;
    // The first editor view of every open document, in document order.
    virtual void GetEditorViews(std::vector<TovView*>& views) = 0;
    // Opens a file, or activates it when it is open already; null on failure.
    virtual wxDocument* OpenSearchDocument(const wxString& path) = 0;
    // Records the options as the last find (what Find Next and Find Previous repeat).
    virtual void SetLastFindOptions(SearchOptions& options) = 0;
    // Shows the Search results pane.
    virtual void ShowSearchResultsPane() = 0;
};

ISearchHost* GetSearchHost();
void SetSearchHost(ISearchHost* host);
