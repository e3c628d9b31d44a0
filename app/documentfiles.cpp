/*
 * Carries out the document commands for a DocumentHost: creating windows, opening files into them,
 * reloading after outside changes, and saving one window or all of them. Every open goes through
 * load, which reads the file under a FileProgressWindow and only then asks a callback for the
 * window to fill. OpenDocument and openPath record an empty window they made in m_unfilled, so
 * that closeUnfilled can remove it when the open fails. Every save goes through saveTo, which
 * writes only after confirmSave and the encoding questions agree. The commands act on ActiveForm,
 * so SaveAll and CloseAll activate each window before working on it.
 */
#include "app/documentfiles.h"

#include "app/fileprogresswindow.h"
#include "app/documenthost.h"
#include "app/recentfiles.h"
#include "settings/settingskeys.h"
#include "colour/sourcecolouring.h"
#include "app/statuspanels.h"
#include "editor/documentdialogfilter.h"
#include "editor/documentorigin.h"
#include "editor/documenttexts.h"
#include "editor/encodingquestions.h"
#include "editor/frmdoc.h"
#include "editor/richtextbox.h"
#include "platform/services.h"

#include <QApplication>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

// Builds the dialog request that Open and Save As share: the same filter list, the same default
// filter and htm as the default suffix; Save As adds its own settings to it.
Services::FileDialog DocumentFiles::fileDialog(const QString &title)
{
    Services::FileDialog request;
    request.title = title;
    request.filter = DocumentDialogFilter::filter();
    request.filterIndex = DocumentDialogFilter::kDefaultIndex;
    request.defaultSuffix = QStringLiteral("htm");
    return request;
}

// The counter rises before the caption is made, so the first new window gets number 1 and a number
// is not reused during one run. The size panel is reset to 0 kB because the new window becomes the
// active one.
frmDoc *DocumentFiles::NewDocument()
{
    ++m_documentCounter;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto *doc = new frmDoc;
    doc->setCaption(DocumentTexts::caption(m_documentCounter));
    doc->Load(m_frame.editorLook());
    m_frame.addDocument(doc);
    doc->setModified(false);
    m_frame.statusPanels()->setPanelText(StatusPanels::Panel::FileSize, QStringLiteral(" 0 kB"));
    doc->rtbText()->setFocus();
    QApplication::restoreOverrideCursor();
    return doc;
}
// The kind is set before the text goes in, so the starting text is already coloured as HTML; the
// text call gets the inverted fromFrameMenu flag.
frmDoc *DocumentFiles::NewHtml(bool fromFrameMenu)
{
    frmDoc *doc = NewDocument();
    m_frame.colouring().setNewDocumentKind(doc, SourceKind::Html);
    doc->rtbText()->setText(DocumentTexts::newHtml(!fromFrameMenu));
    return doc;
}

frmDoc *DocumentFiles::NewXml()
{
    frmDoc *doc = NewDocument();
    m_frame.colouring().setNewDocumentKind(doc, SourceKind::Xml);
    doc->rtbText()->setText(DocumentTexts::newXml());
    return doc;
}

// A fresh window is made before the dialog unless the active one is empty and can be reused. When
// a window was made this way, the active form has changed, and the new window is recorded as
// unfilled so openPath can close it if the file is already open or fails to load.
void DocumentFiles::OpenDocument()
{
    frmDoc *active = m_frame.ActiveForm();
    if (!active || active->rtbText()->textLength() != 0)
        NewDocument();
    const QString path = services().openFileName(fileDialog(QStringLiteral("Otevřít...")));
    if (path.isEmpty())
        return;
    if (active != m_frame.ActiveForm())
        m_unfilled = m_frame.ActiveForm();
    openPath(path);
    m_unfilled = nullptr;
}

// The file is read first, and target is asked for a window only after the read succeeded, so a
// failed read never creates a window. readOut gets the result even on failure; a null window or a
// failed loadContent returns nullptr without a message here.
frmDoc *DocumentFiles::load(const QString &path, std::optional<TextEncoding> encoding,
                            const std::function<frmDoc *()> &target, ReadResult *readOut)
{
    FileProgressWindow progress(m_frame.dialogParent(), QStringLiteral("Otevírání souboru „%1“...").arg(path));
    // Reading and decoding take about two fifths of the time, the text control the rest.
    const FileProgress reading = progressPart(progress.callback(), 0, 0.4);
    const ReadResult read = encoding ? readDocumentFileAs(path, *encoding, reading)
                                     : readDocumentFile(path, reading);
    if (readOut)
        *readOut = read;
    if (!read.ok) {
        if (read.problem.kind != FileProblem::Kind::Cancelled)
            services().message(openFailure(path, read.error), Services::Buttons::Ok,
                               Services::Icon::Critical);
        return nullptr;
    }
    frmDoc *doc = target();
    progress.setLabel(QStringLiteral("Zobrazování textu souboru „%1“...").arg(path));
    // The second stage reports on the 0.4 to 1 part of the same progress window, going on from
    // where reading stopped.
    if (!doc || !doc->loadContent(read, progressPart(progress.callback(), 0.4, 1)))
        return nullptr;
    doc->setModified(false);
    tellEncoding(path, read);
    return doc;
}

bool DocumentFiles::openPath(const QString &path)
{
    // A file that is already open is not loaded a second time: its window is brought forward, and
    // any empty window this open made is closed.
    if (frmDoc *open = documentFor(path)) {
        closeUnfilled();
        activate(open);
        return true;
    }
    ReadResult read;
    // Reuses an empty active window, or makes a new one and records it as unfilled so that it is
    // closed if loading into it fails.
    frmDoc *doc = load(path, std::nullopt, [this] {
        frmDoc *active = m_frame.ActiveForm();
        if (active && active->rtbText()->textLength() == 0)
            return active;
        m_unfilled = NewDocument();
        return m_unfilled;
    }, &read);
    if (!doc) {
        closeUnfilled();
        return false;
    }
    m_unfilled = nullptr;
    doc->setCaption(path);
    m_frame.statusPanels()->setPanelText(StatusPanels::Panel::FileSize, fileSizeTextForPath(path));
    // Typing goes on in the opened text, also when it was opened from the side panel.
    doc->rtbText()->setFocus();
    RecentFiles::add(SettingsKeys::path(), QFileInfo(path).absoluteFilePath());
    if (read.binary)
        services().message(QStringLiteral("Soubor „%1“ nevypadá jako text: není v UTF-8 a obsahuje "
                                          "mnoho řídicích znaků (jako obrázek nebo archiv).\n\n"
                                          "Otevřel se jako text ve Windows-1250. Před uložením se "
                                          "program zeptá, protože uložení může soubor poškodit.")
                               .arg(path),
                           Services::Buttons::Ok, Services::Icon::Warning);
    // Another program wrote the file while it was read: asked as about any change outside.
    if (read.changedWhileRead)
        checkOnDisk(doc);
    return true;
}
// A note about the encoding goes to the status line for 15 seconds; bytes kept unchanged because
// they are not UTF-8 get a warning with their count and the line of the first one.
void DocumentFiles::tellEncoding(const QString &path, const ReadResult &read)
{
    if (!read.encodingNote.isEmpty())
        m_frame.statusPanels()->showMessage(read.encodingNote, 15000);
    if (read.keptBadBytes > 0)
        services().message(QStringLiteral("Soubor „%1“ je v UTF-8 až na %2 bajtů, které znakem UTF-8 nejsou "
                                          "(první na řádku %3).\n\nOtevřel se jako UTF-8; tyto bajty "
                                          "zůstávají beze změny a uloží se tak, jak byly.")
                               .arg(path)
                               .arg(read.keptBadBytes)
                               .arg(read.firstBadByteLine),
                           Services::Buttons::Ok, Services::Icon::Warning);
}

// Only a window that has a file name can be read again. A modified window asks first, with No as
// the default, and the text is loaded into that same window.
bool DocumentFiles::reopenIn(TextEncoding encoding)
{
    frmDoc *doc = m_frame.ActiveForm();
    if (!doc || DocumentTexts::isNeverSaved(doc->caption()))
        return false;
    const QString path = doc->caption();
    if (doc->isModified()
        && services().message(QStringLiteral("Dokument „%1“ obsahuje neuložené změny.\n\nZnovu jej načíst "
                                             "v kódování %2? Změny se tím ztratí.")
                                  .arg(QFileInfo(path).fileName(), TextEncodings::name(encoding)),
                              Services::Buttons::YesNoDefaultNo, Services::Icon::Question)
               != Services::Answer::Yes)
        return false;
    ReadResult read;
    if (!load(path, encoding, [doc] { return doc; }, &read))
        return false;
    if (read.changedWhileRead)
        checkOnDisk(doc);
    return true;
}
QString DocumentFiles::openFailure(const QString &path, const QString &reason)
{
    return QStringLiteral("Soubor „%1“ nelze otevřít: %2.").arg(path, reason);
}

// A path with no canonical form, such as a file that does not exist, matches no window. Windows
// never saved are skipped because their caption is not a path.
frmDoc *DocumentFiles::documentFor(const QString &path) const
{
    const QString wanted = QFileInfo(path).canonicalFilePath();
    if (wanted.isEmpty())
        return nullptr;
    // The same file through another name (a hard link) is the same document.
    const FileStamp file = FileStamp::of(wanted);
    for (frmDoc *doc : m_frame.documents()) {
        if (DocumentTexts::isNeverSaved(doc->caption()))
            continue;
        if (QFileInfo(doc->caption()).canonicalFilePath() == wanted
            || file.sameFileAs(FileStamp::of(doc->caption())))
            return doc;
    }
    return nullptr;
}
void DocumentFiles::activate(frmDoc *doc)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(doc->parentWidget()))
        m_frame.mdiArea()->setActiveSubWindow(sub);
}

// The member is cleared first, so each recorded window is handled once. The window is closed only
// if it is still among the frame's documents and still empty, so one that was closed or typed into
// in the meantime is left alone.
void DocumentFiles::closeUnfilled()
{
    frmDoc *doc = m_unfilled;
    m_unfilled = nullptr;
    if (!doc || !m_frame.documents().contains(doc) || doc->rtbText()->textLength() != 0)
        return;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(doc->parentWidget()))
        sub->close();
}


// The file's stamp now is compared with the one recorded at read or save time and with dismissed,
// the change the user already chose to ignore; either match means no question. m_checking blocks a
// nested call while the question is open.
void DocumentFiles::checkOnDisk(frmDoc *doc)
{
    if (m_checking || !doc || DocumentTexts::isNeverSaved(doc->caption()))
        return;
    const DocumentOrigin &origin = doc->origin();
    if (!origin.stamp.exists)
        return; // never read from this file or written to it
    const QString path = doc->caption();
    const FileStamp now = FileStamp::of(path);
    if (now == origin.stamp || now == origin.dismissed)
        return;
    // The question itself activates windows again.
    m_checking = true;
    const QString name = QFileInfo(path).fileName();
    // Keeping the text stores the current stamp as dismissed, so the same outside change is not
    // asked about again, and marks the window modified because its text no longer matches the
    // file.
    const auto keepText = [doc, now] {
        DocumentOrigin kept = doc->origin();
        kept.dismissed = now;
        doc->setOrigin(kept);
        doc->setModified(true);
    };
    if (!now.exists) {
        services().message(QStringLiteral("Soubor „%1“ byl smazán nebo přesunut jiným programem.\n"
                                          "Text zůstává v okně; uložením se soubor vytvoří znovu.")
                               .arg(name),
                           Services::Buttons::Ok, Services::Icon::Warning);
        keepText();
    } else {
        const QString question =
            doc->isModified()
                ? QStringLiteral("Soubor „%1“ byl změněn jiným programem.\n\n"
                                 "Načíst jej znovu? Úpravy v okně se tím ztratí.\n"
                                 "Ne: ponechat text v okně.")
                : QStringLiteral("Soubor „%1“ byl změněn jiným programem.\n\n"
                                 "Načíst jej znovu?\nNe: ponechat text v okně.");
        // With unsaved edits a reload loses work, so No is the default button.
        const Services::Buttons buttons = doc->isModified() ? Services::Buttons::YesNoDefaultNo
                                                            : Services::Buttons::YesNo;
        const bool reload = services().message(question.arg(name), buttons, Services::Icon::Question)
                            == Services::Answer::Yes;
        // A cancel or a failure keeps the text in the window, as No does.
        if (!reload || !load(path, std::nullopt, [doc] { return doc; }))
            keepText();
    }
    m_checking = false;
}
bool DocumentFiles::SaveDocument()
{
    frmDoc *doc = m_frame.ActiveForm();
    if (!doc)
        return false;
    if (DocumentTexts::isNeverSaved(doc->caption()))
        return SaveDocumentAs();
    return saveTo(*doc, doc->caption());
}

bool DocumentFiles::SaveDocumentAs()
{
    frmDoc *doc = m_frame.ActiveForm();
    if (!doc)
        return false;
    Services::FileDialog request = fileDialog(QStringLiteral("Uložit jako..."));
    request.promptOverwrite = true;
    request.fileName = m_proposedName;
    const QString path = services().saveFileName(request);
    m_proposedName.clear();
    if (path.isEmpty())
        return false;
    // The window takes the new name only once the file is really there.
    if (!saveTo(*doc, path))
        return false;
    doc->setCaption(path);
    return true;
}

// sameFile holds when the target is the window's own file by canonical path, or the same file on
// disk as its recorded origin. Each question that questionsBeforeSave returns must be answered
// Yes; any other answer stops the save, and an empty list lets it go ahead.
bool DocumentFiles::confirmSave(frmDoc &doc, const QString &path)
{
    SavePlan plan;
    const FileStamp target = FileStamp::of(path);
    plan.sameFile = QFileInfo(path).canonicalFilePath() == QFileInfo(doc.caption()).canonicalFilePath()
                    || target.sameFileAs(doc.origin().stamp);
    plan.toRtf = savesAsRtf(path);
    plan.onDisk = target;
    const QString name = QFileInfo(path).fileName();
    for (const SaveQuestion question : questionsBeforeSave(doc.origin(), plan)) {
        const QString text = saveQuestionText(question, name);
        if (services().message(text, Services::Buttons::YesNoDefaultNo, Services::Icon::Warning)
            != Services::Answer::Yes)
            return false;
    }
    return true;
}
// On success the window is marked saved, the size panel, recent files and the frame are told, and
// at most one status message follows: the UTF-8 fallback first, otherwise the reason the file was
// overwritten in place.
bool DocumentFiles::saveTo(frmDoc &doc, const QString &path)
{
    if (!confirmSave(doc, path) || !EncodingQuestions::beforeSave(doc, path))
        return false;
    FileProgressWindow progress(m_frame.dialogParent(), QStringLiteral("Ukládání souboru „%1“...").arg(path));
    const WriteResult result = doc.writeContent(path, progress.callback());
    if (!result.ok) {
        // A failed write keeps the marker: the text on screen is still not on disk.
        if (result.problem.kind == FileProblem::Kind::Cancelled)
            m_frame.statusPanels()->showMessage(
                QStringLiteral("Ukládání zrušeno, soubor zůstal beze změny."), 8000);
        else
            services().message(QStringLiteral("Soubor „%1“ nelze uložit: %2.\n\n"
                                              "Text zůstává v okně neuložený.")
                                   .arg(path, result.error),
                               Services::Buttons::Ok, Services::Icon::Critical);
        return false;
    }
    doc.setModified(false);
    m_frame.statusPanels()->setPanelText(StatusPanels::Panel::FileSize, fileSizeTextForPath(path));
    RecentFiles::add(SettingsKeys::path(), QFileInfo(path).absoluteFilePath());
    m_frame.documentSaved(path);
    if (result.fellBackToUtf8)
        m_frame.statusPanels()->showMessage(
            QStringLiteral("Text obsahuje znaky mimo kódování Windows-1250: uloženo v UTF-8."), 8000);
    else if (result.inPlace == WriteInfo::InPlace::FolderRefused)
        m_frame.statusPanels()->showMessage(
            QStringLiteral("Složka nedovolí vytvořit nový soubor: „%1“ byl přepsán na místě "
                           "(po záložní kopii původního obsahu).").arg(QFileInfo(path).fileName()), 15000);
    else if (result.inPlace == WriteInfo::InPlace::HardLinks)
        m_frame.statusPanels()->showMessage(
            QStringLiteral("Soubor „%1“ má více názvů (pevné odkazy): přepsán na místě, aby nový "
                           "obsah viděly všechny.").arg(QFileInfo(path).fileName()), 15000);
    return true;
}

// SaveDocument acts on the active window, so each window is activated first. Its caption is
// offered as the proposed name, which a window never saved sees in its Save As dialog.
void DocumentFiles::SaveAll()
{
    for (frmDoc *doc : m_frame.documents()) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(doc->parentWidget()))
            m_frame.mdiArea()->setActiveSubWindow(sub);
        m_proposedName = doc->caption();
        SaveDocument();
        m_proposedName.clear();
    }
}

// documents() gives a list taken once, before the loop starts, and each window is made active
// before it is closed. The first window that refuses to close stops the loop.
void DocumentFiles::CloseAll()
{
    for (frmDoc *doc : m_frame.documents()) {
        auto *sub = qobject_cast<QMdiSubWindow *>(doc->parentWidget());
        if (!sub)
            continue;
        m_frame.mdiArea()->setActiveSubWindow(sub);
        if (!sub->close())
            return; // the user kept this one: leave the rest as they are
    }
}
