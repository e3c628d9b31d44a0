/*
 * Maps the five zoom levels to their captions and to their picture sizes in pixels.
 */
#include "print/zoompictures.h"

#include <QString>

#include <cmath>

namespace ZoomPictures {

namespace {
const char *const kCaptions[kLevels] = {"150", "100", "75", "50", "25"};
}

const char *levelCaption(int level)
{
    return level >= 1 && level <= kLevels ? kCaptions[level - 1] : "";
}

int levelForCaption(const QString &caption)
{
    // Only an exact caption matches, and unknown text gives 0.
    for (int i = 0; i < kLevels; ++i) {
        if (caption == QLatin1String(kCaptions[i]))
            return i + 1;
    }
    return 0;
}

QSize pageSize(const QSizeF &printableInches, double screenDpi)
{
    // For example, 8.5 x 11 inches at 96 DPI gives 816 x 1056 pixels.
    return QSize(int(std::lround(printableInches.width() * screenDpi)),
                 int(std::lround(printableInches.height() * screenDpi)));
}

QSize levelSize(const QSize &page, int level)
{
    double factor = 1;
    switch (level) {
    // Each side is scaled by about 1.2247, so the area is 1.5 times larger. For example, 816 x
    // 1056 becomes 999 x 1293.
    case 1: factor = std::sqrt(1.5); break;
    case 2: factor = 1; break;
    case 3: factor = 0.75; break;
    case 4: factor = 0.5; break;
    case 5: factor = 0.25; break;
    // A level outside 1..5 gives an empty size, which CopyToZoom refuses.
    default: return {};
    }
    return QSize(int(std::lround(page.width() * factor)), int(std::lround(page.height() * factor)));
}

} // namespace ZoomPictures
