#pragma once

#include "tags/tagdialog.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QScrollArea;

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
    void showCollected();

    TagDialog::DocumentProvider m_document;
    QLabel *m_lblView = nullptr;
    QLabel *m_lblInsert = nullptr;
    QScrollArea *m_scrInsert = nullptr;
    QString m_collected;
};
