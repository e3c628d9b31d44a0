/*
 * Builds the inline frame dialog with rows for source URL, alignment, border, size, margins, name
 * and scrolling. fields() collects them into IframeFields and build() passes these with the
 * selection to writeIframe.
 */
#include "tags/frmhiframe.h"

#include "tags/taglists.h"

#include <QComboBox>
#include <QLineEdit>

frmHiframe::frmHiframe(DocumentProvider document, QWidget *parent)
    : TagDialog("frmHiframe", QStringLiteral("  Iframe - Plovoucí rámec"), std::move(document), parent)
{
    // Uses mainPrefixes() for the prefix and an .htm filter for the file picker.
    m_url = addUrl("Src:", "Adresa dokumentu v rámu", mainPrefixes(),
                   documentFileRequest(QStringLiteral("IFRAME src=url"), QStringLiteral("HTML Files (*.htm)")));
    m_cboAlign = addCombo("cboAlign", "Align:", "Zarovnání rámu", TagLists::of({"", "center", "left", "right"}));
    // Same border choices as the FRAME dialog, with an empty entry first so the combo can be left
    // blank.
    m_cboFborder = addCombo("cboFborder", "FrameBorder:", "Zobrazit okraj rámu",
                            TagLists::of({"", "0", "1", "Yes", "No"}));
    m_txtHeight = addText("txtHeight", "Height:", "Výška rámu");
    m_txtWidth = addText("txtWidth", "Width:", "Šířka rámu");
    m_txtMheight = addText("txtMheight", "MarginHeight:", "Horní a dolní okraj obsahu v pixelech");
    m_txtMwidth = addText("txtMwidth", "MarginWidth:", "Levý a pravý okraj obsahu v pixelech");
    m_txtName = addText("txtName", "Name:", "Jméno rámu (cíl odkazů)");
    m_cboScroll = addCombo("cboScroll", "Scrolling:", "Posuvníky rámu", TagLists::of({"", "auto", "no", "yes"}));
}

IframeFields frmHiframe::fields() const
{
    // Positional order must follow IframeFields; the combos are read as their current text.
    return {m_url->prefix(),    m_url->address(),      m_cboAlign->currentText(), m_cboFborder->currentText(),
            m_txtHeight->text(), m_txtWidth->text(),   m_txtMheight->text(),      m_txtMwidth->text(),
            m_txtName->text(),   m_cboScroll->currentText()};
}

TagWrite frmHiframe::build(const QString &selection) const
{
    return writeIframe(fields(), selection);
}
