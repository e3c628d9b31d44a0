/*
 * Builds the FRAME dialog with rows for a source URL, frame name, border choice, margins,
 * scrolling and a no-resize box. fields() gathers these into FrameFields, and build() passes them
 * with the selection to writeFrame.
 */
#include "tags/frmhframe.h"

#include "tags/taglists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

frmHframe::frmHframe(DocumentProvider document, QWidget *parent)
    : TagDialog("frmHframe", QStringLiteral("  Frame - Rámec"), std::move(document), parent)
{
    m_url = addUrl("Src:", "Adresa dokumentu v rámu", mainPrefixes(),
                   documentFileRequest(QStringLiteral("FRAME src=url"), QStringLiteral("HTML Files (*.htm)")));
    m_txtName = addText("txtName", "Name:", "Jméno rámu (cíl odkazů)");
    // Border offers 0, 1, Yes and No after an empty entry, and fields() reads back whichever text
    // is current.
    m_cboFborder = addCombo("cboFborder", "FrameBorder:", "Zobrazit okraj rámu",
                            TagLists::of({"", "0", "1", "Yes", "No"}));
    m_txtMheight = addText("txtMheight", "MarginHeight:", "Horní a dolní okraj obsahu v pixelech");
    m_txtMwidth = addText("txtMwidth", "MarginWidth:", "Levý a pravý okraj obsahu v pixelech");
    m_cboScroll = addCombo("cboScroll", "Scrolling:", "Posuvníky rámu", TagLists::of({"", "auto", "no", "yes"}));
    m_chbNoresize = addCheck("chbNoresize", "Noresize", "Velikost rámu nelze měnit");
}

FrameFields frmHframe::fields() const
{
    // Order must follow FrameFields; the no-resize box goes in as a bool.
    return {m_url->prefix(),       m_url->address(),        m_txtName->text(),          m_cboFborder->currentText(),
            m_txtMheight->text(),  m_txtMwidth->text(),     m_cboScroll->currentText(), m_chbNoresize->isChecked()};
}

TagWrite frmHframe::build(const QString &selection) const
{
    return writeFrame(fields(), selection);
}
