#pragma once

#include <QColor>
#include <QPalette>
#include <QString>
#include <optional>

// Colour numbers as the settings file stores them: blue << 16 | green << 8 | red, or with
// the top bit set a system colour named by the index in the low byte.
namespace ColorNumber {

// std::nullopt when the text is not a 32-bit integer.
std::optional<qint32> parse(const QString &text);
QColor toColor(qint32 number, const QPalette &palette);
qint32 fromColor(const QColor &color);
// "#RRGGBB" in upper case.
QString ColorToHtml(qint32 number);

} // namespace ColorNumber
