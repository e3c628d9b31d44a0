/*
 * Builds the ordered list dialog with a numbering type, a start number and a compact check.
 * fields() reads them as OlFields, and build passes them with the selection to writeOl.
 */
#include "tags/frmhol.h"

#include "tags/taglists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

frmHol::frmHol(DocumentProvider document, QWidget *parent)
    : TagDialog("frmHol", QStringLiteral("  OL - Číslovaný seznam"), std::move(document), parent)
{
    // The first item is empty, so no numbering type is chosen at first.
    m_cboType = addCombo("cboType", "Type:", "Druh číslování", TagLists::of({"", "1", "a", "A", "i", "I"}));
    m_txtStart = addText("txtStart", "Start:", "Číslo první položky");
    m_chbCompact = addCheck("chbCompact", "Compact", "Zhuštěné zobrazení seznamu");
}

OlFields frmHol::fields() const
{
    return {m_cboType->currentText(), m_txtStart->text(), m_chbCompact->isChecked()};
}

TagWrite frmHol::build(const QString &selection) const
{
    return writeOl(fields(), selection);
}
