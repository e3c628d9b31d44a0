#pragma once

#include "tags/objecttags.h"
#include "tags/tagdialog.h"

class QCheckBox;
class QComboBox;

// The SCRIPT dialog: the selection becomes the script, inside a comment.
class frmHscript : public TagDialog
{
    Q_OBJECT

public:
    explicit frmHscript(DocumentProvider document, QWidget *parent = nullptr);

    ScriptFields fields() const;

protected:
    TagWrite build(const QString &selection) const override;

private:
    UrlField *m_url = nullptr;
    QComboBox *m_cboLanguage = nullptr;
    QComboBox *m_cboType = nullptr;
    QCheckBox *m_chbDefer = nullptr;
};
