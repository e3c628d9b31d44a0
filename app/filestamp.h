#pragma once

#include <QDateTime>
#include <QString>

// What a file on disk looked like at one moment: enough to tell that another program
// changed, replaced or removed it since.
struct FileStamp
{
    bool exists = false;
    qint64 size = -1;
    QDateTime modified;
    quint64 inode = 0;

    static FileStamp of(const QString &path);
    bool operator==(const FileStamp &other) const;
    bool operator!=(const FileStamp &other) const { return !(*this == other); }
};
