/*
 * Checks two settings helpers. SidePanelWidth holds a panel width in twips that moves in fixed
 * steps or takes a dragged value, always held between 915 and 6195. ColorNumber reads stored
 * colour numbers and writes them as HTML colours.
 */
#include "settings/colornumber.h"
#include "app/sidepanelwidth.h"

#include <gtest/gtest.h>

TEST(SidePanelWidth, StepsStopAtTheLimits)
{
    SidePanelWidth w;
    EXPECT_EQ(w.twips(), 2595);
    ASSERT_TRUE(w.setTwips(1035));
    // Steps are 120 twips: 1035 − 120 = 915, the lower limit, and a further step stays there.
    w.MinusBarFile();
    EXPECT_EQ(w.twips(), 915);
    w.MinusBarFile();
    EXPECT_EQ(w.twips(), 915);
    ASSERT_TRUE(w.setTwips(6075));
    // 6075 + 120 = 6195, the upper limit.
    w.PlusBarFile();
    EXPECT_EQ(w.twips(), 6195);
    w.PlusBarFile();
    EXPECT_EQ(w.twips(), 6195);
    // Negative and infinite widths are refused and leave the width as it was.
    EXPECT_FALSE(w.setTwips(-5));
    EXPECT_FALSE(w.setTwips(std::numeric_limits<double>::infinity()));
    EXPECT_EQ(w.twips(), 6195);
}

TEST(SidePanelWidth, DraggedWidthStaysWithinTheStepsLimits)
{
    SidePanelWidth w;
    const struct
    {
        double dragged;
        double kept;
    } rows[] = {{3000.4, 3000}, {100, 915}, {-50, 915}, {99999, 6195}, {6195, 6195}, {915, 915}};
    for (const auto &row : rows) {
        w.setDragged(row.dragged);
        EXPECT_EQ(w.twips(), row.kept) << row.dragged;
    }
    w.setDragged(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(w.twips(), 915);
}

TEST(ColorNumber, ParsesStoredNumbersAndWritesHtml)
{
    // A negative stored number gives the same 32-bit pattern, 0x80000012.
    EXPECT_EQ(ColorNumber::parse(QStringLiteral("-2147483630")), qint32(0x80000012));
    EXPECT_EQ(ColorNumber::parse(QStringLiteral("255")), 255);
    EXPECT_FALSE(ColorNumber::parse(QStringLiteral("red")).has_value());
    // Red sits in the low byte, so the HTML form reverses the bytes: 0x0000FF gives #FF0000 and
    // 0xC08040 gives #4080C0.
    EXPECT_EQ(ColorNumber::ColorToHtml(0x0000FF), QStringLiteral("#FF0000"));
    EXPECT_EQ(ColorNumber::ColorToHtml(0xC08040), QStringLiteral("#4080C0"));
    EXPECT_EQ(ColorNumber::toColor(0x0000FF, QPalette()), QColor(255, 0, 0));
}
