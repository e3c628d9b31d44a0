// The preview's browser engine, in a library of its own that the program loads the first
// time a page is shown: linked into the program, the engine would be loaded, relocated and
// mapped at every start, for a preview many sessions never open.
#include <QQuickWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWindow>

// The browser paints through OpenGL, and a window that once held such a widget composes all
// its widgets through OpenGL for good: under software rendering every repaint of the editor
// would cost several times more. So the browser gets a window of its own, embedded in
// `host`. Returns the embedding widget; *browser is the browser itself.
extern "C" Q_DECL_EXPORT QWidget *lantoraCreateBrowser(QWidget *host, QWidget **browser)
{
    auto *page = new QWidget(host, Qt::Window);
    page->setObjectName(QStringLiteral("wbWebWindow"));
    // The window must be made for OpenGL from the start: the browser's surface arrives only
    // with the first page, and switching the window then would make it anew under the
    // embedding widget's feet. A moment's OpenGL child marks it so.
    delete new QQuickWidget(page);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    auto *view = new QWebEngineView(page);
    column->addWidget(view);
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
