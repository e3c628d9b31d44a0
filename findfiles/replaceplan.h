#pragma once

#include "findfiles/foldersearch.h"

#include <QList>
#include <QString>

// One line to change, shown to the user before anything is written.
struct PlannedChange
{
    qsizetype line = 0;
    QString oldLine;
    QString newLine;
    bool ticked = true;
};

// The changes of one file, with the file as it was when searched.
struct FilePlan
{
    QString path;
    qint64 size = 0;
    QDateTime modified;
    QList<PlannedChange> changes;
};

enum class ReplaceOutcome { Changed, NothingTicked, ChangedOnDisk, TextDiffers, Failed };

namespace ReplacePlan {

// The changes a search's hits make, line by line (lines that the replacement leaves as they
// were are left out).
FilePlan plan(const FileHits &hits, const LineMatcher &matcher);

// The text with every ticked change made; nullopt when a line to change no longer reads as
// it did (the text changed since the search). Line breaks are kept as they are.
std::optional<QString> apply(const QString &text, const QList<PlannedChange> &changes);

// For a file no window holds: reads it with the editor's rules, makes the ticked changes and
// writes it back in its own encoding and line ends. A file whose size or time changed since
// the search is left alone. *error gets the reason of a failure.
ReplaceOutcome applyToFile(const FilePlan &plan, QString *error = nullptr);

} // namespace ReplacePlan
