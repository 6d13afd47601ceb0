/*
 * Shows the bookmarks of a BookmarkList as rows of a three-column grid beside a vertical toolbar,
 * and keeps the list, the grid and the editor views' bookmarks in step. Each bookmark stores its
 * row in gridRow. Adding appends a row, removing deletes one and moves every later bookmark up a
 * row, and moving swaps two rows together with their list entries, so list order and row order
 * stay alike. SetBookmarkList comes first: without a list most operations return at once, and with
 * one the pane registers itself as the bookmark pane and as the handler of lost bookmarks. The
 * current bookmark is drawn in bold, and Previous and Next step from it.
 */
#include "mainframe/TovPanBookmark.h"

#include "core/BookmarkList.h"
#include "core/MessageBoxes.h"
#include "editor/AppHost.h"
#include "editor/TovView.h"
#include "editor/ViewBookmarks.h"

#include "core/CommandIds.h"
#include "platform/FileNames.h"

#include <wx/artprov.h>
#include <wx/aui/auibar.h>
#include <wx/docview.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>
#include <vector>

namespace {

enum Column : int { kColumnName = 0, kColumnFile = 1, kColumnLine = 2 };

// Yields nullptr when there is no document manager, no current view, or a current view that is not
// a TovView.
TovView* ActiveEditorView() {
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    return manager ? wxDynamicCast(manager->GetCurrentView(), TovView) : nullptr;
}

}  // namespace

// Builds the bar, then the grid, then lays them side by side; the bindings at the end send the
// command range ID_NEW to ID_RENAME, and the grid's clicks, edits, keys and pointer moves, to the
// handlers below.
TovPanBookmark::TovPanBookmark(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxCLIP_CHILDREN) {
    m_toolbar = new wxAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_VERTICAL);
    const wxSize icon(16, 16);
    // Each screen scale gets the theme's picture of its own size.
    auto art = [&icon](const wxArtID& id) { return wxArtProvider::GetBitmapBundle(id, wxART_TOOLBAR, icon); };
    m_toolbar->AddTool(CommandToWxId(ID_NEW), "New", art(wxART_ADD_BOOKMARK), "Add new bookmark");
    m_toolbar->AddTool(CommandToWxId(ID_PREVIOUS), "Previous Bookmark", art(wxART_GO_BACK), "Go to previous bookmark");
    m_toolbar->AddTool(CommandToWxId(ID_NEXT), "Next Bookmark", art(wxART_GO_FORWARD), "Go to next bookmark");
    m_toolbar->AddTool(CommandToWxId(ID_MOVE_UP), "Move Up", art(wxART_GO_UP), "Move current bookmark upward");
    m_toolbar->AddTool(CommandToWxId(ID_MOVE_DOWN), "Move Down", art(wxART_GO_DOWN), "Move current bookmark downward");
    m_toolbar->AddTool(CommandToWxId(ID_DELETE), "Delete Bookmark", art(wxART_DEL_BOOKMARK), "Delete current bookmark");
    m_toolbar->Realize();
    // As tall as the buttons of the bar down its left edge: the docking group
    // grows to it rather than cut off the last one.
    SetMinSize(wxSize(-1, m_toolbar->GetBestSize().y));

    // Three columns and no rows; rows come only from RebuildRows and AddBookmarkRow. Whole rows
    // are selected, and editing stays off except during a rename.
    m_grid = new wxGrid(this, 1357, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN | wxWANTS_CHARS);
    m_grid->CreateGrid(0, 3, wxGrid::wxGridSelectRows);
    m_grid->SetRowLabelSize(0);
    m_grid->SetColLabelValue(kColumnName, "Bookmark");
    m_grid->SetColLabelValue(kColumnFile, "File Location");
    m_grid->SetColLabelValue(kColumnLine, "Line");
    m_grid->SetColSize(kColumnName, 150);
    m_grid->SetColSize(kColumnFile, 300);
    m_grid->SetColSize(kColumnLine, 80);
    m_grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    m_grid->SetDefaultCellAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    // Cells as the theme's page, headings as its buttons: text and ground
    // always from the same place.
    m_grid->SetDefaultCellBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    m_grid->SetDefaultCellTextColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    m_grid->SetLabelBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    m_grid->SetLabelTextColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
    // No rectangle is drawn around the cursor cell; the row selection alone marks the chosen
    // bookmark.
    m_grid->SetCellHighlightPenWidth(0);
    m_grid->DisableDragRowSize();
    m_grid->EnableEditing(false);
    m_grid->EnableGridLines(true);

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(m_toolbar, 0, wxEXPAND);
    sizer->Add(m_grid, 1, wxEXPAND);
    SetSizer(sizer);

    // Both the toolbar buttons and the right-click menu raise these ids, so one handler serves
    // them.
    Bind(wxEVT_MENU, &TovPanBookmark::OnCommand, this, ID_NEW, ID_RENAME);
    Bind(wxEVT_UPDATE_UI, &TovPanBookmark::OnUpdate, this, ID_NEW, ID_RENAME);
    m_grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &TovPanBookmark::OnDoubleClick, this);
    m_grid->Bind(wxEVT_GRID_CELL_RIGHT_CLICK, &TovPanBookmark::OnRightClick, this);
    m_grid->Bind(wxEVT_GRID_CELL_CHANGED, &TovPanBookmark::OnCellChanged, this);
    m_grid->Bind(wxEVT_GRID_EDITOR_HIDDEN, &TovPanBookmark::OnEditorHidden, this);
    m_grid->Bind(wxEVT_KEY_DOWN, &TovPanBookmark::OnKeyDown, this);
    // Cells are drawn on the grid's inner window, so pointer moves are taken there and its tooltip
    // is the one changed.
    m_grid->GetGridWindow()->Bind(wxEVT_MOTION, &TovPanBookmark::OnMouseMove, this);
}

// Unregisters only while still the registered pane, so that a pane which another has replaced does
// not clear the newer one's handler.
TovPanBookmark::~TovPanBookmark() {
    if (GetBookmarkPane() == this) {
        SetBookmarkPane(nullptr);
        editor::SetLostBookmarkHandler(nullptr);
    }
}

// The current bookmark belonged to the old list and is dropped; the rows are then rebuilt from the
// new list, or emptied for nullptr.
void TovPanBookmark::SetBookmarkList(BookmarkList* list) {
    m_list = list;
    m_currentBookmark = nullptr;
    if (list) {
        SetBookmarkPane(this);
        // Bookmarks whose line was deleted leave the pane and the list.
        editor::SetLostBookmarkHandler([this](TALBOOKMARK* bookmark) { RemoveLostBookmark(bookmark); });
    } else if (GetBookmarkPane() == this) {
        SetBookmarkPane(nullptr);
        editor::SetLostBookmarkHandler(nullptr);
    }
    RebuildRows();
}

// ---------------------------------------------------------------------------
// Bookmarks

TALBOOKMARK* TovPanBookmark::AddBookmark(const wxString& path, int line, TovView* view) {
    // Without a list or an editor view nothing is added and nullptr is returned; a null view means
    // the active one.
    if (!m_list) return nullptr;
    if (!view) view = ActiveEditorView();
    if (!view) return nullptr;
    TALBOOKMARK* bookmark = m_list->AddNamed(path, line);
    AddBookmarkRow(bookmark);
    SetCurrentBookmark(bookmark);
    // The new row is selected when the user works in the pane.
    for (wxWindow* focus = wxWindow::FindFocus(); focus; focus = focus->GetParent()) {
        if (focus == this) {
            SelectRow(bookmark->gridRow);
            break;
        }
    }
    // Attached to the view after its row exists and it is current.
    editor::AttachBookmark(*view, *bookmark);
    return bookmark;
}

// Detach, then row, then list: removing the row still reads gridRow and walks the list, so the
// list entry goes last. Callers check m_list first.
void TovPanBookmark::RemoveBookmark(TALBOOKMARK* bookmark) {
    if (bookmark->view) editor::DetachBookmark(*bookmark->view, *bookmark);
    RemoveBookmarkRow(bookmark);
    m_list->Remove(bookmark);
}


// Only the first bookmark whose line and path both match exactly is removed.
void TovPanBookmark::RemoveBookmarkAt(const wxString& path, int line) {
    if (!m_list) return;
    for (const auto& item : *m_list) {
        if (item->line == line && item->fileLocation == path) {
            RemoveBookmark(item.get());
            return;
        }
    }
}

void TovPanBookmark::RemoveViewBookmarks(TovView* view) {
    if (!m_list || !view) return;
    // Gathered first, because RemoveBookmark takes entries out of the list that the loop would
    // still be walking.
    std::vector<TALBOOKMARK*> owned;
    for (const auto& item : *m_list)
        if (item->view == view) owned.push_back(item.get());
    for (TALBOOKMARK* bookmark : owned) RemoveBookmark(bookmark);
}

// Every bookmark of the view takes the new path, and its row shows the new file name.
void TovPanBookmark::UpdateBookmarkPaths(TovView* view, const wxString& path) {
    if (!m_list || !view) return;
    for (const auto& item : *m_list) {
        if (item->view != view) continue;
        item->fileLocation = path;
        RefreshBookmarkRow(item.get());
    }
}

// Like RemoveBookmark, but a null bookmark or a missing list is tolerated.
void TovPanBookmark::RemoveLostBookmark(TALBOOKMARK* bookmark) {
    if (!bookmark) return;
    if (bookmark->view) editor::DetachBookmark(*bookmark->view, *bookmark);
    RemoveBookmarkRow(bookmark);
    if (m_list) m_list->Remove(bookmark);
}

// ---------------------------------------------------------------------------
// Rows

int TovPanBookmark::AddBookmarkRow(TALBOOKMARK* bookmark) {
    // The new row is the last one: with three rows, the bookmark gets gridRow 3.
    if (!bookmark) return -1;
    m_grid->AppendRows(1);
    bookmark->gridRow = m_grid->GetNumberRows() - 1;
    FillBookmarkRow(bookmark);
    return bookmark->gridRow;
}

// A linear search of the list; a row outside the grid, or one no bookmark claims, gives nullptr.
TALBOOKMARK* TovPanBookmark::BookmarkOfRow(int row) const {
    if (!m_list || row < 0 || row >= m_grid->GetNumberRows()) return nullptr;
    for (const auto& item : *m_list)
        if (item->gridRow == row) return item.get();
    return nullptr;
}

void TovPanBookmark::FillBookmarkRow(TALBOOKMARK* bookmark) {
    const int row = bookmark->gridRow;
    m_grid->SetCellValue(row, kColumnName, bookmark->name);
    // The file column shows only the file's name; the whole path is in the row's tooltip.
    m_grid->SetCellValue(row, kColumnFile, platform::DisplayPath(wxFileName(bookmark->fileLocation).GetFullName()));
    m_grid->SetCellValue(row, kColumnLine, wxString::Format("%d", bookmark->line));
    wxFont font = m_grid->GetDefaultCellFont();
    font.SetWeight(bookmark == m_currentBookmark ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
    m_grid->SetCellFont(row, kColumnName, font);
    m_grid->SetReadOnly(row, kColumnFile, true);
    m_grid->SetReadOnly(row, kColumnLine, true);
    // A cell whose text did not change is not drawn again by the grid on its
    // own: the row is, so that its weight shows.
    m_grid->RefreshBlock(row, 0, row, m_grid->GetNumberCols() - 1);
}

void TovPanBookmark::RefreshBookmarkRow(TALBOOKMARK* bookmark) {
    if (!bookmark || bookmark->gridRow < 0 || bookmark->gridRow >= m_grid->GetNumberRows()) return;
    FillBookmarkRow(bookmark);
}

// Returns the deleted row, or -1. Removing row 1 of four makes rows 2 and 3 into 1 and 2, which
// keeps gridRow equal to the grid's row.
int TovPanBookmark::RemoveBookmarkRow(TALBOOKMARK* bookmark) {
    if (!bookmark || !m_list) return -1;
    const int row = bookmark->gridRow;
    if (row < 0 || row >= m_grid->GetNumberRows()) return -1;
    if (bookmark == m_currentBookmark) m_currentBookmark = nullptr;
    m_grid->DeleteRows(row, 1);
    bookmark->gridRow = -1;
    for (const auto& item : *m_list)
        if (item->gridRow > row) --item->gridRow;
    return row;
}

// Every bookmark is made rowless before the rows go, so none is left pointing at a row that no
// longer exists.
void TovPanBookmark::DeleteAllRows() {
    if (m_list)
        for (const auto& item : *m_list) item->gridRow = -1;
    if (m_grid->GetNumberRows() > 0) m_grid->DeleteRows(0, m_grid->GetNumberRows());
}

void TovPanBookmark::RebuildRows() {
    DeleteAllRows();
    if (!m_list) return;
    for (const auto& item : *m_list) AddBookmarkRow(item.get());
}

// Both rows are refilled so that the bold weight moves from the old one to the new one;
// RefreshBookmarkRow ignores null and rowless bookmarks.
void TovPanBookmark::SetCurrentBookmark(TALBOOKMARK* bookmark) {
    if (bookmark == m_currentBookmark) return;
    TALBOOKMARK* old = m_currentBookmark;
    m_currentBookmark = bookmark;
    RefreshBookmarkRow(old);
    RefreshBookmarkRow(bookmark);
}

// Each bookmark is detached from its view before the list is cleared.
void TovPanBookmark::RemoveAllBookmarks() {
    if (!m_list) return;
    for (const auto& item : *m_list)
        if (item->view) editor::DetachBookmark(*item->view, *item);
    m_currentBookmark = nullptr;
    DeleteAllRows();
    m_list->Clear();
}

// ---------------------------------------------------------------------------
// Going to a bookmark

void TovPanBookmark::GotoBookmark(TALBOOKMARK* bookmark) {
    // A bookmark with no view opens its file through the app host and takes that document's first
    // view; a missing file is reported, and a failed open ends quietly.
    if (!bookmark) return;
    TovView* view = bookmark->view;
    if (!view) {
        if (!wxFileName::FileExists(bookmark->fileLocation)) {
            GetMessageBox().Report("Bookmarked file not exist.", wxICON_WARNING);
            return;
        }
        IAppHost* app = GetAppHost();
        wxDocument* doc = app ? app->OpenDocumentFile(bookmark->fileLocation) : nullptr;
        if (!doc) return;
        view = wxDynamicCast(doc->GetFirstView(), TovView);
        if (!view) return;
        bookmark->view = view;
    }
    wxStyledTextCtrl* stc = view->GetStc();
    if (!stc) return;
    const int line = std::max(bookmark->line - 1, 0);
    // An editor with no area yet gets the line through SetPendingLine, and the method stops there,
    // with no focus change and no new current bookmark.
    if (stc->GetClientSize().x <= 0 || stc->GetClientSize().y <= 0) {
        view->SetPendingLine(line);
        return;
    }
    // The caret goes to the start of the line, then the line is scrolled into view.
    view->Send(SCI_GOTOPOS, static_cast<uptr_t>(view->Send(SCI_POSITIONFROMLINE, static_cast<uptr_t>(line))));
    view->Send(SCI_ENSUREVISIBLEENFORCEPOLICY, static_cast<uptr_t>(line));
    stc->SetFocus();
    editor::AttachBookmark(*view, *bookmark);
    view->ActivateParentFrame();
    SetCurrentBookmark(bookmark);
}

// Wraps round; with no current bookmark the first is taken. With three bookmarks and the current
// at index 2, the next is index 0.
TALBOOKMARK* TovPanBookmark::NextBookmark() const {
    if (!m_list || m_list->empty()) return nullptr;
    const int at = m_list->IndexOf(m_currentBookmark);
    if (at < 0) return m_list->at(0);
    return m_list->at((static_cast<size_t>(at) + 1) % m_list->size());
}

// Needs two bookmarks, as OnUpdate enables it; at index 0 it wraps to the last, and with no
// current bookmark it takes the first.
TALBOOKMARK* TovPanBookmark::PreviousBookmark() const {
    if (!m_list || m_list->size() < 2) return nullptr;
    const int at = m_list->IndexOf(m_currentBookmark);
    if (at < 0) return m_list->at(0);
    return m_list->at(at == 0 ? m_list->size() - 1 : static_cast<size_t>(at) - 1);
}

// The bottom-most selected row, or -1 when no whole row is selected.
int TovPanBookmark::LastSelectedRow() const {
    const wxArrayInt rows = m_grid->GetSelectedRows();
    int last = -1;
    for (int row : rows) last = std::max(last, row);
    return last;
}

// A row past the end becomes the last one: with three rows, row 5 selects row 2; an empty grid
// selects nothing.
void TovPanBookmark::SelectRow(int row) {
    const int count = m_grid->GetNumberRows();
    if (row >= count) row = count - 1;
    if (row < 0) return;
    m_grid->ClearSelection();
    m_grid->SetGridCursor(row, kColumnName);
    m_grid->SelectRow(row);
    m_grid->MakeCellVisible(row, kColumnName);
}

// Swaps the selected bookmark with the one above or below, in the list and in gridRow, so both
// orders stay alike.
void TovPanBookmark::MoveBookmark(bool up) {
    if (!m_list || m_grid->GetNumberRows() < 2) return;
    const int row = LastSelectedRow();
    if (row < 0) return;
    const int other = up ? row - 1 : row + 1;
    if (other < 0 || other >= m_grid->GetNumberRows()) return;
    TALBOOKMARK* moved = BookmarkOfRow(row);
    TALBOOKMARK* neighbour = BookmarkOfRow(other);
    if (!moved || !neighbour) return;
    m_list->Swap(static_cast<size_t>(m_list->IndexOf(moved)), static_cast<size_t>(m_list->IndexOf(neighbour)));
    moved->gridRow = other;
    neighbour->gridRow = row;
    RefreshBookmarkRow(moved);
    RefreshBookmarkRow(neighbour);
    // The selection follows the moved bookmark.
    SelectRow(other);
}

// Rows go from the bottom up, so that a deletion never shifts a row still waiting. With rows 1 and
// 3 selected, 3 goes, then 1; row 1 is then selected, which now holds what followed the removed
// rows.
void TovPanBookmark::DeleteSelectedBookmarks() {
    if (!m_list) return;
    wxArrayInt rows = m_grid->GetSelectedRows();
    if (rows.empty()) return;
    std::vector<int> sorted(rows.begin(), rows.end());
    std::sort(sorted.begin(), sorted.end());
    int lastRemoved = -1;
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
        TALBOOKMARK* bookmark = BookmarkOfRow(*it);
        if (!bookmark) continue;
        if (bookmark == m_currentBookmark) SetCurrentBookmark(nullptr);
        lastRemoved = *it;
        RemoveBookmark(bookmark);
    }
    m_grid->ClearSelection();
    if (lastRemoved >= 0) SelectRow(lastRemoved);
}

// Takes the last selected row, or the cursor row without a selection; editing is switched on for
// this one rename.
void TovPanBookmark::StartRename() {
    const int row = LastSelectedRow() >= 0 ? LastSelectedRow() : m_grid->GetGridCursorRow();
    if (!BookmarkOfRow(row)) return;
    m_grid->EnableEditing(true);
    m_grid->SetGridCursor(row, kColumnName);
    m_grid->EnableCellEditControl(true);
}

wxString TovPanBookmark::RowTooltip(int row) const {
    TALBOOKMARK* bookmark = BookmarkOfRow(row);
    if (!bookmark) return wxString();
    return wxString::Format("%s: %s - %d", bookmark->name, platform::DisplayPath(bookmark->fileLocation), bookmark->line);
}

// ---------------------------------------------------------------------------
// Events

void TovPanBookmark::OnCommand(wxCommandEvent& event) {
    // ID_NEW adds nothing itself: the toggle command goes to the active view.
    switch (event.GetId()) {
    case ID_NEW:
        // The active view's toggle at its caret line: adds, or removes the
        // bookmark that line carries.
        if (TovView* view = ActiveEditorView()) {
            wxCommandEvent toggle(wxEVT_MENU, cmd::ID_TOGGLE_BOOKMARK);
            view->ProcessEvent(toggle);
        }
        break;
    case ID_PREVIOUS: GotoBookmark(PreviousBookmark()); break;
    case ID_NEXT: GotoBookmark(NextBookmark()); break;
    case ID_MOVE_UP: MoveBookmark(true); break;
    case ID_MOVE_DOWN: MoveBookmark(false); break;
    case ID_DELETE: DeleteSelectedBookmarks(); break;
    case ID_RENAME: StartRename(); break;
    default: event.Skip(); break;
    }
}

// The default case covers moving, deleting and renaming, which need at least one bookmark.
void TovPanBookmark::OnUpdate(wxUpdateUIEvent& event) {
    switch (event.GetId()) {
    case ID_NEW: event.Enable(ActiveEditorView() != nullptr); break;
    case ID_PREVIOUS: event.Enable(m_list && m_list->size() > 1); break;
    case ID_NEXT: event.Enable(m_list && !m_list->empty()); break;
    default: event.Enable(m_list && !m_list->empty()); break;
    }
}

void TovPanBookmark::OnDoubleClick(wxGridEvent& event) {
    GotoBookmark(BookmarkOfRow(event.GetRow()));
}

// The clicked row is selected first, so that the menu's commands, which act on the selection, act
// on it.
void TovPanBookmark::OnRightClick(wxGridEvent& event) {
    const int row = event.GetRow();
    if (!BookmarkOfRow(row)) return;
    SelectRow(row);
    wxMenu menu;
    menu.Append(CommandToWxId(ID_MOVE_UP), "Move Up");
    menu.Append(CommandToWxId(ID_MOVE_DOWN), "Move Down");
    menu.Append(CommandToWxId(ID_RENAME), "Rename");
    menu.Append(CommandToWxId(ID_DELETE), "Delete");
    PopupMenu(&menu);
}

// Only the name column is ever edited; its new text becomes the bookmark's name, and editing is
// switched off again.
void TovPanBookmark::OnCellChanged(wxGridEvent& event) {
    if (event.GetCol() == kColumnName) {
        if (TALBOOKMARK* bookmark = BookmarkOfRow(event.GetRow())) bookmark->name = m_grid->GetCellValue(event.GetRow(), kColumnName);
    }
    m_grid->EnableEditing(false);
}

// Skipped so that the grid still handles the event itself.
void TovPanBookmark::OnEditorHidden(wxGridEvent& event) {
    event.Skip();
    // Editing is switched on for one rename only; switched off once the edit
    // control has gone.
    CallAfter([this] {
        if (!m_grid->IsCellEditControlEnabled()) m_grid->EnableEditing(false);
    });
}

// Delete removes the selected bookmarks only while editing is off; during a rename the key stays
// with the edit control.
void TovPanBookmark::OnKeyDown(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_DELETE && !m_grid->IsEditable()) {
        DeleteSelectedBookmarks();
        return;
    }
    event.Skip();
}

// Skipped so that the grid still sees the motion.
void TovPanBookmark::OnMouseMove(wxMouseEvent& event) {
    event.Skip();
    // The grid's own hit test, scrolled position included.
    const wxPoint logical = m_grid->CalcUnscrolledPosition(event.GetPosition());
    const int row = m_grid->YToRow(logical.y);
    // The tooltip changes only when the pointer enters another row; off the rows YToRow gives -1,
    // whose empty tooltip removes the tip.
    if (row == m_hoveredRow) return;
    m_hoveredRow = row;
    const wxString tip = RowTooltip(row);
    if (tip.empty())
        m_grid->GetGridWindow()->UnsetToolTip();
    else
        m_grid->GetGridWindow()->SetToolTip(tip);
}
