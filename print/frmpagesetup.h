#pragma once

#include "print/pagesetupfields.h"

#include <QDialog>

class QComboBox;

// "Nastavení tiskové stránky...": the four margins, apply, cancel, or print with the
// margins as they were.
class frmPageSetup : public QDialog
{
    Q_OBJECT

public:
    explicit frmPageSetup(QWidget *parent = nullptr);

    PageSetupFields fields() const;

private:
    void cbUsingClick();
    void cbPrintClick();

    QComboBox *m_cboLeft = nullptr;
    QComboBox *m_cboRight = nullptr;
    QComboBox *m_cboTop = nullptr;
    QComboBox *m_cboBottom = nullptr;
};
