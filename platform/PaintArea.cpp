/*
 * Turns the clip of the cairo context that a GTK 3 window is painting with into whole-pixel
 * rectangles; elsewhere, or without such a context, it returns false with the list empty.
 */
#include "platform/PaintArea.h"

#include <wx/gdicmn.h>
#include <wx/window.h>

#include <cmath>

#if defined(__WXGTK3__)
#include <cairo.h>
#endif

namespace platform {

bool GetPaintRectangles(wxWindow* window, std::vector<wxRect>& rects)
{
    rects.clear();
#if defined(__WXGTK3__)
    cairo_t* cr = window ? window->GTKPaintContext() : nullptr;
    if (!cr)
        return false;
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
    if (!list)
        return false;
    const bool ok = list->status == CAIRO_STATUS_SUCCESS;
    if (ok) {
        for (int i = 0; i < list->num_rectangles; ++i) {
            const cairo_rectangle_t& r = list->rectangles[i];
            // Widened to whole pixels: a partly covered pixel is drawn too.
            const int x1 = static_cast<int>(std::floor(r.x));
            const int y1 = static_cast<int>(std::floor(r.y));
            const int x2 = static_cast<int>(std::ceil(r.x + r.width));
            const int y2 = static_cast<int>(std::ceil(r.y + r.height));
            // Example: x 10.5 and width 3 give 10 and ceil(13.5) = 14, a rectangle 4 wide; one of
            // zero width or height is dropped here.
            if (x2 > x1 && y2 > y1)
                rects.emplace_back(x1, y1, x2 - x1, y2 - y1);
        }
    }
    // The list is freed whether or not cairo could express the clip as rectangles.
    cairo_rectangle_list_destroy(list);
    return ok;
#else
    (void)window;
    return false;
#endif
}

}  // namespace platform
