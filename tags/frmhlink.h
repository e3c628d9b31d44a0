#pragma once

#include "tags/headtags.h"
#include "tags/tagdialog.h"

class QComboBox;

// The LINK dialog: a link to another document, in the head.
class frmHlink : public TagDialog
{
    Q_OBJECT

public:
    explicit frmHlink(DocumentProvider document, QWidget *parent = nullptr);

    LinkFields fields() const;

protected:
    TagWrite build(const QString &selection) const override;

private:
    UrlField *m_url = nullptr;
    QComboBox *m_cboRel = nullptr;
    QComboBox *m_cboType = nullptr;
};
