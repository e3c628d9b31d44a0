/*
 * Declares the FRAME dialog; each member points at a widget the constructor creates.
 */
#pragma once

#include "tags/frametags.h"
#include "tags/tagdialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

// The FRAME dialog.
class frmHframe : public TagDialog
{
    Q_OBJECT

public:
    explicit frmHframe(DocumentProvider document, QWidget *parent = nullptr);

    FrameFields fields() const;

protected:
    TagWrite build(const QString &selection) const override;

private:
    UrlField *m_url = nullptr;
    QLineEdit *m_txtName = nullptr;
    QComboBox *m_cboFborder = nullptr;
    QLineEdit *m_txtMheight = nullptr;
    QLineEdit *m_txtMwidth = nullptr;
    QComboBox *m_cboScroll = nullptr;
    // Its checked state is passed into FrameFields as a bool.
    QCheckBox *m_chbNoresize = nullptr;
};
