#pragma once

#include <QList>
#include <QObject>

class FileBrowserPanel;
class QTabWidget;
class WebPanelHost;
class WebStandardPage;

// Fills the side panel's tab strip with its eight pages: the file browser, then the
// seven reference pages.
class WebPanel : public QObject
{
    Q_OBJECT

public:
    WebPanel(QTabWidget *tsWeb, WebPanelHost &host);

    FileBrowserPanel *fileBrowser() const { return m_files; }
    QList<WebStandardPage *> pages() const { return m_pages; }
    WebStandardPage *page(const QString &frameName) const;

    // The frame's load: the lists in the order ASP, CSS, HTML, JAVASCRIPT, PHP, VRML, XML,
    // then the template folders.
    void LoadStandardLists();
    void setupTemplateLists();

private:
    FileBrowserPanel *m_files = nullptr;
    QList<WebStandardPage *> m_pages;
};
