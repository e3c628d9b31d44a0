#pragma once

#include "tags/tagwrite.h"

// The table dialog: a TABLE start tag, an optional caption and a skeleton of rows and cells.

struct TableFields
{
    QString caption;
    QString align;
    QString bgcolor;
    QString cellpadding;
    QString cellspacing;
    QString frame;
    QString rules;
    QString height;
    QString width;
    QString border;
    QString rows;    // txtTr
    QString columns; // txtTd
    bool headerRow = false;    // chbRows
    bool headerColumn = false; // chbCols
};

// Cells above this make a document of megabytes that nobody means to type into.
constexpr qint64 kTableMaxCells = 100000;

// Empty when the counts can be written; otherwise the message that says why not (a count
// that is not a number, lies outside -32768..32767, or asks for too many cells).
QString tableCountProblem(const TableFields &f);
// The rows, each piece after a CR LF. Counts must have passed tableCountProblem.
QString tableRows(const TableFields &f);
// The following shape: the selection and "<TABLE", one piece per filled attribute, then
// ">" with the caption, the rows and "</TABLE>" in one piece. Nothing when the counts
// have a problem.
TagWrite writeTable(const TableFields &f, const QString &selection);
