/*
 * Builds the frame dialogs' HTML. FRAMESET wraps the selection and adds a NOFRAMES fallback, while
 * FRAME and IFRAME are written after the selection with SRC at the end.
 */
#include "tags/frametags.h"

using namespace TagText;

TagWrite writeFrameset(const FramesetFields &f, const QString &selection)
{
    // A frameset without columns or rows is not written at all.
    if (f.cols.isEmpty() && f.rows.isEmpty())
        return TagWrite::nothing();
    const QString fallback = QStringLiteral("  <NOFRAMES>Your web browser support not FRAMES.<BR>You click <A")
        + attribute("HREF", QStringLiteral(".htm")) + QStringLiteral(">here</A>.</NOFRAMES>");
    // The fallback goes on its own line, between the selection and the closing tag.
    return wrapping("FRAMESET",
                    {attributeIfFilled("BORDER", f.border), attributeIfFilled("BORDERCOLOR", f.bordercolor),
                     attributeIfFilled("COLS", f.cols), attributeIfFilled("ROWS", f.rows)},
                    QLatin1Char('>') + selection + crlf + fallback + crlf + QStringLiteral("</FRAMESET>"));
}

TagWrite writeFrame(const FrameFields &f, const QString &selection)
{
    // SRC is part of the closing text, so it always follows the other attributes. It is written
    // even when prefix and address are both empty.
    return following(selection, QStringLiteral("<FRAME"),
                     {attributeIfFilled("FRAMEBORDER", f.frameborder), attributeIfFilled("NAME", f.name),
                      attributeIfFilled("MARGINHEIGHT", f.marginheight),
                      attributeIfFilled("MARGINWIDTH", f.marginwidth), flag("NORESIZE", f.noresize),
                      attributeIfFilled("SCROLLING", f.scrolling)},
                     attribute("SRC", f.prefix + f.address) + QLatin1Char('>'));
}

TagWrite writeIframe(const IframeFields &f, const QString &selection)
{
    // The same joined address serves as SRC and as the fallback link's HREF.
    const QString url = f.prefix + f.address;
    return following(selection, QStringLiteral("<IFRAME"),
                     {attributeIfFilled("ALIGN", f.align), attributeIfFilled("FRAMEBORDER", f.frameborder),
                      attributeIfFilled("HEIGHT", f.height), attributeIfFilled("WIDTH", f.width),
                      attributeIfFilled("NAME", f.name), attributeIfFilled("MARGINHEIGHT", f.marginheight),
                      attributeIfFilled("MARGINWIDTH", f.marginwidth), attributeIfFilled("SCROLLING", f.scrolling)},
                     attribute("SRC", url) + QStringLiteral("> Your web browser support not IFRAMES.<BR>You click <A")
                         + attribute("HREF", url) + QStringLiteral(">here</A> </IFRAME>"));
}
