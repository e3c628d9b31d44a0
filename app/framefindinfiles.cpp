/*
 * Connects the search dialog and the docked result panel to the frame: matches are opened through
 * DocumentFiles::openPath, and files that are already open give their editor to the search.
 */
#include "app/framefindinfiles.h"

#include "app/documentfiles.h"
#include "app/frmmdi.h"
#include "app/statuspanels.h"
#include "editor/documenttexts.h"
#include "editor/frmdoc.h"
#include "editor/richtextbox.h"
#include "findfiles/findinfilespanel.h"
#include "findfiles/frmfindinfiles.h"
#include "panel/filebrowserpanel.h"
#include "panel/webpanel.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A path with no canonical form matches nothing, even another missing path.
bool samePath(const QString &a, const QString &b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

} // namespace

void FrameFindInFiles::run()
{
    frmFindInFiles dialog(defaultFolder(), &m_frame);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The panel is made and docked at the bottom on the first accepted search; later searches
    // reuse it.
    if (!m_panel) {
        m_panel = new FindInFilesPanel(*this, &m_frame);
        m_frame.addDockWidget(Qt::BottomDockWidgetArea, m_panel);
    }
    m_panel->start(dialog.fields());
}

bool FrameFindInFiles::openAt(const QString &path, qsizetype line, qsizetype column, qsizetype length)
{
    if (!m_frame.files().openPath(path))
        return false;
    frmDoc *doc = m_frame.ActiveForm();
    if (!doc)
        return false;
    RichTextBox *box = doc->rtbText();
    // A line outside the text gives a negative start; the file stays open and counts as found.
    // Otherwise, for a line starting at 120, column 4 and length 3 select offsets 124 to 126.
    const qint64 start = box->lineIndex(int(line));
    if (start < 0)
        return true;
    box->setSelStart(start + column);
    box->setSelLength(length);
    box->setFocus();
    return true;
}

RichTextBox *FrameFindInFiles::openText(const QString &path)
{
    for (frmDoc *doc : m_frame.documents()) {
        if (!DocumentTexts::isNeverSaved(doc->caption()) && samePath(doc->caption(), path))
            return doc->rtbText();
    }
    return nullptr;
}

// The folder shown in the side panel's file browser comes first if it exists, then the folder of
// the active saved document, then the home folder.
QString FrameFindInFiles::defaultFolder() const
{
    if (WebPanel *panel = m_frame.webPanel()) {
        if (FileBrowserPanel *files = panel->fileBrowser(); files && QDir(files->folder()).exists())
            return files->folder();
    }
    if (frmDoc *doc = m_frame.ActiveForm(); doc && !DocumentTexts::isNeverSaved(doc->caption()))
        return QFileInfo(doc->caption()).absolutePath();
    return QDir::homePath();
}

void FrameFindInFiles::showStatusMessage(const QString &text, int milliseconds)
{
    m_frame.statusPanels()->showMessage(text, milliseconds);
}
