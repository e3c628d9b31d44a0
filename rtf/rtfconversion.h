#pragma once

#include "platform/twips.h"

#include <QString>

// Converts a document's RTF to HTML. On failure the reader has told the user and
// *html is left as it was, so the caller keeps the document unchanged.
bool convertRtfToHtml(const QString &rtfText, QString *html,
                      double twipsPerPixel = Twips::PerPixelAt96Dpi);
