/*
 * Declares the ordered list dialog: a type combo, a start line and a compact check, read by
 * fields() into OlFields for the TagDialog build override.
 */
#pragma once

#include "tags/bodytags.h"
#include "tags/tagdialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

// The ordered list dialog.
class frmHol : public TagDialog
{
    Q_OBJECT

public:
    explicit frmHol(DocumentProvider document, QWidget *parent = nullptr);

    OlFields fields() const;

protected:
    TagWrite build(const QString &selection) const override;

private:
    QComboBox *m_cboType = nullptr;
    QLineEdit *m_txtStart = nullptr;
    QCheckBox *m_chbCompact = nullptr;
};
