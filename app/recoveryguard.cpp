#include "app/recoveryguard.h"

#include "app/documentfiles.h"
#include "app/fileprogresswindow.h"
#include "app/frmmdi.h"
#include "app/frmrecover.h"
#include "editor/documentfile.h"
#include "editor/frmdoc.h"
#include "editor/richtextbox.h"

#include <QCoreApplication>
#include <QTimer>

RecoveryGuard::RecoveryGuard(const QString &folder, QObject *parent)
    : QObject(parent), m_store(folder)
{
    m_writer.setMaxThreadCount(1);
}

RecoveryGuard::~RecoveryGuard()
{
    m_writer.waitForDone();
}

void RecoveryGuard::watch(frmDoc *doc)
{
    Watched watched;
    watched.id = RecoveryStore::idFor(QCoreApplication::applicationPid(), ++m_nextWindow);
    watched.timer = new QTimer(doc);
    watched.timer->setSingleShot(true);
    watched.timer->setInterval(kDelayMs);
    m_watched.insert(doc, watched);

    connect(watched.timer, &QTimer::timeout, this, [this, doc] { writeNow(doc); });
    connect(doc->rtbText(), &RichTextBox::Change, watched.timer, [timer = watched.timer] {
        timer->start();
    });
    connect(doc, &frmDoc::modifiedChanged, this, [this, doc](bool modified) {
        if (modified)
            m_watched.value(doc).timer->start();
        else
            writeNow(doc); // saved: the copy goes
    });
    connect(doc, &QObject::destroyed, this, [this, doc] { forget(doc); });
}

void RecoveryGuard::writeNow(frmDoc *doc)
{
    const auto it = m_watched.constFind(doc);
    if (it == m_watched.constEnd())
        return;
    it->timer->stop();
    const QString id = it->id;
    if (!doc->isModified()) {
        m_writer.start([store = m_store, id] { store.remove(id); });
        return;
    }
    if (FileProgressWindow::active()) {
        // A file is being read or written and the events run in between: the document may
        // hold half of a reloaded file, and taking a copy of a long text would stall the work.
        it->timer->start();
        return;
    }
    RecoveryStore::Entry entry;
    entry.id = id;
    entry.pid = QCoreApplication::applicationPid();
    entry.caption = doc->caption();
    // Kept in the form a save would write: an .rtf window keeps its formatting.
    entry.rich = isRtfPath(doc->caption());
    if (entry.rich)
        entry.rtf = doc->rtbText()->TextRTF();
    else
        entry.text = doc->rtbText()->Text();
    entry.written = QDateTime::currentDateTimeUtc();
    m_writer.start([store = m_store, entry] { store.save(entry); });
}

void RecoveryGuard::forget(frmDoc *doc)
{
    const Watched watched = m_watched.take(doc);
    if (!watched.id.isEmpty())
        m_writer.start([store = m_store, id = watched.id] { store.remove(id); });
}

void RecoveryGuard::flush()
{
    for (auto it = m_watched.cbegin(); it != m_watched.cend(); ++it) {
        if (it->timer->isActive())
            writeNow(it.key());
    }
    m_writer.waitForDone();
}

void RecoveryGuard::offer(frmMDI &frame, const QString &folder)
{
    const RecoveryStore store(folder);
    const QList<RecoveryStore::Entry> found = store.orphans();
    if (found.isEmpty())
        return;
    const std::optional<QList<int>> decision = frmRecover::choose(&frame, found);
    if (!decision)
        return; // asked again at the next start
    const QList<int> &chosen = *decision;
    for (int i : chosen) {
        const RecoveryStore::Entry &entry = found.at(i);
        frmDoc *doc = frame.files().NewDocument();
        if (!doc)
            break;
        const bool loaded = entry.rich ? doc->rtbText()->setTextRTF(entry.rtf)
                                       : (doc->rtbText()->setText(entry.text), true);
        if (!loaded)
            continue; // the copy stays for the next start
        doc->setCaption(entry.caption);
        doc->setModified(true);
        store.remove(entry.id);
    }
    // What the user did not choose is declined.
    for (int i = 0; i < found.size(); ++i) {
        if (!chosen.contains(i))
            store.remove(found.at(i).id);
    }
}
