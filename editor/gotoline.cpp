#include "editor/gotoline.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace GoToLine {

namespace {

// A whole number, clamped to 1 .. high; nothing when the text is not one.
std::optional<int> clampedNumber(const QString &text, int high)
{
    QString digits = text.trimmed();
    bool negative = false;
    if (digits.startsWith(u'-') || digits.startsWith(u'+')) {
        negative = digits.startsWith(u'-');
        digits = digits.mid(1);
    }
    if (digits.isEmpty())
        return std::nullopt;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    // Any negative number, of any length, goes to 1.
    if (negative)
        return 1;
    // More digits than any line count: the last line, without overflowing.
    if (digits.size() > 9)
        return high;
    // Nine digits at most stay below the int maximum, so toInt cannot overflow; a high below 1
    // still yields 1.
    return std::clamp(digits.toInt(), 1, std::max(1, high));
}

} // namespace

Target parse(const QString &text, int lineCount)
{
    Target target;
    const QString trimmed = text.trimmed();
    // Empty input returns ok false with an empty message.
    if (trimmed.isEmpty())
        return target;
    const int colon = trimmed.indexOf(u':');
    const QString linePart = colon < 0 ? trimmed : trimmed.left(colon);
    const std::optional<int> line = clampedNumber(linePart, lineCount);
    std::optional<int> column = 1;
    // The text after the colon must also be a number, so "412:" and "412:x" are both refused; the
    // column is bounded above only by the int maximum.
    if (colon >= 0)
        column = clampedNumber(trimmed.mid(colon + 1), std::numeric_limits<int>::max());
    if (!line || !column) {
        // The echoed input is cut to 40 characters.
        target.message = QStringLiteral("„%1“ není číslo řádku. Zadejte číslo od 1 do %2, "
                                        "případně i sloupec za dvojtečkou (například 412:5).")
                             .arg(trimmed.left(40))
                             .arg(std::max(1, lineCount));
        return target;
    }
    target.ok = true;
    target.line = *line;
    target.column = *column;
    return target;
}

QString prompt(int lineCount)
{
    return QStringLiteral("Číslo řádku (1 až %1), případně :sloupec:").arg(std::max(1, lineCount));
}

} // namespace GoToLine
