// The Bookmarks pane: one grid row per bookmark of the main frame's list (name,
// file name, line), a toolbar to add, step through, reorder and delete them, and
// rename in place. The editor views call it when a bookmark is toggled, when edits
// move or remove a bookmarked line, and when a document is renamed or closed.
#pragma once

#include <wx/panel.h>

#include "editor/FrameHost.h"

class BookmarkList;
class TovView;
class wxGrid;
class wxGridEvent;
class wxAuiToolBar;
struct TALBOOKMARK;

class TovPanBookmark : public wxPanel, public IBookmarkPane {
public:
    enum : int {
        ID_NEW = 36081,
        ID_DELETE = 36082,
        ID_PREVIOUS = 36083,
        ID_MOVE_DOWN = 36084,
        ID_MOVE_UP = 36085,
        ID_NEXT = 36086,
        ID_RENAME = 36087,
    };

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
    // Every bookmark: markers, rows and records; the name counter starts again.
    void RemoveAllBookmarks();

    // Rows (0-based, below the heading): the row of a bookmark is kept in its
    // record (gridRow).
    int AddBookmarkRow(TALBOOKMARK* bookmark);
    void RefreshBookmarkRow(TALBOOKMARK* bookmark) override;
    // Deletes the bookmark's row and renumbers the rows below; the row removed,
    // or -1 when the bookmark has none.
    int RemoveBookmarkRow(TALBOOKMARK* bookmark);
    void RebuildRows();
    void DeleteAllRows();
    TALBOOKMARK* BookmarkOfRow(int row) const;

    TALBOOKMARK* GetCurrentBookmark() const { return m_currentBookmark; }
    void SetCurrentBookmark(TALBOOKMARK* bookmark);

    // Cyclic over the list order; see the pane's toolbar.
    TALBOOKMARK* NextBookmark() const;
    TALBOOKMARK* PreviousBookmark() const;
    // Opens the bookmark's file when no view shows it, then moves the caret to its
    // line, attaches it again and brings its window to the front.
    void GotoBookmark(TALBOOKMARK* bookmark);
    void JumpToBookmark(TALBOOKMARK* bookmark) { GotoBookmark(bookmark); }
    // The selected bookmark one place up or down the list.
    void MoveBookmark(bool up);
    void DeleteSelectedBookmarks();
    // Selects the row (clamped to the last) and scrolls it into view.
    void SelectRow(int row);
    // Starts editing the selected bookmark's name in its cell.
    void StartRename();
    // The tooltip of a grid row: "name: path - line"; empty past the rows.
    wxString RowTooltip(int row) const;

    wxGrid* GetGrid() const { return m_grid; }
    wxAuiToolBar* GetToolBar() const { return m_toolbar; }

private:
    void FillBookmarkRow(TALBOOKMARK* bookmark);
    void RemoveBookmark(TALBOOKMARK* bookmark);
    int LastSelectedRow() const;
    void OnCommand(wxCommandEvent& event);
    void OnUpdate(wxUpdateUIEvent& event);
    void OnDoubleClick(wxGridEvent& event);
    void OnRightClick(wxGridEvent& event);
    void OnCellChanged(wxGridEvent& event);
    void OnEditorHidden(wxGridEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnMouseMove(wxMouseEvent& event);

    wxAuiToolBar* m_toolbar = nullptr;
    wxGrid* m_grid = nullptr;
    BookmarkList* m_list = nullptr;
    TALBOOKMARK* m_currentBookmark = nullptr;
    int m_hoveredRow = -1;
};
