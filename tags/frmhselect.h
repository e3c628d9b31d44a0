/*
 * Declares the SELECT dialog on TagDialog; its name, size and multiple controls are read by
 * fields() into SelectFields for the build override.
 */
#pragma once

#include "tags/formtags.h"
#include "tags/tagdialog.h"

class QCheckBox;
class QLineEdit;

// The SELECT dialog.
class frmHselect : public TagDialog
{
    Q_OBJECT

public:
    explicit frmHselect(DocumentProvider document, QWidget *parent = nullptr);

    SelectFields fields() const;

protected:
    TagWrite build(const QString &selection) const override;

private:
    QLineEdit *m_txtName = nullptr;
    QLineEdit *m_txtSize = nullptr;
    QCheckBox *m_chbMultiple = nullptr;
};
