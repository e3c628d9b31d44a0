#include "app/documentfiles.h"

#include "app/frmmdi.h"
#include "app/statuspanels.h"
#include "editor/documenttexts.h"
#include "editor/frmdoc.h"
#include "editor/richtextbox.h"
#include "platform/services.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

QString DocumentFiles::dialogFilter()
{
    return QStringLiteral(
        "ASA FIles (*.asa)|*.asa|ASP Files (*.asp)|*.asp|CGI Files (*.cgi)|*.cgi|CSS Files (*.css)|*.css|"
        "DTD Files (*.dtd)|*.dtd|HTML Files (*.htm)|*.htm|HTML Files2 (*.html)|*.html|Java Files (*.java)|*.java|"
        "JavaScript (*.js)|*.js|Perl Files (*.pl)|*.pl|PHP Files (*.php)|*.php|PHP Files2 (*.phtml)|*.phtml|"
        "SHTML Files (*.shtml)|*.shtml|SQL Database (*.sql)|*.sql|VB Script (*.vb)|*.vb|VB Script2 (*.vbs)|*.vbs|"
        "VRML Files (*.wrl)|*.wrl|XML Files (*.xml)|*.xml|XSL Files (*.xsl)|*.xsl|Rich Text Files (*.rtf)|*.rtf|"
        "Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
}

Services::FileDialog DocumentFiles::fileDialog(const QString &title)
{
    Services::FileDialog request;
    request.title = title;
    request.filter = dialogFilter();
    request.filterIndex = kFilterIndex;
    request.defaultSuffix = QStringLiteral("htm");
    return request;
}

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

frmDoc *DocumentFiles::NewHtml(bool fromFrameMenu)
{
    frmDoc *doc = NewDocument();
    doc->rtbText()->setText(DocumentTexts::newHtml(!fromFrameMenu));
    return doc;
}

frmDoc *DocumentFiles::NewXml()
{
    frmDoc *doc = NewDocument();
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
    openPath(path);
}

bool DocumentFiles::openPath(const QString &path)
{
    frmDoc *doc = m_frame.ActiveForm();
    if (!doc || doc->rtbText()->textLength() != 0)
        doc = NewDocument();
    const ReadResult read = readDocumentFile(path);
    if (!read.ok) {
        services().message(read.error, Services::Buttons::Ok, Services::Icon::Critical);
        return false;
    }
    if (!doc->loadContent(read))
        return false;
    doc->setCaption(path);
    doc->setModified(false);
    m_frame.statusPanels()->setPanelText(StatusPanels::Panel::FileSize, fileSizeTextForPath(path));
    return true;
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
    doc->setCaption(path);
    return saveTo(*doc, path);
}

bool DocumentFiles::saveTo(frmDoc &doc, const QString &path)
{
    const WriteResult result = doc.writeContent(path);
    if (!result.ok) {
        // A failed write keeps the marker: the text on screen is still not on disk.
        services().message(result.error, Services::Buttons::Ok, Services::Icon::Critical);
        return false;
    }
    doc.setModified(false);
    m_frame.statusPanels()->setPanelText(StatusPanels::Panel::FileSize, fileSizeTextForPath(path));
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
