#pragma once

#include <QColor>
#include <QImage>
#include <QString>

// The pictures and arithmetic of the HTML colour picker.
namespace ColorPicker {

// Palette: 12 columns x 18 rows of 16-pixel cells with white lines between them.
constexpr int kPaletteColumns = 12;
constexpr int kPaletteRows = 18;
constexpr int kPaletteCell = 16;
// Standard colours: 8 x 2 cells of 14 pixels.
constexpr int kStandardColumns = 8;
constexpr int kStandardCell = 14;
constexpr int kSpectrumWidth = 143;
constexpr int kSpectrumHeight = 74;

QColor paletteColor(int row, int column);
QImage paletteImage();            // 193 x 289
QColor standardColor(int index);  // 0..15, first row then second
QImage standardImage();           // 112 x 28
QImage spectrumImage();           // 143 x 74, hue left to right, white at the top, black below
// The colour of an image at a pixel; black outside it.
QColor colorAt(const QImage &image, int x, int y);
// The cell's top-left corner for a point, in the same units as cell.
int cellStart(int position, int cell);
// The colour of three RGB list texts: each a whole number, 0 to 255 (others are clamped,
// a text that is no number counts as 0).
QColor rgbColors(const QString &red, const QString &green, const QString &blue);
// "#RRGGBB".
QString html(const QColor &color);

} // namespace ColorPicker
