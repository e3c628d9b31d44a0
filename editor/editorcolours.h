#pragma once

#include <QColor>

// Colours drawn over the editor's own background and text colours (the options' choice), so
// that they stay readable on light and dark backgrounds alike: each is a blend of the two.
namespace EditorColours {

// `amount` of `over` laid on `under`, 0 .. 1.
QColor blend(const QColor &under, const QColor &over, double amount);

QColor gutterBackground(const QColor &base, const QColor &text);
QColor gutterNumber(const QColor &base, const QColor &text);
QColor currentLine(const QColor &base, const QColor &text);
QColor matchBackground(const QColor &base, const QColor &highlight);

} // namespace EditorColours
