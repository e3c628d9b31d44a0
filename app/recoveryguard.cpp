#include "app/recoveryguard.h"

#include "app/documentfiles.h"
#include "app/endsignals.h"
#include "app/fileprogresswindow.h"
#include "app/frmmdi.h"
#include "app/frmrecover.h"
#include "colour/sourcecolouring.h"
#include "colour/sourcekind.h"
#include "editor/documentfile.h"
#include "editor/frmdoc.h"
#include "editor/richtextbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QSessionManager>
#include <QTimer>

namespace {

// After a failed write, the next snapshot of a plain document (a copy of its whole text on
// this thread) is tried this much later at the earliest.
constexpr qint64 kRetryMs = 5000;

bool isRich(const frmDoc *doc)
{
    return isRichDocument(doc->origin(), doc->caption());
}

const QString kCaption = QStringLiteral("caption");

RecoveryFile::Meta metaOf(const frmDoc *doc)
{
    // The kind of a never-saved document ("Nový › HTML") is in no file name.
    return {{kCaption, doc->caption()},
            {QStringLiteral("kind"), sourceKindName(SourceColouring::kindOf(doc))},
            {RecoveryFile::kOrigin, doc->origin().toText()}};
}

} // namespace

RecoveryGuard::RecoveryGuard(const QString &folder, QObject *parent)
    : QObject(parent), m_store(folder), m_runId(RecoveryStore::newRunId())
{
    m_writer.setMaxThreadCount(1);
    m_batch = new QTimer(this);
    m_batch->setSingleShot(true);
    m_batch->setInterval(kBatchMs);
    connect(m_batch, &QTimer::timeout, this, &RecoveryGuard::submit);
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                      | QFileDevice::ExeOwner);
    // A start clearing ended runs may remove the new file just before it is locked.
    for (int attempt = 0; attempt < 3 && !m_lock; ++attempt)
        m_lock = RunLock::take(m_store.lockPath(m_runId));
}

RecoveryGuard::~RecoveryGuard()
{
    submit();
    m_writer.waitForDone();
    // Without its file, the run counts as ended: its copies are offered at the next start.
    if (m_lock)
        m_lock->removeFile();
}

void RecoveryGuard::post(std::function<void()> job)
{
    m_pending.push_back(std::move(job));
    // Not restarted by later jobs: long typing still reaches the disk every kBatchMs.
    if (!m_batch->isActive())
        m_batch->start();
}

void RecoveryGuard::submit()
{
    m_batch->stop();
    if (m_pending.empty())
        return;
    m_writer.start([jobs = std::move(m_pending)] {
        for (const auto &job : jobs)
            job();
    });
    m_pending.clear();
}

void RecoveryGuard::watch(frmDoc *doc)
{
    Watched watched;
    watched.journal = std::make_shared<RecoveryJournal>(m_store.copyPath(m_runId, ++m_nextWindow));
    watched.richTimer = new QTimer(doc);
    watched.richTimer->setSingleShot(true);
    watched.richTimer->setInterval(kRichDelayMs);
    watched.modified = doc->isModified();
    auto &stored = *m_watched.insert(doc, watched);
    // A new window is empty: its text costs nothing to take.
    snapshot(doc, stored, doc->rtbText()->textLength() == 0 ? QString() : doc->rtbText()->Text());

    connect(watched.richTimer, &QTimer::timeout, this, [this, doc] { writeRich(doc); });
    connect(doc->rtbText(), &RichTextBox::Change, this,
            [this, doc](const TextChange &change) { onChange(doc, change); });
    connect(doc, &frmDoc::modifiedChanged, this,
            [this, doc](bool modified) { onModified(doc, modified); });
    connect(doc, &frmDoc::captionChanged, this, [this, doc] { onCaption(doc); });
    connect(doc, &frmDoc::originChanged, this, [this, doc] { onCaption(doc); });
    connect(doc, &frmDoc::closed, this, [this, doc] { forget(doc); });
    connect(doc, &QObject::destroyed, this, [this, doc] { forget(doc); });
}

void RecoveryGuard::snapshot(frmDoc *doc, Watched &watched, const QString &text)
{
    watched.richBase = false;
    watched.lastRetry.start();
    post([journal = watched.journal, meta = metaOf(doc), text, modified = doc->isModified()] {
        journal->writeSnapshot(meta, text, modified);
    });
}

void RecoveryGuard::onChange(frmDoc *doc, const TextChange &change)
{
    const auto it = m_watched.find(doc);
    if (it == m_watched.end())
        return;
    Watched &watched = *it;
    watched.modified = true; // an edit record says so by itself
    if (isRich(doc)) {
        // Not restarted by later keys: long typing still gets its copy.
        if (!watched.richTimer->isActive())
            watched.richTimer->start();
        return;
    }
    if (watched.richBase || watched.journal->needsSnapshot()) {
        if (watched.richBase || watched.lastRetry.elapsed() >= kRetryMs)
            snapshot(doc, watched, doc->rtbText()->Text());
        return;
    }
    if (change.position == 0 && change.inserted.size() == change.textLength) {
        // The whole text assigned (a file opened): the change holds it already.
        snapshot(doc, watched, change.inserted);
        return;
    }
    post([journal = watched.journal, position = change.position,
          removed = qint64(change.removed.size()), inserted = change.inserted] {
        journal->appendEdit(position, removed, inserted);
    });
}

void RecoveryGuard::onModified(frmDoc *doc, bool modified)
{
    const auto it = m_watched.find(doc);
    if (it == m_watched.end() || it->modified == modified)
        return;
    it->modified = modified;
    if (modified && isRich(doc) && !it->richTimer->isActive())
        it->richTimer->start();
    post([journal = it->journal, modified] { journal->appendState(modified); });
}

void RecoveryGuard::onCaption(frmDoc *doc)
{
    const auto it = m_watched.find(doc);
    if (it == m_watched.end())
        return;
    post([journal = it->journal, meta = metaOf(doc)] { journal->appendMeta(meta); });
    // Saved in the other form: the copy follows when there is something to keep.
    if (!doc->isModified() || isRich(doc) == it->richBase)
        return;
    if (isRich(doc))
        it->richTimer->start();
    else
        snapshot(doc, *it, doc->rtbText()->Text());
}

void RecoveryGuard::writeRich(frmDoc *doc)
{
    const auto it = m_watched.find(doc);
    if (it == m_watched.end() || !isRich(doc) || !doc->isModified())
        return;
    if (FileProgressWindow::active()) {
        // A file is being read or written and the events run in between: the document may
        // hold half of a reloaded file, and the RTF of a long text would stall the work.
        it->richTimer->start();
        return;
    }
    it->richTimer->stop();
    it->richBase = true;
    post([journal = it->journal, meta = metaOf(doc), rtf = doc->rtbText()->TextRTF()] {
        journal->writeRich(meta, rtf, true);
    });
}

void RecoveryGuard::forget(const frmDoc *doc)
{
    const Watched watched = m_watched.take(doc);
    if (!watched.journal || m_keep)
        return;
    // Closed by the user (saved, or its text declined): nothing left to offer.
    post([journal = watched.journal] { journal->remove(); });
}

QString RecoveryGuard::copyOf(const frmDoc *doc) const
{
    const auto it = m_watched.constFind(doc);
    return it == m_watched.constEnd() ? QString() : it->journal->path();
}

void RecoveryGuard::flush()
{
    for (auto it = m_watched.cbegin(); it != m_watched.cend(); ++it) {
        if (it->richTimer->isActive())
            writeRich(const_cast<frmDoc *>(it.key()));
    }
    submit();
    m_writer.waitForDone();
}

void RecoveryGuard::afterWrites(std::function<void()> work)
{
    for (auto it = m_watched.cbegin(); it != m_watched.cend(); ++it) {
        if (it->richTimer->isActive())
            writeRich(const_cast<frmDoc *>(it.key()));
    }
    post(std::move(work));
    submit();
}

void RecoveryGuard::saveAtSessionEnd()
{
    connect(&EndSignals::instance(), &EndSignals::received, this, [this] {
        flush();
        keepCopies();
        // Not quit(): that closes the windows, and closing asks questions nobody can answer now.
        QCoreApplication::exit(0);
    });
#ifndef QT_NO_SESSIONMANAGER
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &) {
            flush();
            keepCopies();
        });
    }
#endif
}

bool RecoveryGuard::restore(frmMDI &frame, const RecoveryStore::Entry &entry)
{
    FileProgressWindow progress(&frame, QStringLiteral("Obnovování dokumentu „%1“...").arg(entry.caption));
    // Reading and checking the copy take about two fifths of the time, the text control the rest.
    const std::optional<RecoveryFile::Content> content =
        RecoveryFile::read(entry.path, progressPart(progress.callback(), 0, 0.4));
    if (!content)
        return false;
    frmDoc *doc = frame.files().NewDocument();
    if (!doc)
        return false;
    // Before the text, whose first copy then names the kind again.
    frame.colouring().setNewDocumentKind(doc, sourceKindFromName(content->meta.value(QStringLiteral("kind"))));
    ReadResult read;
    read.ok = true;
    read.isRtf = content->rich;
    read.rtf = content->rtf;
    read.text = content->text;
    if (!doc->rtbText()->setDocument(read, progressPart(progress.callback(), 0.4, 1))) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(doc->parentWidget()))
            sub->close();
        return false; // the copy stays for the next start
    }
    doc->setCaption(content->meta.value(kCaption, entry.caption));
    // The file's form and stamp: the save writes that form and notices another program's
    // change. Copies of earlier versions have none: the document is saved as a new one is.
    if (const auto origin = DocumentOrigin::parse(content->meta.value(RecoveryFile::kOrigin)))
        doc->setOrigin(*origin);
    doc->setModified(true);
    return true;
}

void RecoveryGuard::offer(frmMDI &frame, const QString &folder)
{
    const RecoveryStore store(folder);
    auto claim = std::make_shared<RecoveryStore::Claim>(store.claimOrphans());
    if (claim->entries.isEmpty()) {
        store.finish(*claim);
        return;
    }
    const std::optional<QList<int>> decision = frmRecover::choose(&frame, claim->entries);
    if (!decision)
        return; // asked again at the next start
    QStringList done;
    for (int i = 0; i < claim->entries.size(); ++i) {
        const RecoveryStore::Entry &entry = claim->entries.at(i);
        // What the user did not choose is declined.
        if (!decision->contains(i) || restore(frame, entry))
            done << entry.path;
    }
    // A kill before the restored windows' copies are on disk must still find the old ones.
    frame.recovery().afterWrites([store, claim, done] {
        for (const QString &path : done)
            QFile::remove(path);
        store.finish(*claim);
    });
}
