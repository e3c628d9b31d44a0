#pragma once

#include <QByteArray>

// True when RTF holds parts the editor's rich text cannot show and a save would therefore
// drop: headers and footers, footnotes, annotations, tables, fields, objects and shapes.
bool rtfHasUnshownContent(const QByteArray &rtf);
