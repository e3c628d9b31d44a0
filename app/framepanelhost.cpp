/*
 * Lets the side panel work on the frame: it reads and replaces the active window's selection,
 * inserts templates, opens files, resizes the file bar and compares a folder with a site.
 */
#include "app/framepanelhost.h"

#include "app/frmmdi.h"
#include "sites/sitecommands.h"
#include "colour/sourcecolouring.h"
#include "colour/sourcekind.h"
#include "editor/documentfile.h"
#include "editor/documenttexts.h"
#include "app/documentfiles.h"
#include "editor/frmdoc.h"
#include "editor/richtextbox.h"

bool FramePanelHost::hasActiveDocument() const
{
    return m_frame.ActiveForm() != nullptr;
}

QString FramePanelHost::selectedText() const
{
    frmDoc *doc = m_frame.ActiveForm();
    return doc ? doc->rtbText()->SelText() : QString();
}

void FramePanelHost::replaceSelection(const QString &text)
{
    if (frmDoc *doc = m_frame.ActiveForm()) {
        doc->rtbText()->setSelText(text);
        doc->rtbText()->setFocus();
    }
}

// With no active window, a new one is made. The kind comes from the template's file name and is
// set only on a window that has never been saved and is still empty, so the template does not
// change the kind of existing text.
void FramePanelHost::insertTemplate(const QByteArray &content, const QString &fileName)
{
    frmDoc *doc = m_frame.ActiveForm();
    if (!doc)
        doc = m_frame.files().NewDocument();
    if (!doc)
        return;
    // A document the template starts (a new one, or an empty one never saved) is of the
    // template's kind; set before the text arrives, so that the recovery copy names it too.
    const SourceKind kind = sourceKindForFileName(fileName);
    if (kind != SourceKind::None && DocumentTexts::isNeverSaved(doc->caption())
        && doc->rtbText()->textLength() == 0)
        m_frame.colouring().setNewDocumentKind(doc, kind);
    // The bytes are decoded like a file: RTF content is inserted as RTF, anything else as plain
    // text at the selection.
    const ReadResult read = decodeDocumentBytes(content);
    if (read.isRtf)
        doc->rtbText()->setSelRTF(read.rtf);
    else
        doc->rtbText()->setSelText(read.text);
    doc->rtbText()->setFocus();
}

void FramePanelHost::openFile(const QString &path)
{
    m_frame.files().openPath(path);
}

void FramePanelHost::narrowPanel()
{
    m_frame.MinusBarFile();
}

void FramePanelHost::widenPanel()
{
    m_frame.PlusBarFile();
}

void FramePanelHost::compareWithSite(const QString &folder)
{
    m_frame.sites().compareFolder(folder);
}
