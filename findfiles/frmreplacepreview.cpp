/*
 * Lets the user choose which planned replacements to make. The constructor copies the plans and
 * fills a two-level tree: one checkable, auto-tristate item per file, named relative to the
 * searched folder. Under each file is one checkable row per change, showing its 1-based line
 * number and its old and new text. Each row stores the index of its change, and plans() returns a
 * copy of the plans with every change's ticked flag taken from its row. The buttons only accept or
 * reject; the caller reads plans() afterwards.
 */
#include "findfiles/frmreplacepreview.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kShownLine = 300; // longer lines are cut in the list, never in the file

QString shown(const QString &line)
{
    // Only the display is cut: a 400-character line shows its first 300 characters and an
    // ellipsis, while oldLine and newLine stay whole in the plans.
    return line.size() > kShownLine ? line.left(kShownLine) + QStringLiteral("…") : line;
}

} // namespace

frmReplacePreview::frmReplacePreview(const QList<FilePlan> &plans, const QString &folder, QWidget *parent)
    : QDialog(parent), m_plans(plans)
{
    setObjectName(QStringLiteral("frmReplacePreview"));
    setWindowTitle(QStringLiteral("Nahradit v souborech"));
    // Total of planned changes over all files, shown in the summary next to the number of plans.
    int changes = 0;
    for (const FilePlan &p : plans)
        changes += p.changes.size();
    auto *summary = new QLabel(QStringLiteral("Změn: %1 v %2 souborech. Odškrtněte, co se měnit nemá.")
                                   .arg(changes)
                                   .arg(plans.size()),
                               this);
    summary->setObjectName(QStringLiteral("lblReplaceSummary"));
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lvChanges"));
    m_list->setAccessibleName(QStringLiteral("Změny"));
    m_list->setHeaderLabels({QStringLiteral("Řádek"), QStringLiteral("Původní"), QStringLiteral("Nový")});
    m_list->setUniformRowHeights(true);
    summary->setBuddy(m_list);
    const QDir base(folder);
    for (int f = 0; f < m_plans.size(); ++f) {
        auto *file = new QTreeWidgetItem(m_list, {QDir::toNativeSeparators(base.relativeFilePath(m_plans[f].path))});
        // Auto-tristate ties the file's box to its rows: ticking the file ticks every change, and
        // a mix shows as partly checked.
        file->setFlags(file->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
        file->setCheckState(0, Qt::Checked);
        file->setFirstColumnSpanned(true);
        for (int c = 0; c < m_plans[f].changes.size(); ++c) {
            const PlannedChange &change = m_plans[f].changes[c];
            auto *item = new QTreeWidgetItem(file, {QString::number(change.line + 1), shown(change.oldLine),
                                                    shown(change.newLine)});
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // Starts from the plan's own tick, which plan() sets to true.
            item->setCheckState(0, change.ticked ? Qt::Checked : Qt::Unchecked);
            // The change's index within its file, which plans() reads back to find the change the
            // row stands for.
            item->setData(0, Qt::UserRole, c);
        }
        file->setExpanded(true);
    }
    m_list->header()->setSectionResizeMode(QHeaderView::Interactive);
    m_list->setColumnWidth(0, 90);
    m_list->setColumnWidth(1, 320);

    auto *buttons = new QDialogButtonBox(this);
    auto *apply = buttons->addButton(QStringLiteral("&Nahradit"), QDialogButtonBox::AcceptRole);
    apply->setObjectName(QStringLiteral("cmdApplyReplace"));
    apply->setDefault(true);
    auto *cancel = buttons->addButton(QStringLiteral("Zrušit"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdCancelReplace"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(summary);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
    resize(900, 500);
    m_list->setFocus();
}

QList<FilePlan> frmReplacePreview::plans() const
{
    // Starts from the stored plans, so paths, sizes and times pass through unchanged; only the
    // ticked flags are rewritten.
    QList<FilePlan> out = m_plans;
    // Top-level item f stands for m_plans[f]: items are added in plan order, and the tree is never
    // sorted or reordered here.
    for (int f = 0; f < m_list->topLevelItemCount(); ++f) {
        QTreeWidgetItem *file = m_list->topLevelItem(f);
        for (int i = 0; i < file->childCount(); ++i) {
            QTreeWidgetItem *item = file->child(i);
            // Only a fully checked row counts as ticked.
            out[f].changes[item->data(0, Qt::UserRole).toInt()].ticked = item->checkState(0) == Qt::Checked;
        }
    }
    return out;
}
