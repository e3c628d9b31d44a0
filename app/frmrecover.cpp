/*
 * Shows a modal list of recovery entries, each ticked by default and labelled with its caption and
 * the local short time it was written, and turns the button the user presses into a result.
 * choose() builds the dialog, runs exec() and maps the return code: Accepted gives the rows still
 * ticked, the custom code kDiscard gives an empty list, and any other code, such as reject or
 * closing the window, gives nullopt. Row indexes follow the order of the entries passed in,
 * because items are added in that order.
 */
#include "app/frmrecover.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Result code given to done() by the discard button; it must differ from QDialog::Rejected (0) and
// QDialog::Accepted (1) so that choose() can tell the three outcomes apart.
constexpr int kDiscard = 2;
}

frmRecover::frmRecover(const QList<RecoveryStore::Entry> &entries, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRecover"));
    setWindowTitle(QStringLiteral("Lantora Web"));
    auto *label = new QLabel(QStringLiteral(
        "Program nebyl minule řádně ukončen. Tyto dokumenty nebyly uloženy;\n"
        "zaškrtnuté se otevřou znovu s posledními úpravami:"));
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("lstRecover"));
    m_list->setAccessibleName(QStringLiteral("Neuložené dokumenty"));
    const QLocale locale;
    for (const RecoveryStore::Entry &entry : entries) {
        // The stored time is converted to local time before formatting, so caption "a.html" shows
        // as "a.html  (<short local date and time>)".
        const QString when = locale.toString(entry.written.toLocalTime(), QLocale::ShortFormat);
        auto *item = new QListWidgetItem(QStringLiteral("%1  (%2)").arg(entry.caption, when));
        item->setCheckState(Qt::Checked);
        m_list->addItem(item);
    }
    m_list->setCurrentRow(0);
    // The buddy lets the label's context point keyboard focus at the list.
    label->setBuddy(m_list);

    auto *buttons = new QDialogButtonBox;
    QPushButton *restore = buttons->addButton(QStringLiteral("&Obnovit vybrané"),
                                              QDialogButtonBox::AcceptRole);
    restore->setObjectName(QStringLiteral("cbRestore"));
    // Being the default button, it is what Enter presses.
    restore->setDefault(true);
    QPushButton *discard = buttons->addButton(QStringLiteral("&Zahodit vše"),
                                              QDialogButtonBox::DestructiveRole);
    discard->setObjectName(QStringLiteral("cbDiscard"));
    QPushButton *later = buttons->addButton(QStringLiteral("&Později"),
                                            QDialogButtonBox::RejectRole);
    later->setObjectName(QStringLiteral("cbLater"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A DestructiveRole button makes the box emit neither accepted nor rejected, so it needs its
    // own connection; done(kDiscard) closes the dialog with that code.
    connect(discard, &QPushButton::clicked, this, [this] { done(kDiscard); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    resize(520, 260);
}

QList<int> frmRecover::ticked() const
{
    QList<int> rows;
    // Rows are collected in ascending order and match the indexes of the entries given to the
    // constructor.
    for (int i = 0; i < m_list->count(); ++i) {
        if (m_list->item(i)->checkState() == Qt::Checked)
            rows << i;
    }
    return rows;
}

std::optional<QList<int>> frmRecover::choose(QWidget *parent,
                                             const QList<RecoveryStore::Entry> &entries)
{
    frmRecover dialog(entries, parent);
    // exec() blocks until one of the three buttons or the window's close ends the dialog.
    switch (dialog.exec()) {
    case QDialog::Accepted:
        return dialog.ticked();
    case kDiscard:
        return QList<int>();
    default:
        return std::nullopt;
    }
}
