#pragma once

#include <QString>
#include <QStringList>

// Indentation of source lines: what Enter repeats when indentation is kept, and the lines of a
// selection moved one tab in or out.
namespace LineIndent {

// The spaces and tabs a line starts with.
QString leadingWhitespace(const QString &line);
// One tab more at the start of each line that holds anything.
QStringList indented(const QStringList &lines);
// One tab less: a leading tab, or else up to four leading spaces.
QStringList unindented(const QStringList &lines);

// The lines a selection covers, 0-based: a selection that ends at the very start of a line
// does not take that line in.
struct LineRange
{
    int first = 0;
    int last = 0;
};
LineRange selectedLines(int startLine, int endLine, int endColumn, bool hasSelection);

} // namespace LineIndent
