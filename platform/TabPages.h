// How a page behind another tab is kept off the screen.
#pragma once

#include <cstddef>

class wxWindow;

namespace platform {

// On GTK a window hidden the usual way is marked hidden to the toolkit's
// styling: the styles of every window after it in its container are then to
// be worked out again, and until they are shown they stay marked out of date,
// so that every frame drawn walks all of them and their insides. It also
// makes the container measure itself again. With thousands of documents open
// that made each switch of document take a third of a second.
//
// A page of a tabbed window handled here stays marked shown to the styling
// and is taken off the screen (unmapped) instead, as the toolkit's own
// notebook hides its pages: bringing one to the front touches only the two
// pages that change places. To wx nothing changes: a page behind another is
// hidden (IsShown is false) and gets its show events.

// Shows or hides `page` that way; true when that changed whether it is shown.
bool SetPageShown(wxWindow* page, bool shown);

// Puts `page` in the state above: marked shown to the styling, and on the
// screen only while wx counts it as shown. Called once a page is made, and
// after wx itself brought a page to the front.
void FollowPageShown(wxWindow* page);

// The theme's scroll bars ease into their look over a third of a second
// whenever they come on the screen: bringing a document to the front drew
// the window twenty times more, each time styling and measuring what the
// window holds. The program's scroll bars take their look at once instead.
// Called once the toolkit runs; later calls do nothing.
void ShowScrollBarsWithoutTransition();

// For checks: whether the toolkit's styling counts `page` as shown.
bool IsPageStyledAsShown(wxWindow* page);
// For checks: the frames the toolkit has drawn for `window`'s top-level
// window, counted from the first call on.
size_t CountFramesDrawn(wxWindow* window);

}  // namespace platform
