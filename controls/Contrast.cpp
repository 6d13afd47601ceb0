/*
 * Measures how readable one colour is on another and, when it is not readable enough, pulls the
 * ink towards black or white. Linear and Luminance turn each colour into its relative luminance.
 * ContrastRatio compares two such luminances. ReadableOn first tests the ink as it is, then tries
 * mixes in twentieths until one reaches the ratio.
 */
#include "controls/Contrast.h"

#include <algorithm>
#include <cmath>

namespace {

double Linear(unsigned char channel)
{
    const double c = channel / 255.0;
    // Undoes the sRGB curve: dark channels at or below 0.04045 are scaled linearly, and the rest
    // go through the 2.4 power.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const wxColour& c)
{
    return 0.2126 * Linear(c.Red()) + 0.7152 * Linear(c.Green()) + 0.0722 * Linear(c.Blue());
}

wxColour Mix(const wxColour& from, const wxColour& to, double amount)
{
    auto channel = [amount](unsigned char a, unsigned char b) {
        return static_cast<unsigned char>(std::lround(a + (b - a) * amount));
    };
    return wxColour(channel(from.Red(), to.Red()), channel(from.Green(), to.Green()), channel(from.Blue(), to.Blue()));
}

}  // namespace

double ContrastRatio(const wxColour& a, const wxColour& b)
{
    const double la = Luminance(a), lb = Luminance(b);
    // The 0.05 added to both sides keeps black from dividing by zero: white on black gives (1 +
    // 0.05) / (0 + 0.05) = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

wxColour ReadableOn(const wxColour& ink, const wxColour& ground, double ratio)
{
    if (ContrastRatio(ink, ground) >= ratio)
        return ink;
    // Away from the ground's side: black on light grounds, white on dark ones.
    const wxColour target = Luminance(ground) > 0.18 ? *wxBLACK : *wxWHITE;
    // Steps of 5% from the ink towards the target, so the first mix that reaches the ratio is also
    // the least one.
    for (int step = 1; step <= 20; ++step) {
        const wxColour mixed = Mix(ink, target, step / 20.0);
        if (ContrastRatio(mixed, ground) >= ratio)
            return mixed;
    }
    // The ink mixed fully into the target is pure black or white.
    return target;
}
