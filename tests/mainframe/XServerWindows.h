// The editor's top-level windows as the X server sees them: what the toolkit
// was last told of their size, and a close asked the way a window manager asks.
#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>

class wxWindow;

#include <string>
#include <vector>

namespace xwin {

// The size the X server gives the top-level window titled `title` now; empty
// when there is none.
wxSize ServerSize(const std::string& title);

// Asks the top-level window titled `title` to close as a window manager's
// close button does (WM_DELETE_WINDOW); false when there is none.
bool AskToClose(const std::string& title);

// The place of the top-level window titled `title` in the X server's stacking
// order, counted from the bottom; -1 when there is none.
int StackingPlace(const std::string& title);

// The title the window manager is given for the top-level window `window`: its
// _NET_WM_NAME property, bytes meant to be UTF-8. Empty when it has none.
std::string WindowManagerTitle(wxWindow* window);

// Whether the X server sends the keys to the top-level window that holds
// `window` now: it has the input focus, or the keys follow the pointer and
// the pointer is in it.
bool HasInputFocus(wxWindow* window);

// Gives the X input focus to the top-level window that holds `window`, as a
// click on it would where no window manager runs: an earlier test may have
// left the focus on a window of its own or the pointer outside ours.
void GiveInputFocus(wxWindow* window);

// A window manager has announced itself on the root window.
bool WindowManagerRuns();

// The colours the screen shows in the part of `rect` (screen pixels) on the
// screen, row by row.
std::vector<wxColour> ScreenPixels(const wxRect& rect);

}  // namespace xwin
