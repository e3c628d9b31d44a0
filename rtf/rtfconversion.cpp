/*
 * Converts RTF text to HTML through XToHtml, using one twips-per-pixel scale for both axes, and
 * writes the HTML only when conversion succeeds.
 */
#include "rtf/rtfconversion.h"

#include "rtf/xtohtml.h"

bool convertRtfToHtml(const QString &rtfText, QString *html, double twipsPerPixel)
{
    XToHtml converter(twipsPerPixel, twipsPerPixel);
    if (!converter.ConvertRTF(rtfText))
        return false;
    if (html)
        *html = converter.HTML();
    return true;
}
