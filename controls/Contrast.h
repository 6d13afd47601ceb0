// Text that stays readable on whatever ground the desktop theme gives: the
// contrast of two colours as the usual accessibility rule measures it (relative
// luminance, 1:1 to 21:1), and an ink moved towards black or white until it
// reads on a ground.
#pragma once

#include <wx/colour.h>

// The contrast ratio of two colours, from 1 (the same) to 21 (black on white).
double ContrastRatio(const wxColour& a, const wxColour& b);

// `ink` itself when it reaches `ratio` against `ground`; else `ink` mixed with
// black (on a light ground) or white (on a dark one), as little as reaches it.
wxColour ReadableOn(const wxColour& ink, const wxColour& ground, double ratio = 4.5);
