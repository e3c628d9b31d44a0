#pragma once

#include <QByteArray>
#include <QString>

// What the side panel needs of the main frame and its active document window.
class WebPanelHost
{
public:
    virtual ~WebPanelHost() = default;

    virtual bool hasActiveDocument() const = 0;
    virtual QString selectedText() const = 0;
    // Replaces the active document's selection and gives it the keyboard focus.
    virtual void replaceSelection(const QString &text) = 0;
    // Puts a template in place of the selection, in a new document when none is active;
    // RTF content arrives as rich text. A new document takes the kind of the template's
    // file name (an .htm template gives an HTML document).
    virtual void insertTemplate(const QByteArray &content, const QString &fileName) = 0;
    // Loads a file into the active document when it is empty, otherwise into a new one.
    virtual void openFile(const QString &path) = 0;
    // One width step of the side panel, then the frame's layout.
    virtual void narrowPanel() = 0;
    virtual void widenPanel() = 0;
    // Compares a folder with the web site it belongs to; by default there are no sites.
    virtual void compareWithSite(const QString &folder) { (void)folder; }
};
