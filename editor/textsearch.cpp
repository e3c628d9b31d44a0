/*
 * Searches a SearchTarget line by line: the needle is normalised to CR LF breaks and split into
 * per-line parts. A one-part needle is matched inside a line; a longer one must end its first
 * line, equal each middle line and begin the line after. forward walks down from the line holding
 * `from`, backward walks up, and a hit's line offset becomes absolute through lineStart.
 */
#include "editor/textsearch.h"

#include "editor/searchtarget.h"

#include <QStringList>

#include <algorithm>

namespace TextSearch {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// QStringView::lastIndexOf reads a negative start as counted from the end and gives up
// on a start past the end; this takes a plain upper bound.
qsizetype lastStartingAtOrBefore(QStringView line, QStringView part, qsizetype maxStart,
                                 Qt::CaseSensitivity cs)
{
    // With a line of 10, a part of 3 and maxStart 20, from is 7, the last start that fits; a part
    // longer than the line gives a negative from and no hit.
    const qsizetype from = std::min(maxStart, line.size() - part.size());
    if (from < 0)
        return -1;
    return line.lastIndexOf(part, from, cs);
}

// Whether the lines after `line` hold the middle parts whole and the last part at their start.
bool restMatches(const SearchTarget &t, int line, const QStringList &parts, Qt::CaseSensitivity cs)
{
    const int last = int(parts.size()) - 1;
    // A needle of n parts needs n-1 lines after this one; too few lines left means no match.
    if (line + last >= t.lineCount())
        return false;
    for (int i = 1; i < last; ++i) {
        if (t.lineText(line + i).compare(parts.at(i), cs) != 0)
            return false;
    }
    return t.lineText(line + last).startsWith(parts.at(last), cs);
}

// Offset in `line` at which a needle of several lines would begin there, or -1.
qsizetype multiLineStart(const SearchTarget &t, int line, const QStringList &parts, Qt::CaseSensitivity cs)
{
    const QString text = t.lineText(line);
    // The first part must be the line's tail, so a match can begin only at this one offset: line
    // "ab cd" with first part "cd" gives 3.
    const qsizetype at = text.size() - parts.first().size();
    if (at < 0 || !text.endsWith(parts.first(), cs) || !restMatches(t, line, parts, cs))
        return -1;
    return at;
}

} // namespace

QString normalizedBreaks(const QString &text)
{
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')))
        return text;
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // A CR directly followed by LF is consumed as one break, so "a\r\nb", "a\rb" and
            // "a\nb" all become "a\r\nb".
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out += kCrLf;
        } else {
            out += c;
        }
    }
    return out;
}

qint64 forward(const SearchTarget &t, const QString &needle, qint64 from, Qt::CaseSensitivity cs)
{
    const QString normal = normalizedBreaks(needle);
    // A start beyond the text finds nothing, and a negative start is searched from 0.
    if (normal.isEmpty() || from > t.textLength())
        return -1;
    from = std::max<qint64>(from, 0);
    const int firstLine = t.lineOf(from);
    const qint64 firstOffset = from - t.lineStart(firstLine);
    const QStringList parts = normal.split(kCrLf);
    const int lines = t.lineCount();
    for (int line = firstLine; line < lines; ++line) {
        const qint64 minOffset = line == firstLine ? firstOffset : 0;
        qsizetype at = -1;
        if (parts.size() == 1) {
            const QString text = t.lineText(line);
            if (minOffset <= text.size())
                at = text.indexOf(normal, minOffset, cs);
        } else {
            at = multiLineStart(t, line, parts, cs);
            // A multi-line hit has a fixed start in its line, so on the first line one before
            // `from` is rejected and the next line is tried.
            if (at < minOffset)
                at = -1;
        }
        if (at >= 0)
            return t.lineStart(line) + at;
    }
    return -1;
}

qint64 backward(const SearchTarget &t, const QString &needle, qint64 from, Qt::CaseSensitivity cs)
{
    const QString normal = normalizedBreaks(needle);
    if (normal.isEmpty() || from < 0)
        return -1;
    // A start past the end is pulled back to textLength, so the last line is searched up to its
    // end.
    from = std::min(from, t.textLength());
    const int firstLine = t.lineOf(from);
    const qint64 firstOffset = from - t.lineStart(firstLine);
    const QStringList parts = normal.split(kCrLf);
    for (int line = firstLine; line >= 0; --line) {
        qsizetype at = -1;
        if (parts.size() == 1) {
            const QString text = t.lineText(line);
            at = lastStartingAtOrBefore(text, normal, line == firstLine ? firstOffset : text.size(), cs);
        } else {
            at = multiLineStart(t, line, parts, cs);
            if (line == firstLine && at > firstOffset)
                at = -1;
        }
        if (at >= 0)
            return t.lineStart(line) + at;
    }
    return -1;
}

} // namespace TextSearch
