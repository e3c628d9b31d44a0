#pragma once

#include <QStringView>

// What RTF writers put before a list paragraph ("\pntext", "\listtext") for readers that do
// not number lists themselves.
namespace RtfListMarker {

// True for a number ("1.", "a)", "IV.", "(3)"); false for a bullet ("\u2022", "o", "-").
// A numbered paragraph keeps its marker as text, so its number survives.
bool isNumber(QStringView marker);

} // namespace RtfListMarker
