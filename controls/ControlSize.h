// Check boxes, radio buttons and buttons placed by dialog units can come out
// smaller than the toolkit draws them, and GTK warns about every such widget.
#pragma once

#include <wx/gdicmn.h>

class wxWindow;

// `rect` grown, about its centre, to the least size the toolkit draws
// `control` in; other controls' rectangles are returned unchanged.
wxRect AtLeastToolkitSize(wxWindow* control, const wxRect& rect);
