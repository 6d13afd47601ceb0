// Key presses handed to the toolkit as the keyboard hands them, for the window
// that holds `target`: the toolkit routes them to that window's focused control
// (or to a drop-down that holds the keyboard), through every key handler a real
// key meets. Unlike the X server's test extension they never reach the windows
// of another program, so tests that run side by side on one display cannot
// steal each other's keys.
#pragma once

#include <wx/string.h>

class wxWindow;

namespace qtest {

// `keyCode` is a wxKeyCode (WXK_ESCAPE, WXK_RETURN, WXK_F2...) or a character.
// False when the window has no toolkit window to send to.
bool PressKey(wxWindow* target, int keyCode, int modifiers = 0);
// Every character of `text`, one press each.
bool TypeText(wxWindow* target, const wxString& text);

}  // namespace qtest
