/*
 * Builds the LINK dialog's three rows in the constructor and reads them back later. fields()
 * gathers the URL prefix and address with the rel and type texts, and build hands them with the
 * selection to writeLink.
 */
#include "tags/frmhlink.h"

#include "tags/taglists.h"

#include <QComboBox>

frmHlink::frmHlink(DocumentProvider document, QWidget *parent)
    : TagDialog("frmHlink", QStringLiteral("  Link - Spojení k dokumentu"), std::move(document), parent)
{
    // A default-constructed LinkFields is used only for its rel and type, so both combos start on
    // the same values the struct has by default.
    const LinkFields defaults;
    m_url = addUrl("Href:", "Adresa připojeného dokumentu", mainPrefixes(),
                   documentFileRequest(QStringLiteral("LINK href=url"), QStringLiteral("HTML Files (*.htm)")));
    m_cboRel = addCombo("cboRel", "Rel:", "Vztah k připojenému dokumentu", linkRelations(), defaults.rel);
    m_cboType = addCombo("cboType", "Type:", "Typ obsahu (MIME)", TagLists::mimeTypes(), defaults.type);
}

LinkFields frmHlink::fields() const
{
    return {m_url->prefix(), m_url->address(), m_cboRel->currentText(), m_cboType->currentText()};
}

TagWrite frmHlink::build(const QString &selection) const
{
    return writeLink(fields(), selection);
}
