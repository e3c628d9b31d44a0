#include "platform/fileaccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

constexpr qint64 kChunk = qint64(1) << 20;

QString systemText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

QString czechFor(int code)
{
    switch (code) {
    case ENOSPC: return QStringLiteral("Disk je plný");
    case EDQUOT: return QStringLiteral("Byla překročena disková kvóta");
    case EACCES:
    case EPERM: return QStringLiteral("Přístup odepřen");
    case EROFS: return QStringLiteral("Disk je jen pro čtení");
    case ENOENT: return QStringLiteral("Soubor nebo složka neexistuje");
    case ENOTDIR: return QStringLiteral("Část cesty není složka");
    case EISDIR: return QStringLiteral("Je to složka, ne soubor");
    case ENAMETOOLONG: return QStringLiteral("Název je příliš dlouhý");
    case EFBIG: return QStringLiteral("Soubor je příliš velký");
    case EIO: return QStringLiteral("Chyba vstupu nebo výstupu disku");
    case EMFILE:
    case ENFILE: return QStringLiteral("Je otevřeno příliš mnoho souborů");
    case ELOOP: return QStringLiteral("Příliš mnoho symbolických odkazů");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("Soubor je používán");
    case ENOMEM: return QStringLiteral("Nedostatek paměti");
    case EXDEV: return QStringLiteral("Soubor nelze přesunout na jiný disk");
    default: return QStringLiteral("Systémová chyba %1").arg(code);
    }
}

QString megabytes(qint64 bytes)
{
    return QString::number((bytes + (1 << 20) - 1) >> 20);
}

QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("Je to složka, ne soubor");
    if (S_ISFIFO(mode))
        return QStringLiteral("Je to roura (FIFO), ne obyčejný soubor");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("Je to zařízení, ne obyčejný soubor");
    if (S_ISSOCK(mode))
        return QStringLiteral("Je to socket, ne obyčejný soubor");
    return QStringLiteral("Není to obyčejný soubor");
}

FileProblem typeProblem(const struct stat &st, qint64 limit)
{
    if (S_ISDIR(st.st_mode))
        return {FileProblem::Kind::Folder};
    if (!S_ISREG(st.st_mode)) {
        FileProblem problem{FileProblem::Kind::NotRegular};
        problem.code = int(st.st_mode & S_IFMT);
        return problem;
    }
    if (st.st_size > limit)
        return {FileProblem::Kind::TooLarge, 0, qint64(st.st_size), limit};
    return {};
}

} // namespace

QString FileProblem::reason() const
{
    if (!safetyCopy.isEmpty()) {
        FileProblem plain = *this;
        plain.safetyCopy.clear();
        return QStringLiteral("%1; původní obsah souboru je uložen v „%2“").arg(plain.reason(), safetyCopy);
    }
    switch (kind) {
    case Kind::None: return QString();
    case Kind::System: return QStringLiteral("%1 (%2)").arg(czechFor(code), systemText(code));
    case Kind::Folder: return kindOf(S_IFDIR);
    case Kind::NotRegular: return kindOf(mode_t(code));
    case Kind::TooLarge:
        return QStringLiteral("Soubor je příliš velký (%1 MB, nejvýše %2 MB)")
            .arg(megabytes(done), megabytes(total));
    case Kind::ShortWrite:
        return QStringLiteral("Zapsala se jen část souboru (%1 z %2 bajtů)").arg(done).arg(total);
    case Kind::Cancelled: return QStringLiteral("Zrušeno");
    }
    return QString();
}

FileBytes readRegularFile(const QString &path, qint64 limit, const FileProgress &progress)
{
    FileBytes result;
    const QByteArray name = QFile::encodeName(path);
    // Looked at before opening (opening some devices does something), and again on what was
    // opened, which cannot be swapped any more. Non-blocking: a FIFO does not wait for a writer.
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) {
        result.problem = FileProblem::system(errno);
        return result;
    }
    if (!(result.problem = typeProblem(st, limit)).ok())
        return result;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        result.problem = FileProblem::system(errno);
        return result;
    }
    const auto fail = [&](FileProblem problem) {
        ::close(fd);
        result.bytes.clear();
        result.problem = problem;
        return result;
    };
    if (::fstat(fd, &st) != 0)
        return fail(FileProblem::system(errno));
    if (const FileProblem problem = typeProblem(st, limit); !problem.ok())
        return fail(problem);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    result.stamp = FileStamp::fromStat(st);

    const qint64 expected = st.st_size;
    result.bytes.reserve(expected);
    for (;;) {
        if (progress && !progress(result.bytes.size(), expected))
            return fail({FileProblem::Kind::Cancelled});
        // A file still growing is read up to the limit and one byte more.
        const qint64 room = limit + 1 - result.bytes.size();
        // The size known from fstat is read in one go: a whole chunk's buffer for every small
        // file costs more than the reading.
        const qsizetype before = result.bytes.size();
        const qint64 want = std::min({kChunk, room, std::max<qint64>(expected - before + 1, 65536)});
        result.bytes.resize(before + want);
        const ssize_t got = ::read(fd, result.bytes.data() + before, size_t(want));
        if (got < 0) {
            const int code = errno;
            result.bytes.resize(before);
            if (code == EINTR)
                continue;
            return fail(FileProblem::system(code));
        }
        result.bytes.resize(before + got);
        if (result.bytes.size() > limit)
            return fail({FileProblem::Kind::TooLarge, 0, result.bytes.size(), limit});
        if (got == 0)
            break;
    }
    if (progress && !progress(result.bytes.size(), result.bytes.size()))
        return fail({FileProblem::Kind::Cancelled});
    result.changedWhileRead = FileStamp::ofDescriptor(fd) != result.stamp
                              || !FileStamp::of(path).sameFileAs(result.stamp);
    ::close(fd);
    return result;
}

namespace {

// Every extended attribute of the old file the new one can take (user.*, and the access lists
// and security labels where the system allows); what it cannot take is left behind quietly.
void copyAttributes(const QByteArray &from, int fd)
{
    ssize_t size = ::listxattr(from.constData(), nullptr, 0);
    if (size <= 0)
        return;
    QByteArray names(size, Qt::Uninitialized);
    size = ::listxattr(from.constData(), names.data(), size_t(names.size()));
    if (size <= 0)
        return;
    QByteArray value;
    for (const char *name = names.constData(); name < names.constData() + size; name += std::strlen(name) + 1) {
        const ssize_t length = ::getxattr(from.constData(), name, nullptr, 0);
        if (length < 0)
            continue;
        value.resize(length);
        if (::getxattr(from.constData(), name, value.data(), size_t(value.size())) == length)
            (void)::fsetxattr(fd, name, value.constData(), size_t(length), 0);
    }
}

bool writeAll(int fd, const char *data, qint64 total, qint64 offset, int *code)
{
    qint64 done = 0;
    while (done < total) {
        const ssize_t put = ::pwrite(fd, data + done, size_t(std::min(kChunk, total - done)), offset + done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            *code = put < 0 ? errno : ENOSPC;
            return false;
        }
        done += put;
    }
    return true;
}

// The old content beside the user's other files, before a write that cannot be undone by a
// rename. Named after the file, never over another copy.
FileProblem writeSafetyCopy(const QString &folder, const QString &path, const QByteArray &old,
                            QString *copyPath)
{
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return FileProblem::system(EACCES);
    const QString name = QFileInfo(path).fileName();
    QString target;
    for (int n = 0;; ++n) {
        target = QDir(folder).filePath(n == 0 ? name : QStringLiteral("%1.%2").arg(name).arg(n));
        if (!QFileInfo::exists(target))
            break;
    }
    const QByteArray encoded = QFile::encodeName(target);
    const int fd = ::open(encoded.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return FileProblem::system(errno);
    int code = 0;
    const bool written = writeAll(fd, old.constData(), old.size(), 0, &code)
                         && (::fsync(fd) == 0 || (code = errno) == 0);
    ::close(fd);
    if (!written) {
        ::unlink(encoded.constData());
        return FileProblem::system(code);
    }
    *copyPath = target;
    return {};
}

FileProblem writeInPlace(const QString &path, const QByteArray &bytes, const FileProgress &progress,
                         const QString &safetyFolder, WriteInfo *info)
{
    const FileBytes old = readRegularFile(path);
    if (!old.problem.ok())
        return old.problem;
    QString copy;
    if (const FileProblem problem = writeSafetyCopy(safetyFolder, path, old.bytes, &copy); !problem.ok())
        return problem;
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int code = errno;
        QFile::remove(copy);
        return FileProblem::system(code);
    }
    // Put the old content back; the copy goes only when that worked.
    const auto undo = [&](FileProblem problem) {
        int ignored = 0;
        if (writeAll(fd, old.bytes.constData(), old.bytes.size(), 0, &ignored)
            && ::ftruncate(fd, old.bytes.size()) == 0 && ::fdatasync(fd) == 0)
            QFile::remove(copy);
        else
            problem.safetyCopy = copy;
        ::close(fd);
        return problem;
    };
    const qint64 total = bytes.size();
    for (qint64 done = 0; done < total;) {
        if (progress && !progress(done, total))
            return undo({FileProblem::Kind::Cancelled});
        const qint64 want = std::min(kChunk, total - done);
        int code = 0;
        if (!writeAll(fd, bytes.constData() + done, want, done, &code))
            return undo(FileProblem::system(code));
        done += want;
    }
    if (progress && !progress(total, total))
        return undo({FileProblem::Kind::Cancelled});
    if (::ftruncate(fd, total) != 0 || ::fdatasync(fd) != 0)
        return undo(FileProblem::system(errno));
    if (info)
        info->stamp = FileStamp::ofDescriptor(fd);
    ::close(fd);
    QFile::remove(copy);
    return {};
}

} // namespace

FileProblem replaceFile(const QString &path, const QByteArray &bytes, const FileProgress &progress,
                        const QString &safetyFolder, WriteInfo *info)
{
    WriteInfo ignored;
    if (!info)
        info = &ignored;
    *info = WriteInfo{};
    // A FIFO or a device chosen as the target would be replaced by a regular file.
    struct stat existing {};
    const bool exists = ::stat(QFile::encodeName(path).constData(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode))
        return typeProblem(existing, kMaxDocumentBytes);
    // A new file under one of its names would leave the others with the old content.
    if (exists && existing.st_nlink > 1 && !safetyFolder.isEmpty()) {
        info->inPlace = WriteInfo::InPlace::HardLinks;
        return writeInPlace(path, bytes, progress, safetyFolder, info);
    }
    // QSaveFile writes the target of a symbolic link and takes over the old file's permission
    // bits; the owner, the group and the set-id bits are added here on the new file.
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const int code = errno ? errno : EACCES;
        // The folder refuses a new file, the file itself may still be written.
        if (exists && !safetyFolder.isEmpty() && (code == EACCES || code == EPERM)
            && ::access(QFile::encodeName(path).constData(), W_OK) == 0) {
            info->inPlace = WriteInfo::InPlace::FolderRefused;
            return writeInPlace(path, bytes, progress, safetyFolder, info);
        }
        return FileProblem::system(code);
    }
    const int fd = file.handle();
    const QByteArray target = QFile::encodeName(QFileInfo(path).canonicalFilePath());
    struct stat old {};
    if (!target.isEmpty() && ::stat(target.constData(), &old) == 0 && S_ISREG(old.st_mode)) {
        bool ownerKept = old.st_uid == ::geteuid();
        bool groupKept = old.st_gid == ::getegid();
        if (!ownerKept || !groupKept) {
            if (::fchown(fd, old.st_uid, old.st_gid) == 0)
                ownerKept = groupKept = true;
            else if (::fchown(fd, uid_t(-1), old.st_gid) == 0) // a group the user belongs to
                groupKept = true;
        }
        // Never a set-id bit on a file that now belongs to someone else.
        mode_t mode = old.st_mode & 07777;
        if (!ownerKept)
            mode &= ~mode_t(S_ISUID);
        if (!groupKept)
            mode &= ~mode_t(S_ISGID);
        (void)::fchmod(fd, mode);
        copyAttributes(target, fd);
    }

    const qint64 total = bytes.size();
    qint64 done = 0;
    while (done < total) {
        if (progress && !progress(done, total)) {
            file.cancelWriting();
            return {FileProblem::Kind::Cancelled};
        }
        const qint64 want = std::min(kChunk, total - done);
        const ssize_t put = ::write(fd, bytes.constData() + done, size_t(want));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            const int code = put < 0 ? errno : 0;
            file.cancelWriting();
            if (code)
                return FileProblem::system(code);
            return {FileProblem::Kind::ShortWrite, 0, done, total};
        }
        done += put;
    }
    if (progress && !progress(total, total)) {
        file.cancelWriting();
        return {FileProblem::Kind::Cancelled};
    }
    // A full disk may show only when the data reaches it.
    if (::fdatasync(fd) != 0 && errno != EINVAL) {
        const int code = errno;
        file.cancelWriting();
        return FileProblem::system(code);
    }
    // The new file is the one renamed into place: same inode, same time.
    info->stamp = FileStamp::ofDescriptor(fd);
    errno = 0;
    if (!file.commit())
        return FileProblem::system(errno ? errno : EIO);
    return {};
}

namespace {

// A file whose owner may not write it counts as read-only, as the read-only attribute would,
// even for root; QSaveFile alone would replace it because it only needs the folder.
bool isReadOnlyFile(const QFileInfo &info)
{
    return info.exists() && info.isFile()
           && (!info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner));
}

} // namespace

FileProblem writeOwnFile(const QString &path, const QByteArray &bytes, const FileProgress &progress,
                         const QString &safetyFolder, WriteInfo *info)
{
    const QFileInfo file(path);
    if (file.isDir())
        return FileProblem{FileProblem::Kind::Folder};
    if (isReadOnlyFile(file))
        return FileProblem::system(EACCES);
    return replaceFile(path, bytes, progress, safetyFolder, info);
}
