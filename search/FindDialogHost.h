// What the Search dialog and the search commands need of the main window beyond
// what the engine's host gives: the window itself, the last find and the results
// pane. The main frame implements it and installs itself; without one the dialog
// still searches but records no last find.
#pragma once

class wxWindow;
struct SearchOptions;

class IFindDialogHost {
public:
    virtual ~IFindDialogHost() = default;
    // The main window: owner of the Search dialog.
    virtual wxWindow* GetSearchWindow() = 0;
    // Records the options as the last find (what Find Next and Find Previous repeat).
    virtual void SetLastFindOptions(SearchOptions& options) = 0;
    // Shows the Search results pane.
    virtual void ShowSearchResultsPane() = 0;
};

IFindDialogHost* GetFindDialogHost();
void SetFindDialogHost(IFindDialogHost* host);
