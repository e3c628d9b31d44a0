#pragma once

#include <QRect>
#include <QSize>

#include <optional>
#include <vector>

// Where the Window menu's four arrangements put the document windows: arithmetic over
// sizes only, so each mode is tested as a table.
enum class ArrangeMode { Cascade, TileHorizontal, TileVertical, Icons };

struct ArrangedWindow
{
    QSize size;
    bool minimized = false;
};

// One entry per window, in the same order: its new geometry, or nullopt where the mode
// leaves the window alone (minimised windows when cascading or tiling, the others when
// arranging icons). Cascade steps each window by `step` down and right.
// The frame's size on a screen with `available` room: four fifths of it each way, but not
// less than the designed size where the room allows, and never more than the room.
QSize frameSizeFor(const QSize &available, const QSize &designed);

std::vector<std::optional<QRect>> arrangeWindows(ArrangeMode mode, const QSize &area,
                                                 const std::vector<ArrangedWindow> &windows,
                                                 int step = 24);
