/*
 * Table tests for arrangeWindows. It takes a mode, the area, and each window's size and minimised
 * flag, and returns one optional rectangle per window in input order; nullopt leaves that window
 * where it is. A second test tiles every count from one to nine windows in both directions and
 * checks that the tiles cover the area exactly with no overlap. frameSizeFor is checked for the
 * frame size at a first start.
 */
#include "app/windowarrangement.h"

#include <gtest/gtest.h>

namespace {

using Placed = std::optional<QRect>;

struct Case
{
    const char *name;
    ArrangeMode mode;
    QSize area;
    std::vector<ArrangedWindow> windows;
    // One entry per window, in the same order as the windows.
    std::vector<Placed> expected;
};

// An open window and a minimised one; only the icon's size matters for lining up icons.
const ArrangedWindow open{QSize(300, 200), false};
const ArrangedWindow icon{QSize(160, 30), true};

// Worked numbers: 601 rows over three tiles give 200, 200 and 201, with the remainder going to the
// last tile. A cascade step of 24 in 800 × 600 gives windows of 752 × 552, which is 48 less each
// way. In 100 × 100 the windows are 50 × 50, half the area, and the fourth window starts over at
// the origin. Icons 30 high sit at y = 600 − 30 = 570; only two 160-wide icons fit in 400, so the
// third moves up to 540.
const Case kCases[] = {
    {"three tiled one below the other, the last taking the rest", ArrangeMode::TileHorizontal,
     QSize(800, 601), {open, open, open},
     {QRect(0, 0, 800, 200), QRect(0, 200, 800, 200), QRect(0, 400, 800, 201)}},
    {"two tiled side by side", ArrangeMode::TileVertical, QSize(801, 600), {open, open},
     {QRect(0, 0, 400, 600), QRect(400, 0, 401, 600)}},
    {"tiling skips minimised windows", ArrangeMode::TileVertical, QSize(800, 600), {open, icon, open},
     {QRect(0, 0, 400, 600), std::nullopt, QRect(400, 0, 400, 600)}},
    {"one window tiles to the whole area", ArrangeMode::TileHorizontal, QSize(800, 600), {open},
     {QRect(0, 0, 800, 600)}},
    {"cascade steps down and right", ArrangeMode::Cascade, QSize(800, 600), {open, open, open},
     {QRect(0, 0, 752, 552), QRect(24, 24, 752, 552), QRect(48, 48, 752, 552)}},
    {"a long cascade keeps half the area and starts over at the top", ArrangeMode::Cascade,
     QSize(100, 100), {open, open, open, open},
     {QRect(0, 0, 50, 50), QRect(24, 24, 50, 50), QRect(48, 48, 50, 50), QRect(0, 0, 50, 50)}},
    {"icons line up along the bottom, open windows stay", ArrangeMode::Icons, QSize(800, 600),
     {icon, open, icon}, {QRect(0, 570, 160, 30), std::nullopt, QRect(160, 570, 160, 30)}},
    {"a full row of icons moves the next one up", ArrangeMode::Icons, QSize(400, 600),
     {icon, icon, icon}, {QRect(0, 570, 160, 30), QRect(160, 570, 160, 30), QRect(0, 540, 160, 30)}},
    {"nothing to arrange in an empty area", ArrangeMode::TileVertical, QSize(0, 0), {open},
     {std::nullopt}},
    {"no windows", ArrangeMode::Cascade, QSize(800, 600), {}, {}},
};

TEST(WindowArrangement, EachModeOverSizes)
{
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        // 24 is the cascade offset, as the cascade rows show.
        const auto placed = arrangeWindows(c.mode, c.area, c.windows, 24);
        // Checking the size first is what lets expected be indexed with the same i.
        ASSERT_EQ(placed.size(), c.expected.size());
        for (size_t i = 0; i < placed.size(); ++i)
            EXPECT_EQ(placed[i], c.expected[i]) << "window " << i;
    }
}

TEST(WindowArrangement, TilesCoverTheAreaWithoutOverlap)
{
    for (ArrangeMode mode : {ArrangeMode::TileHorizontal, ArrangeMode::TileVertical}) {
        for (int n = 1; n <= 9; ++n) {
            // 797 × 613 does not divide evenly for most counts, so the remainders must land
            // without leaving gaps.
            const QSize area(797, 613);
            const auto placed = arrangeWindows(mode, area, std::vector<ArrangedWindow>(size_t(n), open));
            int covered = 0;
            for (size_t i = 0; i < placed.size(); ++i) {
                ASSERT_TRUE(placed[i]);
                EXPECT_TRUE(QRect(QPoint(0, 0), area).contains(*placed[i])) << n;
                covered += placed[i]->width() * placed[i]->height();
                for (size_t j = 0; j < i; ++j)
                    EXPECT_FALSE(placed[i]->intersects(*placed[j])) << n << ": " << i << " and " << j;
            }
            // Each tile lies inside the area and no two overlap, so equal total area means there
            // are no gaps.
            EXPECT_EQ(covered, area.width() * area.height()) << n << " windows";
        }
    }
}

} // namespace

// For readable failures of the optional rectangles above.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QRect &r, std::ostream *os)
{
    *os << "QRect(" << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height() << ")";
}
QT_END_NAMESPACE

// The frame at a first start: four fifths of the screen's room, never below the designed
// size while the room allows it, never beyond the room.
TEST(FrameSize, FitsTheScreen)
{
    const QSize designed(630, 426);
    // Four fifths of 1280 × 994 is 1024 × 795.2, kept as 795; of 1920 × 1050 it is 1536 × 840.
    // When four fifths falls below the design, the design size is used, and when the room is
    // smaller than the design, the room is used.
    const struct
    {
        QSize room;
        QSize expected;
    } rows[] = {
        {QSize(1280, 994), QSize(1024, 795)},
        {QSize(1920, 1050), QSize(1536, 840)},
        {QSize(700, 500), QSize(630, 426)},  // four fifths would be smaller than designed
        {QSize(600, 400), QSize(600, 400)},  // a screen smaller than the design
    };
    for (const auto &row : rows)
        EXPECT_EQ(frameSizeFor(row.room, designed), row.expected) << row.room.width() << "x" << row.room.height();
}
