#pragma once

#include <QString>
#include <QUrl>

class QObject;
class QWidget;

// The embedded browser of the preview, reached through the library that holds the browser
// engine; the library is loaded when the first browser is made. The browser's own slots
// (reload, back), its url property and its loadFinished signal work as usual.
class PreviewBrowser
{
public:
    // The browser, showing `start`, in a widget for `host`'s layout (the browser has a window
    // of its own); nullptr when the library cannot be loaded (the reason goes to the log).
    static QWidget *create(QWidget *host, QWidget **browser, const QUrl &start);
    // Shows the page; a page that does not declare its encoding is read in `encoding`. With
    // keepPlace the scroll place of the page showing now is kept.
    static void refresh(QWidget *browser, const QUrl &url, const QString &encoding, bool keepPlace);
    // Runs a script in the page, not waiting for it.
    static void runScript(QWidget *browser, const QString &script);
    // A Ctrl+click in the page calls receiver's slot(QString tagName, int index), the element
    // being document.getElementsByTagName(tagName)[index].
    static void onElementClicked(QWidget *browser, QObject *receiver, const char *slot);
    static bool canGoBack(QWidget *browser);
    static QUrl url(const QWidget *browser);
};
