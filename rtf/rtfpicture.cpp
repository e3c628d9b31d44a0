/*
 * Turns a parsed picture group into an image and a display size. Hex data is decoded to bytes; an
 * unknown format tries PNG and then JPEG, while an empty format string skips decoding. The size
 * comes from the goal twips, or else from the image's or picw/pich pixels, then is scaled by
 * scalex/scaley and converted back to pixels. A failed decode yields a grey box of that size. The
 * resource name hashes the bytes, or the box's size, so equal pictures share one name.
 */
#include "rtf/rtfpicture.h"

#include <QColor>
#include <QCryptographicHash>

namespace {

constexpr int kMaxPlaceholderSide = 2048;
constexpr double kMaxSide = 4 * kMaxPlaceholderSide;

} // namespace

RtfPicture::Decoded RtfPicture::decode(double twipsPerPixel) const
{
    Decoded d;
    const QByteArray bytes = binary ? data : QByteArray::fromHex(data);
    bool loaded = false;
    if (format == nullptr)
        loaded = d.image.loadFromData(bytes, "PNG") || d.image.loadFromData(bytes, "JPG");
    else if (*format)
        loaded = d.image.loadFromData(bytes, format);

    // Goal size in twips; without one, the picture's own pixels.
    double goalW = goalw > 0 ? double(goalw) : (loaded ? d.image.width() : double(picw)) * twipsPerPixel;
    double goalH = goalh > 0 ? double(goalh) : (loaded ? d.image.height() : double(pich)) * twipsPerPixel;
    if (scalex > 0 && scalex != 100)
        goalW = goalW * double(scalex) / 100.0;
    if (scaley > 0 && scaley != 100)
        goalH = goalH * double(scaley) / 100.0;
    d.width = goalW / twipsPerPixel;
    d.height = goalH / twipsPerPixel;
    // The negated test also catches NaN; a size out of range falls back to the image's pixels, or
    // to 32.
    if (!(d.width >= 1.0) || d.width > kMaxSide)
        d.width = loaded ? d.image.width() : 32;
    if (!(d.height >= 1.0) || d.height > kMaxSide)
        d.height = loaded ? d.image.height() : 32;

    QByteArray key = bytes;
    if (!loaded) {
        // The placeholder's sides are clamped to 1..2048 pixels, while its shown size may reach
        // 8192.
        d.image = QImage(qBound(1, int(d.width), kMaxPlaceholderSide),
                         qBound(1, int(d.height), kMaxPlaceholderSide), QImage::Format_RGB32);
        d.image.fill(QColor(0xC0, 0xC0, 0xC0));
        key = "placeholder " + QByteArray::number(d.image.width()) + 'x' + QByteArray::number(d.image.height());
    }
    d.name = QStringLiteral("rtfpict:")
             + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Md5).toHex());
    return d;
}
