/*
 * Declares the HTML dialog with its doctype combo and title box.
 */
#pragma once

#include "tags/headtags.h"
#include "tags/tagdialog.h"

class QComboBox;
class QLineEdit;

// The HTML dialog: a whole document skeleton.
class frmHhtml : public TagDialog
{
    Q_OBJECT

public:
    explicit frmHhtml(DocumentProvider document, QWidget *parent = nullptr);

    HtmlFields fields() const;

protected:
    TagWrite build(const QString &selection) const override;

private:
    // Read by index in fields(), so its entries keep the order htmlDocTypes() gives.
    QComboBox *m_cboType = nullptr;
    QLineEdit *m_txtTitle = nullptr;
};
