/*
 * Draws the colour picker's three pictures and maps picked points and typed values to colours.
 * Each picture is drawn once, on the first call, by a static initialiser lambda, and that static
 * image is returned after that.
 */
#include "tags/colorpicker.h"

#include "settings/colornumber.h"

#include <QPainter>

namespace ColorPicker {

QColor paletteColor(int row, int column)
{
    // Red steps up every three rows, and green follows the row within those three plus which half
    // the column is in. Blue rises over the first six columns and falls over the last six. The 216
    // cells therefore give each combination of six levels per channel exactly once. Row 4, column
    // 7 gives red 0x33, green 0x99 and blue 0xCC.
    const int red = 0x33 * (row / 3);
    const int green = 0x33 * (2 * (row % 3) + column / 6);
    const int blue = 0x33 * (column < 6 ? column : 11 - column);
    return QColor(red, green, blue);
}

QImage paletteImage()
{
    static const QImage image = [] {
        // The white fill shows through as one-pixel lines, because each cell is drawn one pixel in
        // from its 16-pixel slot and one pixel smaller. The extra pixel of width and height closes
        // the right and bottom edges.
        QImage img(kPaletteColumns * kPaletteCell + 1, kPaletteRows * kPaletteCell + 1, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        for (int r = 0; r < kPaletteRows; ++r) {
            for (int c = 0; c < kPaletteColumns; ++c)
                p.fillRect(c * kPaletteCell + 1, r * kPaletteCell + 1, kPaletteCell - 1, kPaletteCell - 1,
                           paletteColor(r, c));
        }
        return img;
    }();
    return image;
}

QColor standardColor(int index)
{
    static const QRgb kColors[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                     0x808000, 0xC0C0C0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF,
                                     0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    // Indices out of range are clamped, so -3 gives black and 20 gives white.
    return QColor(kColors[qBound(0, index, 15)]);
}

QImage standardImage()
{
    static const QImage image = [] {
        QImage img(kStandardColumns * kStandardCell, 2 * kStandardCell, QImage::Format_RGB32);
        QPainter p(&img);
        for (int i = 0; i < 16; ++i) {
            const QRect cell((i % kStandardColumns) * kStandardCell, (i / kStandardColumns) * kStandardCell,
                             kStandardCell, kStandardCell);
            p.fillRect(cell, standardColor(i));
            p.setPen(QColor(128, 128, 128));
            // Shrinking the rectangle by one keeps the outline inside its cell, because a stroked
            // rectangle is one pen width larger than its size.
            p.drawRect(cell.adjusted(0, 0, -1, -1));
        }
        return img;
    }();
    return image;
}

QImage spectrumImage()
{
    static const QImage image = [] {
        QImage img(kSpectrumWidth, kSpectrumHeight, QImage::Format_RGB32);
        // middle is 37. Rows 0..36 blend towards white, reaching full white at row 0. Row 37 is
        // the pure hue, and row 73 is black. The hue x/143 stays below a full turn.
        const int middle = kSpectrumHeight / 2;
        for (int y = 0; y < kSpectrumHeight; ++y) {
            auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
            for (int x = 0; x < kSpectrumWidth; ++x) {
                const QColor hue = QColor::fromHsvF(float(x) / kSpectrumWidth, 1.0f, 1.0f);
                float r = hue.redF(), g = hue.greenF(), b = hue.blueF();
                if (y < middle) { // towards white
                    const float t = float(middle - y) / middle;
                    r += (1 - r) * t;
                    g += (1 - g) * t;
                    b += (1 - b) * t;
                } else { // towards black
                    const float t = 1.0f - float(y - middle) / (kSpectrumHeight - 1 - middle);
                    r *= t;
                    g *= t;
                    b *= t;
                }
                line[x] = qRgb(qRound(r * 255), qRound(g * 255), qRound(b * 255));
            }
        }
        return img;
    }();
    return image;
}

QColor colorAt(const QImage &image, int x, int y)
{
    if (!image.valid(x, y))
        return QColor(Qt::black);
    return QColor(image.pixel(x, y));
}

int cellStart(int position, int cell)
{
    // Negative positions map to 0 because integer division truncates toward zero. Otherwise a
    // point rounds down to its cell, so 37 with cell 16 gives 32.
    return position < 0 ? 0 : (position / cell) * cell;
}

QColor rgbColors(const QString &red, const QString &green, const QString &blue)
{
    // toInt yields 0 for a text that is no number, and " 300 " is trimmed and clamped to 255.
    auto part = [](const QString &text) { return qBound(0, text.trimmed().toInt(), 255); };
    return QColor(part(red), part(green), part(blue));
}

QString html(const QColor &color)
{
    return ColorNumber::ColorToHtml(ColorNumber::fromColor(color));
}

} // namespace ColorPicker
