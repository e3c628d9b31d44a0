/*
 * Converts margins between inches and the texts of the page setup combo boxes, whose entries run
 * from 0 to 4 inches in 0.05 steps, 81 in all. read turns the four texts back into margins. It
 * stops at the first box that is not a number in range, or at margins that fill the printable
 * width or height, and gives a Czech message for it.
 */
#include "print/pagesetupfields.h"

#include <algorithm>
#include <cmath>

namespace PageSetup {

QString marginText(double inches, const QLocale &locale)
{
    // Always two decimals in the locale's format, so 0.05 is "0,05" in Czech.
    return locale.toString(inches, 'f', 2);
}

QStringList marginEntries(const QLocale &locale)
{
    QStringList entries;
    entries.reserve(kEntries);
    for (int i = 0; i < kEntries; ++i)
        entries << marginText(i * kStep, locale);
    return entries;
}

// Rounds to the nearest step. For example, 1.23 / 0.05 = 24.6 rounds to entry 25 ("1,25").
// Negative values give 0, values above 4 give 80, and NaN or infinity give 0.
int entryIndex(double inches)
{
    if (!std::isfinite(inches))
        return 0;
    return int(std::clamp(std::lround(inches / kStep), 0L, long(kEntries - 1)));
}

PageSetupFields fieldsFor(const PageMarginsInches &m, const QLocale &locale)
{
    const auto entry = [&](double v) { return marginText(entryIndex(v) * kStep, locale); };
    return {entry(m.left), entry(m.right), entry(m.top), entry(m.bottom)};
}

namespace {

// Tries the user's locale first and then the C locale, so "1.5" is read in a Czech locale too.
// Surrounding spaces are ignored, and infinite or NaN values count as not a number.
std::optional<double> number(const QString &text, const QLocale &locale)
{
    const QString t = text.trimmed();
    bool ok = false;
    double value = locale.toDouble(t, &ok);
    if (!ok)
        value = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Indexes 0..3 follow the same left, right, top, bottom order as the texts in read.
QString names(int index)
{
    static const char *const kNames[] = {"Levý", "Pravý", "Horní", "Dolní"};
    return QString::fromUtf8(kNames[index]);
}

} // namespace

PageSetupResult read(const PageSetupFields &fields, const QSizeF &printableInches,
                     const QLocale &locale)
{
    const QString *texts[] = {&fields.left, &fields.right, &fields.top, &fields.bottom};
    double values[4] = {};
    for (int i = 0; i < 4; ++i) {
        const auto v = number(*texts[i], locale);
        // Both ends are inclusive, so 0 and 4 are accepted.
        if (!v || *v < 0 || *v > kMaximum) {
            return {std::nullopt,
                    QStringLiteral("%1 okraj musí být číslo od %2 do %3 palců.")
                        .arg(names(i), marginText(0, locale), marginText(kMaximum, locale))};
        }
        values[i] = *v;
    }
    const PageMarginsInches margins{values[0], values[1], values[2], values[3]};
    // The sum must be strictly less than the printable size. An 8-inch-wide area with 4-inch left
    // and right margins is refused.
    if (margins.left + margins.right >= printableInches.width()) {
        return {std::nullopt,
                QStringLiteral("Levý a pravý okraj (%1 in) nenechávají na šířku stránky "
                               "(%2 in) žádné místo pro text.")
                    .arg(marginText(margins.left + margins.right, locale),
                         marginText(printableInches.width(), locale))};
    }
    if (margins.top + margins.bottom >= printableInches.height()) {
        return {std::nullopt,
                QStringLiteral("Horní a dolní okraj (%1 in) nenechávají na výšku stránky "
                               "(%2 in) žádné místo pro text.")
                    .arg(marginText(margins.top + margins.bottom, locale),
                         marginText(printableInches.height(), locale))};
    }
    return {margins, QString()};
}

} // namespace PageSetup
