/*
 * Derives the editor's highlight colours as fixed-proportion mixes of two given colours.
 */
#include "editor/editorcolours.h"

#include <algorithm>

namespace EditorColours {

QColor blend(const QColor &under, const QColor &over, double amount)
{
    const double a = std::clamp(amount, 0.0, 1.0);
    // Each channel moves linearly from under towards over and rounds half up, and alpha is not
    // carried. Example: 255 moved towards 0 by 0.07 gives 237.
    const auto mix = [a](int u, int o) { return int(u + (o - u) * a + 0.5); };
    return QColor(mix(under.red(), over.red()), mix(under.green(), over.green()),
                  mix(under.blue(), over.blue()));
}

QColor gutterBackground(const QColor &base, const QColor &text)
{
    return blend(base, text, 0.07);
}

QColor gutterNumber(const QColor &base, const QColor &text)
{
    return blend(base, text, 0.55);
}

QColor currentLine(const QColor &base, const QColor &text)
{
    return blend(base, text, 0.06);
}

QColor matchBackground(const QColor &base, const QColor &highlight)
{
    return blend(base, highlight, 0.35);
}

} // namespace EditorColours
