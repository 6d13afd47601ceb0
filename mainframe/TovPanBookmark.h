// The Bookmarks pane: one row per bookmark of the main frame's list (name, file
// name, line). The editor views call it when a bookmark is toggled, when edits
// move or remove a bookmarked line, and when a document is renamed or closed.
#pragma once

#include <wx/panel.h>

#include "editor/FrameHost.h"

class BookmarkList;
class TovView;
class wxListCtrl;
class wxListEvent;
struct TALBOOKMARK;

class TovPanBookmark : public wxPanel, public IBookmarkPane {
public:
    TovPanBookmark(wxWindow* parent, wxWindowID id);
    ~TovPanBookmark() override;

    // The list the pane shows (the main frame's; not owned). Setting it makes this
    // the pane that the editor views call; RebuildRows shows its records.
    void SetBookmarkList(BookmarkList* list);
    BookmarkList* GetBookmarkList() const override { return m_list; }

    // A new bookmark "bookmark %d" (the list's next number) on the 1-based line of
    // the file, appended, made current and attached to the view (none: the active
    // view). Null when the pane has no list or the view is no editor view.
    TALBOOKMARK* AddBookmark(const wxString& path, int line, TovView* view = nullptr) override;
    // Removes the first bookmark of that exact path and 1-based line.
    void RemoveBookmarkAt(const wxString& path, int line) override;
    // Removes every bookmark bound to the view (its document is closing).
    void RemoveViewBookmarks(TovView* view) override;
    // The bookmarks bound to the view take the new path (document saved under a
    // new name).
    void UpdateBookmarkPaths(TovView* view, const wxString& path) override;
    // Takes a bookmark whose line went away out of the pane and the list, and
    // deletes it. Its marker must already be gone.
    void RemoveLostBookmark(TALBOOKMARK* bookmark);

    // Rows: the row of a bookmark is kept in its record (gridRow).
    int AddBookmarkRow(TALBOOKMARK* bookmark);
    void RefreshBookmarkRow(TALBOOKMARK* bookmark) override;
    // Deletes the bookmark's row and renumbers the rows below; the row removed,
    // or -1 when the bookmark has none.
    int RemoveBookmarkRow(TALBOOKMARK* bookmark);
    void RebuildRows();
    void DeleteAllRows();

    TALBOOKMARK* GetCurrentBookmark() const { return m_currentBookmark; }
    void SetCurrentBookmark(TALBOOKMARK* bookmark);

    // Opens the bookmark's file when no view shows it, then moves the caret to its
    // line, attaches it again and brings its window to the front.
    void GotoBookmark(TALBOOKMARK* bookmark);

    wxListCtrl* GetGrid() const { return m_grid; }

private:
    void FillBookmarkRow(TALBOOKMARK* bookmark);
    void RemoveBookmark(TALBOOKMARK* bookmark);
    void OnRowActivated(wxListEvent& event);

    wxListCtrl* m_grid = nullptr;
    BookmarkList* m_list = nullptr;
    TALBOOKMARK* m_currentBookmark = nullptr;
};
