/*
 * Declares the IMG dialog on top of TagDialog. Its address row, alt text, align and border combos,
 * height, width and spacing lines, usemap line and ismap check are read together by fields() into
 * ImgFields, which the build override turns into the tag write.
 */
#pragma once

#include "tags/bodytags.h"
#include "tags/tagdialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

// The IMG dialog: a picture after the selection; a chosen file gives its size.
class frmHimg : public TagDialog
{
    Q_OBJECT

public:
    explicit frmHimg(DocumentProvider document, QWidget *parent = nullptr);

    ImgFields fields() const;

protected:
    TagWrite build(const QString &selection) const override;

private:
    bool measure(const QString &path);

    UrlField *m_url = nullptr;
    QLineEdit *m_txtAlt = nullptr;
    QComboBox *m_cboAlign = nullptr;
    QComboBox *m_cboBorder = nullptr;
    QLineEdit *m_txtHeight = nullptr;
    QLineEdit *m_txtWidth = nullptr;
    QLineEdit *m_txtHspace = nullptr;
    QLineEdit *m_txtVspace = nullptr;
    QLineEdit *m_txtUsemap = nullptr;
    QCheckBox *m_cbIsmap = nullptr;
};
