// The area a paint event was sent for, as the toolkit gave it.
#pragma once

#include <vector>

class wxRect;
class wxWindow;

namespace platform {

// The rectangles `window` is being asked to draw, in its client coordinates,
// while it handles a paint event. On GTK 3 the window's update region is only
// the bounding box of everything invalidated since the last frame: two children
// far apart (the text and the status bar) make it span the whole window between
// them. False outside a paint or when the toolkit cannot tell; the update
// region is then all there is.
bool GetPaintRectangles(wxWindow* window, std::vector<wxRect>& rects);

}  // namespace platform
