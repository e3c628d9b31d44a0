/*
 * Validates the row and column counts of the table dialog and writes the TABLE skeleton. number()
 * parses a count, counts() rounds both counts, tableCountProblem() rejects bad or oversized
 * tables, and tableRows() picks one of several row layouts. writeTable() reruns the check before
 * building, so rows are never written from counts that failed it.
 */
#include "tags/tabletag.h"

#include <QLocale>

#include <cmath>
#include <optional>

using namespace TagText;

namespace {

// Each piece starts with CR LF. kShortData is indented two spaces instead of three and is used
// only when rows are filled, columns are not, and neither header is chosen.
const QString kRowStart = QStringLiteral("\r\n <TR>");
const QString kRowEnd = QStringLiteral("\r\n </TR>");
const QString kHead = QStringLiteral("\r\n   <TH></TH>");
const QString kData = QStringLiteral("\r\n   <TD></TD>");
const QString kShortData = QStringLiteral("\r\n  <TD></TD>");

// A filled count as a number; std::nullopt when it is not one.
std::optional<double> number(const QString &text)
{
    const QString t = text.trimmed();
    bool ok = false;
    // The C locale is tried first, so "2.5" reads the same under any system locale. If that fails,
    // commas become dots, so "2,5" gives 2.5. An infinite or NaN result counts as not a number.
    double v = QLocale::c().toDouble(t, &ok);
    if (!ok) {
        // A Czech writer may type a decimal comma.
        QString comma = t;
        comma.replace(QLatin1Char(','), QLatin1Char('.'));
        v = QLocale::c().toDouble(comma, &ok);
    }
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Rounded to a whole number, halves to the even neighbour.
qint64 roundEven(double v)
{
    // 2.5 gives 2, 3.5 gives 4.
    return qint64(std::nearbyint(v)); // the default rounding mode rounds halves to even
}

// Rounded counts, each 0 when not filled. The minus-one values are rounded from v − 1 on their
// own, so a half can differ from r − 1: rows "2.5" give r = 2 but rMinus1 = roundEven(1.5) = 2.
struct Counts
{
    bool rowsFilled = false;
    bool columnsFilled = false;
    qint64 r = 0, rMinus1 = 0;
    qint64 c = 0, cMinus1 = 0;
};

Counts counts(const TableFields &f)
{
    Counts k;
    k.rowsFilled = !f.rows.isEmpty();
    k.columnsFilled = !f.columns.isEmpty();
    if (k.rowsFilled) {
        // A filled text that is not a number counts as 0 here; tableCountProblem rejects it before
        // anything is written.
        const double v = number(f.rows).value_or(0);
        k.r = roundEven(v);
        k.rMinus1 = roundEven(v - 1);
    }
    if (k.columnsFilled) {
        const double v = number(f.columns).value_or(0);
        k.c = roundEven(v);
        k.cMinus1 = roundEven(v - 1);
    }
    return k;
}

void repeat(QString &out, const QString &piece, qint64 times)
{
    // A zero or negative count appends nothing.
    for (qint64 i = 0; i < times; ++i)
        out += piece;
}

void row(QString &out, const QString &cells)
{
    out += kRowStart;
    out += cells;
    out += kRowEnd;
}

QString cells(const QString &first, qint64 firstCount, const QString &rest, qint64 restCount)
{
    QString out;
    repeat(out, first, firstCount);
    repeat(out, rest, restCount);
    return out;
}

} // namespace

QString tableCountProblem(const TableFields &f)
{
    const QString range = QStringLiteral("Počet řádků i sloupců musí být číslo, nejvýše 32767.");
    for (const QString *text : {&f.rows, &f.columns}) {
        // An empty count skips the check and counts as 1 below.
        if (text->isEmpty())
            continue;
        const std::optional<double> v = number(*text);
        if (!v || roundEven(*v) < -32768 || roundEven(*v) > 32767)
            return range;
    }
    const Counts k = counts(f);
    // Negative rows count as 0 and columns below 1 count as 1. So 400 × 300 gives 120000 cells and
    // is refused, while −5 × 3 gives 0 and passes.
    const qint64 rows = k.rowsFilled ? qMax<qint64>(k.r, 0) : 1;
    const qint64 columns = k.columnsFilled ? qMax<qint64>(k.c, 1) : 1;
    if (rows * columns > kTableMaxCells)
        return QStringLiteral("Tabulka %1 × %2 by byla příliš velká. Vložit lze nejvýše %3 buněk "
                              "(řádky × sloupce).")
            .arg(rows).arg(columns).arg(kTableMaxCells);
    return {};
}

QString tableRows(const TableFields &f)
{
    const Counts k = counts(f);
    QString out;
    // Without a row count, exactly one row is written. It holds all header cells when headerRow is
    // set; otherwise, with headerColumn, it holds one header cell followed by data cells.
    if (!k.rowsFilled) {
        QString inner;
        if (f.headerRow)
            inner = k.columnsFilled ? cells(kHead, k.c, {}, 0) : kHead;
        else if (!k.columnsFilled)
            inner = f.headerColumn ? kHead : kData;
        else if (f.headerColumn)
            inner = cells(kHead, 1, kData, k.cMinus1);
        else
            inner = cells(kData, k.c, {}, 0);
        row(out, inner);
        return out;
    }
    // Without a header row, the same row is repeated r times, and a negative r writes none.
    if (!f.headerRow) {
        QString inner;
        if (!k.columnsFilled)
            inner = f.headerColumn ? kHead : kShortData;
        else if (f.headerColumn)
            inner = cells(kHead, 1, kData, k.cMinus1);
        else
            inner = cells(kData, k.c, {}, 0);
        for (qint64 i = 0; i < k.r; ++i)
            row(out, inner);
        return out;
    }
    // With a header row, the first row holds header cells and rMinus1 more rows follow. For
    // example, rows 3 and columns 4 with both headers give one row of four TH, then two rows of
    // one TH and three TD.
    if (!k.columnsFilled) {
        row(out, kHead);
        const QString inner = f.headerColumn ? kHead : kData;
        for (qint64 i = 0; i < k.rMinus1; ++i)
            row(out, inner);
        return out;
    }
    row(out, cells(kHead, k.c, {}, 0));
    const QString inner = f.headerColumn ? cells(kHead, 1, kData, k.cMinus1) : cells(kData, k.c, {}, 0);
    for (qint64 i = 0; i < k.rMinus1; ++i)
        row(out, inner);
    return out;
}

TagWrite writeTable(const TableFields &f, const QString &selection)
{
    // The check is repeated here, so a caller that skipped tableCountProblem still gets nothing
    // for bad counts.
    if (!tableCountProblem(f).isEmpty())
        return TagWrite::nothing();
    QString tail = QStringLiteral(">");
    // The caption and the rows follow the ">" of the start tag in one piece, ahead of "</TABLE>".
    if (!f.caption.isEmpty())
        tail += crlf + QStringLiteral("   <CAPTION>") + f.caption + QStringLiteral("</CAPTION>");
    tail += tableRows(f);
    tail += crlf + QStringLiteral("</TABLE>");
    return following(selection, QStringLiteral("<TABLE"),
                     {attributeIfFilled("ALIGN", f.align), attributeIfFilled("BORDER", f.border),
                      attributeIfFilled("BGCOLOR", f.bgcolor), attributeIfFilled("CELLPADDING", f.cellpadding),
                      attributeIfFilled("CELLSPACING", f.cellspacing), attributeIfFilled("FRAME", f.frame),
                      attributeIfFilled("RULES", f.rules), attributeIfFilled("HEIGHT", f.height),
                      attributeIfFilled("WIDTH", f.width)},
                     tail);
}
