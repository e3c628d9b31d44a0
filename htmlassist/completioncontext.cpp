/*
 * Decides from the text before the caret what kind of completion applies, then builds its list.
 * CompletionContext::at checks, in order, for an unclosed comment and for an open style or script
 * element. It then uses the last '<' to tell an element name, an end tag name or a place inside a
 * start tag. CSS is classified by cssAt from the last brace, semicolon and colon.
 * Completion::items maps each kind to entries from HtmlData, the innermost open element, or the
 * given file names.
 */
#include "htmlassist/completioncontext.h"

#include "htmlassist/htmldata.h"
#include "htmlassist/htmlnames.h"
#include "htmlassist/tagediting.h"

namespace {

using Kind = CompletionContext::Kind;

bool isNameChar(QChar c)
{
    // Unlike the abbreviation rules, this accepts any Unicode letter and also '.'.
    return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u':' || c == u'.';
}

// The name characters at the end of `text`.
QString trailingName(QStringView text)
{
    qsizetype i = text.size();
    // At most 64 characters are taken.
    while (i > 0 && isNameChar(text.at(i - 1)) && text.size() - i < 64)
        --i;
    return text.mid(i).toString();
}

// Inside <style> or <script>: the offset just after its start tag, else -1.
qsizetype rawTextStart(QStringView before, QLatin1String name)
{
    const QString open = QLatin1String("<") + name;
    // Finds the last "<name", case-insensitively. A "</name" after it means the element is closed.
    // For "<style>a{" the result is 7, just past the '>'; while that '>' is still missing the
    // result is -1, so tag completion applies instead.
    const qsizetype start = before.lastIndexOf(open, -1, Qt::CaseInsensitive);
    if (start < 0)
        return -1;
    if (before.indexOf(QString(QLatin1String("</") + name), start, Qt::CaseInsensitive) >= 0)
        return -1;
    const qsizetype gt = before.indexOf(u'>', start);
    return gt < 0 ? -1 : gt + 1;
}

// The word of a property or keyword at the end of `text`.
QString trailingCssWord(QStringView text)
{
    qsizetype i = text.size();
    while (i > 0 && (text.at(i - 1).isLetterOrNumber() || text.at(i - 1) == u'-') && text.size() - i < 64)
        --i;
    return text.mid(i).toString();
}

CompletionContext cssAt(QStringView css)
{
    CompletionContext c;
    const qsizetype comment = css.lastIndexOf(QLatin1String("/*"));
    // An unclosed CSS comment gives no completion.
    if (comment >= 0 && css.indexOf(QLatin1String("*/"), comment) < 0)
        return c;
    const qsizetype open = css.lastIndexOf(u'{');
    const qsizetype close = css.lastIndexOf(u'}');
    if (open < 0 || close > open)
        return c; // a selector, not a declaration
    const qsizetype semicolon = css.lastIndexOf(u';');
    // The declaration starts after the later of the last '{' and the last ';'. For "p { color: re"
    // that gives a CssValue for "color" with the prefix "re".
    const QStringView declaration = css.mid(std::max(open, semicolon) + 1);
    const qsizetype colon = declaration.indexOf(u':');
    c.prefix = trailingCssWord(declaration);
    if (colon < 0) {
        // Other words before the current one with no colon, as in "p{fo o", give no completion.
        if (!declaration.trimmed().isEmpty() && declaration.trimmed() != c.prefix)
            return CompletionContext{};
        c.kind = Kind::CssProperty;
    } else {
        c.kind = Kind::CssValue;
        c.property = declaration.left(colon).trimmed().toString().toLower();
    }
    return c;
}

// The inside of a start tag after its name: attribute names, or a value being written.
CompletionContext inStartTag(const QString &element, QStringView rest)
{
    CompletionContext c;
    // Walks the name[=value] pairs. Finished names go lowercase into written, while prefix keeps
    // the case as typed. For ' href="a.h' the result is an AttributeValue of href with the prefix
    // "a.h".
    c.element = element.toLower();
    QString lastName;
    qsizetype i = 0;
    while (i < rest.size()) {
        const QChar ch = rest.at(i);
        if (ch.isSpace() || ch == u'/') {
            ++i;
            continue;
        }
        const qsizetype nameStart = i;
        while (i < rest.size() && !rest.at(i).isSpace() && rest.at(i) != u'=' && rest.at(i) != u'/')
            ++i;
        lastName = rest.mid(nameStart, i - nameStart).toString().toLower();
        // A name that reaches the end of the text is still being typed, so it is not added to
        // written.
        if (i == rest.size()) {
            c.kind = Kind::AttributeName;
            c.prefix = rest.mid(nameStart).toString();
            return c;
        }
        c.written << lastName;
        while (i < rest.size() && rest.at(i).isSpace())
            ++i;
        // A name without '=' is finished; the loop goes on to the next name.
        if (i == rest.size() || rest.at(i) != u'=')
            continue;
        ++i;
        while (i < rest.size() && rest.at(i).isSpace())
            ++i;
        c.attribute = lastName;
        if (i == rest.size()) {
            c.kind = Kind::AttributeValue; // "=" with nothing yet
            return c;
        }
        const QChar quote = rest.at(i);
        if (quote == u'"' || quote == u'\'') {
            const qsizetype end = rest.indexOf(quote, i + 1);
            if (end < 0) {
                c.kind = Kind::AttributeValue;
                c.prefix = rest.mid(i + 1).toString();
                return c;
            }
            // A closed quoted value is skipped as a whole.
            i = end + 1;
        } else {
            const qsizetype valueStart = i;
            while (i < rest.size() && !rest.at(i).isSpace())
                ++i;
            if (i == rest.size()) {
                c.kind = Kind::AttributeValue;
                c.prefix = rest.mid(valueStart).toString();
                return c;
            }
        }
    }
    // After complete pairs, a new attribute name begins with an empty prefix.
    c.kind = Kind::AttributeName;
    return c;
}

} // namespace

CompletionContext CompletionContext::at(QStringView before, bool css)
{
    if (css)
        return cssAt(before);
    const qsizetype comment = before.lastIndexOf(QLatin1String("<!--"));
    if (comment >= 0 && before.indexOf(QLatin1String("-->"), comment) < 0)
        return {};
    const qsizetype style = rawTextStart(before, QLatin1String("style"));
    // Inside an open style element, the CSS from just after its start tag decides the context.
    if (style >= 0)
        return cssAt(before.mid(style));
    if (rawTextStart(before, QLatin1String("script")) >= 0)
        return {};

    // In "a<b>text" the last '<' is followed by "b>", which the checks below reject, so text after
    // a tag gives nothing.
    const qsizetype lt = before.lastIndexOf(u'<');
    if (lt < 0)
        return {};
    const QStringView tag = before.mid(lt + 1);
    CompletionContext c;
    if (tag.startsWith(u'/')) {
        const QStringView name = tag.mid(1);
        // An end tag qualifies only while everything after "</" is name characters. The open
        // element is looked up in the text before the '<'.
        if (trailingName(name).size() != name.size())
            return {};
        c.kind = Kind::EndTagName;
        c.prefix = name.toString();
        c.openElement = TagEditing::innermostOpen(before.left(lt));
        return c;
    }
    if (trailingName(tag).size() == tag.size()) {
        // A lone '<' gives an ElementName with an empty prefix; otherwise the name must start with
        // a letter.
        if (!tag.isEmpty() && !tag.at(0).isLetter())
            return {};
        c.kind = Kind::ElementName;
        c.prefix = tag.toString();
        return c;
    }
    qsizetype nameEnd = 0;
    while (nameEnd < tag.size() && isNameChar(tag.at(nameEnd)))
        ++nameEnd;
    // The name must be followed by whitespace, so "<p/" gives nothing. nameEnd is inside tag here,
    // because the branch above took the all-name case.
    if (nameEnd == 0 || !tag.at(0).isLetter() || !tag.at(nameEnd).isSpace())
        return {};
    // A '>' outside quotes ends the tag: the caret is in text.
    QChar quote;
    for (const QChar ch : tag) {
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
        } else if (ch == u'"' || ch == u'\'') {
            quote = ch;
        } else if (ch == u'>') {
            return {};
        }
    }
    return inStartTag(tag.left(nameEnd).toString(), tag.mid(nameEnd));
}

namespace Completion {

bool takesAddress(const QString &attribute)
{
    // Compared exactly; inStartTag has already lowercased the attribute name.
    return attribute == u"href" || attribute == u"src" || attribute == u"action" || attribute == u"poster"
           || attribute == u"data" || attribute == u"cite";
}

QList<CompletionItem> items(const CompletionContext &c, const QStringList &files)
{
    QList<CompletionItem> list;
    switch (c.kind) {
    case Kind::None:
        break;
    case Kind::ElementName:
        for (const HtmlData::Item &e : HtmlData::elements())
            list.append({e.name, e.description, e.name, 0});
        break;
    case Kind::EndTagName: {
        if (!c.openElement.isEmpty())
            list.append({c.openElement, QStringLiteral("uzavře otevřený prvek"), c.openElement + u'>', 0});
        for (const HtmlData::Item &e : HtmlData::elements()) {
            if (e.name != c.openElement && !HtmlNames::isVoid(e.name))
                list.append({e.name, e.description, e.name + u'>', 0});
        }
        break;
    }
    case Kind::AttributeName:
        for (const HtmlData::Item &a : HtmlData::attributes(c.element)) {
            // Attributes already written in the tag are left out.
            if (!c.written.contains(a.name))
                list.append({a.name, a.description, a.name + QLatin1String("=\"\""), 1});
        }
        break;
    case Kind::AttributeValue:
        for (const QString &v : HtmlData::values(c.element, c.attribute))
            list.append({v, QString(), v, 0});
        if (takesAddress(c.attribute)) {
            // File names follow the value list only for address attributes. Names ending in '/'
            // get the folder description.
            for (const QString &f : files)
                list.append({f, f.endsWith(u'/') ? QStringLiteral("složka") : QStringLiteral("soubor"), f, 0});
        }
        break;
    case Kind::CssProperty:
        for (const HtmlData::Item &p : HtmlData::cssProperties())
            list.append({p.name, p.description, p.name + QLatin1String(": "), 0});
        break;
    case Kind::CssValue:
        for (const QString &v : HtmlData::cssValues(c.property))
            list.append({v, QString(), v, 0});
        break;
    }
    return list;
}

} // namespace Completion
