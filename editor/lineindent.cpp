/*
 * Helpers for keeping and shifting indentation; each takes strings and returns new ones, leaving
 * its input unchanged.
 */
#include "editor/lineindent.h"

namespace LineIndent {

QString leadingWhitespace(const QString &line)
{
    int n = 0;
    while (n < line.size() && (line.at(n) == u' ' || line.at(n) == u'\t'))
        ++n;
    return line.left(n);
}

QStringList indented(const QStringList &lines)
{
    QStringList out;
    out.reserve(lines.size());
    for (const QString &line : lines)
        out << (line.isEmpty() ? line : QLatin1Char('\t') + line);
    return out;
}

QStringList unindented(const QStringList &lines)
{
    QStringList out;
    out.reserve(lines.size());
    for (const QString &line : lines) {
        int cut = 0;
        if (line.startsWith(u'\t')) {
            cut = 1;
        } else {
            // Example: six spaces and then x lose four spaces and keep two.
            while (cut < 4 && cut < line.size() && line.at(cut) == u' ')
                ++cut;
        }
        out << line.mid(cut);
    }
    return out;
}

LineRange selectedLines(int startLine, int endLine, int endColumn, bool hasSelection)
{
    LineRange range{startLine, endLine};
    if (hasSelection && endLine > startLine && endColumn == 0)
        range.last = endLine - 1;
    return range;
}

} // namespace LineIndent
