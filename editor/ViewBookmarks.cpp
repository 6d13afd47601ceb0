/*
 * Keeps bookmark records and the view's markers in step. Attaching puts marker 1 on the record's
 * 1-based line and lists the record in the view. Detaching removes the marker and unlists the
 * record from every view of the document. Tracking reads each marker's current line back into its
 * record, and records whose marker has vanished are unlisted and passed to a callback. A provider
 * and a lost-bookmark handler, each stored once for the whole process, let every view reach the
 * bookmark list and report lost records.
 */
#include "editor/ViewBookmarks.h"

#include "editor/TovView.h"

#include <algorithm>

namespace editor {

namespace {
// Marker number used for every bookmark; on a line's marker mask it is bit 1 << 1, value 2.
constexpr int kBookmarkMarker = 1;
}  // namespace

void AttachBookmark(TovView& view, TALBOOKMARK& record) {
    if (!view.GetStc()) return;
    CScintillaCtrl& ctrl = view.GetCtrl();
    // The old handle is deleted only when the record is already bound to this view, so
    // re-attaching leaves one marker here instead of two.
    if (record.view == &view && record.markerHandle >= 0) ctrl.SendMessage(SCI_MARKERDELETEHANDLE, record.markerHandle);
    record.markerHandle = static_cast<int>(ctrl.SendMessage(SCI_MARKERADD, std::max(record.line - 1, 0), kBookmarkMarker));
    record.view = &view;
    auto& list = view.GetBookmarks();
    // The pointer is listed once, however often the record is attached.
    if (std::find(list.begin(), list.end(), &record) == list.end()) list.push_back(&record);
}

void DetachBookmark(TovView& view, TALBOOKMARK& record) {
    if (view.GetStc() && record.markerHandle >= 0) view.GetCtrl().SendMessage(SCI_MARKERDELETEHANDLE, record.markerHandle);
    // Reset even without a control, so a later attach never deletes a stale handle.
    record.markerHandle = -1;
    ForgetBookmark(view, record);
    // Views of one document share its text and markers; a record attached in one
    // of them may still be listed by another, which must not keep it.
    if (wxDocument* doc = view.GetDocument()) {
        for (wxView* other : doc->GetViewsVector())
            if (auto* tov = wxDynamicCast(other, TovView)) ForgetBookmark(*tov, record);
    }
}

void ForgetBookmark(TovView& view, TALBOOKMARK& record) {
    auto& list = view.GetBookmarks();
    // Erase-remove drops every copy of the pointer and does nothing when it is absent.
    list.erase(std::remove(list.begin(), list.end(), &record), list.end());
}

int ToggleMarkerAtLine(TovView& view, int line) {
    if (!view.GetStc() || line < 0) return -1;
    CScintillaCtrl& ctrl = view.GetCtrl();
    // SCI_MARKERGET returns the mask of all markers on the line; only the bookmark bit decides the
    // toggle.
    if (ctrl.SendMessage(SCI_MARKERGET, line) & (1 << kBookmarkMarker)) {
        ctrl.SendMessage(SCI_MARKERDELETE, line, kBookmarkMarker);
        return -1;
    }
    // The handle from SCI_MARKERADD, or -1 when Scintilla could not add the marker.
    return static_cast<int>(ctrl.SendMessage(SCI_MARKERADD, line, kBookmarkMarker));
}

bool ToggleBookmarkAtLine(TovView& view, int line, TALBOOKMARK* record) {
    if (!view.GetStc()) return false;
    CScintillaCtrl& ctrl = view.GetCtrl();
    int column = 0;
    // A negative line selects the caret's line; SCI_GETCOLUMN counts tabs to their tab stops.
    if (line < 0) {
        const int caret = ctrl.GetCurrentPos();
        line = ctrl.LineFromPosition(caret);
        column = static_cast<int>(ctrl.SendMessage(SCI_GETCOLUMN, caret));
    }
    // The record is filled before the toggle, so it is updated even when the toggle removes the
    // marker.
    if (record) {
        record->line = line + 1;
        record->column = column;
        if (wxDocument* doc = view.GetDocument()) record->fileLocation = doc->GetFilename();
    }
    const int handle = ToggleMarkerAtLine(view, line);
    if (handle < 0) return false;
    if (record) record->markerHandle = handle;
    return true;
}

bool TrackBookmarkLine(TovView& view, TALBOOKMARK& record) {
    if (!view.GetStc() || record.markerHandle < 0) return false;
    // Scintilla answers -1 once the marker has been deleted along with its line.
    const int line = static_cast<int>(view.GetCtrl().SendMessage(SCI_MARKERLINEFROMHANDLE, record.markerHandle));
    if (line < 0) return false;
    record.line = line + 1;
    return true;
}

void TrackBookmarks(TovView& view, const std::function<void(TALBOOKMARK*)>& lost) {
    auto& list = view.GetBookmarks();
    // Lost records are gathered first, because erasing from the list while looping over it would
    // invalidate the loop.
    std::vector<TALBOOKMARK*> gone;
    for (TALBOOKMARK* record : list)
        if (!TrackBookmarkLine(view, *record)) gone.push_back(record);
    for (TALBOOKMARK* record : gone) {
        list.erase(std::remove(list.begin(), list.end(), record), list.end());
        record->markerHandle = -1;
        // The callback may be empty; the record is then only unlisted and its handle cleared.
        if (lost) lost(record);
    }
}

void ReattachBookmarks(TovView& view, BookmarkList& list) {
    wxDocument* doc = view.GetDocument();
    // An untitled document has no path to compare against, so nothing is attached.
    if (!doc || doc->GetFilename().empty()) return;
    for (const auto& record : list)
        if (record->fileLocation == doc->GetFilename()) AttachBookmark(view, *record);
}

namespace {
// Function-local statics, created on first use and shared by all views.
std::function<BookmarkList*()>& Provider() {
    static std::function<BookmarkList*()> provider;
    return provider;
}
std::function<void(TALBOOKMARK*)>& LostHandler() {
    static std::function<void(TALBOOKMARK*)> handler;
    return handler;
}
}  // namespace

void SetBookmarkListProvider(std::function<BookmarkList*()> provider) { Provider() = std::move(provider); }
// nullptr while no provider is installed.
BookmarkList* GetBookmarkListForViews() { return Provider() ? Provider()() : nullptr; }
void SetLostBookmarkHandler(std::function<void(TALBOOKMARK*)> handler) { LostHandler() = std::move(handler); }
void HandleLostBookmark(TALBOOKMARK* record) {
    if (!record) return;
    // Unbound before the handler runs, so the handler sees the record free of any view.
    record->view = nullptr;
    if (LostHandler()) LostHandler()(record);
}

void ReleaseBookmarks(TovView& view) {
    for (TALBOOKMARK* record : view.GetBookmarks()) {
        // A record bound to another view of the document stays bound to it.
        if (record->view != &view) continue;
        record->view = nullptr;
        record->markerHandle = -1;
    }
    // The list is emptied even of records bound to other views; those keep their binding and
    // markers.
    view.GetBookmarks().clear();
}

}  // namespace editor
