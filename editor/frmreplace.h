#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The replace window "Nahrazování...": the text to find, its replacement, direction, case
// and regular expression. Its controls are read into the replace side of the search state
// whenever a command runs or the window closes, however they were changed; the searches
// and replacements are run by whoever listens to its two requests.
class frmReplace : public QDialog
{
    Q_OBJECT

public:
    explicit frmReplace(QWidget *parent = nullptr);

    QLineEdit *txtFind() const { return m_txtFind; }
    QLineEdit *txtReply() const { return m_txtReply; }
    QCheckBox *chbCase() const { return m_chbCase; }
    QCheckBox *chbRegex() const { return m_chbRegex; }

signals:
    // "Nahradit" was pressed; ReplaceString and ReplaceWith hold the fields.
    void findRequested();
    // A mouse button was released over "Nahradit vše", or it was pressed from the keyboard.
    void replaceAllRequested();

protected:
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onTextChanged(const QString &text);
    void storeFields();

    QLineEdit *m_txtFind = nullptr;
    QLineEdit *m_txtReply = nullptr;
    QRadioButton *m_optDirection[2] = {nullptr, nullptr};
    QCheckBox *m_chbCase = nullptr;
    QCheckBox *m_chbRegex = nullptr;
    QPushButton *m_cbReplace = nullptr;
    QPushButton *m_cbReAll = nullptr;
    QPushButton *m_cbCancel = nullptr;
};
