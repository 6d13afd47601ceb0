// Showing a top-level window that was laid out for its size before it was shown.
#pragma once

class wxTopLevelWindow;

// The toolkit sends a window size events while it shows it. Those that find the
// window still at the size and client size it was laid out for would lay every
// child out again, to the same places: they are not handled. Any other size
// event (a window manager placing the window elsewhere, a menu bar taking
// another height) is handled as usual. Returns what Show() returns.
bool ShowLaidOutWindow(wxTopLevelWindow& window);
