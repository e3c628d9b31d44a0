#pragma once

#include <cmath>

// Twips, the unit the program's layout and RTF sizes are given in: 1440 per inch.
namespace Twips {

constexpr double PerInch = 1440.0;
// On a 96 DPI screen, the one the layout was drawn for.
constexpr double PerPixelAt96Dpi = 15.0;

// Twips per pixel at a logical DPI; a DPI that makes no sense counts as 96.
inline double perPixel(double logicalDpi)
{
    return logicalDpi > 0 ? PerInch / logicalDpi : PerPixelAt96Dpi;
}

// A twips-per-pixel value handed in from outside, or the 96 DPI one.
inline double perPixelOrDefault(double twipsPerPixel)
{
    return twipsPerPixel > 0 && std::isfinite(twipsPerPixel) ? twipsPerPixel : PerPixelAt96Dpi;
}

// Whole pixels, halves away from zero.
inline int toPixels(double twips, double logicalDpi)
{
    return int(std::lround(twips * logicalDpi / PerInch));
}

inline double fromPixels(int pixels, double logicalDpi)
{
    return pixels * perPixel(logicalDpi);
}

} // namespace Twips
