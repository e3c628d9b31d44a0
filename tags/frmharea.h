/*
 * Declares the AREA dialog; its members point at the widgets the constructor builds and fields()
 * reads.
 */
#pragma once

#include "tags/objecttags.h"
#include "tags/tagdialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

// The AREA dialog: one area of an image map.
class frmHarea : public TagDialog
{
    Q_OBJECT

public:
    explicit frmHarea(DocumentProvider document, QWidget *parent = nullptr);

    AreaFields fields() const;

protected:
    TagWrite build(const QString &selection) const override;

private:
    UrlField *m_url = nullptr;
    QLineEdit *m_txtAlt = nullptr;
    QLineEdit *m_txtCoords = nullptr;
    QComboBox *m_cboShape = nullptr;
    // Its checked state is copied into AreaFields as a bool.
    QCheckBox *m_chbNohref = nullptr;
    QComboBox *m_cboTarget = nullptr;
};
