#pragma once

#include "tags/headtags.h"
#include "tags/tagdialog.h"

class QComboBox;

// The BASE dialog: the base address of the document, in its head.
class frmHbase : public TagDialog
{
    Q_OBJECT

public:
    explicit frmHbase(DocumentProvider document, QWidget *parent = nullptr);

    BaseFields fields() const;

protected:
    TagWrite build(const QString &selection) const override;

private:
    UrlField *m_url = nullptr;
    QComboBox *m_cboTarget = nullptr;
};
