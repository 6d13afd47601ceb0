// What the window system needs before a top-level window is first shown.
#pragma once

namespace platform {

// Lays out a top-level widget (the toolkit's handle, a GtkWidget* here) at
// width x height pixels before it is first shown. The toolkit shows the first
// window of the program while it waits for the window manager to report the
// frame's border sizes, and until then lays the window's contents out at a
// 2 x 1 placeholder size: GTK warns about negative space and invalid
// rectangles for every widget that does not fit. Laid out at its real size
// first, the window keeps that size until the border sizes are known. False
// when the window system offers no such step.
bool LayOutBeforeFirstShow(void* nativeWidget, int width, int height);

// The least width and height the toolkit draws a widget (its GtkWidget*) in;
// false when it cannot tell. A widget given less makes GTK warn.
bool GetLeastSize(void* nativeWidget, int& width, int& height);

}  // namespace platform
