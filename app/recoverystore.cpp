#include "app/recoverystore.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <csignal>
#include <cerrno>
#include <cstring>

namespace {

const char kMagic[] = "LantoraRecovery";
constexpr qint32 kVersion = 1;
const QString kSuffix = QStringLiteral(".lrec");

// Another copy of the program may be running and still own its files.
bool processRuns(qint64 pid)
{
    if (pid <= 0)
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace

QString RecoveryStore::idFor(qint64 pid, int window)
{
    return QStringLiteral("%1-%2").arg(pid).arg(window);
}

QString RecoveryStore::fileOf(const QString &id) const
{
    return QDir(m_folder).filePath(id + kSuffix);
}

QByteArray RecoveryStore::encode(const Entry &entry)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out.writeRawData(kMagic, sizeof kMagic);
    out << kVersion << entry.pid << entry.caption << entry.rich << entry.rtf << entry.text
        << entry.written;
    return bytes;
}

bool RecoveryStore::decode(const QByteArray &bytes, Entry *entry)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    char magic[sizeof kMagic] = {};
    if (in.readRawData(magic, sizeof magic) != int(sizeof magic)
        || std::memcmp(magic, kMagic, sizeof magic) != 0)
        return false;
    qint32 version = 0;
    in >> version;
    if (version != kVersion)
        return false;
    Entry e;
    in >> e.pid >> e.caption >> e.rich >> e.rtf >> e.text >> e.written;
    if (in.status() != QDataStream::Ok)
        return false;
    *entry = e;
    return true;
}

bool RecoveryStore::save(const Entry &entry) const
{
    QDir().mkpath(m_folder);
    QSaveFile file(fileOf(entry.id));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Only the user may read what they typed.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray bytes = encode(entry);
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

void RecoveryStore::remove(const QString &id) const
{
    QFile::remove(fileOf(id));
}

QList<RecoveryStore::Entry> RecoveryStore::orphans() const
{
    QList<Entry> found;
    const QFileInfoList files =
        QDir(m_folder).entryInfoList({QStringLiteral("*") + kSuffix}, QDir::Files, QDir::Name);
    for (const QFileInfo &info : files) {
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        Entry entry;
        if (!decode(file.readAll(), &entry) || processRuns(entry.pid))
            continue;
        entry.id = info.completeBaseName();
        found << entry;
    }
    std::sort(found.begin(), found.end(),
              [](const Entry &a, const Entry &b) { return a.written < b.written; });
    return found;
}
