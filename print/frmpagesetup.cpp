/*
 * Builds a fixed-size modal dialog with four editable margin boxes, in inches, and three buttons.
 * Creating it clears PrintRequested. Use checks the typed margins against the printer's printable
 * area, saves them and closes, or shows the error and stays open. Print only sets PrintRequested
 * and closes. Cancel closes and changes nothing. Callers read the shared print settings after exec
 * returns.
 */
#include "print/frmpagesetup.h"

#include "platform/services.h"
#include "print/documentprinter.h"
#include "print/printsettings.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The box is editable, so a margin can be typed that is not in the list. NoInsert keeps typed
// values out of the list. Only currentText is read back.
QComboBox *marginBox(const char *name, const QString &accessible, const QStringList &entries,
                     double margin)
{
    auto *box = new QComboBox;
    box->setObjectName(QLatin1String(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(entries);
    box->setCurrentIndex(PageSetup::entryIndex(margin));
    box->setAccessibleName(accessible);
    box->setMinimumWidth(80);
    return box;
}

} // namespace

frmPageSetup::frmPageSetup(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPageSetup"));
    setWindowTitle(QStringLiteral("Nastavení tiskové stránky..."));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setModal(true);
    // The background uses the Highlight colour, so every label uses Base as its text colour to
    // stay readable on it.
    setBackgroundRole(QPalette::Highlight);
    setAutoFillBackground(true);

    PrintSettings &settings = printSettings();
    settings.PrintRequested = false;

    // The entries depend on the locale, so the decimal separator matches what PageSetup::read
    // expects.
    const QStringList entries = PageSetup::marginEntries(QLocale());
    m_cboLeft = marginBox("cboLeft", QStringLiteral("Levý okraj"), entries, settings.LeftMargin);
    m_cboRight = marginBox("cboRight", QStringLiteral("Pravý okraj"), entries, settings.RightMargin);
    m_cboTop = marginBox("cboTop", QStringLiteral("Horní okraj"), entries, settings.TopMargin);
    m_cboBottom = marginBox("cboBottom", QStringLiteral("Dolní okraj"), entries, settings.BottomMargin);

    auto *frame = new QGroupBox(QStringLiteral("Okraje:"));
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *grid = new QGridLayout(frame);
    // Each pair of margins takes three grid columns: caption, box and unit. Column 0 fills grid
    // columns 0 to 2, and column 1 fills grid columns 3 to 5.
    const auto place = [&](int row, int column, const QString &caption, QComboBox *box) {
        auto *label = new QLabel(caption);
        label->setBuddy(box);
        label->setForegroundRole(QPalette::Base);
        auto *unit = new QLabel(QStringLiteral("in"));
        unit->setForegroundRole(QPalette::Base);
        grid->addWidget(label, row, column * 3);
        grid->addWidget(box, row, column * 3 + 1);
        grid->addWidget(unit, row, column * 3 + 2);
    };
    place(0, 0, QStringLiteral("Levý:"), m_cboLeft);
    place(1, 0, QStringLiteral("Pravý:"), m_cboRight);
    place(0, 1, QStringLiteral("Horní:"), m_cboTop);
    place(1, 1, QStringLiteral("Dolní:"), m_cboBottom);
    // Grid column 3 holds the captions of the second group, and its minimum width keeps the two
    // groups apart.
    grid->setColumnMinimumWidth(3, 40);

    auto *note = new QLabel(QStringLiteral("1,00 in = 2,54 cm"));
    note->setObjectName(QStringLiteral("Label9"));
    note->setForegroundRole(QPalette::Base);

    auto *use = new QPushButton(QStringLiteral("&Použít"));
    use->setObjectName(QStringLiteral("cbUsing"));
    use->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("&Zrušit"));
    cancel->setObjectName(QStringLiteral("cbCancel"));
    auto *print = new QPushButton(QStringLiteral("&Tisk..."));
    print->setObjectName(QStringLiteral("cbPrint"));
    connect(use, &QPushButton::clicked, this, &frmPageSetup::cbUsingClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(print, &QPushButton::clicked, this, &frmPageSetup::cbPrintClick);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(use);
    buttons->addWidget(cancel);
    buttons->addWidget(print);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(note);
    layout->addLayout(buttons);
    // Together with the fixed-size window hint, the dialog keeps the size its layout asks for and
    // cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

PageSetupFields frmPageSetup::fields() const
{
    // The values follow the brace order of PageSetupFields: left, right, top, bottom.
    return {m_cboLeft->currentText(), m_cboRight->currentText(), m_cboTop->currentText(),
            m_cboBottom->currentText()};
}

void frmPageSetup::cbUsingClick()
{
    const PageSetupResult result =
        PageSetup::read(fields(), DocumentPrinter::printableInches(), QLocale());
    // On an error nothing is saved and the dialog stays open, so the person can correct the value.
    if (!result.margins) {
        services().message(result.error, Services::Buttons::Ok, Services::Icon::Warning);
        return;
    }
    printSettings().setMargins(*result.margins);
    accept();
}

void frmPageSetup::cbPrintClick()
{
    // The typed margins are not read here, so printing uses the margins already in the settings.
    printSettings().PrintRequested = true;
    accept();
}
