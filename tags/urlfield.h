#pragma once

#include "platform/services.h"

#include <QObject>
#include <QStringList>

#include <functional>

class QComboBox;
class QPushButton;

// An address field with its scheme prefix: the prefix box (cbHref), the address box (cboUrl)
// filled from the history list of the chosen prefix and completed from it, and the file
// button (cmdFile). The dialog places the three widgets.
class UrlField : public QObject
{
    Q_OBJECT

public:
    struct Names
    {
        const char *prefix = "cbHref";
        const char *address = "cboUrl";
        const char *file = "cmdFile";
    };
    // Decides what a chosen file does; false leaves the field unchanged (a picture that
    // cannot be loaded). The path comes with "/" separators.
    using FileChosen = std::function<bool(const QString &path)>;

    UrlField(QWidget *parent, const QStringList &prefixes, const Services::FileDialog &fileRequest,
             const Names &names);

    QComboBox *prefixBox() const { return m_prefix; }
    QComboBox *addressBox() const { return m_address; }
    QPushButton *fileButton() const { return m_file; }

    QString prefix() const;
    QString address() const;
    void setAddress(const QString &text);
    void setFileChosen(FileChosen onFile) { m_onFile = std::move(onFile); }

    // Completes the address from its list (UrlControlText and its siblings).
    void UrlControlText(const QString &typed);
    // Refills the address list for the prefix now in the prefix box.
    void choosePrefix();
    void chooseFile();

signals:
    void addressEdited(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QStringList m_prefixes;
    Services::FileDialog m_request;
    QComboBox *m_prefix = nullptr;
    QComboBox *m_address = nullptr;
    QPushButton *m_file = nullptr;
    FileChosen m_onFile;
};

// An editable combo box for the dialogs: no inline completion of its own, never adds what
// was typed, and its width does not follow its (possibly huge) entries.
QComboBox *newDialogCombo(QWidget *parent, const QStringList &items, bool editable = true);
// The filter index (1-based) of the filter named name in a "Name|*.x|..." filter list; 1 if absent.
int filterIndexOf(const QString &filter, const QString &name);
