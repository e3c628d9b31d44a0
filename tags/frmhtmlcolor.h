#pragma once

#include "tags/tagdialog.h"

#include <QDialog>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;

// The HTML colour picker: palette, standard colours, spectrum, RGB lists and the colour
// dialog; the chosen #RRGGBB goes into the document or to the clipboard.
class frmHtmlColor : public QDialog
{
    Q_OBJECT

public:
    explicit frmHtmlColor(TagDialog::DocumentProvider document, QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choose(const QColor &color);
    void hover(const QColor &color);
    void RgbColors();
    void insert();
    void copy();
    bool paletteMouse(QEvent *event);
    bool standardMouse(QEvent *event);
    bool spectrumMouse(QEvent *event);

    TagDialog::DocumentProvider m_document;
    QLabel *m_picPal = nullptr;
    QLabel *m_pStan = nullptr;
    QLabel *m_picCol = nullptr;
    QFrame *m_shpTpal = nullptr;
    QFrame *m_shpPal = nullptr;
    QFrame *m_shpTmp = nullptr;
    QFrame *m_shpMov = nullptr;
    QFrame *m_lX = nullptr;
    QFrame *m_lY = nullptr;
    QFrame *m_lX2 = nullptr;
    QFrame *m_lY2 = nullptr;
    QFrame *m_picRgb = nullptr;
    QFrame *m_picRgbView = nullptr;
    QLineEdit *m_txtHex = nullptr;
    QComboBox *m_cboR = nullptr;
    QComboBox *m_cboG = nullptr;
    QComboBox *m_cboB = nullptr;
};
