#pragma once

#include "tags/headtags.h"
#include "tags/tagdialog.h"

class QComboBox;
class QLineEdit;
class QListWidget;

// The META dialog: ready-made values for the usual head lines; stays open for more lines.
class frmHmeta : public TagDialog
{
    Q_OBJECT

public:
    explicit frmHmeta(DocumentProvider document, QWidget *parent = nullptr);

    MetaFields fields() const;

protected:
    TagWrite build(const QString &selection) const override;
    bool closesAfterInsert() const override { return false; }

private:
    void showContent(const MetaContent &content);

    QComboBox *m_cboHttp = nullptr;
    QComboBox *m_cboName = nullptr;
    QLineEdit *m_cboContent = nullptr;
    QListWidget *m_contentList = nullptr;
};
