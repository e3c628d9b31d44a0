/*
 * Builds the replace window and copies its controls into the replace side of the shared search
 * state, kept apart from the find window's fields. Both command buttons stay disabled until the
 * find field holds text. "Nahradit" stores and emits findRequested. "Nahradit vše" stores and
 * emits replaceAllRequested, either from its clicked signal (the keyboard path) or from the event
 * filter on a mouse release; the filter silences the button's own click, so one gesture emits
 * once. reject stores too, so every way of closing keeps the fields.
 */
#include "editor/frmreplace.h"

#include "editor/searchstate.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Creates a label whose mnemonic moves focus to buddy; name becomes its object name.
QLabel *fieldLabel(const QString &caption, const QString &name, QLineEdit *buddy, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setBuddy(buddy);
    return label;
}

} // namespace

frmReplace::frmReplace(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("frmReplace"));
    setWindowTitle(QStringLiteral("Nahrazování..."));

    m_txtFind = new QLineEdit(this);
    m_txtFind->setObjectName(QStringLiteral("txtFind"));
    m_txtFind->setAccessibleName(QStringLiteral("Co hledat"));
    m_txtReply = new QLineEdit(this);
    m_txtReply->setObjectName(QStringLiteral("txtReply"));
    m_txtReply->setAccessibleName(QStringLiteral("Nahradit s"));
    auto *fields = new QGridLayout;
    fields->addWidget(fieldLabel(QStringLiteral("&Co hledat:"), QStringLiteral("Label1"), m_txtFind, this), 0, 0);
    fields->addWidget(m_txtFind, 0, 1);
    fields->addWidget(fieldLabel(QStringLiteral("N&ahradit s:"), QStringLiteral("Label2"), m_txtReply, this), 1, 0);
    fields->addWidget(m_txtReply, 1, 1);
    m_txtFind->setMinimumWidth(240);

    auto *frame = new QGroupBox(QStringLiteral("Směr hledání:"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    // Down is created and laid out first, so it shows on the left, yet index 0 still means up and
    // 1 down, as storeFields writes them.
    m_optDirection[1] = new QRadioButton(QStringLiteral("&Dole"), frame);
    m_optDirection[0] = new QRadioButton(QStringLiteral("&Nahoru"), frame);
    auto *frameLayout = new QHBoxLayout(frame);
    for (int i : {1, 0}) {
        m_optDirection[i]->setObjectName(QStringLiteral("optDirection(%1)").arg(i));
        frameLayout->addWidget(m_optDirection[i]);
    }

    m_chbCase = new QCheckBox(QStringLiteral("R&ozlišovat velikost písmen"), this);
    m_chbCase->setObjectName(QStringLiteral("chbCase"));
    m_chbRegex = new QCheckBox(QStringLiteral("Regulární &výraz"), this);
    m_chbRegex->setObjectName(QStringLiteral("chbRegex"));

    m_cbReplace = new QPushButton(QStringLiteral("Nah&radit"), this);
    m_cbReplace->setObjectName(QStringLiteral("cbReplace"));
    m_cbReplace->setDefault(true);
    m_cbReAll = new QPushButton(QStringLiteral("Na&hradit vše"), this);
    m_cbReAll->setObjectName(QStringLiteral("cbReAll"));
    m_cbReAll->setAutoDefault(false);
    m_cbReAll->installEventFilter(this);
    m_cbCancel = new QPushButton(QStringLiteral("&Zrušit"), this);
    m_cbCancel->setObjectName(QStringLiteral("cbCancel"));
    m_cbCancel->setAutoDefault(false);

    auto *options = new QVBoxLayout;
    options->addWidget(frame);
    options->addWidget(m_chbCase);
    options->addWidget(m_chbRegex);
    auto *left = new QVBoxLayout;
    left->addLayout(fields);
    left->addLayout(options);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_cbReplace);
    buttons->addWidget(m_cbReAll);
    buttons->addWidget(m_cbCancel);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Loading: nothing to find yet, the remembered direction and replacement shown.
    m_cbReplace->setEnabled(false);
    m_cbReAll->setEnabled(false);
    m_optDirection[searchState().ReplaceDirection == 0 ? 0 : 1]->setChecked(true);
    // Only the replacement is prefilled here; the find field starts empty, which matches the
    // disabled buttons above.
    m_txtReply->setText(searchState().ReplaceWith);

    connect(m_txtFind, &QLineEdit::textChanged, this, &frmReplace::onTextChanged);
    connect(m_cbReplace, &QPushButton::clicked, this, [this] {
        storeFields();
        emit findRequested();
    });
    // A mouse click arrives through the event filter; this is the keyboard's way in.
    connect(m_cbReAll, &QPushButton::clicked, this, [this] {
        storeFields();
        emit replaceAllRequested();
    });
    connect(m_cbCancel, &QPushButton::clicked, this, &frmReplace::reject);
}

void frmReplace::onTextChanged(const QString &text)
{
    // Flags the next replace to start over; both command buttons follow the field together.
    searchState().ReplaceRestart = true;
    m_cbReplace->setEnabled(!text.isEmpty());
    m_cbReAll->setEnabled(!text.isEmpty());
}

void frmReplace::storeFields()
{
    SearchState &state = searchState();
    state.ReplaceString = m_txtFind->text();
    state.ReplaceWith = m_txtReply->text();
    state.ReplaceMatchCase = m_chbCase->isChecked() ? 1 : 0;
    state.ReplaceDirection = m_optDirection[0]->isChecked() ? 0 : 1;
    state.ReplaceRegex = m_chbRegex->isChecked() ? 1 : 0;
}

void frmReplace::reject()
{
    storeFields();
    QDialog::reject();
}

bool frmReplace::eventFilter(QObject *watched, QEvent *event)
{
    // Only the enabled replace-all button is intercepted; every other object, and this button
    // while disabled, takes the normal path.
    if (watched != m_cbReAll || !m_cbReAll->isEnabled())
        return QDialog::eventFilter(watched, event);
    // A press with any button other than left is swallowed, so it never pushes the button down,
    // yet its later release still reaches the branch below and can run replace all.
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
        return true; // keep the release of any button coming here
    if (event->type() == QEvent::MouseButtonRelease) {
        // Replace all runs when any button is let go over the button, not on a click.
        const bool over = m_cbReAll->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint());
        {
            // The button ends its press as usual, but without a click of its own.
            const QSignalBlocker quiet(m_cbReAll);
            // The cast reaches the public QObject::event, which dispatches virtually to the
            // button's own handler. With signals blocked, the button ends its press but cannot
            // emit clicked, which would otherwise run replace all a second time through the
            // connection in the constructor.
            static_cast<QObject *>(m_cbReAll)->event(event);
        }
        // The release position is in the button's own coordinates, so a release at (-5, 10), for
        // example, lies outside and only ends the press.
        if (over) {
            storeFields();
            emit replaceAllRequested();
        }
        // Consumed, so normal delivery does not hand the same release to the button again.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
