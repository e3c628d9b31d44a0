/*
 * Builds the side panel's tabs and loads their reference lists and template folders. The object is
 * parented to the tab widget. Pages are found by object name, which each page takes from its
 * standard's frame name.
 */
#include "panel/webpanel.h"

#include "settings/programfolder.h"
#include "panel/filebrowserpanel.h"
#include "panel/webstandardpage.h"
#include "panel/webstandards.h"

#include <QTabWidget>

namespace {

// The order in which the frame's load fills the lists.
const char *const kLoadOrder[] = {"fAsp", "fCss", "fHtml", "fJs", "fPhp", "fVrml", "fXml"};

const WebStandard *standardOf(const char *frame)
{
    for (const WebStandard &s : kWebStandards) {
        if (qstrcmp(s.frame, frame) == 0)
            return &s;
    }
    return nullptr;
}

} // namespace

WebPanel::WebPanel(QTabWidget *tsWeb, WebPanelHost &host) : QObject(tsWeb)
{
    m_files = new FileBrowserPanel(host, tsWeb);
    tsWeb->addTab(m_files, QStringLiteral("Soubory"));
    // Reference pages take the order of kWebStandards; kLoadOrder only sets the order in which
    // they are loaded.
    for (const WebStandard &standard : kWebStandards) {
        auto *page = new WebStandardPage(standard, host, tsWeb);
        tsWeb->addTab(page, QString::fromLatin1(standard.caption));
        m_pages << page;
    }
    tsWeb->setCurrentIndex(0);
}

WebStandardPage *WebPanel::page(const QString &frameName) const
{
    for (WebStandardPage *p : m_pages) {
        if (p->objectName() == frameName)
            return p;
    }
    return nullptr;
}

void WebPanel::LoadStandardLists()
{
    // Frame names with no page are skipped. Data file names are resolved through
    // ProgramFolder::dataFile.
    for (const char *frame : kLoadOrder) {
        if (WebStandardPage *p = page(QString::fromLatin1(frame)))
            p->LoadStandardList(ProgramFolder::dataFile(QString::fromLatin1(standardOf(frame)->dataFile)));
    }
}

void WebPanel::setupTemplateLists()
{
    // Each page falls back to the shipped folder when its own template folder has no files.
    for (const char *frame : kLoadOrder) {
        if (WebStandardPage *p = page(QString::fromLatin1(frame)))
            p->setTemplateFolder(ProgramFolder::dataFile(QString::fromLatin1(standardOf(frame)->templateFolder)),
                                 ProgramFolder::shippedFolder());
    }
}
