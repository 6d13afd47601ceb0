// The program's picture: the window icon, the About box's and the splash
// window's picture all come from here.
#pragma once

#include <wx/bitmap.h>
#include <wx/iconbndl.h>

// The program's picture, `size` pixels square (drawn once per size).
wxBitmap GetProgramBitmap(int size);

// The window icons of the main frame in the usual sizes.
wxIconBundle GetProgramIcons();

// A picture of `width` x `height` pixels: the program's picture on the
// About box's background, with the product name beside it.
wxBitmap GetProgramBanner(int width, int height);
