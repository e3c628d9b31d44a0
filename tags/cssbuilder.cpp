/*
 * Turns the CSS builder's tab fields into declaration text and assembles rules from it. Every
 * declaration is name, ": ", value and end(), so each one carries its own "; " and CR LF. A tab
 * appends declarations only for its filled fields, in a fixed order per tab. A rule joins the
 * selector, an optional class, the pseudo-class and the declarations text. writeClass then places
 * that rule in a document through a TagTarget.
 */
#include "tags/cssbuilder.h"

#include "tags/taglists.h"

namespace Css {

namespace {

// declaration("color", "red", true) gives "color: red!important; \r\n", with no space before
// "!important".
QString declaration(const QString &name, const QString &value, bool important)
{
    return name + QStringLiteral(": ") + value + end(important);
}

// A declaration written when its first field is filled.
void add(QString &out, const char *name, const QString &first, const QString &rest, bool important)
{
    // The rest, usually a unit, is appended straight to the first field, so "2" and "em" make
    // "2em". A unit with an empty first field writes nothing.
    if (!first.isEmpty())
        out += declaration(QLatin1String(name), first + rest, important);
}

} // namespace

QStringList units()
{
    return TagLists::of({"", "cm", "em", "ex", "in", "mm", "pc", "pt", "px", "%"});
}

QStringList borderUnits()
{
    return TagLists::of({"", "cm", "em", "ex", "in", "mm", "pc", "pt", "px"});
}

QStringList sides()
{
    return TagLists::of({"", "-bottom", "-left", "-right", "-top"});
}

QStringList pseudoClasses()
{
    return TagLists::of({"", ":active", ":after", ":before", ":first", ":first-child", ":first-letter",
                         ":first-line", ":focus", ":hover", ":lang", ":left", ":link", ":right", ":visited"});
}

QString end(bool important)
{
    return (important ? QStringLiteral("!important") : QString()) + QStringLiteral("; \r\n");
}

QString declarations(const CssBackground &f, bool important)
{
    QString out;
    add(out, "background-color", f.color, {}, important);
    // The prefix and the address together are the image.
    const QString image = f.imagePrefix + f.image;
    // Position, repeat and attachment are written only when prefix plus address is non-empty. A
    // prefix alone counts as an image here. The colour does not depend on the image.
    if (!image.isEmpty()) {
        out += declaration(QStringLiteral("background-image"), QStringLiteral("url('") + image + QStringLiteral("')"),
                           important);
        add(out, "background-position", f.position, {}, important);
        add(out, "background-repeat", f.repeat, {}, important);
        if (f.fixed)
            out += declaration(QStringLiteral("background-attachment"), QStringLiteral("fixed"), important);
    }
    return out;
}

QString declarations(const CssBorder &f, bool important)
{
    QString out;
    // part is appended to "border", so part "-bottom" with value "1px solid" gives "border-bottom:
    // 1px solid; \r\n". The colour, style and width each take their own side.
    if (!f.value.isEmpty())
        out += declaration(QStringLiteral("border") + f.part, f.value, important);
    if (!f.color.isEmpty())
        out += declaration(QStringLiteral("border") + f.colorSide + QStringLiteral("-color"), f.color, important);
    if (!f.style.isEmpty())
        out += declaration(QStringLiteral("border") + f.styleSide + QStringLiteral("-style"), f.style, important);
    if (!f.width.isEmpty())
        out += declaration(QStringLiteral("border") + f.widthSide + QStringLiteral("-width"), f.width + f.widthUnit,
                           important);
    return out;
}

QString declarations(const CssFont &f, bool important)
{
    QString out;
    add(out, "color", f.color, {}, important);
    add(out, "font-family", f.family, {}, important);
    // When both the keyword and the typed size are filled, two font-size declarations are written,
    // keyword first. In CSS the later one wins.
    add(out, "font-size", f.sizeKeyword, {}, important);
    add(out, "font-size", f.size, f.sizeUnit, important);
    add(out, "font-style", f.style, {}, important);
    add(out, "font-variant", f.variant, {}, important);
    add(out, "font-weight", f.weight, {}, important);
    return out;
}

QString declarations(const CssList &f, bool important)
{
    QString out;
    add(out, "list-style", f.style, {}, important);
    const QString image = f.imagePrefix + f.image;
    if (!image.isEmpty())
        out += declaration(QStringLiteral("list-style-image"), QStringLiteral("url('") + image + QStringLiteral("')"),
                           important);
    add(out, "list-style-position", f.position, {}, important);
    add(out, "list-style-type", f.type, {}, important);
    return out;
}

QString declarations(const CssSpace &f, bool important)
{
    QString out;
    // The auto box replaces the value and its unit, but only when the margin text is filled. An
    // empty margin writes nothing even with auto ticked, and padding works the same way.
    if (!f.margin.isEmpty())
        out += declaration(QStringLiteral("margin") + f.marginSide,
                           f.marginAuto ? QStringLiteral("auto") : f.margin + f.marginUnit, important);
    if (!f.padding.isEmpty())
        out += declaration(QStringLiteral("padding") + f.paddingSide,
                           f.paddingAuto ? QStringLiteral("auto") : f.padding + f.paddingUnit, important);
    return out;
}

QString declarations(const CssText &f, bool important)
{
    QString out;
    add(out, "letter-spacing", f.letterSpacing, f.letterSpacingUnit, important);
    add(out, "line-height", f.lineHeight, f.lineHeightUnit, important);
    add(out, "text-align", f.align, {}, important);
    add(out, "text-decoration", f.decoration, {}, important);
    add(out, "text-indent", f.indent, f.indentUnit, important);
    add(out, "text-transform", f.transform, {}, important);
    add(out, "vertical-align", f.verticalAlign, {}, important);
    add(out, "word-spacing", f.wordSpacing, f.wordSpacingUnit, important);
    return out;
}

QString declarations(const CssOther &f, bool important)
{
    QString out;
    if (!f.location.isEmpty())
        out += f.location + QLatin1Char(' ') + f.locationValue + f.locationUnit + end(important);
    add(out, "display", f.display, {}, important);
    add(out, "float", f.floatValue, {}, important);
    add(out, "height", f.height, f.heightUnit, important);
    add(out, "overflow", f.overflow, {}, important);
    add(out, "position", f.position, {}, important);
    add(out, "visibility", f.visibility, {}, important);
    add(out, "width", f.width, f.widthUnit, important);
    add(out, "z-index", f.zIndex, {}, important);
    return out;
}

QString selectorFor(const QString &pseudo)
{
    static const struct
    {
        const char *pseudo;
        const char *selector;
    } kSelectors[] = {{":active", "a"},      {":focus", "a"},         {":hover", "a"},
                      {":link", "a"},        {":visited", "a"},       {":first", "@page "},
                      {":left", "@page "},   {":right", "@page "},    {":first-letter", "p"},
                      {":first-line", "p"}};
    // Only exact matches are found. ":lang", ":before", ":after", ":first-child" and an empty
    // pseudo-class give an empty selector.
    for (const auto &s : kSelectors) {
        if (pseudo == QLatin1String(s.pseudo))
            return QLatin1String(s.selector);
    }
    return {};
}

QString ruleForFile(const CssRule &rule)
{
    QString out = rule.selector;
    if (!rule.cssClass.isEmpty())
        out += QLatin1Char('.') + rule.cssClass;
    // For selector "a", class "x", pseudo ":hover" and declarations D this gives "a.x:hover {
    // \r\n", then D, then " }\r\n". ruleForClass differs only in a space after the closing brace.
    return out + rule.pseudo + QStringLiteral(" { \r\n") + rule.declarations + QStringLiteral(" }\r\n");
}

QString ruleForClass(const CssRule &rule)
{
    QString out = rule.selector;
    if (!rule.cssClass.isEmpty())
        out += QLatin1Char('.') + rule.cssClass;
    return out + rule.pseudo + QStringLiteral(" { \r\n") + rule.declarations + QStringLiteral(" } \r\n");
}

QString styleAttribute(const QString &declarations)
{
    QString value = declarations;
    // Each declaration's CR LF becomes a space so the attribute value stays on one line. "color:
    // red; \r\n" becomes "color: red;  ".
    value.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    return TagText::attribute("STYLE", value);
}

void writeClass(TagTarget &target, const CssRule &rule)
{
    // The CLASS attribute is assigned first. The anchor searches after it decide where the rule
    // goes, and each assigned text ends with the anchor that was found, so "--></STYLE>" or
    // "</HEAD>" is written again after the new text. If neither anchor is found, only the CLASS
    // attribute is written.
    target.assign(TagText::attribute("CLASS", rule.cssClass));
    const QString blockEnd = QStringLiteral("--></STYLE>");
    const QString text = ruleForClass(rule);
    if (target.findAnchor(blockEnd)) {
        target.assign(text + TagText::crlf + blockEnd);
        return;
    }
    if (target.findAnchor(QStringLiteral("</HEAD>")))
        target.assign(QStringLiteral("<STYLE") + TagText::attribute("TYPE", QStringLiteral("text/css"))
                      + QStringLiteral("><!--") + TagText::crlf + text + TagText::crlf + blockEnd + TagText::crlf
                      + QStringLiteral("</HEAD>"));
}

} // namespace Css
