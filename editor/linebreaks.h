#pragma once

#include <QString>
#include <QStringView>

// Line-break spellings. Inside the program a break is always CR LF (the editor's position
// model counts it as two characters); a QTextDocument wants one character per break; a file
// keeps whatever it was read with.
namespace LineBreaks {

// How many breaks of each spelling a text held when it was brought to CR LF.
struct Counts
{
    qsizetype crlf = 0;
    qsizetype other = 0; // lone LF, lone CR and the Unicode paragraph breaks
    bool firstIsCrlf = false;
};

// True when every break is already CR LF: nothing for toCrLf to do.
bool isCrLfOnly(QStringView text);

// CR LF, lone CR, lone LF, U+2029 and the two frame marks U+FDD0/U+FDD1 (each one break in
// a QTextDocument) all become CR LF. Returns the same shared string when nothing changes.
QString toCrLf(const QString &text, Counts *counts = nullptr);

// The text a QTextDocument takes: each CR LF becomes LF.
QString crLfToLf(QStringView text);

// Every CR LF, lone CR and lone LF written as `eol`.
QString withEol(QStringView text, QStringView eol);

} // namespace LineBreaks
