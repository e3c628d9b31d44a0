/*
 * Builds the find window and copies its controls into the shared search state. The constructor
 * lays out the field, the up/down pair, the case and regex boxes and the two buttons, then selects
 * the remembered direction. The find button stays disabled until the field holds text. The find
 * button calls storeFields before it emits findRequested, and reject calls it before closing, so a
 * later search reads what the window last showed.
 */
#include "editor/frmfind.h"

#include "editor/searchstate.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// The fixed-size hint, together with the SetFixedSize constraint below, keeps the window at its
// laid-out size.
frmFind::frmFind(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(QStringLiteral("Hledání..."));

    m_label1 = new QLabel(QStringLiteral("&Co hledat:"), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_txtFind = new QLineEdit(this);
    m_txtFind->setObjectName(QStringLiteral("txtFind"));
    m_txtFind->setAccessibleName(QStringLiteral("Co hledat"));
    m_label1->setBuddy(m_txtFind);

    auto *frame = new QGroupBox(QStringLiteral("Směr hledání:"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    // Index 0 is up and index 1 is down, matching the 0 and 1 that storeFields writes to
    // FindDirection.
    m_optDirection[0] = new QRadioButton(QStringLiteral("Na&horu"), frame);
    m_optDirection[1] = new QRadioButton(QStringLiteral("&Dole"), frame);
    auto *frameLayout = new QHBoxLayout(frame);
    for (int i = 0; i < 2; ++i) {
        m_optDirection[i]->setObjectName(QStringLiteral("optDirection(%1)").arg(i));
        frameLayout->addWidget(m_optDirection[i]);
    }

    m_chbCase = new QCheckBox(QStringLiteral("R&ozlišovat velikost písmen"), this);
    m_chbCase->setObjectName(QStringLiteral("chbCase"));
    m_chbRegex = new QCheckBox(QStringLiteral("Regulární &výraz"), this);
    m_chbRegex->setObjectName(QStringLiteral("chbRegex"));

    m_cbFind = new QPushButton(QStringLiteral("&Najít"), this);
    m_cbFind->setObjectName(QStringLiteral("cbFind"));
    m_cbFind->setDefault(true);
    m_cbCancel = new QPushButton(QStringLiteral("&Zrušit"), this);
    m_cbCancel->setObjectName(QStringLiteral("cbCancel"));
    m_cbCancel->setAutoDefault(false);

    auto *fields = new QGridLayout;
    fields->addWidget(m_label1, 0, 0);
    fields->addWidget(m_txtFind, 0, 1);
    auto *options = new QVBoxLayout;
    options->addWidget(frame);
    options->addWidget(m_chbCase);
    options->addWidget(m_chbRegex);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_cbFind);
    buttons->addWidget(m_cbCancel);
    buttons->addStretch();
    auto *left = new QVBoxLayout;
    left->addLayout(fields);
    left->addLayout(options);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_txtFind->setMinimumWidth(240);

    // Loading: nothing to find yet, the remembered direction chosen.
    m_cbFind->setEnabled(false);
    // Any stored direction other than 0 selects down; for example 1 and 7 both check index 1.
    m_optDirection[searchState().FindDirection == 0 ? 0 : 1]->setChecked(true);

    // Connected while the field is still empty; a later setText through txtFind() also fires
    // textChanged and so enables the button.
    connect(m_txtFind, &QLineEdit::textChanged, this, &frmFind::onTextChanged);
    connect(m_cbFind, &QPushButton::clicked, this, [this] {
        // Stored before the signal so that a listener reading FindString and the other Find fields
        // sees this window's values.
        storeFields();
        emit findRequested();
    });
    connect(m_cbCancel, &QPushButton::clicked, this, &frmFind::reject);
}

void frmFind::onTextChanged(const QString &text)
{
    // Every change of the field text, typed or set, flags the next search to start over.
    searchState().FindRestart = true;
    m_cbFind->setEnabled(!text.isEmpty());
}

void frmFind::reject()
{
    // Esc, "Zrušit" and the close box all keep what the window holds for F3.
    storeFields();
    QDialog::reject();
}

void frmFind::storeFields()
{
    SearchState &state = searchState();
    state.FindString = m_txtFind->text();
    state.FindMatchCase = m_chbCase->isChecked() ? 1 : 0;
    // Down is stored whenever up is not checked.
    state.FindDirection = m_optDirection[0]->isChecked() ? 0 : 1;
    state.FindRegex = m_chbRegex->isChecked() ? 1 : 0;
}
