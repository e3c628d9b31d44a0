/*
 * Tells element kinds apart by case-insensitive lookup in fixed name lists: void, phrasing
 * (inline) or raw text. Each query walks its own list and shares no state with the others.
 */
#include "htmlassist/htmlnames.h"

#include <QString>

namespace HtmlNames {

namespace {

// Linear search that ignores letter case, so "BR" and "br" both match; a name absent from the
// list, an empty one included, gives false.
bool listed(QStringView name, std::initializer_list<const char16_t *> names)
{
    for (const char16_t *n : names) {
        if (name.compare(QStringView(n), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

bool isVoid(QStringView name)
{
    return listed(name, {u"area", u"base", u"br", u"col", u"embed", u"hr", u"img", u"input", u"link",
                         u"meta", u"param", u"source", u"track", u"wbr", u"basefont", u"frame",
                         u"isindex", u"keygen"});
}

bool isInline(QStringView name)
{
    return listed(name, {u"a", u"abbr", u"b", u"bdi", u"bdo", u"br", u"button", u"cite", u"code",
                         u"data", u"dfn", u"em", u"i", u"img", u"input", u"kbd", u"label", u"mark",
                         u"q", u"s", u"samp", u"small", u"span", u"strong", u"sub", u"sup",
                         u"time", u"u", u"var", u"wbr", u"big", u"font", u"tt", u"del", u"ins"});
}

bool isRawText(QStringView name)
{
    return listed(name, {u"script", u"style"});
}

} // namespace HtmlNames
