/*
 * Asks for the encoding and line ends of a save in one modal window. The constructor fills two
 * combo boxes, storing each choice's enum as an int in the item data, and selects the entries that
 * match initial. fields reads that data back, and ask runs the window and returns the fields only
 * when it is accepted.
 */
#include "editor/frmsaveencoding.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One line-end choice: its form and the caption shown; rows appear in the combo box in table
// order.
struct LineEndRow
{
    LineEnds::Form form;
    const char *caption;
};
const LineEndRow kLineEnds[] = {
    {LineEnds::Form::CrLf, "CR LF (Windows)"},
    {LineEnds::Form::Lf, "LF (Linux, macOS)"},
    {LineEnds::Form::Cr, "CR (starý Mac OS)"},
};

} // namespace

frmSaveEncoding::frmSaveEncoding(const Fields &initial, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSaveEncoding"));
    setWindowTitle(QStringLiteral("Uložit v kódování"));
    auto *form = new QFormLayout;
    m_encoding = new QComboBox(this);
    m_encoding->setObjectName(QStringLiteral("cboEncoding"));
    m_encoding->setAccessibleName(QStringLiteral("Kódování"));
    for (const TextEncoding e : TextEncodings::offered()) {
        // The enum is kept as item data, so fields() does not depend on the order in which
        // offered() lists the encodings.
        m_encoding->addItem(TextEncodings::name(e), int(e));
        if (e == initial.encoding)
            m_encoding->setCurrentIndex(m_encoding->count() - 1);
    }
    m_lineEnds = new QComboBox(this);
    m_lineEnds->setObjectName(QStringLiteral("cboLineEnds"));
    m_lineEnds->setAccessibleName(QStringLiteral("Konce řádků"));
    m_lineEnds->setCurrentIndex(-1);
    for (const LineEndRow &row : kLineEnds) {
        m_lineEnds->addItem(QString::fromUtf8(row.caption), int(row.form));
        if (row.form == initial.lineEnd)
            m_lineEnds->setCurrentIndex(m_lineEnds->count() - 1);
    }
    if (m_lineEnds->currentIndex() < 0)
        m_lineEnds->setCurrentIndex(1);
    auto *encodingLabel = new QLabel(QStringLiteral("&Kódování:"), this);
    encodingLabel->setBuddy(m_encoding);
    auto *lineEndsLabel = new QLabel(QStringLiteral("K&once řádků:"), this);
    lineEndsLabel->setBuddy(m_lineEnds);
    form->addRow(encodingLabel, m_encoding);
    form->addRow(lineEndsLabel, m_lineEnds);

    // The standard Ok and Cancel roles drive accept and reject; only their captions and object
    // names are replaced.
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
    ok->setText(QStringLiteral("&Uložit"));
    ok->setObjectName(QStringLiteral("cmdSave"));
    QPushButton *cancel = buttons->button(QDialogButtonBox::Cancel);
    cancel->setText(QStringLiteral("Zrušit"));
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(buttons);
    m_encoding->setFocus();
}

frmSaveEncoding::Fields frmSaveEncoding::fields() const
{
    // Casts the ints stored as item data back to the two enums.
    return {TextEncoding(m_encoding->currentData().toInt()), LineEnds::Form(m_lineEnds->currentData().toInt())};
}

std::optional<frmSaveEncoding::Fields> frmSaveEncoding::ask(const Fields &initial, QWidget *parent)
{
    frmSaveEncoding dialog(initial, parent);
    // Cancel, Esc and the close box all end with a result other than Accepted, so each of them
    // gives nothing.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.fields();
}
