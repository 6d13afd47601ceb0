// What a window is to let go of before it is destroyed.
#pragma once

#include <cstddef>

class wxWindow;

namespace platform {

// Called on a window about to be destroyed with everything inside it. On GTK
// every native window is linked to the display it is on, and destroying one
// looks its link up among those of every native window of the program: with
// thousands of documents open (about ten native windows each) closing them
// took time growing with the square of their number. The links of `window`'s
// native windows are let go here, each found at the front of the list when
// windows go in the order they were made (as Close All closes documents): when
// a batch of windows is released before any of them is destroyed, their
// destruction finds a short list. Nothing else changes: the links only serve a
// seat of input devices that leaves the display.
void ReleaseDisplayLinks(wxWindow* window);

// How many of those links `window` and the windows inside still hold (for
// checks; 0 where the toolkit keeps none).
size_t CountDisplayLinks(wxWindow* window);

}  // namespace platform
