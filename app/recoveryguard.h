#pragma once

#include "app/recoveryjournal.h"
#include "app/recoverystore.h"
#include "editor/textchange.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <vector>

class QTimer;
class frmDoc;
class frmMDI;

// Keeps every document window's text in the recovery store while the window is open. A plain
// document's file gets a snapshot when the whole text is assigned (a file opened) and then
// one record per edit, gathered for at most kBatchMs and then appended on a writer thread: a
// key costs what it changes, never a copy of the text, and fast typing wakes the writer a
// few times a second rather than at every key. A rich (.rtf) document keeps its formatting
// only in RTF, so its copy is taken whole, at the latest kRichDelayMs after its first unsaved
// change.
class RecoveryGuard : public QObject
{
    Q_OBJECT

public:
    explicit RecoveryGuard(const QString &folder, QObject *parent = nullptr);
    // Windows still open keep their copies: the program ended without closing them.
    ~RecoveryGuard() override;

    static constexpr int kRichDelayMs = 2000;
    static constexpr int kBatchMs = 250;

    void watch(frmDoc *doc);
    // Writes what waits now and returns once all of it is on disk.
    void flush();
    // Runs `work` on the writer thread once everything asked so far is written.
    void afterWrites(std::function<void()> work);
    // The file that holds a watched window's copy.
    QString copyOf(const frmDoc *doc) const;
    // The program ends without asking anyone: from now on no copy is removed, whatever
    // happens to the windows, so the next start offers them.
    void keepCopies() { m_keep = true; }
    // SIGTERM and SIGHUP write every copy and end the program; the desktop session's end
    // writes every copy.
    void saveAtSessionEnd();

    // At start: offers the documents of runs that ended without saving them, restores the
    // chosen ones as modified windows of the frame and forgets the rest. An offered copy
    // is removed only once the restored window's own copy is on disk.
    static void offer(frmMDI &frame, const QString &folder);

private:
    struct Watched
    {
        std::shared_ptr<RecoveryJournal> journal;
        QTimer *richTimer = nullptr;
        bool modified = false;  // as the file says it
        bool richBase = false;  // the file's snapshot is RTF
        QElapsedTimer lastRetry;
    };
    void onChange(frmDoc *doc, const TextChange &change);
    void onModified(frmDoc *doc, bool modified);
    void onCaption(frmDoc *doc);
    void snapshot(frmDoc *doc, Watched &watched, const QString &text);
    void writeRich(frmDoc *doc);
    void forget(const frmDoc *doc);
    void post(std::function<void()> job);
    // Hands what was gathered to the writer thread.
    void submit();
    static bool restore(frmMDI &frame, const RecoveryStore::Entry &entry);

    RecoveryStore m_store;
    QString m_runId;
    std::unique_ptr<RunLock> m_lock;
    // One writer thread keeps the records of a window in order.
    QThreadPool m_writer;
    std::vector<std::function<void()>> m_pending;
    QTimer *m_batch = nullptr;
    QHash<const frmDoc *, Watched> m_watched;
    int m_nextWindow = 0;
    bool m_keep = false;
};
