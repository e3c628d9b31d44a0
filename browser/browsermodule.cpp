// The preview's browser engine, in a library of its own that the program loads the first
// time a page is shown: linked into the program, the engine would be loaded, relocated and
// mapped at every start, for a preview many sessions never open.
#include <QCoreApplication>
#include <QFile>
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

#include <csignal>
#include <sys/types.h>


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
// a new page until its renderer has ended.
constexpr int kPlaceWaitMs = 2000;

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

// The process that started `pid`, from its status line; 0 when it has ended.
qint64 parentOf(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // "pid (name) state ppid ...": the name may hold spaces and brackets.
    const QByteArray line = status.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 1).simplified().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() : 0;
}

// A script that never returns keeps the page's renderer busy for good, and the engine gives
// a new page of the same site that same renderer: so it is ended, and the page loads anew
// in a fresh one. Only a process this program started (through the engine's helpers) is
// ended, never one that took over the number of a renderer gone meanwhile.
bool endRenderer(QWebEnginePage *page)
{
    const qint64 pid = page->renderProcessPid();
    if (pid <= 0)
        return false;
    const qint64 self = QCoreApplication::applicationPid();
    qint64 up = parentOf(pid);
    for (int depth = 0; depth < 4 && up > 1 && up != self; ++depth)
        up = parentOf(up);
    return up == self && ::kill(pid_t(pid), SIGKILL) == 0;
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

// Asks the page for its place; answer(place, answered) is called once, with answered false
// when the page stayed silent for the wait (its renderer busy in a script).
template <typename Answer>
void askPlace(QWebEngineView *view, Answer answer)
{
    QPointer<QWebEngineView> guarded(view);
    // Not std::shared_ptr: its control block is polymorphic, and the sanitizer cannot see the
    // types of a module loaded privately.
    auto done = QSharedPointer<bool>::create(false);
    auto once = [guarded, done, answer](const QVariant &place, bool answered) {
        if (*done || guarded.isNull())
            return;
        *done = true;
        answer(place, answered);
    };
    // The page also answers while it is being deleted, with its view half gone (no longer a
    // view): the answer is taken from the object's event queue, which goes with it.
    QPointer<QObject> queue(view);
    view->page()->runJavaScript(QString::fromLatin1(kReadPlace), [queue, once](const QVariant &place) {
        if (queue)
            QMetaObject::invokeMethod(queue.data(), [once, place] { once(place, true); }, Qt::QueuedConnection);
    });
    QTimer::singleShot(kPlaceWaitMs, view, [once] { once(QVariant(), false); });
}

// Ends the renderer of a stuck page, then calls load: the engine takes a new renderer for
// the next load once it has seen this one end.
template <typename Load>
void afterRendererEnded(QWebEngineView *view, Load load)
{
    QWebEnginePage *stuck = view->page();
    if (!endRenderer(stuck)) {
        load();
        return;
    }
    auto loaded = QSharedPointer<bool>::create(false);
    auto loadOnce = [loaded, load] {
        if (!*loaded) {
            *loaded = true;
            load();
        }
    };
    QObject::connect(stuck, &QWebEnginePage::renderProcessTerminated, view, loadOnce, Qt::SingleShotConnection);
    QTimer::singleShot(kPlaceWaitMs, view, loadOnce);
}

void loadPage(const QPointer<QWebEngineView> &view, const QUrl &url, const QString &encoding, bool keepPlace,
              const QVariant &place, bool watch)
{
    if (view.isNull())
        return;
    if (!keepPlace)
        view->setProperty(kPlace, QVariant());
    // A load still under way already holds the place of the page before it.
    else if (!view->property(kPlace).isValid())
        view->setProperty(kPlace, place.isValid() ? place : QVariant(QVariantList{0, 0, false}));
    view->settings()->setDefaultTextEncoding(encoding);
    view->load(url);
    if (!watch)
        return;
    // A script of the page before that began after it answered holds the renderer the new
    // page was given: a load not finished by the wait, in a page that does not answer, is
    // made once more in a fresh renderer.
    auto finished = QSharedPointer<bool>::create(false);
    QObject::connect(view, &QWebEngineView::loadFinished, view, [finished] { *finished = true; },
                     Qt::SingleShotConnection);
    QTimer::singleShot(kPlaceWaitMs, view, [view, url, encoding, keepPlace, finished] {
        if (*finished)
            return;
        askPlace(view, [view, url, encoding, keepPlace](const QVariant &, bool answered) {
            if (answered)
                return;
            afterRendererEnded(view, [view, url, encoding, keepPlace] {
                loadPage(view, url, encoding, keepPlace, QVariant(), false);
            });
        });
    });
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
// once the new one has loaded. The page asked for its place and not answering is stuck: its
// renderer is ended before the load.
extern "C" Q_DECL_EXPORT void lantoraRefreshPage(QWidget *browser, const QUrl &url, const QString &encoding,
                                                 bool keepPlace)
{
    auto *view = qobject_cast<QWebEngineView *>(browser);
    if (!view)
        return;
    QPointer<QWebEngineView> guarded(view);
    if (!keepPlace) {
        loadPage(guarded, url, encoding, false, QVariant(), true);
        return;
    }
    askPlace(view, [guarded, url, encoding, keepPlace](const QVariant &place, bool answered) {
        if (answered) {
            loadPage(guarded, url, encoding, keepPlace, place, true);
            return;
        }
        guarded->setProperty(kPlace, QVariant());
        afterRendererEnded(guarded, [guarded, url, encoding, keepPlace] {
            loadPage(guarded, url, encoding, keepPlace, QVariant(), true);
        });
    });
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
