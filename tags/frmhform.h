/*
 * Declares the FORM dialog and the widgets fields() reads.
 */
#pragma once

#include "tags/formtags.h"
#include "tags/tagdialog.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

// The FORM dialog.
class frmHform : public TagDialog
{
    Q_OBJECT

public:
    explicit frmHform(DocumentProvider document, QWidget *parent = nullptr);

    FormFields fields() const;

protected:
    TagWrite build(const QString &selection) const override;

private:
    UrlField *m_url = nullptr;
    QComboBox *m_cboType = nullptr;
    // Needed for the default choice in the constructor; fields() reads only m_post.
    QRadioButton *m_get = nullptr;
    QRadioButton *m_post = nullptr;
    QLineEdit *m_txtName = nullptr;
    QComboBox *m_cboTarget = nullptr;
};
