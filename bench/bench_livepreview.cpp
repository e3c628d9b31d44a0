// The live preview: typing in half window mode against the same window in edit mode, and how
// long a refresh of a 200 KB page takes to show, against a bare QWebEngineView loading the
// same page; a style sheet's window finding its page among 200 pages of its folder and
// following its typing; the first page shown after a page whose script never ends. Prints
// figures and ratios; run by hand (offscreen):
//   bench_livepreview [type] [refresh] [sheet] [stuck]
#include "app/documentfiles.h"
#include "app/frmmdi.h"
#include "bench/cputime.h"
#include "editor/documentpreview.h"
#include "editor/frmdoc.h"
#include "editor/livepreviewpage.h"
#include "editor/richtextbox.h"
#include "platform/silentservices.h"
#include "settings/programfolder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSharedPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QString htmlText(qint64 chars)
{
    const QString line = QStringLiteral(
        "<p class=\"cell\">Položka %1 <a href=\"page%1.htm\">odkaz</a> a nějaký delší text odstavce.</p>\r\n");
    // The paragraphs fill up to the requested size inside the head and body, and the closing tags
    // are added after it.
    QString text = QStringLiteral("<html><head><title>Test</title></head><body>\r\n");
    for (int i = 0; text.size() < chars; ++i)
        text += line.arg(i);
    return text + QStringLiteral("</body></html>\r\n");
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Types a to z in turn on the text box, charging each key with the events it causes, including the
// repaint.
std::vector<double> typeKeys(frmDoc *doc, int count)
{
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        const Qt::Key key = Qt::Key(Qt::Key_A + i % 26);
        const double start = cpuMs();
        QTest::keyClick(doc->rtbText(), key);
        QCoreApplication::processEvents(); // the repaint belongs to the key
        times.push_back(cpuMs() - start);
    }
    return times;
}

// The ratio is printed without a guard, so a bare figure of 0 gives an infinite value.
void ratio(const char *what, double ours, double bare, const char *bareName, const char *unit, const char *goal)
{
    std::printf("| %s | %.3f %s | %s %.3f %s | %.2fx | %s |\n", what, ours, unit, bareName, bare, unit, ours / bare,
                goal);
}

// The spy exists only from this call on, so a load that finished earlier is missed and the wait
// runs until the 60 s limit; returns false on timeout.
bool waitForLoad(QWebEngineView *view)
{
    QSignalSpy loaded(view, &QWebEngineView::loadFinished);
    return loaded.wait(60000);
}

} // namespace

int main(int argc, char **argv)
{
    const auto wanted = [argc, argv](const char *name) {
        if (argc < 2)
            return true;
        for (int i = 1; i < argc; ++i)
            if (qstrcmp(argv[i], name) == 0)
                return true;
        return false;
    };
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QTemporaryDir folder;
    ProgramFolder::setRoot(folder.path());
    SilentServices services;
    Services::install(&services);
    frmMDI frame;
    frame.Load();
    frame.show();
    std::printf("| figure | ours | bare | ratio | goal |\n|---|---|---|---|---|\n");

    if (wanted("type")) {
        frmDoc *doc = frame.files().NewDocument();
        doc->rtbText()->setText(htmlText(1024 * 1024));
        QTextCursor middle(doc->rtbText()->document());
        middle.setPosition(doc->rtbText()->document()->characterCount() / 2);
        doc->rtbText()->setTextCursor(middle);
        doc->rtbText()->setFocus();
        // The machine is shared: the modes take turns, so a busy moment hits them alike.
        DocumentPreview *p = DocumentPreview::of(doc);
        // Half() is called first and the browser view is taken afterwards.
        auto *view = [&] {
            p->Half();
            return qobject_cast<QWebEngineView *>(p->wbWeb());
        }();
        waitForLoad(view);
        // Back to edit mode for 50 warm-up keys that are not counted.
        p->Edit();
        typeKeys(doc, 50);
        std::vector<double> edit, half, still;
        const auto add = [](std::vector<double> &to, const std::vector<double> &times) {
            to.insert(to.end(), times.begin(), times.end());
        };
        // Six rounds of 100 keys per mode give 600 keys each for edit, half with live preview, and
        // half with it off.
        for (int round = 0; round < 6; ++round) {
            p->Edit();
            add(edit, typeKeys(doc, 100));
            p->Half();
            waitForLoad(view);
            add(half, typeKeys(doc, 100));
            // A static switch, so it stays off for every window until it is turned back on below.
            DocumentPreview::setLive(false);
            add(still, typeKeys(doc, 100));
            DocumentPreview::setLive(true);
        }
        ratio("typing 600 keys mid 1 MB, half window with live preview (median processor time per key)",
              median(half), median(edit), "edit mode", "ms",
              median(half) <= 1.2 * median(edit) ? "<= 1.2x met" : "<= 1.2x MISSED");
        // What the browser beside the text costs by itself, following or not.
        ratio("the same, live preview switched off", median(still), median(edit), "edit mode", "ms", "-");
        ratio("live preview on against off, both in half window", median(half), median(still), "off", "ms", "-");
        DocumentPreview::of(doc)->Edit();
        doc->rtbText()->setTag(QString());
        doc->parentWidget()->close();
    }

    if (wanted("refresh")) {
        const QString text = htmlText(200 * 1024);
        const QString path = folder.filePath(QStringLiteral("bare.htm"));
        {
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            // The bare page is written as UTF-8 with a byte order mark.
            f.write("\xEF\xBB\xBF" + text.toUtf8());
        }
        QWebEngineView bare;
        bare.resize(800, 400);
        bare.show();
        bare.load(QUrl::fromLocalFile(path));
        waitForLoad(&bare);

        frmDoc *doc = frame.files().NewDocument();
        doc->rtbText()->setText(QStringLiteral("<p>start</p>"));
        DocumentPreview::of(doc)->Half();
        auto *view = qobject_cast<QWebEngineView *>(DocumentPreview::of(doc)->wbWeb());
        waitForLoad(view);
        std::vector<double> ours, theirs;
        for (int i = 0; i < 7; ++i) {
            QSignalSpy loaded(view, &QWebEngineView::loadFinished);
            QElapsedTimer clock;
            clock.start();
            // Appending the round number makes each text differ from the one before.
            doc->rtbText()->setText(text + QString::number(i));
            loaded.wait(60000);
            // The preview's own pause is subtracted, so the figure is the time from the pause's
            // end to the finished load; a wait that times out is still recorded, as about 60 s.
            ours.push_back(clock.elapsed() - LivePreviewPage::kPauseMs);
            clock.restart();
            bare.load(QUrl::fromLocalFile(path));
            waitForLoad(&bare);
            theirs.push_back(clock.elapsed());
        }
        ratio("refresh of a 200 KB page after the pause, until loaded (median wall time)", median(ours),
              median(theirs), "QWebEngineView::load", "ms", median(ours) <= 500 ? "<= 500 ms met" : "<= 500 ms MISSED");
        doc->rtbText()->setTag(QString());
        doc->parentWidget()->close();
    }
    if (wanted("sheet")) {
        // 200 pages of 50 KB beside the sheet; the last written links it.
        const QString site = folder.filePath(QStringLiteral("site"));
        QDir().mkpath(site);
        const QByteArray body = htmlText(50 * 1024).toUtf8();
        // Only p199, the last one written, carries the link to the sheet, so finding the page
        // means getting through the others.
        for (int i = 0; i < 200; ++i) {
            QFile f(QDir(site).filePath(QStringLiteral("p%1.htm").arg(i)));
            f.open(QIODevice::WriteOnly);
            f.write(i == 199 ? "<link rel=stylesheet href=styl.css>" + body : body);
        }
        const QString sheetPath = QDir(site).filePath(QStringLiteral("styl.css"));
        {
            QFile f(sheetPath);
            f.open(QIODevice::WriteOnly);
            f.write("p { color: red; }\r\n");
        }
        QWebEngineView bare;
        bare.resize(800, 400);
        bare.show();
        const QUrl page = QUrl::fromLocalFile(QDir(site).filePath(QStringLiteral("p199.htm")));
        bare.load(page);
        waitForLoad(&bare);
        frame.files().openPath(sheetPath);
        // The sheet's window is taken as the active one right after opening it.
        frmDoc *doc = frame.ActiveForm();
        DocumentPreview *p = DocumentPreview::of(doc);
        p->Half();
        auto *view = qobject_cast<QWebEngineView *>(p->wbWeb());
        waitForLoad(view);
        std::vector<double> shown, followed, theirs;
        for (int i = 0; i < 7; ++i) {
            QSignalSpy loaded(view, &QWebEngineView::loadFinished);
            QElapsedTimer clock;
            clock.start();
            p->Refresh(); // reads the folder's pages
            loaded.wait(60000);
            shown.push_back(clock.elapsed());
            // The spy is emptied before the typing part, so the refresh load above is not counted
            // with it.
            loaded.clear();
            clock.restart();
            // A new colour each round, e.g. round 3 gives #000003, so every text is different.
            doc->rtbText()->setText(QStringLiteral("p { color: #%1; }").arg(i, 6, 10, QLatin1Char('0')));
            loaded.wait(60000);
            followed.push_back(clock.elapsed() - LivePreviewPage::kPauseMs);
            clock.restart();
            bare.load(page);
            waitForLoad(&bare);
            theirs.push_back(clock.elapsed());
        }
        ratio("style sheet window: Obnovit, finding its page among 200 pages of 50 KB (median wall time)",
              median(shown), median(theirs), "QWebEngineView::load", "ms", "-");
        ratio("style sheet window: following the typing after the pause (median wall time)", median(followed),
              median(theirs), "QWebEngineView::load", "ms", "-");
        doc->rtbText()->setTag(QString());
        doc->parentWidget()->close();
    }

    if (wanted("stuck")) {
        frmDoc *doc = frame.files().NewDocument();
        doc->rtbText()->setText(QStringLiteral("<p>start</p>"));
        DocumentPreview *p = DocumentPreview::of(doc);
        p->Half();
        auto *view = qobject_cast<QWebEngineView *>(p->wbWeb());
        waitForLoad(view);
        std::vector<double> times;
        for (int i = 0; i < 3; ++i) {
            QSignalSpy started(view, &QWebEngineView::loadStarted);
            // A script that never returns, so the renderer stops answering.
            doc->rtbText()->setText(QStringLiteral("<script>while (true) {}</script>"));
            started.wait(60000);
            // Until the loop runs: the page stops answering.
            for (int tries = 0; tries < 60; ++tries) {
                // The flag is shared with the callback, so a late answer after this round still
                // writes to live memory.
                auto answered = QSharedPointer<bool>::create(false);
                view->page()->runJavaScript(QStringLiteral("1"), [answered](const QVariant &) { *answered = true; });
                if (!QTest::qWaitFor([&] { return *answered; }, 1000))
                    break;
            }
            QSignalSpy loaded(view, &QWebEngineView::loadFinished);
            QElapsedTimer clock;
            clock.start();
            doc->rtbText()->setText(QStringLiteral("<title>%1</title>").arg(i));
            // Waits for a load that finished successfully; a failed one does not end the wait,
            // only success or 60 s in all does.
            while (!(loaded.count() > 0 && loaded.last().first().toBool()) && clock.elapsed() < 60000)
                loaded.wait(60000 - int(clock.elapsed()));
            // The pause is subtracted here too, so the figure starts where the preview begins to
            // load.
            times.push_back(clock.elapsed() - LivePreviewPage::kPauseMs);
        }
        std::printf("| first page after a page whose script never ends, after the pause (median wall time) | %.0f ms | - | - | "
                    "shows (2 s wait for an answer, then a fresh renderer) |\n",
                    median(times));
        doc->rtbText()->setTag(QString());
        doc->parentWidget()->close();
    }
    return 0;
}
