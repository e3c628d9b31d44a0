/*
 * Declares the applet dialog; the constructor creates each widget and stores it in these members,
 * which fields() later reads.
 */
#pragma once

#include "tags/objecttags.h"
#include "tags/tagdialog.h"

class QComboBox;
class QLineEdit;

// The APPLET dialog.
class frmHapplet : public TagDialog
{
    Q_OBJECT

public:
    explicit frmHapplet(DocumentProvider document, QWidget *parent = nullptr);

    // Reads the widgets as they are at the moment of the call, so it can run any time after
    // construction.
    AppletFields fields() const;

protected:
    TagWrite build(const QString &selection) const override;

private:
    QLineEdit *m_txtCode = nullptr;
    UrlField *m_url = nullptr;
    QLineEdit *m_txtAlt = nullptr;
    QLineEdit *m_txtHeight = nullptr;
    QLineEdit *m_txtWidth = nullptr;
    QLineEdit *m_txtHspace = nullptr;
    QLineEdit *m_txtVspace = nullptr;
    QLineEdit *m_txtName = nullptr;
    QComboBox *m_cboAlign = nullptr;
};
