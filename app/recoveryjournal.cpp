#include "app/recoveryjournal.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        left -= n;
    }
    return true;
}

} // namespace

RecoveryJournal::~RecoveryJournal()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool RecoveryJournal::writeSnapshot(const RecoveryFile::Meta &meta, const QString &text,
                                    bool modified)
{
    m_meta = meta;
    return writeNew(RecoveryFile::metaRecord(meta), [&text, modified](const RecoveryFile::Piece &write) {
        return RecoveryFile::snapshotPieces(text, modified, write);
    });
}

bool RecoveryJournal::writeRich(const RecoveryFile::Meta &meta, const QByteArray &rtf,
                                bool modified)
{
    m_meta = meta;
    const QByteArray snapshot = RecoveryFile::richRecord(rtf, modified);
    return writeNew(RecoveryFile::metaRecord(meta),
                    [&snapshot](const RecoveryFile::Piece &write) { return write(snapshot); });
}

bool RecoveryJournal::writeNew(const QByteArray &meta, const Snapshot &snapshot)
{
    const QByteArray temporary = QFile::encodeName(m_path + QStringLiteral(".new"));
    // Only the user may read what they typed.
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        m_needsSnapshot = true;
        return false;
    }
    // Written piece by piece: joined, a large document's bytes would be held twice more.
    const QByteArray header = RecoveryFile::header();
    qint64 snapshotBytes = 0;
    const auto write = [fd, &snapshotBytes](const QByteArray &piece) {
        snapshotBytes += piece.size();
        return writeAll(fd, piece);
    };
    // Synced before the rename, so that even a lost power leaves the old file or the new.
    if (!writeAll(fd, header) || !writeAll(fd, meta) || !snapshot(write) || ::fdatasync(fd) != 0
        || ::rename(temporary.constData(), QFile::encodeName(m_path).constData()) != 0) {
        ::close(fd);
        ::unlink(temporary.constData());
        m_needsSnapshot = true;
        return false;
    }
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
    m_size = header.size() + meta.size() + snapshotBytes;
    m_snapshotBytes = snapshotBytes;
    m_journalBytes = 0;
    m_needsSnapshot = false;
    return true;
}

bool RecoveryJournal::append(const QByteArray &record)
{
    if (m_fd < 0)
        m_needsSnapshot = true; // the snapshot itself could not be written
    if (m_needsSnapshot)
        return false;
    if (!writeAll(m_fd, record)) {
        // A record written in part would end the replay there; cut it off, and the later
        // records with it, until a snapshot starts a new file.
        if (::ftruncate(m_fd, m_size) == 0)
            ::lseek(m_fd, m_size, SEEK_SET);
        m_needsSnapshot = true;
        return false;
    }
    m_size += record.size();
    m_journalBytes += record.size();
    if (m_journalBytes > std::max(m_snapshotBytes, kMinJournal))
        return compact();
    return true;
}

bool RecoveryJournal::appendEdit(qint64 position, qint64 removedLength, const QString &inserted)
{
    return append(RecoveryFile::editRecord(position, removedLength, inserted));
}

bool RecoveryJournal::appendState(bool modified)
{
    return append(RecoveryFile::stateRecord(modified));
}

bool RecoveryJournal::appendMeta(const RecoveryFile::Meta &meta)
{
    m_meta.insert(meta);
    return append(RecoveryFile::metaRecord(meta));
}

bool RecoveryJournal::compact()
{
    const std::optional<RecoveryFile::Content> content = RecoveryFile::read(m_path);
    if (!content || content->torn) {
        m_snapshotBytes = m_size; // the records stay; tried again once they doubled
        return true;
    }
    return content->rich ? writeRich(content->meta, content->rtf, content->modified)
                         : writeSnapshot(content->meta, content->text, content->modified);
}

void RecoveryJournal::remove()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    QFile::remove(m_path);
    m_needsSnapshot = true;
}
