/*
 * Loads the preview's browser library at run time and forwards the preview's calls to it. module()
 * looks for the library in three places once, resolves five functions, and keeps the first library
 * that has all five; every wrapper then does nothing or returns null, false or an empty address
 * when the library or the browser is missing, so the program runs without a preview.
 */
#include "editor/previewbrowser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QWidget>

#ifndef LANTORA_BROWSER_BUILT
// Left empty, the third candidate is skipped.
#define LANTORA_BROWSER_BUILT ""
#endif

namespace {

using Create = QWidget *(*)(QWidget *, QWidget **, const QUrl &);
using Refresh = void (*)(QWidget *, const QUrl &, const QString &, bool);
using RunScript = void (*)(QWidget *, const QString &);
using OnElementClicked = void (*)(QWidget *, QObject *, const char *);
using CanGoBack = bool (*)(QWidget *);

struct Module
{
    Create create = nullptr;
    Refresh refresh = nullptr;
    RunScript runScript = nullptr;
    OnElementClicked onElementClicked = nullptr;
    CanGoBack canGoBack = nullptr;
};

const Module &module()
{
    // Initialised once on first use, safely across threads as C++ guarantees for local statics; a
    // failed search is not tried again.
    static const Module loaded = [] {
        Module m;
        const QString program = QCoreApplication::applicationDirPath();
        // Installed, beside the program (a copied folder), and where this build made it.
        const QStringList candidates = {
            QDir(program).filePath(QStringLiteral("../lib/lantora-web/liblantora-browser.so")),
            QDir(program).filePath(QStringLiteral("liblantora-browser.so")),
            QStringLiteral(LANTORA_BROWSER_BUILT),
        };
        for (const QString &path : candidates) {
            if (path.isEmpty() || !QFile::exists(path))
                continue;
            // QLibrary does not unload the library when this object goes out of scope, so the
            // resolved pointers stay valid.
            QLibrary library(path);
            if (!library.load()) {
                qWarning("%s", qPrintable(library.errorString()));
                continue;
            }
            m.create = reinterpret_cast<Create>(library.resolve("lantoraCreateBrowser"));
            m.refresh = reinterpret_cast<Refresh>(library.resolve("lantoraRefreshPage"));
            m.runScript = reinterpret_cast<RunScript>(library.resolve("lantoraRunScript"));
            m.onElementClicked = reinterpret_cast<OnElementClicked>(library.resolve("lantoraOnElementClicked"));
            m.canGoBack = reinterpret_cast<CanGoBack>(library.resolve("lantoraCanGoBack"));
            if (m.create && m.refresh && m.runScript && m.onElementClicked && m.canGoBack)
                return m;
            // A library lacking any of the functions is dropped as a whole, and the next place is
            // tried.
            m = Module{};
        }
        qWarning("The preview's browser library was not found beside the program.");
        return m;
    }();
    return loaded;
}

} // namespace

QWidget *PreviewBrowser::create(QWidget *host, QWidget **browser, const QUrl &start)
{
    *browser = nullptr;
    return module().create ? module().create(host, browser, start) : nullptr;
}

void PreviewBrowser::refresh(QWidget *browser, const QUrl &url, const QString &encoding, bool keepPlace)
{
    if (browser && module().refresh)
        module().refresh(browser, url, encoding, keepPlace);
}

void PreviewBrowser::runScript(QWidget *browser, const QString &script)
{
    if (browser && module().runScript)
        module().runScript(browser, script);
}

void PreviewBrowser::onElementClicked(QWidget *browser, QObject *receiver, const char *slot)
{
    if (browser && module().onElementClicked)
        module().onElementClicked(browser, receiver, slot);
}

bool PreviewBrowser::canGoBack(QWidget *browser)
{
    return browser && module().canGoBack && module().canGoBack(browser);
}

QUrl PreviewBrowser::url(const QWidget *browser)
{
    // The address comes from the browser widget's "url" property; without a browser, it is an
    // empty QUrl.
    return browser ? browser->property("url").toUrl() : QUrl();
}
