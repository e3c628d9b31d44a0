/*
 * Records a file's size, modification time in nanoseconds, device and inode from one stat call,
 * either by path or from an open descriptor. The stamps can be compared to spot a change or a
 * replacement, or turned into one line of text and parsed back. A stamp whose stat failed keeps
 * the defaults: exists false and size -1.
 */
#include "platform/filestamp.h"

#include <QFile>
#include <QStringList>

#include <sys/stat.h>

FileStamp FileStamp::fromStat(const struct stat &info)
{
    FileStamp stamp;
    stamp.exists = true;
    stamp.size = info.st_size;
    // Seconds and nanoseconds are joined into one count: tv_sec 2 with tv_nsec 5 gives 2000000005.
    stamp.modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    return stamp;
}

FileStamp FileStamp::of(const QString &path)
{
    struct stat info {};
    // An empty path or a failed stat, such as a file that is gone, gives the default stamp with
    // exists false.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return fromStat(info);
}

FileStamp FileStamp::ofDescriptor(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return {};
    return fromStat(info);
}

QString FileStamp::toText() const
{
    if (!exists)
        return QString();
    // Four numbers joined by single spaces, e.g. "120 2000000005 2049 77". A missing file gives an
    // empty string, which parse() turns back into a missing-file stamp because it splits into no
    // parts.
    return QStringLiteral("%1 %2 %3 %4").arg(size).arg(modifiedNs).arg(device).arg(inode);
}

FileStamp FileStamp::parse(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 4)
        return {};
    bool ok[4] = {};
    FileStamp stamp;
    stamp.size = parts[0].toLongLong(&ok[0]);
    stamp.modifiedNs = parts[1].toLongLong(&ok[1]);
    stamp.device = parts[2].toULongLong(&ok[2]);
    stamp.inode = parts[3].toULongLong(&ok[3]);
    // One unreadable number makes the whole stamp count as missing rather than partly filled.
    if (!(ok[0] && ok[1] && ok[2] && ok[3]))
        return {};
    stamp.exists = true;
    return stamp;
}

bool FileStamp::operator==(const FileStamp &other) const
{
    // Two missing-file stamps compare equal, because both keep the same default fields.
    return exists == other.exists && size == other.size && modifiedNs == other.modifiedNs
           && device == other.device && inode == other.inode;
}
