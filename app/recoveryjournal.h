#pragma once

#include "app/recoveryfile.h"

#include <QString>

#include <atomic>

// Writes one document window's recovery file: a snapshot of the whole text, then a record
// per edit appended as it happens. When the edits outgrow the snapshot, the file is
// rebuilt from itself into a new snapshot. Used from one writer thread at a time.
class RecoveryJournal
{
public:
    explicit RecoveryJournal(const QString &path) : m_path(path) {}
    ~RecoveryJournal();
    RecoveryJournal(const RecoveryJournal &) = delete;
    RecoveryJournal &operator=(const RecoveryJournal &) = delete;

    // The edits may outgrow the snapshot by this much before a rebuild, however small it is.
    static constexpr qint64 kMinJournal = 256 * 1024;

    QString path() const { return m_path; }

    // A new file (written beside and renamed over the old): the values and the whole text.
    bool writeSnapshot(const RecoveryFile::Meta &meta, const QString &text, bool modified);
    bool writeRich(const RecoveryFile::Meta &meta, const QByteArray &rtf, bool modified);
    bool appendEdit(qint64 position, qint64 removedLength, const QString &inserted);
    bool appendState(bool modified);
    bool appendMeta(const RecoveryFile::Meta &meta);
    void remove();

    // An append failed (disk full): the file stays as it was before that record, and the
    // next edit needs a snapshot, since the journal misses one.
    bool needsSnapshot() const { return m_needsSnapshot.load(); }

private:
    // The snapshot record comes in pieces, handed to the function it is given.
    using Snapshot = std::function<bool(const RecoveryFile::Piece &)>;
    bool writeNew(const QByteArray &meta, const Snapshot &snapshot);
    bool append(const QByteArray &record);
    // The file read back and written as one snapshot; after edits outgrew it.
    bool compact();

    QString m_path;
    int m_fd = -1;
    RecoveryFile::Meta m_meta;
    qint64 m_size = 0;          // of the file
    qint64 m_snapshotBytes = 0;
    qint64 m_journalBytes = 0;  // appended since the snapshot
    std::atomic<bool> m_needsSnapshot{false};
};
