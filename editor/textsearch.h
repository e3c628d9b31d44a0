#pragma once

#include <QString>
#include <QtGlobal>

class SearchTarget;

// Finding a text line by line, so that a search never copies the whole document. A
// searched text may hold line breaks in any spelling; it matches across lines.
namespace TextSearch {

// The first occurrence that begins at `from` or later; -1 when there is none.
qint64 forward(const SearchTarget &target, const QString &needle, qint64 from, Qt::CaseSensitivity cs);
// The last occurrence that begins at `from` or earlier; -1 when there is none.
qint64 backward(const SearchTarget &target, const QString &needle, qint64 from, Qt::CaseSensitivity cs);

// Every line-break spelling (CR LF, lone CR, lone LF) as CR LF, as the text holds them.
QString normalizedBreaks(const QString &text);

} // namespace TextSearch
