#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The find window "Hledání...": the text to find, the direction, the case box and the
// regular-expression box. The controls are read into the search state when a command runs
// or the window closes, however they were changed (mouse, keys, accessibility); the search
// itself is run by whoever listens to findRequested.
class frmFind : public QDialog
{
    Q_OBJECT

public:
    explicit frmFind(QWidget *parent = nullptr);

    QLineEdit *txtFind() const { return m_txtFind; }
    QCheckBox *chbCase() const { return m_chbCase; }
    QCheckBox *chbRegex() const { return m_chbRegex; }

signals:
    // "Najít" was pressed; FindString already holds the field.
    void findRequested();

protected:
    void reject() override;

private:
    void onTextChanged(const QString &text);
    void storeFields();

    QLabel *m_label1 = nullptr;
    QLineEdit *m_txtFind = nullptr;
    QRadioButton *m_optDirection[2] = {nullptr, nullptr};
    QCheckBox *m_chbCase = nullptr;
    QCheckBox *m_chbRegex = nullptr;
    QPushButton *m_cbFind = nullptr;
    QPushButton *m_cbCancel = nullptr;
};
