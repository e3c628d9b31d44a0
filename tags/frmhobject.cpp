/*
 * Lays out the OBJECT dialog: classid and data address rows that both offer any file, then align,
 * border, height, width, name and MIME type. fields() reads the controls into ObjectFields, and
 * build passes that with the selection to writeObject.
 */
#include "tags/frmhobject.h"

#include "tags/taglists.h"

#include <QComboBox>
#include <QLineEdit>

frmHobject::frmHobject(DocumentProvider document, QWidget *parent)
    : TagDialog("frmHobject", QStringLiteral("  Object - Vložit objekt"), std::move(document), parent)
{
    const QString all = QStringLiteral("All Files (*.*)");
    m_url = addUrl("Classid:", "Adresa implementace objektu", mainPrefixes(),
                   documentFileRequest(QStringLiteral("OBJECT classid=url"), all));
    // The data row is given explicit names for its prefix box, address box and file button; the
    // classid row takes whatever names addUrl uses without them.
    m_data = addUrl("Data:", "Adresa dat objektu", mainPrefixes(),
                    documentFileRequest(QStringLiteral("OBJECT data=url"), all), {"cbData", "cbHUrl", "cmdData"});
    m_cboAlign = addCombo("cboAlign", "Align:", "Zarovnání objektu",
                          TagLists::of({"", "bottom", "left", "middle", "right", "top"}));
    m_cboBorder = addCombo("cboBorder", "Border:", "Šířka okraje", TagLists::numbers(0, 15));
    m_txtHeight = addText("txtHeight", "Height:", "Výška objektu");
    m_txtWidth = addText("txtWidth", "Width:", "Šířka objektu");
    m_txtName = addText("txtName", "Name:", "Jméno objektu");
    m_cboType = addCombo("cboType", "Type:", "Typ obsahu dat (MIME)", TagLists::mimeTypes());
}

ObjectFields frmHobject::fields() const
{
    // The values are positional, so their order must follow the members of ObjectFields: classid
    // prefix and address first, then data, align, border, height, width, name and type.
    return {m_url->prefix(),    m_url->address(),     m_data->prefix(),   m_data->address(),
            m_cboAlign->currentText(), m_cboBorder->currentText(), m_txtHeight->text(), m_txtWidth->text(),
            m_txtName->text(),  m_cboType->currentText()};
}

TagWrite frmHobject::build(const QString &selection) const
{
    return writeObject(fields(), selection);
}
