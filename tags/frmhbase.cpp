/*
 * Builds the BASE dialog with only a URL row and a target combo; fields() returns prefix, address
 * and target as BaseFields, and build() passes them with the selection to writeBase.
 */
#include "tags/frmhbase.h"

#include "tags/taglists.h"

#include <QComboBox>

frmHbase::frmHbase(DocumentProvider document, QWidget *parent)
    : TagDialog("frmHbase", QStringLiteral("  Base - Bázová adresa"), std::move(document), parent)
{
    m_url = addUrl("Href:", "Bázová adresa dokumentu",
                   {QString(), QStringLiteral("http://"), QStringLiteral("ftp://")},
                   documentFileRequest(QStringLiteral("BASE href=url"), QStringLiteral("HTML Files (*.htm)")));
    m_cboTarget = addCombo("cboTarget", "Target:", "Výchozí cílové okno odkazů", TagLists::targets());
}

BaseFields frmHbase::fields() const
{
    return {m_url->prefix(), m_url->address(), m_cboTarget->currentText()};
}

TagWrite frmHbase::build(const QString &selection) const
{
    return writeBase(fields(), selection);
}
