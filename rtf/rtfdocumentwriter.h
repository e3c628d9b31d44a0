#pragma once

#include "platform/twips.h"

#include <QByteArray>

class QTextDocument;

// Writes a QTextDocument as RTF the way a Windows rich-edit control does: a font
// table, a colour table whose first entry is the automatic colour, and a body of
// "\pard" paragraphs each ended by "\par" and CR LF, with formatting as plain
// control words between the runs (no groups), which is the shape the HTML converter reads.
class RtfDocumentWriter
{
public:
    static constexpr double DefaultTwipsPerPixel = Twips::PerPixelAt96Dpi;

    static QByteArray write(const QTextDocument &doc, double twipsPerPixel = DefaultTwipsPerPixel);
};
