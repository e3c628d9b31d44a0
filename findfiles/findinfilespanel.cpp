/*
 * Runs a folder search on a worker thread and lists its matches as rows. start builds the matcher,
 * clears the last results and starts a QThread that calls FolderSearch::run; each file's hits go
 * into m_pending under m_mutex, and a 100 ms timer moves them into the list on the window's
 * thread. When the worker marks itself done, drain takes over its tally and onSearchEnded frees
 * the thread and writes the status line. For a replace it then shows the preview and applies the
 * ticked changes, to the window holding a file or else to the file on disk.
 */
#include "findfiles/findinfilespanel.h"

#include "editor/richtextbox.h"
#include "findfiles/findinfileshost.h"
#include "findfiles/frmreplacepreview.h"
#include "platform/services.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Item data kept on column 0 of each row: the full path, the 0-based line, and the first match's
// start and length in that line, so that open can select the match.
enum Role { PathRole = Qt::UserRole, LineRole, ColumnRole, LengthRole };

// Characters kept on each side of the first match: up to 150 before it and up to 150 after its
// end.
constexpr int kShownLine = 300;

// The line with its first match between » and «, cut around it when long.
QString marked(const LineHit &hit)
{
    const LineMatch &m = hit.matches.first();
    // Example: a match at 400 gives from = 250, so 150 characters, the marked match and 150 more
    // are shown behind an ellipsis; a match at 40 gives from = 0 and no ellipsis.
    qsizetype from = std::max<qsizetype>(0, m.start - kShownLine / 2);
    QString text = hit.text.mid(from, m.start - from) + QStringLiteral("»") + hit.text.mid(m.start, m.length)
                   + QStringLiteral("«") + hit.text.mid(m.start + m.length, kShownLine / 2);
    if (from > 0)
        text.prepend(QStringLiteral("…"));
    // The ellipsis is prepended before trimming, so only a line shown from its start loses its
    // leading indentation.
    return text.trimmed();
}

} // namespace

FindInFilesPanel::FindInFilesPanel(FindInFilesHost &host, QWidget *parent)
    : QDockWidget(QStringLiteral("Hledání v souborech"), parent), m_host(host)
{
    setObjectName(QStringLiteral("dockFindInFiles"));
    auto *body = new QWidget(this);
    m_list = new QTreeWidget(body);
    m_list->setObjectName(QStringLiteral("lvFindInFiles"));
    m_list->setAccessibleName(QStringLiteral("Nalezené výskyty"));
    m_list->setHeaderLabels({QStringLiteral("Soubor"), QStringLiteral("Řádek"), QStringLiteral("Text")});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->header()->setSectionResizeMode(QHeaderView::Interactive);
    m_list->setColumnWidth(0, 220);
    m_list->setColumnWidth(1, 60);
    // itemActivated fires for Enter and for a double click.
    connect(m_list, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) { open(item); });
    m_status = new QLabel(body);
    m_status->setObjectName(QStringLiteral("lblFindInFiles"));
    m_cancelButton = new QPushButton(QStringLiteral("Zrušit"), body);
    m_cancelButton->setObjectName(QStringLiteral("cmdFindInFilesCancel"));
    // Enabled only while a worker exists, from start until onSearchEnded.
    m_cancelButton->setEnabled(false);
    connect(m_cancelButton, &QPushButton::clicked, this, &FindInFilesPanel::cancel);
    auto *row = new QHBoxLayout;
    row->addWidget(m_status, 1);
    row->addWidget(m_cancelButton);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(row);
    layout->addWidget(m_list, 1);
    setWidget(body);
    // Started in start and stopped in onSearchEnded; it only polls, so rows appear in batches at
    // most 100 ms old.
    m_drain.setInterval(100);
    connect(&m_drain, &QTimer::timeout, this, &FindInFilesPanel::drain);
}

FindInFilesPanel::~FindInFilesPanel()
{
    // The worker's lambda writes to this panel's mutex and lists, so it must have returned before
    // the panel goes; the flag makes FolderSearch::run stop taking files.
    if (m_worker) {
        m_cancel = true;
        m_worker->wait();
        delete m_worker;
    }
}

void FindInFilesPanel::start(const frmFindInFiles::Fields &fields)
{
    // cancel waits and drains, which ends the earlier search through onSearchEnded: it emits
    // finished for that search, but skips its replace because it is marked cancelled.
    if (m_worker)
        cancel();
    QString error;
    m_matcher = LineMatcher::make(fields.query, &error);
    // An invalid query leaves the earlier rows and status text as they were.
    if (!m_matcher) {
        services().message(error);
        return;
    }
    m_fields = fields;
    m_list->clear();
    m_results.clear();
    m_tally = {};
    m_replaceSummary.clear();
    // Reset before the thread starts, since run reads the flag from its first file on.
    m_cancel = false;
    m_workerDone = false;
    m_status->setText(QStringLiteral("Hledání „%1“ v %2...").arg(fields.query.text, QDir::toNativeSeparators(fields.scope.folder)));
    m_cancelButton->setEnabled(true);
    // Local copies captured by value, so the worker never reads m_fields or m_matcher, which a
    // later start on this thread reassigns.
    const FolderScope scope = fields.scope;
    const LineMatcher matcher = *m_matcher;
    m_worker = QThread::create([this, scope, matcher] {
        // Called from run's counting loop on the worker thread, in file order; the lock keeps it
        // apart from drain's swap.
        const SearchTally tally = FolderSearch::run(scope, matcher, m_cancel, [this](const FileHits &hits) {
            QMutexLocker lock(&m_mutex);
            m_pending << hits;
        });
        // Set after the last onFile under the same lock, so a drain that sees done has also taken
        // every pending file in the same swap.
        QMutexLocker lock(&m_mutex);
        m_workerTally = tally;
        m_workerDone = true;
    });
    m_worker->start();
    m_drain.start();
    show();
    raise();
}

void FindInFilesPanel::cancel()
{
    // Blocks the window until run returns; workers finish the file they hold but take no new one.
    // The drain then lists the last batch and, as the worker is done, ends the search at once.
    if (!m_worker)
        return;
    m_cancel = true;
    m_worker->wait();
    drain();
}

void FindInFilesPanel::drain()
{
    QList<FileHits> batch;
    bool done = false;
    {
        QMutexLocker lock(&m_mutex);
        // Swapping keeps the lock held only briefly while the worker may be adding files.
        batch.swap(m_pending);
        done = m_workerDone;
        if (done)
            m_tally = m_workerTally;
    }
    // Updates are off while a batch is added so that the list repaints once per batch.
    m_list->setUpdatesEnabled(false);
    for (const FileHits &hits : std::as_const(batch)) {
        addRows(hits);
        m_results << hits;
    }
    m_list->setUpdatesEnabled(true);
    if (done)
        onSearchEnded();
}

void FindInFilesPanel::addRows(const FileHits &hits)
{
    // The shown path is relative to the search folder, in native separators; PathRole keeps the
    // full path for opening.
    const QString shownPath = QDir::toNativeSeparators(QDir(m_fields.scope.folder).relativeFilePath(hits.path));
    QList<QTreeWidgetItem *> items;
    for (const LineHit &hit : hits.lines) {
        // Lines are counted from 0 by the search and shown from 1.
        auto *item = new QTreeWidgetItem({shownPath, QString::number(hit.line + 1), marked(hit)});
        item->setData(0, PathRole, hits.path);
        item->setData(0, LineRole, hit.line);
        item->setData(0, ColumnRole, hit.matches.first().start);
        item->setData(0, LengthRole, hit.matches.first().length);
        items << item;
    }
    m_list->addTopLevelItems(items);
    // The first row becomes current as soon as rows arrive, so the list has a row to activate from
    // the keyboard.
    if (m_list->currentItem() == nullptr && m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
}

void FindInFilesPanel::onSearchEnded()
{
    m_drain.stop();
    // Reached only when the worker has marked itself done, so the wait only lets its thread
    // function return.
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;
    m_cancelButton->setEnabled(false);
    QString text = m_tally.cancelled ? QStringLiteral("Hledání zrušeno: ") : QString();
    text += QStringLiteral("%1 výskytů v %2 souborech (prohledáno %3)")
                .arg(m_tally.matches)
                .arg(m_results.size())
                .arg(m_tally.searched);
    QStringList skipped;
    if (m_tally.binary)
        skipped << QStringLiteral("binární %1").arg(m_tally.binary);
    if (m_tally.tooLarge)
        skipped << QStringLiteral("příliš velké %1").arg(m_tally.tooLarge);
    if (m_tally.unreadable)
        skipped << QStringLiteral("nečitelné %1").arg(m_tally.unreadable);
    if (!m_tally.timedOut.isEmpty())
        skipped << QStringLiteral("hledání přerušeno pro dlouhý běh %1").arg(m_tally.timedOut.size());
    if (!skipped.isEmpty())
        text += QStringLiteral("; přeskočeno: ") + skipped.join(QStringLiteral(", "));
    if (m_tally.capped)
        text += QStringLiteral("; seznam ukazuje jen prvních %1 výskytů").arg(FolderSearch::kMaxMatches);
    m_status->setText(text + QLatin1Char('.'));
    // A cancelled search is never replaced, since its results are incomplete.
    if (m_fields.replace && !m_tally.cancelled)
        replace();
    // Emitted after replace, which runs the preview dialog modally.
    emit finished();
}

void FindInFilesPanel::open(QTreeWidgetItem *item)
{
    if (!item)
        return;
    m_host.openAt(item->data(0, PathRole).toString(), item->data(0, LineRole).toLongLong(),
                  item->data(0, ColumnRole).toLongLong(), item->data(0, LengthRole).toLongLong());
}

ReplaceOutcome FindInFilesPanel::applyToWindow(const FilePlan &plan, bool *held)
{
    // A window holding the file is edited in place, so its text and undo history follow; held
    // tells replace not to write the file on disk too.
    RichTextBox *box = m_host.openText(plan.path);
    *held = box != nullptr;
    if (!box)
        return ReplaceOutcome::Failed;
    QList<PlannedChange> ticked;
    for (const PlannedChange &c : plan.changes) {
        if (c.ticked)
            ticked << c;
    }
    if (ticked.isEmpty())
        return ReplaceOutcome::NothingTicked;
    const QString before = box->Text();
    // No result when the window's text no longer holds the planned old lines.
    const std::optional<QString> after = ReplacePlan::apply(before, ticked);
    if (!after)
        return ReplaceOutcome::TextDiffers;
    // One change over the run that differs: one step of Ctrl+Z.
    qsizetype head = 0;
    const qsizetype shorter = std::min(before.size(), after->size());
    while (head < shorter && before.at(head) == after->at(head))
        ++head;
    qsizetype tail = 0;
    // The limit shorter - head keeps prefix and suffix from overlapping. Example: "abcXYdef" to
    // "abcZdef" gives head 3 and tail 3, so 2 characters at 3 become "Z"; "aa" to "aaa" gives head
    // 2 and tail 0, an insertion of "a" at 2.
    while (tail < shorter - head && before.at(before.size() - 1 - tail) == after->at(after->size() - 1 - tail))
        ++tail;
    box->replaceRange(head, before.size() - head - tail, after->mid(head, after->size() - head - tail));
    return ReplaceOutcome::Changed;
}

void FindInFilesPanel::replace()
{
    // Only files whose hits reached the list are planned; files with no change are dropped.
    QList<FilePlan> plans;
    for (const FileHits &hits : std::as_const(m_results)) {
        FilePlan plan = ReplacePlan::plan(hits, *m_matcher);
        if (!plan.changes.isEmpty())
            plans << plan;
    }
    if (plans.isEmpty()) {
        m_replaceSummary = QStringLiteral("Nahrazení nic nezmění.");
        services().message(m_replaceSummary);
        return;
    }
    frmReplacePreview preview(plans, m_fields.scope.folder, this);
    // A rejected preview writes nothing and leaves the summary empty, as start cleared it.
    if (preview.exec() != QDialog::Accepted)
        return;
    int files = 0;
    qint64 matches = 0;
    QStringList skipped;
    const QDir base(m_fields.scope.folder);
    // The plans as left in the dialog, with the user's ticks.
    for (const FilePlan &plan : preview.plans()) {
        bool held = false;
        QString error;
        ReplaceOutcome outcome = applyToWindow(plan, &held);
        // error is filled only here, so the Failed case reports a message from the file write.
        if (!held)
            outcome = ReplacePlan::applyToFile(plan, &error);
        const QString name = QDir::toNativeSeparators(base.relativeFilePath(plan.path));
        switch (outcome) {
        case ReplaceOutcome::Changed:
            ++files;
            for (const PlannedChange &c : plan.changes) {
                if (c.ticked)
                    matches += m_matcher->matches(c.oldLine).size();
            }
            break;
        case ReplaceOutcome::NothingTicked:
            break;
        case ReplaceOutcome::ChangedOnDisk:
            skipped << QStringLiteral("%1: soubor se od hledání změnil").arg(name);
            break;
        case ReplaceOutcome::TextDiffers:
            skipped << QStringLiteral("%1: text v okně se od hledání změnil").arg(name);
            break;
        case ReplaceOutcome::Failed:
            skipped << QStringLiteral("%1: %2").arg(name, error);
            break;
        }
    }
    m_replaceSummary = QStringLiteral("Nahrazeno %1 výskytů v %2 souborech.").arg(matches).arg(files);
    if (!skipped.isEmpty())
        m_replaceSummary += QStringLiteral("\nPřeskočeno:\n") + skipped.join(QLatin1Char('\n'));
    services().message(m_replaceSummary);
    // The short form also goes to the main window's status line for 10 seconds.
    m_host.showStatusMessage(QStringLiteral("Nahrazeno %1 výskytů v %2 souborech.").arg(matches).arg(files), 10000);
}
