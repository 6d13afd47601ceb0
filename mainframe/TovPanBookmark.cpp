#include "mainframe/TovPanBookmark.h"

#include "core/BookmarkList.h"
#include "core/MessageBoxes.h"
#include "editor/AppHost.h"
#include "editor/TovView.h"
#include "editor/ViewBookmarks.h"

#include <wx/docview.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>

#include <algorithm>
#include <vector>

namespace {

enum : int { SCI_GOTOPOS = 2025, SCI_POSITIONFROMLINE = 2167, SCI_ENSUREVISIBLEENFORCEPOLICY = 2234 };
enum Column : int { kColumnName = 0, kColumnFile = 1, kColumnLine = 2 };

TovView* ActiveEditorView() {
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    return manager ? wxDynamicCast(manager->GetCurrentView(), TovView) : nullptr;
}

}  // namespace

TovPanBookmark::TovPanBookmark(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxCLIP_CHILDREN) {
    m_grid = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_SUNKEN);
    m_grid->AppendColumn("Bookmark", wxLIST_FORMAT_LEFT, 150);
    m_grid->AppendColumn("File Location", wxLIST_FORMAT_LEFT, 300);
    m_grid->AppendColumn("Line", wxLIST_FORMAT_LEFT, 80);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_grid, 1, wxEXPAND);
    SetSizer(sizer);
    m_grid->Bind(wxEVT_LIST_ITEM_ACTIVATED, &TovPanBookmark::OnRowActivated, this);
}

TovPanBookmark::~TovPanBookmark() {
    if (GetBookmarkPane() == this) {
        SetBookmarkPane(nullptr);
        editor::SetLostBookmarkHandler(nullptr);
    }
}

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
    if (!m_list) return nullptr;
    if (!view) view = ActiveEditorView();
    if (!view) return nullptr;
    TALBOOKMARK* bookmark = m_list->AddNamed(path, line);
    AddBookmarkRow(bookmark);
    SetCurrentBookmark(bookmark);
    editor::AttachBookmark(*view, *bookmark);
    return bookmark;
}

void TovPanBookmark::RemoveBookmark(TALBOOKMARK* bookmark) {
    if (bookmark->view) editor::DetachBookmark(*bookmark->view, *bookmark);
    RemoveBookmarkRow(bookmark);
    m_list->Remove(bookmark);
}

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
    std::vector<TALBOOKMARK*> owned;
    for (const auto& item : *m_list)
        if (item->view == view) owned.push_back(item.get());
    for (TALBOOKMARK* bookmark : owned) RemoveBookmark(bookmark);
}

void TovPanBookmark::UpdateBookmarkPaths(TovView* view, const wxString& path) {
    if (!m_list || !view) return;
    for (const auto& item : *m_list) {
        if (item->view != view) continue;
        item->fileLocation = path;
        RefreshBookmarkRow(item.get());
    }
}

void TovPanBookmark::RemoveLostBookmark(TALBOOKMARK* bookmark) {
    if (!bookmark) return;
    if (bookmark->view) editor::DetachBookmark(*bookmark->view, *bookmark);
    RemoveBookmarkRow(bookmark);
    if (m_list) m_list->Remove(bookmark);
}

// ---------------------------------------------------------------------------
// Rows

int TovPanBookmark::AddBookmarkRow(TALBOOKMARK* bookmark) {
    if (!bookmark) return -1;
    const long row = m_grid->InsertItem(m_grid->GetItemCount(), wxString());
    m_grid->SetItemPtrData(row, reinterpret_cast<wxUIntPtr>(bookmark));
    bookmark->gridRow = static_cast<int>(row);
    FillBookmarkRow(bookmark);
    return bookmark->gridRow;
}

void TovPanBookmark::FillBookmarkRow(TALBOOKMARK* bookmark) {
    const long row = bookmark->gridRow;
    m_grid->SetItem(row, kColumnName, bookmark->name);
    m_grid->SetItem(row, kColumnFile, wxFileName(bookmark->fileLocation).GetFullName());
    m_grid->SetItem(row, kColumnLine, wxString::Format("%d", bookmark->line));
    wxFont font = m_grid->GetFont();
    font.SetWeight(bookmark == m_currentBookmark ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
    m_grid->SetItemFont(row, font);
}

void TovPanBookmark::RefreshBookmarkRow(TALBOOKMARK* bookmark) {
    if (!bookmark || bookmark->gridRow < 0 || bookmark->gridRow >= m_grid->GetItemCount()) return;
    if (m_grid->GetItemData(bookmark->gridRow) != reinterpret_cast<wxUIntPtr>(bookmark)) return;
    FillBookmarkRow(bookmark);
}

int TovPanBookmark::RemoveBookmarkRow(TALBOOKMARK* bookmark) {
    if (!bookmark) return -1;
    const long row = m_grid->FindItem(-1, reinterpret_cast<wxUIntPtr>(bookmark));
    if (row < 0) return -1;
    if (bookmark == m_currentBookmark) m_currentBookmark = nullptr;
    m_grid->DeleteItem(row);
    bookmark->gridRow = -1;
    for (long below = row; below < m_grid->GetItemCount(); ++below)
        reinterpret_cast<TALBOOKMARK*>(m_grid->GetItemData(below))->gridRow = static_cast<int>(below);
    return static_cast<int>(row);
}

void TovPanBookmark::DeleteAllRows() {
    for (long row = 0; row < m_grid->GetItemCount(); ++row)
        reinterpret_cast<TALBOOKMARK*>(m_grid->GetItemData(row))->gridRow = -1;
    m_grid->DeleteAllItems();
}

void TovPanBookmark::RebuildRows() {
    m_grid->DeleteAllItems();
    if (!m_list) return;
    for (const auto& item : *m_list) AddBookmarkRow(item.get());
}

void TovPanBookmark::SetCurrentBookmark(TALBOOKMARK* bookmark) {
    if (bookmark == m_currentBookmark) return;
    TALBOOKMARK* old = m_currentBookmark;
    m_currentBookmark = bookmark;
    RefreshBookmarkRow(old);
    RefreshBookmarkRow(bookmark);
}

// ---------------------------------------------------------------------------
// Going to a bookmark

void TovPanBookmark::GotoBookmark(TALBOOKMARK* bookmark) {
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
    if (stc->GetClientSize().x <= 0 || stc->GetClientSize().y <= 0) {
        view->SetPendingLine(line);
        return;
    }
    view->Send(SCI_GOTOPOS, static_cast<uptr_t>(view->Send(SCI_POSITIONFROMLINE, static_cast<uptr_t>(line))));
    view->Send(SCI_ENSUREVISIBLEENFORCEPOLICY, static_cast<uptr_t>(line));
    stc->SetFocus();
    editor::AttachBookmark(*view, *bookmark);
    view->ActivateParentFrame();
    SetCurrentBookmark(bookmark);
}

void TovPanBookmark::OnRowActivated(wxListEvent& event) {
    const long row = event.GetIndex();
    if (row >= 0 && row < m_grid->GetItemCount())
        GotoBookmark(reinterpret_cast<TALBOOKMARK*>(m_grid->GetItemData(row)));
}
