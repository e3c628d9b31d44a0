/*
 * Declares the OBJECT dialog on top of TagDialog. Its two UrlField rows and its align, border,
 * size, name and type controls are read together by fields() into ObjectFields for the build
 * override.
 */
#pragma once

#include "tags/objecttags.h"
#include "tags/tagdialog.h"

class QComboBox;
class QLineEdit;

// The OBJECT dialog with its class and data addresses.
class frmHobject : public TagDialog
{
    Q_OBJECT

public:
    explicit frmHobject(DocumentProvider document, QWidget *parent = nullptr);

    ObjectFields fields() const;

protected:
    TagWrite build(const QString &selection) const override;

private:
    UrlField *m_url = nullptr;
    UrlField *m_data = nullptr;
    QComboBox *m_cboAlign = nullptr;
    QComboBox *m_cboBorder = nullptr;
    QLineEdit *m_txtHeight = nullptr;
    QLineEdit *m_txtWidth = nullptr;
    QLineEdit *m_txtName = nullptr;
    QComboBox *m_cboType = nullptr;
};
