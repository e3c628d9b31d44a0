#pragma once

#include <QString>
#include <QStringList>

// The line files the options window edits (reference lists and URL history lists):
// Windows-1250 with CR LF after every line.
namespace ListFile {

// The file's lines in order, without their line ends.
QStringList read(const QString &path);

struct WriteResult
{
    bool ok = false;
    // When a line holds a character Windows-1250 cannot, nothing is written and this is
    // the Czech message that says which line; when the file cannot be written, the one that
    // names the file and the reason. Empty otherwise.
    QString refusal;
};

// Replaces the file with the lines, each ending in CR LF, in one step (the old file stays
// whole when writing fails).
WriteResult write(const QString &path, const QStringList &lines);

} // namespace ListFile
