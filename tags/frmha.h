#pragma once

#include "tags/bodytags.h"
#include "tags/tagdialog.h"

class QComboBox;
class QLineEdit;

// The link dialog: a link or a named anchor around the selection.
class frmHa : public TagDialog
{
    Q_OBJECT

public:
    explicit frmHa(DocumentProvider document, QWidget *parent = nullptr);

    AFields fields() const;

protected:
    TagWrite build(const QString &selection) const override;

private:
    UrlField *m_url = nullptr;
    QLineEdit *m_txtName = nullptr;
    QComboBox *m_cboTarget = nullptr;
    QLineEdit *m_txtTitle = nullptr;
};
