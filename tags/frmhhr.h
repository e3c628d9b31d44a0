/*
 * Declares the HR dialog; besides the entry widgets it keeps the preview frame and its two lines.
 */
#pragma once

#include "tags/bodytags.h"
#include "tags/tagdialog.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;

// The HR dialog: a horizontal rule after the selection, with a two-line preview.
class frmHhr : public TagDialog
{
    Q_OBJECT

public:
    explicit frmHhr(DocumentProvider document, QWidget *parent = nullptr);

    HrFields fields() const;

protected:
    TagWrite build(const QString &selection) const override;

private:
    // Runs when a size is picked in the size combo.
    void showSize();

    QComboBox *m_cboAlign = nullptr;
    QLineEdit *m_txtBgcolor = nullptr;
    QComboBox *m_cboSize = nullptr;
    QLineEdit *m_txtWidth = nullptr;
    QCheckBox *m_chbNoshade = nullptr;
    QFrame *m_picture = nullptr;
    QFrame *m_line1 = nullptr;
    // Shade line of the preview, moved by showSize() and hidden by the Noshade box.
    QFrame *m_line2 = nullptr;
};
