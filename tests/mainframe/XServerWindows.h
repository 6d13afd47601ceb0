// The editor's top-level windows as the X server sees them: what the toolkit
// was last told of their size, and a close asked the way a window manager asks.
#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>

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

// A window manager has announced itself on the root window.
bool WindowManagerRuns();

// The colours the screen shows in the part of `rect` (screen pixels) on the
// screen, row by row.
std::vector<wxColour> ScreenPixels(const wxRect& rect);

}  // namespace xwin
