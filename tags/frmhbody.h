/*
 * Declares the BODY dialog, which keeps the six text rows read by fields() and the preview frame
 * and labels that only the colour and picture handlers change.
 */
#pragma once

#include "tags/bodytags.h"
#include "tags/tagdialog.h"

class QFrame;
class QLabel;
class QLineEdit;

// The BODY dialog: colours and background of the page with a preview, before "</HTML>".
class frmHbody : public TagDialog
{
    Q_OBJECT

public:
    explicit frmHbody(DocumentProvider document, QWidget *parent = nullptr);

    BodyFields fields() const;

protected:
    TagWrite build(const QString &selection) const override;

private:
    void chooseBackground();
    void setBackgroundColor(const QColor &color);
    // Static because it touches only the label passed in; the constructor also uses it to give
    // each sample label its first colour.
    static void setTextColor(QLabel *label, const QColor &color);

    QLineEdit *m_txtBackground = nullptr;
    QLineEdit *m_txtBgcolor = nullptr;
    QLineEdit *m_txtAlink = nullptr;
    QLineEdit *m_txtLink = nullptr;
    QLineEdit *m_txtVlink = nullptr;
    QLineEdit *m_txtText = nullptr;
    QFrame *m_picBody = nullptr;
    QLabel *m_lblAlink = nullptr;
    QLabel *m_lblLink = nullptr;
    QLabel *m_lblVlink = nullptr;
    QLabel *m_lblText = nullptr;
};
