/*
 * Takes the file's stat data, and compares stamps by existence, size, modification time and inode
 * together.
 */
#include "app/filestamp.h"

#include <QFile>
#include <sys/stat.h>

FileStamp FileStamp::of(const QString &path)
{
    FileStamp stamp;
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.size = info.st_size;
    // The time is cut to milliseconds: 10 s and 1,999,999 ns give 10001 ms, so changes less than a
    // millisecond apart look equal.
    stamp.modified = QDateTime::fromMSecsSinceEpoch(qint64(info.st_mtim.tv_sec) * 1000
                                                    + info.st_mtim.tv_nsec / 1000000);
    stamp.inode = info.st_ino;
    return stamp;
}

bool FileStamp::operator==(const FileStamp &other) const
{
    return exists == other.exists && size == other.size && modified == other.modified
           && inode == other.inode;
}
