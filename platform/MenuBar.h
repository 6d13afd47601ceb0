// Menus whose items are put in when they are first wanted.
#pragma once

#include <functional>

class wxMenuBar;

namespace platform {

// Runs `fill` when a mouse button is pressed on `bar`, before the toolkit
// opens the menu under the pointer: the menu then opens with its items.
void CallOnMenuBarPress(wxMenuBar* bar, std::function<void()> fill);

// True when the desktop shows the window's menus somewhere else (a global
// menu in a panel, through the toolkit's menu-export module): there they are
// read as they stand, with no pointer or key on the window's own bar first.
bool MenusShownOutsideWindow();

}  // namespace platform
