/*
 * Declares the inline frame dialog; each member points at a widget the constructor creates and
 * fields() reads.
 */
#pragma once

#include "tags/frametags.h"
#include "tags/tagdialog.h"

class QComboBox;
class QLineEdit;

// The inline frame dialog with its fallback link.
class frmHiframe : public TagDialog
{
    Q_OBJECT

public:
    // Builds every row in the dialog's own grid through the TagDialog helpers.
    explicit frmHiframe(DocumentProvider document, QWidget *parent = nullptr);

    IframeFields fields() const;

protected:
    TagWrite build(const QString &selection) const override;

private:
    // Split by fields() into a prefix and an address.
    UrlField *m_url = nullptr;
    QComboBox *m_cboAlign = nullptr;
    QComboBox *m_cboFborder = nullptr;
    QLineEdit *m_txtHeight = nullptr;
    QLineEdit *m_txtWidth = nullptr;
    QLineEdit *m_txtMheight = nullptr;
    QLineEdit *m_txtMwidth = nullptr;
    QLineEdit *m_txtName = nullptr;
    QComboBox *m_cboScroll = nullptr;
};
