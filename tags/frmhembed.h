/*
 * Declares the EMBED dialog; fields() reads the widgets these members point to.
 */
#pragma once

#include "tags/objecttags.h"
#include "tags/tagdialog.h"

class QComboBox;
class QLineEdit;

// The EMBED dialog with its NOEMBED fallback.
class frmHembed : public TagDialog
{
    Q_OBJECT

public:
    explicit frmHembed(DocumentProvider document, QWidget *parent = nullptr);

    // Snapshot of the current entries, the same input build() works from.
    EmbedFields fields() const;

protected:
    TagWrite build(const QString &selection) const override;

private:
    UrlField *m_url = nullptr;
    QLineEdit *m_txtHeight = nullptr;
    QLineEdit *m_txtWidth = nullptr;
    QLineEdit *m_txtName = nullptr;
    QComboBox *m_cboUnits = nullptr;
    QComboBox *m_cboAlign = nullptr;
};
