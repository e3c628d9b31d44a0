#pragma once

#include "platform/twips.h"

#include <QByteArray>
#include <QString>

class QTextCursor;

// Reads RTF into a QTextDocument at a cursor, as formatted text: bold, italic,
// underline, font face and size, colour, alignment, bulleted paragraphs and pictures.
// Groups it does not know are skipped. Each RTF paragraph becomes one block.
class RtfDocumentReader
{
public:
    // Screen twips per pixel for the pictures' goal sizes: Twips::perPixel(logical DPI).
    static constexpr double DefaultTwipsPerPixel = Twips::PerPixelAt96Dpi;

    // On failure (not RTF, nesting too deep) the document is left untouched.
    static bool insert(QTextCursor &at, const QByteArray &rtf, QString *error = nullptr,
                       double twipsPerPixel = DefaultTwipsPerPixel);
    static bool insert(QTextCursor &at, const QString &rtf, QString *error = nullptr,
                       double twipsPerPixel = DefaultTwipsPerPixel);
};

// True when the content is RTF: it starts with "{\rtf".
bool looksLikeRtf(const QByteArray &content);
bool looksLikeRtf(const QString &content);
