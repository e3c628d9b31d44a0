/*
 * Declares the FRAMESET dialog; Cols and Rows are free text, read back exactly as typed.
 */
#pragma once

#include "tags/frametags.h"
#include "tags/tagdialog.h"

class QComboBox;
class QLineEdit;

// The FRAMESET dialog with its NOFRAMES fallback.
class frmHframeset : public TagDialog
{
    Q_OBJECT

public:
    explicit frmHframeset(DocumentProvider document, QWidget *parent = nullptr);

    FramesetFields fields() const;

protected:
    TagWrite build(const QString &selection) const override;

private:
    QLineEdit *m_txtCols = nullptr;
    QLineEdit *m_txtRows = nullptr;
    QComboBox *m_cboBorder = nullptr;
    // Holds the row labelled BorderColor.
    QLineEdit *m_txtBgcolor = nullptr;
};
