#pragma once

#include <QString>

struct stat;

// What a file on disk looked like at one moment: enough to tell that another program
// changed, replaced or removed it since, and which file it is whatever name reaches it.
struct FileStamp
{
    bool exists = false;
    qint64 size = -1;
    qint64 modifiedNs = 0; // nanoseconds since the epoch
    quint64 device = 0;
    quint64 inode = 0;

    static FileStamp of(const QString &path);
    // Of a file already open: the file that is read, whatever happens to its name meanwhile.
    static FileStamp ofDescriptor(int fd);
    static FileStamp fromStat(const struct stat &info);

    // The same file (device and inode), through whatever name or link.
    bool sameFileAs(const FileStamp &other) const
    {
        return exists && other.exists && device == other.device && inode == other.inode;
    }

    // A line of text that parse() turns back into the stamp (kept in recovery copies).
    QString toText() const;
    static FileStamp parse(const QString &text);

    bool operator==(const FileStamp &other) const;
    bool operator!=(const FileStamp &other) const { return !(*this == other); }
};
