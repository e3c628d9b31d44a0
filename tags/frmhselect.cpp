/*
 * Builds the SELECT dialog from a name line, a visible-row count line and a multiple-choice check.
 * fields() and build pass them as SelectFields with the selection to writeSelect.
 */
#include "tags/frmhselect.h"

#include <QCheckBox>
#include <QLineEdit>

frmHselect::frmHselect(DocumentProvider document, QWidget *parent)
    : TagDialog("frmHselect", QStringLiteral("  Select - Roletka"), std::move(document), parent)
{
    m_txtName = addText("txtName", "Name:", "Jméno seznamu");
    // Size is free text; nothing in this dialog checks that it is a number.
    m_txtSize = addText("txtSize", "Size:", "Počet viditelných řádků");
    m_chbMultiple = addCheck("chbMultiple", "Multiple", "Lze vybrat více položek");
}

SelectFields frmHselect::fields() const
{
    return {m_txtName->text(), m_txtSize->text(), m_chbMultiple->isChecked()};
}

TagWrite frmHselect::build(const QString &selection) const
{
    return writeSelect(fields(), selection);
}
