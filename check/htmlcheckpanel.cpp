/*
 * Docks a findings list under a document window's text and runs the HTML checker on a copy of that
 * text in a thread of its own. run() raises a generation counter, and the worker posts its result
 * back to the application's thread. There onResult() drops the result unless it belongs to the
 * latest run that is neither cancelled nor finished. A tidied text replaces the document only if
 * the document did not change in the meantime; otherwise the findings fill the list, and
 * activating one moves the caret through goTo(). Cancel and close only mark the run finished,
 * because the checker cannot be stopped.
 */
#include "check/htmlcheckpanel.h"

#include "check/htmlchecksettings.h"
#include "editor/frmdoc.h"
#include "editor/richtextbox.h"

#include <QApplication>

#include <algorithm>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTextBlock>
#include <QStyle>
#include <QThread>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const char kObjectName[] = "htmlCheckPanel";

// Existing CR LF pairs are first reduced to LF so they are not doubled: "a\r\nb\nc" becomes
// "a\r\nb\r\nc".
QString withCrLf(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.replace(u'\n', QStringLiteral("\r\n"));
}

} // namespace

HtmlCheckPanel::HtmlCheckPanel(frmDoc *doc) : QWidget(doc), m_doc(doc)
{
    setObjectName(QLatin1String(kObjectName));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *busyRow = new QHBoxLayout;
    m_busy = new QLabel(QStringLiteral("Kontroluji HTML..."), this);
    m_busy->setObjectName(QStringLiteral("lblCheckBusy"));
    m_cancel = new QPushButton(QStringLiteral("Zrušit"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCheckCancel"));
    busyRow->addWidget(m_busy, 1);
    busyRow->addWidget(m_cancel);
    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("cmdCheckClose"));
    m_close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    m_close->setText(QStringLiteral("Zavřít"));
    m_close->setToolTip(QStringLiteral("Zavřít seznam (Esc)"));
    m_close->setAccessibleName(QStringLiteral("Zavřít seznam kontroly HTML"));
    m_close->setAutoRaise(true);
    busyRow->addWidget(m_close, 0, Qt::AlignRight);
    layout->addLayout(busyRow);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lvFindings"));
    m_list->setAccessibleName(QStringLiteral("Nálezy kontroly HTML"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({QStringLiteral("Závažnost"), QStringLiteral("Řádek"), QStringLiteral("Sloupec"),
                             QStringLiteral("Zpráva")});
    m_list->header()->setStretchLastSection(true);
    layout->addWidget(m_list);
    // The height is capped so that the text keeps most of the window.
    setMaximumHeight(180);
    // The busy line and Cancel are shown only while a run is waiting.
    m_busy->hide();
    m_cancel->hide();

    connect(m_cancel, &QPushButton::clicked, this, &HtmlCheckPanel::cancel);
    connect(m_close, &QToolButton::clicked, this, &HtmlCheckPanel::closeList);
    // Esc in the text closes the list too while it is shown (the text has no Esc of its own).
    connect(doc->rtbText(), &RichTextBox::KeyDown, this, [this](int *keyCode, int shift) {
        // 27 is Esc. It counts only without modifiers and while the list is shown; the key code is
        // then zeroed through the pointer before the list closes.
        if (*keyCode == 27 && shift == 0 && isVisible()) {
            *keyCode = 0;
            closeList();
        }
    });
    connect(m_list, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        // The row index equals the finding's index because showFindings() adds one row per
        // finding, in order. The placeholder row shown when there are no findings has index 0, but
        // m_findings is then empty, so the bound check ignores it.
        const int index = m_list->indexOfTopLevelItem(item);
        if (index >= 0 && index < m_findings.size())
            goTo(m_findings[index].line, m_findings[index].column);
    });
    // A tidied text replaces the whole document: it must not land on a text typed since.
    connect(doc->rtbText(), &RichTextBox::Change, this, [this] { m_changedSinceRun = true; });
    // Docked under the text, inside the window.
    if (auto *column = qobject_cast<QVBoxLayout *>(doc->layout()))
        column->addWidget(this);
}

HtmlCheckPanel *HtmlCheckPanel::of(frmDoc *doc)
{
    // Only direct children are searched, so each window finds and reuses its one panel; a new
    // panel docks itself in its constructor.
    if (auto *panel = doc->findChild<HtmlCheckPanel *>(QLatin1String(kObjectName), Qt::FindDirectChildrenOnly))
        return panel;
    return new HtmlCheckPanel(doc);
}

void HtmlCheckPanel::run(bool tidy)
{
    // Each run gets a new number, so the result of an older worker fails the check in onResult().
    const int generation = ++m_generation;
    const QString text = m_doc->rtbText()->Text();
    // Cleared here so that only edits made during this run mark the tidied text as stale.
    m_changedSinceRun = false;
    const HtmlCheckOptions options = HtmlCheckSettings::read();
    show();
    m_busy->show();
    m_cancel->show();
    m_list->setEnabled(false);
    // libtidy cannot be interrupted: Cancel forgets the run, whose result is then dropped.
    QPointer<HtmlCheckPanel> self(this);
    QThread *worker = QThread::create([self, generation, tidy, text, options] {
        HtmlCheckResult result = checkHtml(text, options, tidy);
        toEditorColumns(result.findings, text);
        QCoreApplication *app = QCoreApplication::instance();
        // With no application object left there is nowhere to post the result to.
        if (!app)
            return;
        // The call is queued on the application object, so onResult() runs on that object's thread
        // and not on the worker's.
        QMetaObject::invokeMethod(app, [self, generation, tidy, result] {
            if (self)
                self->onResult(generation, tidy, result);
        }, Qt::QueuedConnection);
    });
    // The thread object deletes itself once its function has returned.
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

void HtmlCheckPanel::cancel()
{
    // Marking the current generation finished makes isBusy() false and makes onResult() drop this
    // run's result when it arrives.
    m_finished = m_generation;
    m_busy->hide();
    m_cancel->hide();
    m_list->setEnabled(true);
}

void HtmlCheckPanel::onResult(int generation, bool tidy, const HtmlCheckResult &result)
{
    // Suppose run 3 is started and then run 4: run 3's result carries generation 3, which is not
    // 4, so it is dropped. After a cancel, m_finished is 4, so run 4's result is dropped too.
    if (generation != m_generation || m_finished == m_generation)
        return; // cancelled, or a newer run is on its way
    m_finished = generation;
    m_busy->hide();
    m_cancel->hide();
    m_list->setEnabled(true);
    m_findings = result.findings;
    // A text typed since the run started would be overwritten, so the tidied text is discarded and
    // only the note is kept.
    if (tidy && result.produced && m_changedSinceRun) {
        m_note = QStringLiteral("Text se během úklidu HTML změnil: výsledek úklidu nebyl použit, "
                                "napsaný text zůstává. Spusťte úklid znovu.");
        if (auto *frame = qobject_cast<QMainWindow *>(window()))
            frame->statusBar()->showMessage(m_note, 8000);
        hide();
    } else if (tidy && result.produced) {
        // The checker returns LF line ends; they become CR LF before the text goes back into the
        // box.
        m_doc->rtbText()->setText(withCrLf(result.tidied));
        hide();
    } else {
        // This branch also covers a tidy run that produced no text (errors stop the checker), so
        // its findings are still shown.
        showFindings();
        m_list->setFocus();
    }
    // Emitted only for a result that was kept; a cancelled or superseded run returned above.
    emit finished();
}

void HtmlCheckPanel::showFindings()
{
    m_list->clear();
    if (m_findings.isEmpty()) {
        auto *item = new QTreeWidgetItem(m_list);
        item->setText(3, QStringLiteral("Žádné chyby ani varování."));
        // With only the enabled flag, the placeholder row cannot be selected.
        item->setFlags(Qt::ItemIsEnabled);
        return;
    }
    for (const HtmlFinding &f : std::as_const(m_findings)) {
        auto *item = new QTreeWidgetItem(m_list);
        item->setText(0, severityName(f.severity));
        item->setText(1, QString::number(f.line));
        item->setText(2, QString::number(f.column));
        item->setText(3, f.message);
    }
    // The first finding is made current, so Enter on the focused list goes straight to it.
    m_list->setCurrentItem(m_list->topLevelItem(0));
}

void HtmlCheckPanel::goTo(int line, int column)
{
    RichTextBox *box = m_doc->rtbText();
    // Lines are 1-based; a line number below 1 is taken as the first line, and one past the last
    // block leaves the caret where it is.
    const QTextBlock block = box->document()->findBlockByNumber(std::max(line, 1) - 1);
    if (!block.isValid())
        return;
    // The 1-based column becomes an index clamped into the block. Because block.length() includes
    // the block's separator, the largest index is the line end: column 50 on a 10-character line
    // gives index 10.
    const int index = std::clamp(column - 1, 0, int(block.length()) - 1);
    box->setSelStart(box->toModel(block.position() + index));
    box->setFocus();
}

void HtmlCheckPanel::closeList()
{
    // Cancelling first makes a pending result be dropped and hides the busy line.
    cancel();
    hide();
    m_doc->rtbText()->setFocus();
}

void HtmlCheckPanel::keyPressEvent(QKeyEvent *event)
{
    // Esc pressed while the list has focus; Esc in the text is handled by the KeyDown connection
    // in the constructor.
    if (event->key() == Qt::Key_Escape) {
        closeList();
        return;
    }
    QWidget::keyPressEvent(event);
}
