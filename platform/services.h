#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

class QPrinter;

// Everything that blocks on a person or leaves the program goes through this seam,
// so that tests can answer dialogs and read back what was shown.
class Services
{
public:
    // YesNoDefaultNo: for questions whose Yes can lose or overwrite something.
    // YesNoCancel: Cancel (also Esc) takes back what led to the question.
    enum class Buttons { Ok, YesNo, YesNoDefaultNo, YesNoCancel };
    enum class Answer { Ok, Yes, No, Cancel };
    enum class Icon { None, Information, Warning, Critical, Question };
    // Whether to trust a server that could not prove who it is.
    enum class Trust { Refuse, Once, Always };

    struct FileDialog
    {
        QString title;
        // Filter text as "Name (*.ext)|*.ext|Name2 (*.x)|*.x"; index is 1-based.
        QString filter;
        int filterIndex = 1;
        QString fileName;           // proposed name
        QString directory;
        QString defaultSuffix;
        bool promptOverwrite = false;
    };

    struct PrintDialog
    {
        QString title;
        bool hasSelection = false;  // offers printing the selection and chooses it
        int maxPage = 9999;
    };
    struct PrintChoice
    {
        bool selectionOnly = false;
        int fromPage = 0;           // 0: from the first page
        int toPage = 0;             // 0: to the last page
        QString outputFile;         // not empty: print into this PDF file
    };

    virtual ~Services() = default;

    // An empty result means the user cancelled.
    virtual QString openFileName(const FileDialog &request) = 0;
    virtual QString saveFileName(const FileDialog &request) = 0;
    virtual std::optional<QColor> chooseColor(const QColor &initial) = 0;
    // A folder; empty when the user cancelled.
    virtual QString chooseFolder(const QString &title, const QString &start)
    {
        (void)title;
        (void)start;
        return QString();
    }

    virtual Answer message(const QString &text, Buttons buttons = Buttons::Ok,
                           Icon icon = Icon::None, const QString &title = defaultTitle()) = 0;
    // A question with answers of its own (Czech button texts); the index of the one chosen.
    // `defaultAnswer` is what Enter gives, `cancelAnswer` what Esc and closing the box give.
    virtual int choose(const QString &text, const QStringList &answers, int defaultAnswer,
                       int cancelAnswer, Icon icon = Icon::Question, const QString &title = defaultTitle())
    {
        (void)text;
        (void)answers;
        (void)defaultAnswer;
        (void)icon;
        (void)title;
        return cancelAnswer;
    }
    // std::nullopt when the user cancelled.
    virtual std::optional<QString> inputText(const QString &prompt, const QString &title,
                                             const QString &initial) = 0;

    // A password, typed without being shown; std::nullopt when the user cancelled.
    virtual std::optional<QString> inputPassword(const QString &prompt, const QString &title)
    {
        (void)prompt;
        (void)title;
        return std::nullopt;
    }

    // Lets the person choose a printer (or a file) and the pages; the dialog sets up the
    // printer. std::nullopt when the user cancelled.
    virtual std::optional<PrintChoice> choosePrinter(QPrinter *, const PrintDialog &)
    {
        return std::nullopt;
    }

    // Asks whether to trust a server whose certificate or key could not be verified; the
    // text shows what the server showed. Refusing is the default and the Esc key.
    virtual Trust askTrust(const QString &text, const QString &title = defaultTitle())
    {
        (void)text;
        (void)title;
        return Trust::Refuse;
    }

    // Opens a file or an address with the desktop's handler; never a command line.
    // False when the desktop has no program for it.
    virtual bool openExternal(const QString &fileOrUrl) = 0;
    // The same, and a message saying so when no program took it.
    bool openExternalOrTell(const QString &fileOrUrl);

    virtual QString clipboardText() = 0;
    virtual QString clipboardRtf() = 0;
    virtual void setClipboardText(const QString &text) = 0;

    virtual QDateTime now() = 0;

    static QString defaultTitle() { return QStringLiteral("Lantora Web"); }

    static Services &instance();
    // Installs the implementation used from now on; the caller keeps ownership.
    static void install(Services *services);
};

inline Services &services() { return Services::instance(); }

// What the person is told when the desktop has no program for a file or an address.
QString noHandlerMessage(const QString &fileOrUrl);
