/*
 * Computes window geometries from sizes alone, without touching any widget. Each mode picks its
 * windows by the minimized flag through indexes and writes a rectangle at each chosen window's own
 * position in the result. The result has one entry per input window, and every entry the mode does
 * not choose stays nullopt. frameSizeFor is independent of the arrangement.
 */
#include "app/windowarrangement.h"

#include <algorithm>

namespace {

std::vector<size_t> indexes(const std::vector<ArrangedWindow> &windows, bool minimized)
{
    std::vector<size_t> found;
    for (size_t i = 0; i < windows.size(); ++i) {
        if (windows[i].minimized == minimized)
            found.push_back(i);
    }
    return found;
}

} // namespace

std::vector<std::optional<QRect>> arrangeWindows(ArrangeMode mode, const QSize &area,
                                                 const std::vector<ArrangedWindow> &windows, int step)
{
    std::vector<std::optional<QRect>> placed(windows.size());
    // With an empty area, every entry stays nullopt.
    if (area.isEmpty())
        return placed;
    switch (mode) {
    case ArrangeMode::Cascade: {
        const std::vector<size_t> open = indexes(windows, false);
        const int n = int(open.size());
        // Each window as large as the staircase allows, but never under half the area.
        const int w = std::max(area.width() - (n - 1) * step, area.width() / 2);
        const int h = std::max(area.height() - (n - 1) * step, area.height() / 2);
        int x = 0;
        int y = 0;
        for (size_t i : open) {
            // A window that would stick out of the area starts again at 0,0, on top of the first
            // window of the previous staircase.
            if (x + w > area.width() || y + h > area.height())
                x = y = 0; // start a new staircase at the top left
            placed[i] = QRect(x, y, w, h);
            x += step;
            y += step;
        }
        break;
    }
    case ArrangeMode::TileHorizontal:
    case ArrangeMode::TileVertical: {
        const std::vector<size_t> open = indexes(windows, false);
        const int n = int(open.size());
        const bool rows = mode == ArrangeMode::TileHorizontal;
        const int length = rows ? area.height() : area.width();
        for (int k = 0; k < n; ++k) {
            // The last one takes what the division leaves over.
            const int start = k * (length / n);
            const int extent = k == n - 1 ? length - start : length / n;
            placed[open[size_t(k)]] = rows ? QRect(0, start, area.width(), extent)
                                           : QRect(start, 0, extent, area.height());
        }
        break;
    }
    case ArrangeMode::Icons: {
        // Left to right along the bottom edge; a full row moves the next one up.
        int x = 0;
        int bottom = area.height();
        int rowHeight = 0;
        for (size_t i : indexes(windows, true)) {
            const QSize s = windows[i].size;
            // The x > 0 test keeps an icon wider than the area on the current row instead of
            // opening an empty row first.
            if (x > 0 && x + s.width() > area.width()) {
                bottom -= rowHeight;
                x = 0;
                rowHeight = 0;
            }
            placed[i] = QRect(QPoint(x, bottom - s.height()), s);
            x += s.width();
            rowHeight = std::max(rowHeight, s.height());
        }
        break;
    }
    }
    return placed;
}

QSize frameSizeFor(const QSize &available, const QSize &designed)
{
    // With 1000x800 available and a designed size of 900x500, the share is 800x640, expanding
    // gives 900x640, and bounding to the room leaves 900x640.
    const QSize share(available.width() * 4 / 5, available.height() * 4 / 5);
    return share.expandedTo(designed).boundedTo(available);
}
