#pragma once

#include "tags/tagdialog.h"

#include <QDialog>

class QLabel;
class QPushButton;

// The symbols chart: a button for every character of the code page; collected references
// go into the document that is active when Insert is pressed.
class frmHtmlSymbols : public QDialog
{
    Q_OBJECT

public:
    explicit frmHtmlSymbols(TagDialog::DocumentProvider document, QWidget *parent = nullptr);

    QString collected() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void insert();

    TagDialog::DocumentProvider m_document;
    QLabel *m_lblView = nullptr;
    QLabel *m_lblInsert = nullptr;
    QString m_collected;
};
