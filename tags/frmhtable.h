#pragma once

#include "tags/tabletag.h"
#include "tags/tagdialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

// The TABLE dialog: a whole table skeleton after the selection.
class frmHtable : public TagDialog
{
    Q_OBJECT

public:
    explicit frmHtable(DocumentProvider document, QWidget *parent = nullptr);

    TableFields fields() const;

protected:
    TagWrite build(const QString &selection) const override;
    // Counts that would make an absurd document are refused with the reason; the dialog stays.
    bool acceptInsert() override;

private:
    QLineEdit *m_txtCaption = nullptr;
    QComboBox *m_cboAlign = nullptr;
    QLineEdit *m_txtBgcolor = nullptr;
    QComboBox *m_cboCpadding = nullptr;
    QComboBox *m_cboCspacing = nullptr;
    QComboBox *m_cboFrame = nullptr;
    QComboBox *m_cboRules = nullptr;
    QLineEdit *m_txtHeight = nullptr;
    QLineEdit *m_txtWidth = nullptr;
    QComboBox *m_cboBorder = nullptr;
    QLineEdit *m_txtTr = nullptr;
    QLineEdit *m_txtTd = nullptr;
    QCheckBox *m_chbRows = nullptr;
    QCheckBox *m_chbCols = nullptr;
};
