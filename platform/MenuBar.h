// Menus whose items are put in when they are first wanted.
#pragma once

#include <functional>

class wxMenuBar;

namespace platform {

// Runs `fill` when a mouse button is pressed on `bar`, before the toolkit
// opens the menu under the pointer: the menu then opens with its items.
void CallOnMenuBarPress(wxMenuBar* bar, std::function<void()> fill);

}  // namespace platform
