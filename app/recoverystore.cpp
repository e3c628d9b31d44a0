/*
 * Groups the "*.lrec" files of the recovery folder by run, tells ended runs from live ones by
 * trying each run's lock, and lists the ended runs' unsaved copies from summaries that skip their
 * texts. The locks taken go into the Claim, which keeps a second start off the same copies until
 * finish() drops them. finish() removes the lock files of runs with no copy left.
 */
#include "app/recoverystore.h"

#include "app/recoveryfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>

#include <algorithm>

namespace {

const QString kSuffix = QStringLiteral(".lrec");

// "<run>-<window>.lrec" -> "<run>"
QString runOf(const QString &fileName)
{
    // The run id holds no dash, so the last dash splits it off: "ab12-3.lrec" gives "ab12". A name
    // with no dash, or only a leading one, gives an empty run and is skipped.
    const qsizetype dash = fileName.lastIndexOf(u'-');
    return dash > 0 ? fileName.left(dash) : QString();
}

} // namespace

QString RecoveryStore::newRunId()
{
    quint64 bits[2];
    QRandomGenerator::system()->fillRange(bits);
    // Each half is padded to 16 hex digits, so an id is always 32 characters with no dash, which
    // runOf depends on.
    return QStringLiteral("%1%2").arg(bits[0], 16, 16, QLatin1Char('0')).arg(bits[1], 16, 16, QLatin1Char('0'));
}

QString RecoveryStore::lockPath(const QString &runId) const
{
    return QDir(m_folder).filePath(runId + QStringLiteral(".lock"));
}

QString RecoveryStore::copyPath(const QString &runId, int window) const
{
    return QDir(m_folder).filePath(QStringLiteral("%1-%2").arg(runId).arg(window) + kSuffix);
}

RecoveryStore::Claim RecoveryStore::claimOrphans() const
{
    Claim claim;
    const QDir dir(m_folder);
    QMap<QString, QFileInfoList> runs;
    for (const QFileInfo &info : dir.entryInfoList({QStringLiteral("*") + kSuffix}, QDir::Files)) {
        const QString run = runOf(info.fileName());
        if (!run.isEmpty())
            runs[run] << info;
    }
    for (auto run = runs.cbegin(); run != runs.cend(); ++run) {
        // Fails while the run's own process still holds the lock.
        std::shared_ptr<RunLock> lock = RunLock::take(lockPath(run.key()));
        if (!lock)
            continue; // the run is alive, or another start claimed it
        claim.locks.push_back(lock);
        for (const QFileInfo &info : run.value()) {
            QFile file(info.filePath());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const std::optional<RecoveryFile::Summary> summary = RecoveryFile::summarize(file);
            if (!summary)
                continue;
            if (!summary->modified) {
                file.remove(); // the same text is in its file
                continue;
            }
            Entry entry;
            entry.path = info.filePath();
            entry.caption = summary->meta.value(QStringLiteral("caption"));
            entry.rich = summary->rich;
            entry.written = info.lastModified();
            claim.entries << entry;
        }
        // A snapshot being written when the run ended.
        for (const QString &half : dir.entryList({run.key() + QStringLiteral("-*.new")}, QDir::Files))
            QFile::remove(dir.filePath(half));
    }
    // Runs that ended with no window open leave only their lock files.
    for (const QFileInfo &info : dir.entryInfoList({QStringLiteral("*.lock")}, QDir::Files)) {
        // Runs with copies were handled above. Taking the lock first leaves a live run's lock file
        // in place.
        if (runs.contains(info.completeBaseName()))
            continue;
        if (const std::unique_ptr<RunLock> ended = RunLock::take(info.filePath()))
            ended->removeFile();
    }
    std::sort(claim.entries.begin(), claim.entries.end(),
              [](const Entry &a, const Entry &b) { return a.written < b.written; });
    return claim;
}

void RecoveryStore::finish(Claim &claim) const
{
    const QDir dir(m_folder);
    for (const std::shared_ptr<RunLock> &lock : claim.locks) {
        const QString run = QFileInfo(lock->path()).completeBaseName();
        // A copy still here (damaged, or its restore failed) keeps its run's lock file, so the
        // next start claims it again.
        if (dir.entryList({run + QStringLiteral("-*") + kSuffix}, QDir::Files).isEmpty())
            lock->removeFile();
    }
    claim.locks.clear();
    claim.entries.clear();
}
