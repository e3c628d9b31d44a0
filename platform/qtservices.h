#pragma once

#include "platform/services.h"

class QWidget;

// The real dialogs, clipboard and desktop behind the service seam.
class QtServices : public Services
{
public:
    QtServices();

    void setDialogParent(QWidget *parent) { m_parent = parent; }

    QString openFileName(const FileDialog &request) override;
    QString saveFileName(const FileDialog &request) override;
    std::optional<QColor> chooseColor(const QColor &initial) override;
    QString chooseFolder(const QString &title, const QString &start) override;
    Answer message(const QString &text, Buttons buttons, Icon icon, const QString &title) override;
    int choose(const QString &text, const QStringList &answers, int defaultAnswer, int cancelAnswer,
               Icon icon, const QString &title) override;
    std::optional<QString> inputText(const QString &prompt, const QString &title,
                                     const QString &initial) override;
    std::optional<QString> inputPassword(const QString &prompt, const QString &title) override;
    std::optional<PrintChoice> choosePrinter(QPrinter *printer, const PrintDialog &request) override;
    Trust askTrust(const QString &text, const QString &title) override;
    bool openExternal(const QString &fileOrUrl) override;
    QString clipboardText() override;
    QString clipboardRtf() override;
    void setClipboardText(const QString &text) override;
    QDateTime now() override;

private:
    QString runFileDialog(const FileDialog &request, bool save);

    QWidget *m_parent = nullptr;
    // Reading another program's clipboard is a round trip to it; the editor asks on every
    // caret move, so the contents are kept until the clipboard says they changed.
    mutable std::optional<QString> m_clipText;
    mutable std::optional<QString> m_clipRtf;
};
