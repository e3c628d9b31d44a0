#pragma once

#include "tags/bodytags.h"
#include "tags/tagdialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The FONT dialog: colour, faces and size around the selection, with a preview.
class frmHfont : public TagDialog
{
    Q_OBJECT

public:
    explicit frmHfont(DocumentProvider document, QWidget *parent = nullptr);

    FontFields fields() const;

protected:
    TagWrite build(const QString &selection) const override;

private:
    void addFace();

    QComboBox *m_cboFont = nullptr;
    QPlainTextEdit *m_txtFace = nullptr;
    QLineEdit *m_txtBgcolor = nullptr;
    QComboBox *m_cboSize = nullptr;
    QLabel *m_lblFont = nullptr;
};
