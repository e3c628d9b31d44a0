/*
 * Maps chart codes through the Windows-1250 table to button captions, numeric references and grid
 * positions. Each text function first asks defined(), so codes out of range or unused by the code
 * page give empty strings.
 */
#include "tags/htmlsymbols.h"

#include "platform/cp1250.h"

namespace HtmlSymbols {

bool defined(int code)
{
    if (code < kFirst || code > kLast)
        return false;
    // The code page leaves a few bytes of 0x80-0x9F unused; they decode to C1 controls.
    const char16_t u = Cp1250::charFor(static_cast<unsigned char>(code)).unicode();
    // Anything that decodes into U+0080..U+009F counts as a hole in the chart.
    return !(u >= 0x80 && u < 0xA0);
}

QString caption(int code)
{
    return defined(code) ? QString(Cp1250::charFor(static_cast<unsigned char>(code))) : QString();
}

QString reference(int code)
{
    if (!defined(code))
        return {};
    // Code 232 gives "&#0269;".
    return QStringLiteral("&#0") + QString::number(Cp1250::charFor(static_cast<unsigned char>(code)).unicode())
        + QLatin1Char(';');
}

QString referenceOf(const QString &character)
{
    if (character.size() != 1)
        return {};
    const int code = Cp1250::byteFor(character.at(0));
    return defined(code) ? reference(code) : QString();
}

// The grid has kColumns = 21. Code 33 is column 0, row 0; code 54 starts row 1; code 255 sits at
// column 12, row 10.
int column(int code)
{
    return (code - kFirst) % kColumns;
}

int row(int code)
{
    return (code - kFirst) / kColumns;
}

} // namespace HtmlSymbols
