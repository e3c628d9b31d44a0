/*
 * Builds the dialog for one AREA of an image map, with rows for link, alternative text,
 * coordinates, shape, a no-link check box and target. fields() gathers them into AreaFields, and
 * build() turns them and the selection into a TagWrite through writeArea.
 */
#include "tags/frmharea.h"

#include "tags/taglists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

frmHarea::frmHarea(DocumentProvider document, QWidget *parent)
    : TagDialog("frmHarea", QStringLiteral("  AREA - Oblast obrazové mapy"), std::move(document), parent)
{
    // A default-constructed AreaFields supplies the starting shape, so the combo opens on the
    // value the field type itself defaults to.
    const AreaFields defaults;
    m_url = addUrl("Href:", "Adresa, na kterou oblast odkazuje",
                   {QString(), QStringLiteral("http://"), QStringLiteral("ftp://"), QStringLiteral("mailto:")},
                   documentFileRequest(QStringLiteral("AREA href=url"), QStringLiteral("HTML Files (*.htm)")));
    m_txtAlt = addText("txtAlt", "Alt:", "Náhradní text oblasti");
    m_txtCoords = addText("txtCoords", "Coords:", "Souřadnice oblasti v pixelech");
    m_cboShape = addCombo("cboShape", "Shape:", "Tvar oblasti", TagLists::of({"circle", "poly", "rect"}),
                          defaults.shape);
    m_chbNohref = addCheck("chbNohref", "Nohref", "Oblast bez odkazu");
    m_cboTarget = addCombo("cboTarget", "Target:", "Cílové okno nebo rámec", TagLists::targets());
}

AreaFields frmHarea::fields() const
{
    // Order is positional and must follow AreaFields; the check box goes in as a bool, not as
    // text.
    return {m_url->prefix(),      m_url->address(),         m_txtAlt->text(),          m_txtCoords->text(),
            m_cboShape->currentText(), m_chbNohref->isChecked(), m_cboTarget->currentText()};
}

TagWrite frmHarea::build(const QString &selection) const
{
    return writeArea(fields(), selection);
}
