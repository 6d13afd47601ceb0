// CQuilletEditorView: bookmarks toggled from the command and the margin, kept on
// their lines while the text changes; the zoom and language status panes.
#include "editor/QuilletEditorView.h"

#include "core/AppSettings.h"
#include "editor/TovDoc.h"
#include "core/BookmarkList.h"
#include "editor/ViewBookmarks.h"
#include "editor/FrameHost.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

constexpr int kBookmarkMarker = 1;
constexpr int kBookmarkMarkerBit = 1 << kBookmarkMarker;

}  // namespace

wxString CQuilletEditorView::GetBookmarkFileName() const {
    wxDocument* doc = GetDocument();
    if (!doc) return wxString();
    return doc->GetFilename().empty() ? doc->GetTitle() : doc->GetFilename();
}

void CQuilletEditorView::ToggleBookmark() {
    if (GetStc()) ToggleBookmarkOnLine(GetCurrentLine());
}

void CQuilletEditorView::ToggleBookmarkOnLine(int line) {
    IBookmarkPane* pane = GetBookmarkPane();
    if (!pane || !GetStc() || line < 0) return;
    if (!(Send(SCI_MARKERGET, static_cast<uptr_t>(line)) & kBookmarkMarkerBit)) {
        pane->AddBookmark(GetBookmarkFileName(), line + 1, this);
        return;
    }
    // The view's own record names the file it was made for, which is the one to
    // remove even when the document's name has changed since.
    wxString file = GetBookmarkFileName();
    for (TALBOOKMARK* record : GetBookmarks()) {
        if (record->line == line + 1) {
            file = record->fileLocation;
            break;
        }
    }
    pane->RemoveBookmarkAt(file, line + 1);
    // A marker that no bookmark owns any more (left by another view of this
    // document) would make the line untoggleable: it goes too.
    if (BookmarkList* list = pane->GetBookmarkList()) {
        for (const auto& record : *list)
            if (record->line == line + 1 && record->fileLocation == file) return;
    }
    Send(SCI_MARKERDELETE, static_cast<uptr_t>(line), kBookmarkMarker);
}

// ---------------------------------------------------------------------------
// Tracking

void CQuilletEditorView::OnModified(wxStyledTextEvent& event) {
    TovView::OnModified(event);
    if (!IsReady() || !GetStc()) return;
    TovDoc* doc = GetTovDoc();
    if (!doc || doc->GetFirstView() != this) return;
    const int type = event.GetModificationType();
    if (type & wxSTC_MOD_BEFOREDELETE) {
        NoteBookmarksOnDeletedLines(event.GetPosition(), event.GetLength());
        return;
    }
    if (!(type & (wxSTC_MOD_INSERTTEXT | wxSTC_MOD_DELETETEXT))) return;
    // Undo, redo and changes made by the program leave no open list behind.
    if (!(type & wxSTC_PERFORMED_USER) && Send(SCI_AUTOCACTIVE)) Send(SCI_AUTOCCANCEL);
    if (event.GetLinesAdded() != 0) TrackViewBookmarks();
    m_bookmarksOnDeletedLines.clear();
}

// Before a deletion: the bookmarks whose whole line, with its line end, goes.
// The component would merge their markers into the line above, so afterwards
// they could not be told from bookmarks of lines that stay.
void CQuilletEditorView::NoteBookmarksOnDeletedLines(int position, int length) {
    m_bookmarksOnDeletedLines.clear();
    const int end = position + length;
    const int lastLine = static_cast<int>(Send(SCI_GETLINECOUNT)) - 1;
    for (TALBOOKMARK* record : GetBookmarks()) {
        if (record->markerHandle < 0) continue;
        const int line = static_cast<int>(Send(SCI_MARKERLINEFROMHANDLE, static_cast<uptr_t>(record->markerHandle)));
        if (line < 0) continue;
        const int start = static_cast<int>(Send(SCI_POSITIONFROMLINE, static_cast<uptr_t>(line)));
        const int next = line < lastLine ? static_cast<int>(Send(SCI_POSITIONFROMLINE, static_cast<uptr_t>(line + 1)))
                                         : static_cast<int>(Send(SCI_GETLENGTH));
        // The last line has no end of its own: it goes only with the end before it.
        const bool gone = start >= position && next <= end && (line < lastLine || position < start);
        if (gone) m_bookmarksOnDeletedLines.push_back(record);
    }
}

void CQuilletEditorView::TrackViewBookmarks() {
    const std::vector<TALBOOKMARK*> deleted = m_bookmarksOnDeletedLines;
    m_bookmarksOnDeletedLines.clear();
    for (TALBOOKMARK* record : deleted) {
        auto& list = GetBookmarks();
        if (std::find(list.begin(), list.end(), record) == list.end()) continue;
        editor::DetachBookmark(*this, *record);
        editor::HandleLostBookmark(record);
    }
    if (GetBookmarks().empty()) return;
    std::vector<std::pair<TALBOOKMARK*, int>> before;
    for (TALBOOKMARK* record : GetBookmarks()) before.emplace_back(record, record->line);
    editor::TrackBookmarks(*this, editor::HandleLostBookmark);
    // Only rows whose line changed are rewritten.
    IBookmarkPane* pane = GetBookmarkPane();
    if (!pane) return;
    for (const auto& [record, line] : before) {
        const auto& list = GetBookmarks();
        if (std::find(list.begin(), list.end(), record) != list.end() && record->line != line)
            pane->RefreshBookmarkRow(record);
    }
}

// ---------------------------------------------------------------------------
// Status panes

void CQuilletEditorView::OnUpdateZoomPane(wxUpdateUIEvent& event) {
    if (!GetStc()) return;
    const int zoom = static_cast<int>(Send(SCI_GETZOOM));
    char text[16];
    std::snprintf(text, sizeof text, "%s%d", zoom >= 0 ? "+" : "-", std::abs(zoom));
    event.SetText(wxString::FromAscii(text));
}

void CQuilletEditorView::OnUpdateLanguagePane(wxUpdateUIEvent& event) {
    CAppSettings* settings = GetAppSettings();
    const ScintillaLexer* record = settings ? settings->GetLexer(m_languageId) : nullptr;
    event.SetText(record ? record->name : wxString());
}
