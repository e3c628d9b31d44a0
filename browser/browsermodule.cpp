// The preview's browser engine, in a library of its own that the program loads the first
// time a page is shown: linked into the program, the engine would be loaded, relocated and
// mapped at every start, for a preview many sessions never open.
#include <QPointer>
#include <QSharedPointer>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWindow>


namespace {

// The scroll place kept across a refresh of the same page, while its new load is under way.
const char kPlace[] = "lantoraPlace";

// x, y, and whether the page was scrolled to its bottom (which it then stays at, however
// long the page grows or shrinks).
const char kReadPlace[] =
    "(function(){var e=document.scrollingElement||document.documentElement;"
    "return [window.scrollX,window.scrollY,"
    "window.scrollY>0&&window.innerHeight+window.scrollY>=e.scrollHeight-2];})()";

// A page whose script never returns does not answer the question above, nor does it take
// a new page: its renderer is dropped with it and the refresh starts a fresh one.
constexpr int kPlaceWaitMs = 2000;
const char kOwnPage[] = "lantoraOwnPage";

// Ctrl+click in the page names the element clicked (tag name and number among its
// namesakes) to the object set with lantoraOnElementClicked, instead of following a link.
const char kClickMark[] = "lantora-element:";
const char kClickScript[] =
    "document.addEventListener('click',function(ev){if(!ev.ctrlKey)return;"
    "var e=ev.target;if(e&&e.nodeType!==1)e=e.parentElement;if(!e)return;"
    "var n=e.tagName.toLowerCase();"
    "var i=Array.prototype.indexOf.call(document.getElementsByTagName(n),e);"
    "ev.preventDefault();ev.stopPropagation();"
    "console.log('lantora-element:'+n+':'+i);},true);";
const char kReceiver[] = "lantoraClickReceiver";
const char kReceiverSlot[] = "lantoraClickSlot";

class PreviewPage : public QWebEnginePage
{
public:
    PreviewPage(QWebEngineProfile *profile, QWebEngineView *view) : QWebEnginePage(profile, view), m_view(view)
    {
        QWebEngineScript click;
        click.setName(QStringLiteral("lantoraClick"));
        click.setSourceCode(QString::fromLatin1(kClickScript));
        click.setInjectionPoint(QWebEngineScript::DocumentCreation);
        click.setWorldId(QWebEngineScript::ApplicationWorld);
        scripts().insert(click);
    }

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &message, int,
                                  const QString &) override
    {
        if (!message.startsWith(QLatin1String(kClickMark)))
            return;
        const QStringList parts = message.mid(int(qstrlen(kClickMark))).split(QLatin1Char(':'));
        QObject *receiver = m_view->property(kReceiver).value<QObject *>();
        const QByteArray slot = m_view->property(kReceiverSlot).toByteArray();
        if (parts.size() == 2 && receiver && !slot.isEmpty())
            QMetaObject::invokeMethod(receiver, slot.constData(), Q_ARG(QString, parts.at(0)),
                                      Q_ARG(int, parts.at(1).toInt()));
    }

private:
    QWebEngineView *m_view;
};

void replaceStuckPage(QWebEngineView *view)
{
    QWebEnginePage *stuck = view->page();
    auto *fresh = new PreviewPage(stuck->profile(), view);
    fresh->setProperty(kOwnPage, true);
    // The view deletes the page it made itself; one made here is deleted here.
    const bool ours = stuck->property(kOwnPage).toBool();
    view->setPage(fresh);
    if (ours)
        stuck->deleteLater();
}

void restorePlace(QWebEngineView *view, bool ok)
{
    const QVariant place = view->property(kPlace);
    if (!ok || !place.isValid())
        return;
    view->setProperty(kPlace, QVariant());
    const QVariantList p = place.toList();
    const QString script =
        p.value(2).toBool()
            ? QStringLiteral("window.scrollTo(%1,(document.scrollingElement||document.documentElement).scrollHeight)")
                  .arg(p.value(0).toDouble())
            : QStringLiteral("window.scrollTo(%1,%2)").arg(p.value(0).toDouble()).arg(p.value(1).toDouble());
    view->page()->runJavaScript(script);
}

} // namespace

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
    auto *own = new PreviewPage(QWebEngineProfile::defaultProfile(), view);
    own->setProperty(kOwnPage, true);
    view->setPage(own);
    column->addWidget(view);
    QObject::connect(view, &QWebEngineView::loadFinished, view, [view](bool ok) { restorePlace(view, ok); });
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

extern "C" Q_DECL_EXPORT bool lantoraCanGoBack(QWidget *browser)
{
    auto *view = qobject_cast<QWebEngineView *>(browser);
    return view && view->history()->canGoBack();
}

// Loads the page again; with keepPlace the scroll place of the page showing now comes back
// once the new one has loaded.
extern "C" Q_DECL_EXPORT void lantoraRefreshPage(QWidget *browser, const QUrl &url, const QString &encoding,
                                                 bool keepPlace)
{
    auto *view = qobject_cast<QWebEngineView *>(browser);
    if (!view)
        return;
    if (!keepPlace) {
        view->settings()->setDefaultTextEncoding(encoding);
        view->setProperty(kPlace, QVariant());
        view->load(url);
        return;
    }
    QPointer<QWebEngineView> guarded(view);
    // Not std::shared_ptr: its control block is polymorphic, and the sanitizer cannot see the
    // types of a module loaded privately.
    auto done = QSharedPointer<bool>::create(false);
    auto go = [guarded, url, encoding, done](const QVariant &place, bool answered) {
        if (*done || !guarded)
            return;
        *done = true;
        if (!answered) {
            replaceStuckPage(guarded);
            guarded->setProperty(kPlace, QVariant());
        }
        // A load still under way already holds the place of the page before it.
        if (!guarded->property(kPlace).isValid())
            guarded->setProperty(kPlace, place.isValid() ? place : QVariant(QVariantList{0, 0, false}));
        guarded->settings()->setDefaultTextEncoding(encoding);
        guarded->load(url);
    };
    view->page()->runJavaScript(QString::fromLatin1(kReadPlace), [go](const QVariant &place) { go(place, true); });
    QTimer::singleShot(kPlaceWaitMs, view, [go] { go(QVariant(), false); });
}

extern "C" Q_DECL_EXPORT void lantoraRunScript(QWidget *browser, const QString &script)
{
    if (auto *view = qobject_cast<QWebEngineView *>(browser))
        view->page()->runJavaScript(script);
}

// Where a Ctrl+click in the page goes: slot(QString name, int index) of receiver.
extern "C" Q_DECL_EXPORT void lantoraOnElementClicked(QWidget *browser, QObject *receiver, const char *slot)
{
    browser->setProperty(kReceiver, QVariant::fromValue(receiver));
    browser->setProperty(kReceiverSlot, QByteArray(slot));
    QObject::connect(receiver, &QObject::destroyed, browser, [browser] { browser->setProperty(kReceiver, QVariant()); });
}
