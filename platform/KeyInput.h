// Keys and keyboard focus at the windowing system's level.
#pragma once

#include <wx/string.h>

class wxWindow;

namespace platform {

// Hands a key press and its release to the toolkit the way the display delivers
// a typed key to the top-level window of `window`: the key reaches the control
// that has the keyboard focus there and meets every handler a typed key meets
// (the window's key hooks, its shortcut table, the control's own key handling).
// Tests type with it: on a display shared with other programs nothing decides
// which window the keyboard talks to. `keyCode` is a wx key code (a letter as its
// capital, WXK_F2, WXK_ESCAPE, ...), `modifiers` a combination of wxMOD_CONTROL,
// wxMOD_SHIFT and wxMOD_ALT. False when the window cannot take keys yet.
bool SendKeyPress(wxWindow* window, int keyCode, int modifiers = 0);

// Types `text` one character at a time into `window`'s top-level window.
bool SendText(wxWindow* window, const wxString& text);

// Makes `window` the control that has the keyboard focus inside its top-level
// window without making that window the active one: typing reaches it once the
// user comes back to that window, while the window the user works in keeps the
// keyboard.
void FocusWithinWindow(wxWindow* window);

// Gives `window` the keyboard focus, as wxWindow::SetFocus does, except while
// a modal dialog waits for an answer or another top-level window of the program
// has the keyboard (a dialog the user types in): then `window` only becomes the
// focus inside its own top-level window, which is not brought to the front.
void GiveFocus(wxWindow* window);

// Keys typed on the top-level window `window` while none of its controls has
// the keyboard focus (the last document closed and nothing else focusable
// shown) reach `window` itself: its key hooks and shortcut table see them as
// they see a key typed in one of its controls. The display hands such a key to
// the top-level window only, where the toolkit finds no control to give it to.
void TakeKeysWithoutFocus(wxWindow* window);

}  // namespace platform
