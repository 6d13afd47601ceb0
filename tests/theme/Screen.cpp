/*
 * Reads back from the X server what a window shows on screen and scores how its text stands out
 * from its ground. Grab turns a rectangle in logical client units into device pixels and copies
 * them from the root window. Measure takes the most common colour of those pixels as the ground,
 * then finds the pixel that contrasts with it most and counts the pixels that reach 4.5:1.
 * Contrast and its helpers use the sRGB luminance formula. WaitForReadableText repeats raise,
 * repaint, grab and measure until enough pixels pass.
 */
#include "tests/theme/Screen.h"

#include "tests/support/TestSupport.h"

#include <wx/toplevel.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace themetest {

namespace {

// Turns an sRGB channel from 0–255 into linear light, from 0 to 1. Small values are divided by
// 12.92 and the rest follow the 2.4 power curve, so 0 gives 0 and 255 gives 1.
double Linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Weighted sum of the linear channels, with green weighted most. White gives 1 and black gives 0.
double Luminance(const wxColour& c)
{
    return 0.2126 * Linear(c.Red()) + 0.7152 * Linear(c.Green()) + 0.0722 * Linear(c.Blue());
}

// Matches the 12 pixels that ExpectReadable in the tests requires.
constexpr int kEnoughInk = 12;

}  // namespace

// Lighter over darker, each plus 0.05, so the order of the arguments does not matter. Black
// against white gives 1.05 / 0.05 = 21, and any colour against itself gives 1.
double Contrast(const wxColour& a, const wxColour& b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Pixels Grab(wxWindow* window, const wxRect& rect)
{
    Pixels pixels;
    // Each call opens and closes its own display connection. With no display, the result is an
    // empty Pixels, which Measure scores as no ground and no ink.
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return pixels;
    // Screen coordinates are scaled to device pixels, rounded, and clamped to the screen. For
    // example, origin (100,50), width 40 and scale 2 give columns 200 to 280.
    const double scale = window->GetContentScaleFactor();
    const wxPoint origin = window->ClientToScreen(rect.GetTopLeft());
    const int screenWidth = DisplayWidth(display, DefaultScreen(display));
    const int screenHeight = DisplayHeight(display, DefaultScreen(display));
    const int x0 = std::max(0, static_cast<int>(std::lround(origin.x * scale)));
    const int y0 = std::max(0, static_cast<int>(std::lround(origin.y * scale)));
    const int x1 = std::min(screenWidth, static_cast<int>(std::lround((origin.x + rect.width) * scale)));
    const int y1 = std::min(screenHeight, static_cast<int>(std::lround((origin.y + rect.height) * scale)));
    // A rectangle wholly off the screen, or of zero size, leaves the result empty.
    if (x1 > x0 && y1 > y0) {
        // The root window is read, so a window lying on top of the target is what gets measured.
        XImage* image = XGetImage(display, DefaultRootWindow(display), x0, y0, static_cast<unsigned>(x1 - x0),
                                  static_cast<unsigned>(y1 - y0), AllPlanes, ZPixmap);
        if (image) {
            pixels.width = x1 - x0;
            pixels.height = y1 - y0;
            pixels.colours.reserve(static_cast<size_t>(pixels.width) * pixels.height);
            for (int y = 0; y < pixels.height; ++y) {
                for (int x = 0; x < pixels.width; ++x) {
                    const unsigned long p = XGetPixel(image, x, y);
                    // Red, green and blue come from bits 16–23, 8–15 and 0–7 of each pixel value.
                    pixels.colours.emplace_back((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
                }
            }
            XDestroyImage(image);
        }
    }
    XCloseDisplay(display);
    return pixels;
}

Legibility Measure(const Pixels& pixels)
{
    Legibility result;
    std::map<std::tuple<int, int, int>, int> counts;
    for (const wxColour& c : pixels.colours)
        ++counts[{c.Red(), c.Green(), c.Blue()}];
    if (counts.empty())
        return result;
    // std::max_element keeps the first of equal counts. Because the map is ordered by (red, green,
    // blue), a tie goes to the smallest colour triple.
    const auto common = std::max_element(counts.begin(), counts.end(),
                                         [](const auto& a, const auto& b) { return a.second < b.second; });
    result.ground = wxColour(std::get<0>(common->first), std::get<1>(common->first), std::get<2>(common->first));
    // Ink and ratio start at the ground and 1, so an area of one colour yields a ratio of 1 and no
    // ink pixels.
    result.ink = result.ground;
    for (const wxColour& c : pixels.colours) {
        const double ratio = Contrast(c, result.ground);
        // The comparison is strict, so the first pixel with the top ratio is kept as the ink.
        if (ratio > result.ratio) {
            result.ratio = ratio;
            result.ink = c;
        }
        if (ratio >= 4.5)
            ++result.inkPixels;
    }
    return result;
}

Legibility WaitForReadableText(wxWindow* window, const wxRect& rect)
{
    Legibility last;
    qtest::PumpUntil(
        [&] {
            // Raising the top level matters because Grab reads the root window, where any window
            // covering this one would be measured instead.
            if (wxWindow* top = wxGetTopLevelParent(window))
                top->Raise();
            window->Refresh();
            window->Update();
            // Lets the paint that Update started reach the screen before the pixels are read.
            qtest::PumpEvents(2);
            last = Measure(Grab(window, rect));
            return last.inkPixels >= kEnoughInk;
        },
        20);
    return last;
}

}  // namespace themetest
