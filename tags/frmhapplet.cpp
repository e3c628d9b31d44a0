/*
 * Builds the Java applet dialog on top of TagDialog. The constructor adds rows for the applet's
 * code file, a codebase URL, size, spacing, name and alignment. fields() copies what the widgets
 * hold right now into an AppletFields value. build() passes that value with the selected text to
 * writeApplet to produce the TagWrite.
 */
#include "tags/frmhapplet.h"

#include "tags/taglists.h"

#include <QComboBox>
#include <QLineEdit>

frmHapplet::frmHapplet(DocumentProvider document, QWidget *parent)
    : TagDialog("frmHapplet", QStringLiteral("  Java Applet"), std::move(document), parent)
{
    m_txtCode = addText("txtCode", "Code:", "Soubor třídy appletu");
    // The codebase row pairs a prefix chosen from mainPrefixes() with an address and a file-picker
    // request, so fields() reads it as two values, prefix() and address().
    m_url = addUrl("CodeBase:", "Adresa složky s appletem", mainPrefixes(),
                   documentFileRequest(QStringLiteral("APPLET codebase=url"), QStringLiteral("All Files (*.*)")));
    m_txtAlt = addText("txtAlt", "Alt:", "Náhradní text");
    m_txtHeight = addText("txtHeight", "Height:", "Výška appletu");
    m_txtWidth = addText("txtWidth", "Width:", "Šířka appletu");
    m_txtHspace = addText("txtHspace", "HSpace:", "Vodorovná mezera kolem appletu");
    m_txtVspace = addText("txtVspace", "VSpace:", "Svislá mezera kolem appletu");
    m_txtName = addText("txtName", "Name:", "Jméno appletu");
    // The empty first entry lets the alignment combo be left blank.
    m_cboAlign = addCombo("cboAlign", "Align:", "Zarovnání appletu",
                          TagLists::of({"", "bottom", "left", "middle", "right", "top"}));
}

AppletFields frmHapplet::fields() const
{
    // Values are matched to AppletFields by position, so this order has to follow that type's
    // declaration.
    return {m_txtCode->text(),   m_url->prefix(),     m_url->address(),    m_txtAlt->text(),
            m_txtHeight->text(), m_txtWidth->text(),  m_txtHspace->text(), m_txtVspace->text(),
            m_txtName->text(),   m_cboAlign->currentText()};
}

TagWrite frmHapplet::build(const QString &selection) const
{
    return writeApplet(fields(), selection);
}
