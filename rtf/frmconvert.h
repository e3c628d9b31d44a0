#pragma once

#include <QString>
#include <QWidget>

// The borderless "working" window shown on top while a document is converted to HTML.
class frmConvert : public QWidget
{
    Q_OBJECT
public:
    explicit frmConvert(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Converts the RTF with frmConvert shown on top at its place, with the busy cursor.
// True when the document's text should be replaced: the conversion succeeded and
// gave some HTML. A failed conversion has already told the user.
bool runConversionWithProgress(QWidget *parent, const QString &rtf, QString *html);
