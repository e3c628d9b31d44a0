// The preview's browser engine, in a library of its own that the program loads the first
// time a page is shown: linked into the program, the engine would be loaded, relocated and
// mapped at every start, for a preview many sessions never open.
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWindow>

// The browser paints through OpenGL, and a window that once held such a widget composes all
// its widgets through OpenGL for good: under software rendering every repaint of the editor
// would cost several times more. So the browser gets a window of its own, embedded in
// `host`, showing `start` at first. Returns the embedding widget; *browser is the browser.
extern "C" Q_DECL_EXPORT QWidget *lantoraCreateBrowser(QWidget *host, QWidget **browser, const QUrl &start)
{
    auto *page = new QWidget(host, Qt::Window);
    page->setObjectName(QStringLiteral("wbWebWindow"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    auto *view = new QWebEngineView(page);
    column->addWidget(view);
    // The first load puts the browser's OpenGL surface in, so the window is made for OpenGL
    // from the start: switching it later would make it anew under the embedding's feet.
    view->load(start);
    page->winId();
    QWidget *area = QWidget::createWindowContainer(page->windowHandle(), host);
    area->setFocusPolicy(Qt::StrongFocus);
    area->setFocusProxy(view);
    *browser = view;
    return area;
}

extern "C" Q_DECL_EXPORT void lantoraLoadPage(QWidget *browser, const QUrl &url, const QString &encoding)
{
    if (auto *view = qobject_cast<QWebEngineView *>(browser)) {
        view->settings()->setDefaultTextEncoding(encoding);
        view->load(url);
    }
}

extern "C" Q_DECL_EXPORT bool lantoraCanGoBack(QWidget *browser)
{
    auto *view = qobject_cast<QWebEngineView *>(browser);
    return view && view->history()->canGoBack();
}
