#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The data and sizes of one RTF picture group, turned into an image and the size
// it is shown at.
struct RtfPicture
{
    QByteArray data;       // hex digits as read, or raw bytes after "\bin"
    bool binary = false;
    const char *format = nullptr; // "PNG", "JPG", "" for a kind we cannot decode, nullptr unknown
    qint64 picw = 0, pich = 0, goalw = 0, goalh = 0, scalex = 100, scaley = 100;

    struct Decoded
    {
        QImage image;
        double width = 0;  // pixels at the given twips per pixel
        double height = 0;
        QString name;      // resource name, the same for the same picture
    };

    // A picture that cannot be decoded keeps its place and size as a grey box.
    Decoded decode(double twipsPerPixel) const;
};
