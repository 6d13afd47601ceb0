// Bookmarks shown in an editor view: marker 1 on the bookmark's line, found again
// by its marker handle, so the record follows its line through any edit and its
// marker can always be removed.
#pragma once

#include "core/BookmarkList.h"

#include <functional>

class TovView;

namespace editor {

// Puts marker 1 on the record's line and binds the record to the view. A record
// already bound to this view keeps one marker: the old one is removed first.
void AttachBookmark(TovView& view, TALBOOKMARK& record);
// Removes the record's marker and takes it out of the view's list.
void DetachBookmark(TovView& view, TALBOOKMARK& record);
// Only takes the record out of the view's list.
void ForgetBookmark(TovView& view, TALBOOKMARK& record);
// Removes marker 1 from the 0-based line when it is there (-1), else adds it
// (its handle).
int ToggleMarkerAtLine(TovView& view, int line);
// Toggles marker 1 on the 0-based line, or on the caret's line for -1. A record
// given takes the line (1-based), the caret's column (0 for a given line), the
// document's path and the new marker's handle. False when a marker was removed.
bool ToggleBookmarkAtLine(TovView& view, int line, TALBOOKMARK* record);
// Updates the record's line from its marker; false when the marker went with
// deleted text (the caller removes the bookmark).
bool TrackBookmarkLine(TovView& view, TALBOOKMARK& record);
// Tracks every bookmark of the view; those lost are taken out of the view's list
// and handed to `lost`.
void TrackBookmarks(TovView& view, const std::function<void(TALBOOKMARK*)>& lost);
// Binds every record of the list whose file is the view's document (case ignored).
void ReattachBookmarks(TovView& view, BookmarkList& list);
// The view goes away: its records stay in the list, unbound, with their last line.
void ReleaseBookmarks(TovView& view);

// The list of all bookmarks (the main frame installs it) and who removes a
// bookmark whose marker went with deleted text (the Bookmarks pane). Without a
// handler a lost record is only unbound.
void SetBookmarkListProvider(std::function<BookmarkList*()> provider);
BookmarkList* GetBookmarkListForViews();
void SetLostBookmarkHandler(std::function<void(TALBOOKMARK*)> handler);
void HandleLostBookmark(TALBOOKMARK* record);

}  // namespace editor
