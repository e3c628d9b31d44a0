/*
 * Builds the tags of the APPLET, OBJECT, EMBED, SCRIPT and AREA dialogs from their field structs.
 * Each attribute is one piece in a list. wrapping() receives the tag name, the pieces and a tail
 * that puts the selection inside the element, while following() keeps the selection in front of
 * the new tag. Most attributes are written only when filled.
 */
#include "tags/objecttags.h"

#include "tags/taglists.h"

using namespace TagText;

namespace {

// An empty address drops the whole attribute, even when a prefix is set.
QString url(const char *name, const QString &prefix, const QString &address)
{
    return address.isEmpty() ? QString() : attribute(name, prefix + address);
}

} // namespace

TagWrite writeApplet(const AppletFields &f, const QString &selection)
{
    // CODE is always written, empty or not. The selection goes between the start and end tags.
    return wrapping("APPLET",
                    {attributeIfFilled("ALIGN", f.align), attributeIfFilled("ALT", f.alt), attribute("CODE", f.code),
                     url("CODEBASE", f.prefix, f.address), attributeIfFilled("HEIGHT", f.height),
                     attributeIfFilled("WIDTH", f.width), attributeIfFilled("HSPACE", f.hspace),
                     attributeIfFilled("VSPACE", f.vspace), attributeIfFilled("NAME", f.name)},
                    QLatin1Char('>') + selection + QStringLiteral("</APPLET>"));
}

TagWrite writeObject(const ObjectFields &f, const QString &selection)
{
    // Without a CLASSID or a DATA address nothing is written.
    if (f.address.isEmpty() && f.dataAddress.isEmpty())
        return TagWrite::nothing();
    return wrapping("OBJECT",
                    {attributeIfFilled("ALIGN", f.align), attributeIfFilled("BORDER", f.border),
                     url("CLASSID", f.prefix, f.address), url("DATA", f.dataPrefix, f.dataAddress),
                     attributeIfFilled("HEIGHT", f.height), attributeIfFilled("WIDTH", f.width),
                     attributeIfFilled("NAME", f.name), attributeIfFilled("TYPE", f.type)},
                    QLatin1Char('>') + selection + QStringLiteral("</OBJECT>"));
}

TagWrite writeEmbed(const EmbedFields &f, const QString &selection)
{
    // SRC is always written as prefix plus address, even with an empty address. It is followed by
    // a NOEMBED line and the end tag.
    return following(selection, QStringLiteral("<EMBED"),
                     {attributeIfFilled("ALIGN", f.align), attributeIfFilled("HEIGHT", f.height),
                      attributeIfFilled("WIDTH", f.width), attributeIfFilled("NAME", f.name),
                      attributeIfFilled("UNITS", f.units)},
                     attribute("SRC", f.prefix + f.address) + QLatin1Char('>') + crlf
                         + QStringLiteral("   <NOEMBED>Your web browser support not HTML element EMBED. "
                                          "You install new browser.</NOEMBED>")
                         + crlf + QStringLiteral("</EMBED>"));
}

QStringList scriptLanguages()
{
    return TagLists::of({"", "ecmascript", "javascript", "jscript", "php", "vbscript"});
}

TagWrite writeScript(const ScriptFields &f, const QString &selection)
{
    // The selection is placed inside an HTML comment in the element. DEFER comes first and is
    // present only when set.
    return wrapping("SCRIPT",
                    {flag("DEFER", f.defer), attributeIfFilled("LANGUAGE", f.language), url("SRC", f.prefix, f.address),
                     attributeIfFilled("TYPE", f.type)},
                    QStringLiteral("><!-- ") + selection + QStringLiteral(" --></SCRIPT>"));
}

TagWrite writeArea(const AreaFields &f, const QString &selection)
{
    // COORDS, SHAPE and HREF form one piece and are always written, empty or not. NOHREF does not
    // remove HREF.
    return following(selection, QStringLiteral("   <AREA"),
                     {attributeIfFilled("ALT", f.alt),
                      attribute("COORDS", f.coords) + attribute("SHAPE", f.shape)
                          + attribute("HREF", f.prefix + f.address),
                      flag("NOHREF", f.nohref), attributeIfFilled("TARGET", f.target)},
                     QStringLiteral(">"));
}
