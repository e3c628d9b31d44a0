#pragma once

#include "app/runlock.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

// The recovery folder: unsaved documents kept on disk so that a crash, a kill or a lost
// session loses nothing. Each run of the program takes a random run id and holds the lock
// file "<run>.lock" while it lives; its document windows write "<run>-<window>.lrec"
// (see RecoveryFile). The next start offers the copies of every run whose lock is free.
class RecoveryStore
{
public:
    struct Entry
    {
        QString path;     // the copy
        QString caption;  // the window's file path or "Dokument N"
        bool rich = false;
        QDateTime written;
    };

    // Copies of ended runs, held by this program (their runs' locks taken) until finished,
    // so that a second program starting meanwhile does not offer them too.
    struct Claim
    {
        QList<Entry> entries; // oldest first
        std::vector<std::shared_ptr<RunLock>> locks;
    };

    explicit RecoveryStore(const QString &folder) : m_folder(folder) {}

    QString folder() const { return m_folder; }
    // 128 random bits: never the same for two runs, in a container or after a reboot.
    static QString newRunId();
    QString lockPath(const QString &runId) const;
    QString copyPath(const QString &runId, int window) const;

    // The copies whose run holds no lock and that hold unsaved text. Copies that hold
    // nothing unsaved are removed on the way; damaged ones are left alone.
    Claim claimOrphans() const;
    // The claimed runs that have no copy left lose their lock files; the locks go.
    void finish(Claim &claim) const;

private:
    QString m_folder;
};
