/*
 * Carries out the program's dialogs, message boxes, printer choice, opening of external files and
 * links, and clipboard access with Qt widgets, each parented to m_parent. Each dialog is modal and
 * turns the user's choice into the Services answer types, with cancel shown as an empty string or
 * an empty optional. Clipboard text and RTF are read once and kept in m_clipText and m_clipRtf
 * until the clipboard reports a change.
 */
#include "platform/qtservices.h"

#include "platform/filefilter.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QUrl>

QtServices::QtServices()
{
    if (QClipboard *clipboard = QApplication::clipboard()) {
        // Any change to the clipboard drops both cached values, so the next read asks the
        // clipboard again.
        QObject::connect(clipboard, &QClipboard::dataChanged, clipboard, [this] {
            m_clipText.reset();
            m_clipRtf.reset();
        });
    }
}

QString QtServices::runFileDialog(const FileDialog &request, bool save)
{
    QFileDialog dialog(m_parent, request.title, request.directory);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = fileDialogNameFilters(request.filter);
    dialog.setNameFilters(filters);
    // filterIndex counts from 1: with "A|*.a|B|*.b", index 2 selects "B [*.b]". Zero or an index
    // past the end leaves the dialog's own choice.
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters.at(request.filterIndex - 1));
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    // The dialog asks before overwriting only when the request wants it.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.promptOverwrite);
    // A cancelled dialog, or one that returns no file, gives an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString QtServices::openFileName(const FileDialog &request)
{
    return runFileDialog(request, false);
}

QString QtServices::saveFileName(const FileDialog &request)
{
    return runFileDialog(request, true);
}

QString QtServices::chooseFolder(const QString &title, const QString &start)
{
    // Cancelling gives an empty string.
    return QFileDialog::getExistingDirectory(m_parent, title, start);
}

std::optional<QColor> QtServices::chooseColor(const QColor &initial)
{
    // Cancelling the colour dialog gives an invalid colour, which becomes no value.
    const QColor color = QColorDialog::getColor(initial, m_parent);
    if (!color.isValid())
        return std::nullopt;
    return color;
}

Services::Answer QtServices::message(const QString &text, Buttons buttons, Icon icon,
                                     const QString &title)
{
    QMessageBox box(m_parent);
    box.setWindowTitle(title);
    box.setText(text);
    switch (icon) {
    case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    }
    // Yes is the default and Escape gives Cancel. Any result other than Yes or No also counts as
    // Cancel.
    if (buttons == Buttons::YesNoCancel) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
        const int chosen = box.exec();
        return chosen == QMessageBox::Yes ? Answer::Yes : chosen == QMessageBox::No ? Answer::No : Answer::Cancel;
    }
    // Every remaining button set except Ok is a Yes/No question. No is the default only for
    // YesNoDefaultNo, and any answer but Yes counts as No.
    if (buttons != Buttons::Ok) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(buttons == Buttons::YesNoDefaultNo ? QMessageBox::No : QMessageBox::Yes);
        return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return Answer::Ok;
}

int QtServices::choose(const QString &text, const QStringList &answers, int defaultAnswer, int cancelAnswer,
                       Icon icon, const QString &title)
{
    QMessageBox box(m_parent);
    box.setWindowTitle(title);
    box.setText(text);
    box.setIcon(icon == Icon::Warning ? QMessageBox::Warning
                : icon == Icon::Critical ? QMessageBox::Critical
                : icon == Icon::Information ? QMessageBox::Information
                : QMessageBox::Question);
    QList<QAbstractButton *> buttons;
    for (int i = 0; i < answers.size(); ++i) {
        // Buttons are added in the order of answers, so a button's place in buttons is the index
        // returned. Only cancelAnswer gets the reject role.
        QPushButton *button = box.addButton(answers.at(i), i == cancelAnswer ? QMessageBox::RejectRole
                                                                              : QMessageBox::AcceptRole);
        buttons << button;
        if (i == defaultAnswer)
            box.setDefaultButton(button);
        if (i == cancelAnswer)
            box.setEscapeButton(button);
    }
    box.exec();
    // Closing the box without a button leaves clickedButton null, so indexOf gives -1 and the
    // result is cancelAnswer. With {"A","B","C"}, clicking B gives 1.
    const int chosen = int(buttons.indexOf(box.clickedButton()));
    return chosen < 0 ? cancelAnswer : chosen;
}

Services::Trust QtServices::askTrust(const QString &text, const QString &title)
{
    QMessageBox box(m_parent);
    box.setObjectName(QStringLiteral("dlgTrust"));
    box.setWindowTitle(title);
    box.setIcon(QMessageBox::Warning);
    box.setText(text);
    // The fingerprint can be selected and copied to compare it.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QPushButton *once = box.addButton(QStringLiteral("Důvěřovat &jednou"), QMessageBox::AcceptRole);
    once->setObjectName(QStringLiteral("cmdTrustOnce"));
    QPushButton *always = box.addButton(QStringLiteral("Důvěřovat &vždy"), QMessageBox::AcceptRole);
    always->setObjectName(QStringLiteral("cmdTrustAlways"));
    QPushButton *refuse = box.addButton(QStringLiteral("&Odmítnout"), QMessageBox::RejectRole);
    refuse->setObjectName(QStringLiteral("cmdTrustRefuse"));
    // Enter and Escape both refuse, and a box closed in any other way also returns Refuse.
    box.setDefaultButton(refuse);
    box.setEscapeButton(refuse);
    box.exec();
    if (box.clickedButton() == once)
        return Trust::Once;
    if (box.clickedButton() == always)
        return Trust::Always;
    return Trust::Refuse;
}

std::optional<QString> QtServices::inputText(const QString &prompt, const QString &title,
                                             const QString &initial)
{
    bool ok = false;
    // An accepted empty text still returns a value, so an empty answer stays distinct from a
    // cancel.
    const QString text = QInputDialog::getText(m_parent, title, prompt, QLineEdit::Normal,
                                               initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

std::optional<QString> QtServices::inputPassword(const QString &prompt, const QString &title)
{
    bool ok = false;
    // The text is hidden while typed and starts empty.
    const QString text = QInputDialog::getText(m_parent, title, prompt, QLineEdit::Password, QString(), &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

std::optional<Services::PrintChoice> QtServices::choosePrinter(QPrinter *printer,
                                                               const PrintDialog &request)
{
    QPrintDialog dialog(printer, m_parent);
    dialog.setWindowTitle(request.title);
    // Printing to a file and a page range are always offered. A selection is offered only when the
    // document has one.
    QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintToFile
                                                       | QAbstractPrintDialog::PrintPageRange;
    if (request.hasSelection)
        options |= QAbstractPrintDialog::PrintSelection;
    dialog.setOptions(options);
    // A maxPage below 1 is raised to 1, so the page range is never empty.
    dialog.setMinMax(1, std::max(1, request.maxPage));
    // The dialog starts on the selection when there is one, otherwise on all pages.
    dialog.setPrintRange(request.hasSelection ? QAbstractPrintDialog::Selection
                                              : QAbstractPrintDialog::AllPages);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    PrintChoice choice;
    choice.selectionOnly = dialog.printRange() == QAbstractPrintDialog::Selection;
    // The page numbers are copied only for a page range, so other choices keep the PrintChoice
    // defaults.
    if (dialog.printRange() == QAbstractPrintDialog::PageRange) {
        choice.fromPage = printer->fromPage();
        choice.toPage = printer->toPage();
    }
    return choice;
}

bool QtServices::openExternal(const QString &fileOrUrl)
{
    // A path that exists becomes a file URL. Anything else is parsed as a URL in tolerant mode.
    const QUrl url = QFileInfo::exists(fileOrUrl) ? QUrl::fromLocalFile(fileOrUrl)
                                                  : QUrl(fileOrUrl, QUrl::TolerantMode);
    return QDesktopServices::openUrl(url);
}

QString QtServices::clipboardText()
{
    // Read once and reused until the clipboard changes.
    if (!m_clipText)
        m_clipText = QApplication::clipboard()->text();
    return *m_clipText;
}

QString QtServices::clipboardRtf()
{
    if (m_clipRtf)
        return *m_clipRtf;
    // Cached as empty before the lookup, so a clipboard without RTF is not asked again until it
    // changes.
    m_clipRtf = QString();
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (!data)
        return {};
    // The first of the two RTF types that holds data wins.
    for (const char *type : {"text/rtf", "application/rtf"}) {
        const QByteArray bytes = data->data(QLatin1String(type));
        if (!bytes.isEmpty()) {
            // Each byte becomes one character.
            m_clipRtf = QString::fromLatin1(bytes);
            break;
        }
    }
    return *m_clipRtf;
}

void QtServices::setClipboardText(const QString &text)
{
    QApplication::clipboard()->setText(text);
}

QDateTime QtServices::now()
{
    // Local time.
    return QDateTime::currentDateTime();
}
