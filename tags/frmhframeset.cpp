/*
 * Builds the FRAMESET dialog from column and row size lists, a border width combo and a border
 * colour with a picker. fields() returns them as FramesetFields and build() passes them with the
 * selection to writeFrameset.
 */
#include "tags/frmhframeset.h"

#include "tags/taglists.h"

#include <QComboBox>
#include <QLineEdit>

frmHframeset::frmHframeset(DocumentProvider document, QWidget *parent)
    : TagDialog("frmHframeset", QStringLiteral("  Frameset - Hlavní rám"), std::move(document), parent)
{
    m_txtCols = addText("txtCols", "Cols:", "Šířky sloupců rámů, např. 30%,*");
    m_txtRows = addText("txtRows", "Rows:", "Výšky řádků rámů, např. 100,*");
    // The border combo offers the values TagLists::numbers produces for 0 to 10.
    m_cboBorder = addCombo("cboBorder", "Border:", "Šířka okrajů rámů", TagLists::numbers(0, 10));
    m_txtBgcolor = addText("txtBgcolor", "BorderColor:", "Barva okrajů rámů");
    // No callback is given because this dialog has no preview to update.
    addColorButton(m_txtBgcolor, "cmdBG");
}

FramesetFields frmHframeset::fields() const
{
    return {m_txtCols->text(), m_txtRows->text(), m_cboBorder->currentText(), m_txtBgcolor->text()};
}

TagWrite frmHframeset::build(const QString &selection) const
{
    return writeFrameset(fields(), selection);
}
