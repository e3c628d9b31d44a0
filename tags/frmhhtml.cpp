/*
 * Builds the HTML dialog for a whole document from a doctype combo and a title. fields() passes
 * the doctype by index rather than text, and build() adds the program version from
 * ProgramVersion::text() when calling writeHtml.
 */
#include "tags/frmhhtml.h"

#include "settings/programversion.h"

#include <QComboBox>
#include <QLineEdit>

frmHhtml::frmHhtml(DocumentProvider document, QWidget *parent)
    : TagDialog("frmHhtml", QStringLiteral("  HTML - Vymezení HTML dokumentu"), std::move(document), parent)
{
    const QStringList types = htmlDocTypes();
    // The ninth entry of htmlDocTypes() is the initial choice, so that list must hold at least
    // nine types.
    m_cboType = addCombo("cboType", "Doctype:", "Typ dokumentu (DOCTYPE)", types, types.at(8), false);
    m_txtTitle = addText("txtTitle", "Title:", "Titulek dokumentu");
}

HtmlFields frmHhtml::fields() const
{
    return {m_cboType->currentIndex(), m_txtTitle->text()};
}

TagWrite frmHhtml::build(const QString &selection) const
{
    return writeHtml(fields(), selection, ProgramVersion::text());
}
