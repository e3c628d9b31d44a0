/*
 * Builds the EMBED dialog with rows for source URL, size, name, units and alignment; fields()
 * collects them into EmbedFields and build() hands them with the selection to writeEmbed.
 */
#include "tags/frmhembed.h"

#include "tags/taglists.h"

#include <QComboBox>
#include <QLineEdit>

frmHembed::frmHembed(DocumentProvider document, QWidget *parent)
    : TagDialog("frmHembed", QStringLiteral("  Embed - Vložení aplikace"), std::move(document), parent)
{
    m_url = addUrl("Src:", "Adresa vkládaného souboru", mainPrefixes(),
                   documentFileRequest(QStringLiteral("EMBED src=url"), QStringLiteral("All Files (*.*)")));
    m_txtHeight = addText("txtHeight", "Height:", "Výška");
    m_txtWidth = addText("txtWidth", "Width:", "Šířka");
    m_txtName = addText("txtName", "Name:", "Jméno");
    // The empty first entry lets the units combo be left blank, like the alignment combo below.
    m_cboUnits = addCombo("cboUnits", "Units:", "Jednotky výšky a šířky", TagLists::of({"", "en", "em", "px"}));
    m_cboAlign = addCombo("cboAlign", "Align:", "Zarovnání", TagLists::of({"", "bottom", "left", "right", "top"}));
}

EmbedFields frmHembed::fields() const
{
    // Positional order must match EmbedFields; both combos are read as their current text.
    return {m_url->prefix(),   m_url->address(),          m_txtHeight->text(),      m_txtWidth->text(),
            m_txtName->text(), m_cboUnits->currentText(), m_cboAlign->currentText()};
}

TagWrite frmHembed::build(const QString &selection) const
{
    return writeEmbed(fields(), selection);
}
