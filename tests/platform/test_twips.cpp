/*
 * Checks that twips become whole pixels as twips × dpi / 1440, rounded to the nearest pixel, and
 * that the twips-per-pixel size falls back to 96 dpi, that is 15, for a dpi of zero or below and
 * for a zero or NaN input.
 */
#include "platform/twips.h"

#include <gtest/gtest.h>

namespace {

TEST(Twips, ToPixels)
{
    const struct
    {
        double twips;
        double dpi;
        int pixels;
    } rows[] = {
        {1440, 96, 96},
        {2595, 96, 173},    // the side panel's default width
        {2595, 144, 260},   // 259.5 rounds away from zero
        {120, 96, 8},
        {7, 96, 0},         // 0.47
        {8, 96, 1},         // 0.53
        {-1440, 96, -96},
    };
    for (const auto &row : rows)
        EXPECT_EQ(Twips::toPixels(row.twips, row.dpi), row.pixels) << row.twips << " at " << row.dpi;
}

TEST(Twips, PerPixelFallsBackTo96Dpi)
{
    EXPECT_DOUBLE_EQ(Twips::perPixel(96), 15.0);
    EXPECT_DOUBLE_EQ(Twips::perPixel(144), 10.0);
    EXPECT_DOUBLE_EQ(Twips::perPixel(0), 15.0);
    EXPECT_DOUBLE_EQ(Twips::perPixel(-72), 15.0);
    EXPECT_DOUBLE_EQ(Twips::perPixelOrDefault(10.0), 10.0);
    EXPECT_DOUBLE_EQ(Twips::perPixelOrDefault(0), 15.0);
    EXPECT_DOUBLE_EQ(Twips::perPixelOrDefault(std::nan("")), 15.0);
}

} // namespace
