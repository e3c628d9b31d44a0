#pragma once

#include "platform/services.h"

#include <QList>
#include <QQueue>

// Scripted answers for the service seam. A test queues what the person would answer
// and reads back what the program showed. An unscripted dialog answers "cancel"/"No".
class FakeServices : public Services
{
public:
    struct Shown
    {
        QString text;
        Buttons buttons;
        QString title;
    };

    QQueue<QString> openAnswers;          // one per open dialog; "" = cancel
    QQueue<QString> saveAnswers;          // one per save dialog; "" = cancel
    QQueue<std::optional<QColor>> colorAnswers;
    QQueue<QString> folderAnswers;        // one per folder dialog; "" = cancel
    QQueue<Answer> messageAnswers;        // for Yes/No boxes
    QQueue<int> chooseAnswers;            // for questions with answers of their own; none left = cancel
    QQueue<std::optional<QString>> inputAnswers;
    QQueue<std::optional<QString>> passwordAnswers;
    QStringList passwordPrompts;
    QQueue<std::optional<PrintChoice>> printAnswers;  // one per print dialog; nullopt = cancel
    QQueue<Trust> trustAnswers;           // one per trust question; none left = refuse

    QList<FileDialog> openRequests;
    QList<FileDialog> saveRequests;
    QList<Shown> messages;
    QList<PrintDialog> printRequests;
    QStringList trustQuestions;
    QStringList opened;                   // openExternal calls
    bool hasDesktopHandler = true;        // false: the desktop has no program for anything
    QString clipText;
    QString clipRtf;
    QDateTime fixedNow = QDateTime(QDate(2003, 4, 5), QTime(6, 7, 8));

    QString openFileName(const FileDialog &request) override
    {
        openRequests << request;
        return openAnswers.isEmpty() ? QString() : openAnswers.dequeue();
    }
    QString saveFileName(const FileDialog &request) override
    {
        saveRequests << request;
        return saveAnswers.isEmpty() ? QString() : saveAnswers.dequeue();
    }
    QString chooseFolder(const QString &, const QString &) override
    {
        return folderAnswers.isEmpty() ? QString() : folderAnswers.dequeue();
    }
    std::optional<QColor> chooseColor(const QColor &) override
    {
        return colorAnswers.isEmpty() ? std::nullopt : colorAnswers.dequeue();
    }
    Answer message(const QString &text, Buttons buttons, Icon, const QString &title) override
    {
        messages << Shown{text, buttons, title};
        if (buttons == Buttons::Ok)
            return Answer::Ok;
        return messageAnswers.isEmpty() ? Answer::No : messageAnswers.dequeue();
    }
    int choose(const QString &text, const QStringList &answers, int, int cancelAnswer, Icon,
               const QString &title) override
    {
        messages << Shown{text + QLatin1Char('\n') + answers.join(QLatin1Char('|')), Buttons::YesNo, title};
        return chooseAnswers.isEmpty() ? cancelAnswer : chooseAnswers.dequeue();
    }
    std::optional<QString> inputText(const QString &, const QString &, const QString &) override
    {
        return inputAnswers.isEmpty() ? std::nullopt : inputAnswers.dequeue();
    }
    std::optional<QString> inputPassword(const QString &prompt, const QString &) override
    {
        passwordPrompts << prompt;
        return passwordAnswers.isEmpty() ? std::nullopt : passwordAnswers.dequeue();
    }
    std::optional<PrintChoice> choosePrinter(QPrinter *, const PrintDialog &request) override
    {
        printRequests << request;
        return printAnswers.isEmpty() ? std::nullopt : printAnswers.dequeue();
    }
    Trust askTrust(const QString &text, const QString &) override
    {
        trustQuestions << text;
        return trustAnswers.isEmpty() ? Trust::Refuse : trustAnswers.dequeue();
    }
    bool openExternal(const QString &fileOrUrl) override
    {
        opened << fileOrUrl;
        return hasDesktopHandler;
    }
    QString clipboardText() override { return clipText; }
    QString clipboardRtf() override { return clipRtf; }
    void setClipboardText(const QString &text) override
    {
        clipText = text;
        clipRtf.clear();
    }
    QDateTime now() override { return fixedNow; }
};

// Installs a fresh FakeServices for the lifetime of a test.
class ScopedFakeServices
{
public:
    ScopedFakeServices() { Services::install(&m_fake); }
    ~ScopedFakeServices() { Services::install(nullptr); }
    FakeServices *operator->() { return &m_fake; }
    FakeServices &get() { return m_fake; }

private:
    FakeServices m_fake;
};
