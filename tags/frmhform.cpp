/*
 * Builds the FORM dialog with rows for an action URL, an encoding combo, a get/post choice in a
 * group box, a name and a target. fields() stores the method as whether post is checked, and
 * build() passes the collected FormFields with the selection to writeForm.
 */
#include "tags/frmhform.h"

#include "tags/taglists.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

frmHform::frmHform(DocumentProvider document, QWidget *parent)
    : TagDialog("frmHform", QStringLiteral("   Form - Vložení formuláře"), std::move(document), parent)
{
    m_url = addUrl("Action:", "Adresa, kam se formulář odešle",
                   {QString(), QStringLiteral("http://"), QStringLiteral("mailto:")},
                   documentFileRequest(QStringLiteral("FORM action=url"), QStringLiteral("HTML Files (*.htm)")));
    m_cboType = addCombo("cboType", "Enctype:", "Kódování odesílaných dat (MIME)", TagLists::mimeTypes());
    auto *method = new QGroupBox(QStringLiteral("Method:"), this);
    method->setObjectName(QStringLiteral("fraMethod"));
    method->setToolTip(QStringLiteral("Způsob odeslání formuláře"));
    auto *row = new QHBoxLayout(method);
    // Both radio buttons have the group box as parent, so Qt makes them mutually exclusive; get
    // starts checked.
    m_get = new QRadioButton(QStringLiteral("get"), method);
    m_get->setObjectName(QStringLiteral("obMethod(0)"));
    m_get->setChecked(true);
    m_post = new QRadioButton(QStringLiteral("post"), method);
    m_post->setObjectName(QStringLiteral("obMethod(1)"));
    row->addWidget(m_get);
    row->addWidget(m_post);
    addWideRow(method);
    m_txtName = addText("txtName", "Name:", "Jméno formuláře");
    m_cboTarget = addCombo("cboTarget", "Target:", "Okno nebo rámec pro odpověď", TagLists::targets());
}

FormFields frmHform::fields() const
{
    // Only m_post's state is passed: true means post, false means get.
    return {m_url->prefix(), m_url->address(), m_cboType->currentText(), m_post->isChecked(), m_txtName->text(),
            m_cboTarget->currentText()};
}

TagWrite frmHform::build(const QString &selection) const
{
    return writeForm(fields(), selection);
}
