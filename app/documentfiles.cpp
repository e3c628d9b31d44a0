#include "app/documentfiles.h"

#include "app/fileprogresswindow.h"
#include "app/documenthost.h"
#include "app/recentfiles.h"
#include "settings/settingskeys.h"
#include "colour/sourcecolouring.h"
#include "app/statuspanels.h"
#include "editor/documentdialogfilter.h"
#include "editor/documenttexts.h"
#include "editor/encodingquestions.h"
#include "editor/frmdoc.h"
#include "editor/richtextbox.h"
#include "platform/services.h"
#include "rtf/rtfunshown.h"

#include <QApplication>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

Services::FileDialog DocumentFiles::fileDialog(const QString &title)
{
    Services::FileDialog request;
    request.title = title;
    request.filter = DocumentDialogFilter::filter();
    request.filterIndex = DocumentDialogFilter::kDefaultIndex;
    request.defaultSuffix = QStringLiteral("htm");
    return request;
}

frmDoc *DocumentFiles::NewDocument()
{
    // A new window may reuse the address of a closed one: drop what was kept of the old.
    forgetClosedDocuments();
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

bool DocumentFiles::openPath(const QString &path)
{
    if (frmDoc *open = documentFor(path)) {
        closeUnfilled();
        activate(open);
        return true;
    }
    FileProgressWindow progress(m_frame.dialogParent(), QStringLiteral("Otevírání souboru „%1“...").arg(path));
    // Reading and decoding take about two fifths of the time, the text control the rest.
    const ReadResult read = readDocumentFile(path, progressPart(progress.callback(), 0, 0.4));
    if (!read.ok) {
        closeUnfilled();
        if (read.problem.kind != FileProblem::Kind::Cancelled)
            services().message(openFailure(path, read.error), Services::Buttons::Ok,
                               Services::Icon::Critical);
        return false;
    }
    frmDoc *doc = m_frame.ActiveForm();
    if (!doc || doc->rtbText()->textLength() != 0) {
        doc = NewDocument();
        m_unfilled = doc;
    }
    progress.setLabel(QStringLiteral("Zobrazování textu souboru „%1“...").arg(path));
    if (!doc->loadContent(read, progressPart(progress.callback(), 0.4, 1))) {
        closeUnfilled();
        return false;
    }
    m_unfilled = nullptr;
    doc->setCaption(path);
    doc->setModified(false);
    OpenedFile &opened = m_opened[doc];
    opened = OpenedFile{};
    opened.loaded = FileStamp::of(path);
    opened.rtf = read.isRtf;
    opened.unshownRtf = read.isRtf && rtfHasUnshownContent(read.rtf);
    opened.binary = read.binary;
    m_frame.statusPanels()->setPanelText(StatusPanels::Panel::FileSize, fileSizeTextForPath(path));
    // Typing goes on in the opened text, also when it was opened from the side panel.
    doc->rtbText()->setFocus();
    RecentFiles::add(SettingsKeys::path(), QFileInfo(path).absoluteFilePath());
    tellEncoding(path, read);
    if (read.binary)
        services().message(QStringLiteral("Soubor „%1“ nevypadá jako text: není v UTF-8 a obsahuje "
                                          "mnoho řídicích znaků (jako obrázek nebo archiv).\n\n"
                                          "Otevřel se jako text ve Windows-1250. Před uložením se "
                                          "program zeptá, protože uložení může soubor poškodit.")
                               .arg(path),
                           Services::Buttons::Ok, Services::Icon::Warning);
    return true;
}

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
    FileProgressWindow progress(m_frame.dialogParent(), QStringLiteral("Otevírání souboru „%1“...").arg(path));
    const ReadResult read = readDocumentFileAs(path, encoding, progressPart(progress.callback(), 0, 0.4));
    if (!read.ok) {
        if (read.problem.kind != FileProblem::Kind::Cancelled)
            services().message(openFailure(path, read.error), Services::Buttons::Ok, Services::Icon::Critical);
        return false;
    }
    progress.setLabel(QStringLiteral("Zobrazování textu souboru „%1“...").arg(path));
    if (!doc->loadContent(read, progressPart(progress.callback(), 0.4, 1)))
        return false;
    doc->setModified(false);
    OpenedFile &opened = m_opened[doc];
    opened = OpenedFile{};
    opened.loaded = FileStamp::of(path);
    opened.binary = read.binary;
    tellEncoding(path, read);
    return true;
}

QString DocumentFiles::openFailure(const QString &path, const QString &reason)
{
    return QStringLiteral("Soubor „%1“ nelze otevřít: %2.").arg(path, reason);
}

frmDoc *DocumentFiles::documentFor(const QString &path) const
{
    const QString wanted = QFileInfo(path).canonicalFilePath();
    if (wanted.isEmpty())
        return nullptr;
    for (frmDoc *doc : m_frame.documents()) {
        if (!DocumentTexts::isNeverSaved(doc->caption())
            && QFileInfo(doc->caption()).canonicalFilePath() == wanted)
            return doc;
    }
    return nullptr;
}

void DocumentFiles::activate(frmDoc *doc)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(doc->parentWidget()))
        m_frame.mdiArea()->setActiveSubWindow(sub);
}

void DocumentFiles::closeUnfilled()
{
    frmDoc *doc = m_unfilled;
    m_unfilled = nullptr;
    if (!doc || !m_frame.documents().contains(doc) || doc->rtbText()->textLength() != 0)
        return;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(doc->parentWidget()))
        sub->close();
}

void DocumentFiles::forgetClosedDocuments()
{
    const QList<frmDoc *> open = m_frame.documents();
    for (auto it = m_opened.begin(); it != m_opened.end();) {
        if (open.contains(const_cast<frmDoc *>(it.key())))
            ++it;
        else
            it = m_opened.erase(it);
    }
}

void DocumentFiles::checkOnDisk(frmDoc *doc)
{
    forgetClosedDocuments();
    const auto it = m_opened.find(doc);
    if (m_checking || it == m_opened.end() || DocumentTexts::isNeverSaved(doc->caption()))
        return;
    const QString path = doc->caption();
    const FileStamp now = FileStamp::of(path);
    if (now == it->loaded || now == it->dismissed)
        return;
    // The question itself activates windows again.
    m_checking = true;
    const QString name = QFileInfo(path).fileName();
    if (!now.exists) {
        services().message(QStringLiteral("Soubor „%1“ byl smazán nebo přesunut jiným programem.\n"
                                          "Text zůstává v okně; uložením se soubor vytvoří znovu.")
                               .arg(name),
                           Services::Buttons::Ok, Services::Icon::Warning);
        it->dismissed = now;
        doc->setModified(true);
    } else {
        const QString question =
            doc->isModified()
                ? QStringLiteral("Soubor „%1“ byl změněn jiným programem.\n\n"
                                 "Načíst jej znovu? Úpravy v okně se tím ztratí.\n"
                                 "Ne: ponechat text v okně.")
                : QStringLiteral("Soubor „%1“ byl změněn jiným programem.\n\n"
                                 "Načíst jej znovu?\nNe: ponechat text v okně.");
        const Services::Buttons buttons = doc->isModified() ? Services::Buttons::YesNoDefaultNo
                                                            : Services::Buttons::YesNo;
        const bool reload = services().message(question.arg(name), buttons, Services::Icon::Question)
                            == Services::Answer::Yes;
        FileProgressWindow progress(m_frame.dialogParent(), QStringLiteral("Otevírání souboru „%1“...").arg(path));
        const ReadResult read = reload ? readDocumentFile(path, progressPart(progress.callback(), 0, 0.4))
                                       : ReadResult{};
        if (read.ok)
            progress.setLabel(QStringLiteral("Zobrazování textu souboru „%1“...").arg(path));
        if (read.ok && doc->loadContent(read, progressPart(progress.callback(), 0.4, 1))) {
            doc->setModified(false);
            *it = OpenedFile{};
            it->loaded = FileStamp::of(path);
            it->rtf = read.isRtf;
            it->unshownRtf = read.isRtf && rtfHasUnshownContent(read.rtf);
            it->binary = read.binary;
            tellEncoding(path, read);
        } else {
            // A cancel keeps the text in the window, as No does.
            if (!read.error.isEmpty() && read.problem.kind != FileProblem::Kind::Cancelled)
                services().message(openFailure(path, read.error), Services::Buttons::Ok,
                                   Services::Icon::Critical);
            it->dismissed = now;
            doc->setModified(true);
        }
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

bool DocumentFiles::confirmSave(frmDoc &doc, const QString &path)
{
    forgetClosedDocuments();
    const auto it = m_opened.find(&doc);
    if (it == m_opened.end())
        return true;
    const QString name = QFileInfo(path).fileName();
    const auto yes = [](const QString &question) {
        return services().message(question, Services::Buttons::YesNoDefaultNo,
                                  Services::Icon::Warning)
               == Services::Answer::Yes;
    };
    const bool sameFile = QFileInfo(path).canonicalFilePath()
                          == QFileInfo(doc.caption()).canonicalFilePath();
    if (sameFile) {
        const FileStamp now = FileStamp::of(path);
        if (now.exists && now != it->loaded
            && !yes(QStringLiteral("Soubor „%1“ byl mezitím změněn jiným programem.\n\n"
                                   "Opravdu jej přepsat textem z okna?")
                        .arg(name)))
            return false;
    }
    const bool toRtf = isRtfPath(path);
    if (it->rtf && !toRtf
        && !yes(QStringLiteral("Dokument byl otevřen jako formátovaný text (RTF). Soubor „%1“ "
                               "se uloží jako prostý text a formátování se ztratí.\n\nPokračovat?")
                    .arg(name)))
        return false;
    if (!it->rtf && toRtf
        && !yes(QStringLiteral("Dokument byl otevřen jako prostý text. Soubor „%1“ se uloží "
                               "ve formátu RTF.\n\nPokračovat?")
                    .arg(name)))
        return false;
    if (it->binary
        && !yes(QStringLiteral("Soubor „%1“ byl otevřen jako binární (netextový) soubor. "
                               "Uložení jej může poškodit.\n\nPřesto uložit?")
                    .arg(name)))
        return false;
    if (it->unshownRtf && toRtf
        && !yes(QStringLiteral("Dokument obsahuje části, které editor nezobrazuje (záhlaví, "
                               "zápatí, poznámky pod čarou, tabulky, pole nebo objekty). "
                               "Uložením do souboru „%1“ se ztratí.\n\nPřesto uložit?")
                    .arg(name)))
        return false;
    return true;
}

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
    OpenedFile &opened = m_opened[&doc];
    const bool binary = opened.binary; // the same bytes as before: still worth a question
    opened = OpenedFile{};
    opened.binary = binary;
    opened.loaded = FileStamp::of(path);
    opened.rtf = isRtfPath(path);
    m_frame.statusPanels()->setPanelText(StatusPanels::Panel::FileSize, fileSizeTextForPath(path));
    RecentFiles::add(SettingsKeys::path(), QFileInfo(path).absoluteFilePath());
    if (result.fellBackToUtf8)
        m_frame.statusPanels()->showMessage(
            QStringLiteral("Text obsahuje znaky mimo kódování Windows-1250: uloženo v UTF-8."), 8000);
    return true;
}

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
