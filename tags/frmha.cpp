/*
 * Builds the link dialog's URL, name, target and title fields and hands their values to writeA
 * through AFields.
 */
#include "tags/frmha.h"

#include "tags/taglists.h"

#include <QComboBox>
#include <QLineEdit>

frmHa::frmHa(DocumentProvider document, QWidget *parent)
    : TagDialog("frmHa", QStringLiteral("  Hypertextový odkaz"), std::move(document), parent)
{
    m_url = addUrl("Href:", "Adresa, na kterou odkaz vede",
                   {QString(), QStringLiteral("http://"), QStringLiteral("ftp://"), QStringLiteral("mailto:")},
                   documentFileRequest(QStringLiteral("A href=url"), QStringLiteral("HTML Files (*.htm)")));
    m_txtName = addText("txtName", "Name:", "Jméno kotvy v dokumentu");
    m_cboTarget = addCombo("cboTarget", "Target:", "Cílové okno nebo rámec", TagLists::targets());
    m_txtTitle = addText("txtTitle", "Title:", "Popisek odkazu");
}

AFields frmHa::fields() const
{
    // Aggregate initialisation follows AFields' member order of prefix, address, name, target and
    // title, so these values must stay in that order.
    return {m_url->prefix(), m_url->address(), m_txtName->text(), m_cboTarget->currentText(), m_txtTitle->text()};
}

TagWrite frmHa::build(const QString &selection) const
{
    return writeA(fields(), selection);
}
