// What windows show on the screen, read back from the X server, and how well
// their text reads against its ground.
#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/window.h>

#include <vector>

namespace themetest {

// Device pixels of a part of the screen, row by row.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<wxColour> colours;
    const wxColour& At(int x, int y) const { return colours[static_cast<size_t>(y) * width + x]; }
};

// `rect` (in `window`'s client coordinates, logical units) as the screen shows
// it, in device pixels; empty when it is off the screen.
Pixels Grab(wxWindow* window, const wxRect& rect);

// The contrast ratio of two colours, 1 to 21.
double Contrast(const wxColour& a, const wxColour& b);

// The ground of a piece of text (its most common colour), the pixel that stands
// out from it most, and how many pixels reach 4.5:1 against it.
struct Legibility {
    wxColour ground;
    wxColour ink;
    double ratio = 1;
    int inkPixels = 0;
};
Legibility Measure(const Pixels& pixels);

// Waits (raising and repainting the window's top level) until `rect` of
// `window` shows text of at least 4.5:1 in a dozen pixels or more; the last
// measure either way.
Legibility WaitForReadableText(wxWindow* window, const wxRect& rect);

}  // namespace themetest
