/*
 * Builds the HTML that the body and text dialogs insert. Each writer takes its dialog's field
 * struct and the editor's selection and returns a TagWrite. The wrapping writers put the selection
 * between an opening and a closing tag, while the following writers put a standalone tag after it.
 * A writer returns TagWrite::nothing() when its required fields are empty. The other functions
 * serve the previews and the font face box.
 */
#include "tags/bodytags.h"

#include "tags/taglists.h"

using namespace TagText;

TagWrite writeBody(const BodyFields &f, const QString &selection)
{
    // The selection ends up inside the BODY element. The whole text goes to TagWrite::anchored
    // together with "</HTML>" instead of being returned as a plain wrap.
    const QString text = QStringLiteral("<BODY") + attributeIfFilled("BACKGROUND", f.background)
        + attributeIfFilled("BGCOLOR", f.bgcolor) + attributeIfFilled("ALINK", f.alink)
        + attributeIfFilled("LINK", f.link) + attributeIfFilled("VLINK", f.vlink)
        + attributeIfFilled("TEXT", f.text) + QLatin1Char('>') + selection + QStringLiteral("</BODY>");
    return TagWrite::anchored(text, QStringLiteral("</HTML>"));
}

TagWrite writeA(const AFields &f, const QString &selection)
{
    // A link needs an address or an anchor name, so with both empty nothing is written. HREF is
    // prefix plus address and is left out as an empty string when the address is empty, so a
    // prefix alone never makes an HREF.
    if (f.address.isEmpty() && f.name.isEmpty())
        return TagWrite::nothing();
    return wrapping("A",
                    {f.address.isEmpty() ? QString() : attribute("HREF", f.prefix + f.address),
                     attributeIfFilled("NAME", f.name), attributeIfFilled("TARGET", f.target),
                     attributeIfFilled("TITLE", f.title)},
                    QLatin1Char('>') + selection + QStringLiteral("</A>"));
}

TagWrite writeImg(const ImgFields &f, const QString &selection)
{
    // Only the address is checked. A prefix with an empty address still writes nothing, while SRC
    // is always prefix plus address.
    if (f.address.isEmpty())
        return TagWrite::nothing();
    // A map name is written only when it sorts after "#" by character code: "#" alone
    // and texts that begin below it write nothing.
    const bool usemap = QString::compare(f.usemap, QStringLiteral("#"), Qt::CaseSensitive) > 0;
    return following(selection, QStringLiteral("<IMG"),
                     {attributeIfFilled("ALIGN", f.align), attributeIfFilled("ALT", f.alt),
                      attributeIfFilled("BORDER", f.border), attributeIfFilled("HEIGHT", f.height),
                      attributeIfFilled("WIDTH", f.width), flag("ISMAP", f.ismap),
                      usemap ? attribute("USEMAP", f.usemap) : QString(), attribute("SRC", f.prefix + f.address),
                      attributeIfFilled("HSPACE", f.hspace), attributeIfFilled("VSPACE", f.vspace)},
                     QStringLiteral(">"));
}

QStringList fontSizes()
{
    // The leading empty entry lets the size stay unset.
    return TagLists::of({"", "1", "2", "3", "4", "5", "6", "7", "+5", "+4", "+3", "+2", "+1", "-1", "-2", "-3",
                         "-4", "-5"});
}

int fontPreviewPoints(const QString &size)
{
    static const struct
    {
        const char *size;
        int points;
    } kPoints[] = {{"2", 10}, {"3", 12}, {"4", 16}, {"5", 24}, {"6", 36}, {"7", 72}};
    // Only exact matches count. "1", "+2", "-3" and an empty size all fall through to the 8-point
    // default.
    for (const auto &p : kPoints) {
        if (size == QLatin1String(p.size))
            return p.points;
    }
    return 8;
}

QString addFontFace(const QString &face, int caret, const QString &font, int *newCaret)
{
    // The caret is clamped into the text. For face "Arial", caret 0 and font "Verdana" the result
    // is "Verdana, Arial" with new caret 9. An empty font leaves the text unchanged and only
    // clamps the caret.
    caret = qBound(0, caret, int(face.size()));
    const QString added = font.isEmpty() ? QString() : font + QStringLiteral(", ");
    if (newCaret)
        *newCaret = caret + int(added.size());
    return face.left(caret) + added + face.mid(caret);
}

TagWrite writeFont(const FontFields &f, const QString &selection)
{
    if (f.color.isEmpty() && f.face.isEmpty() && f.size.isEmpty())
        return TagWrite::nothing();
    return wrapping("FONT",
                    {attributeIfFilled("COLOR", f.color), attributeIfFilled("FACE", f.face),
                     attributeIfFilled("SIZE", f.size)},
                    QLatin1Char('>') + selection + QStringLiteral("</FONT>"));
}

int hrShadeOffset(const QString &size)
{
    bool ok = false;
    const int n = size.toInt(&ok);
    // A text that is no number, or one outside 1..15, gives 0. For example, "8" falls in 8..10 and
    // gives 50.
    if (!ok || n < 1 || n > 15)
        return 0;
    if (n == 1)
        return 20;
    if (n <= 4)
        return 30;
    if (n <= 7)
        return 40;
    if (n <= 10)
        return 50;
    if (n <= 13)
        return 60;
    return 70;
}

TagWrite writeHr(const HrFields &f, const QString &selection)
{
    // HR has no required field, so it is written even when every field is empty.
    return following(selection, QStringLiteral("<HR"),
                     {attributeIfFilled("ALIGN", f.align), attributeIfFilled("COLOR", f.color),
                      flag("NOSHADE", f.noshade), attributeIfFilled("SIZE", f.size),
                      attributeIfFilled("WIDTH", f.width)},
                     QStringLiteral(">"));
}

TagWrite writeOl(const OlFields &f, const QString &selection)
{
    return wrapping("OL",
                    {flag("COMPACT", f.compact), attributeIfFilled("START", f.start),
                     attributeIfFilled("TYPE", f.type)},
                    QLatin1Char('>') + selection + QStringLiteral("</OL>"));
}

TagWrite writeUl(const UlFields &f, const QString &selection)
{
    return wrapping("UL", {flag("COMPACT", f.compact), attributeIfFilled("TYPE", f.type)},
                    QLatin1Char('>') + selection + QStringLiteral("</UL>"));
}
