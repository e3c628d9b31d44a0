#pragma once

#include <QList>
#include <QString>

// The files open when the program ended and the caret line of each, kept in the section
// [Session] of the settings file (Count, then File1/Line1 ...). A hand-edited section reads
// as far as it makes sense: a count that is no number reads as no files, an entry that is no
// absolute path is dropped, a line that is no number is line 1.
namespace SessionStore {

inline constexpr int kMaxFiles = 100;

struct Entry
{
    QString path;
    int line = 1;
    bool operator==(const Entry &o) const { return path == o.path && line == o.line; }
};

QList<Entry> read(const QString &iniPath);
bool write(const QString &iniPath, const QList<Entry> &entries);

} // namespace SessionStore
