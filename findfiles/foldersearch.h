#pragma once

#include "editor/linematcher.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

// Where to look: a folder, file name patterns and whether subfolders count.
struct FolderScope
{
    QString folder;
    QStringList patterns; // "*.htm" ...; empty means every file
    bool subfolders = true;

    // "*.htm;*.html, *.css" into its patterns.
    static QStringList patternsFrom(const QString &text);
};

struct LineHit
{
    qsizetype line = 0; // 0-based
    QString text;       // the whole line, without its break
    QList<LineMatch> matches;
};

// The matches of one file, with the file as it was when searched.
struct FileHits
{
    QString path;
    qint64 size = 0;
    QDateTime modified;
    QList<LineHit> lines;
};

struct SearchTally
{
    int searched = 0;
    int binary = 0;     // held NUL bytes, or RTF: not searched
    int tooLarge = 0;   // over the editor's size limit
    int unreadable = 0;
    QStringList timedOut; // stopped after the per-file time limit
    qint64 matches = 0;
    bool capped = false;  // the list stopped at kMaxMatches
    bool cancelled = false;
};

namespace FolderSearch {

// More matches than this are counted but not listed.
inline constexpr qint64 kMaxMatches = 100000;

// Every file of the scope, in a stable order; links to folders are not followed, so a loop
// of links cannot trap the walk.
QStringList files(const FolderScope &scope, const std::atomic_bool &cancel);

// Searches the scope in the caller's thread; onFile gets each file that has matches.
SearchTally run(const FolderScope &scope, const LineMatcher &matcher, const std::atomic_bool &cancel,
                const std::function<void(const FileHits &)> &onFile, int perFileMilliseconds = 10000);

// One text (lines broken by CR LF, LF or CR) searched; false when the time limit ran out.
bool searchText(const QString &text, const LineMatcher &matcher, QList<LineHit> *hits,
                qint64 *matchCount, qint64 deadlineMs = -1);

} // namespace FolderSearch
