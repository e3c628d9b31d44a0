// Document windows, the HTML preview and the print preview, each next to bare Qt doing the
// same work in the same run. Prints figures and ratios; run by hand (offscreen):
//   bench_preview windows | webpage | printview
#include "app/frmmdi.h"
#include "settings/programfolder.h"
#include "app/documentfiles.h"
#include "editor/documentpreview.h"
#include "editor/frmdoc.h"
#include "editor/richtextbox.h"
#include "platform/silentservices.h"
#include "print/documentprinter.h"
#include "print/frmprintview.h"
#include "print/printsettings.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

// Reads /proc/self/statm, whose second field is the resident size in pages, and converts it to
// megabytes. For example, 25600 pages × 4096 bytes = 100 MB. Gives 0 when the file cannot be
// opened or has fewer than two fields, so memory figures print as zero where /proc is absent.
double residentMb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toDouble() * sysconf(_SC_PAGESIZE) / (1024.0 * 1024.0) : 0;
}

// Takes the vector by value so sorting leaves the caller's order alone. For an even count it picks
// the upper middle: 20 times give index 10, the eleventh smallest. An empty vector gives 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Five fixed passes, not "until idle", so events posted while handling earlier ones (show, layout,
// paint) are mostly delivered before a timer is read.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// A window built the way a document window is, but with nothing for the preview.
QWidget *bareDocumentWindow(QMdiArea *area, bool withWebView)
{
    // Seven toolbar actions and a stretched RichTextBox mirror a document window. Without the web
    // view, the gap to frmDoc is what the program adds. setHtml makes the web view actually start
    // loading rather than sit empty.
    auto *w = new QWidget;
    auto *layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QToolBar(w);
    for (int i = 0; i < 7; ++i)
        bar->addAction(QStringLiteral("b%1").arg(i));
    layout->addWidget(bar);
    layout->addWidget(new RichTextBox(w), 1);
    if (withWebView) {
        auto *web = new QWebEngineView(w);
        layout->addWidget(web, 1);
        web->setHtml(QStringLiteral("<html></html>"));
    }
    area->addSubWindow(w)->show();
    return w;
}

int windows()
{
    // Twenty matches the printed goal of twenty windows under 100 MB.
    constexpr int kWindows = 20;
    frmMDI frame;
    frame.Load();
    frame.show();
    settle();

    // Warm-up: the first window of each kind pays for loading code and fonts.
    frame.files().NewDocument();
    // Only one window of each kind is made here, and it is not counted in the measured loops.
    bareDocumentWindow(frame.mdiArea(), false);
    settle();

    // Each window is timed from creation through settle(). Memory is read once before and once
    // after all windows, so the per-window figure is an average of the resident-size growth.
    // Returns (median ms, total MB added).
    const auto measure = [&](const char *name, auto make) {
        std::vector<double> times;
        const double before = residentMb();
        for (int i = 0; i < kWindows; ++i) {
            QElapsedTimer t;
            t.start();
            make();
            settle();
            times.push_back(t.nsecsElapsed() / 1e6);
        }
        const double added = residentMb() - before;
        std::printf("%-34s %8.2f ms/window (median)  %7.1f MB for %d windows  %6.2f MB/window\n",
                    name, median(times), added, kWindows, added / kWindows);
        return std::pair<double, double>(median(times), added);
    };
    const auto doc = measure("document window (frmDoc)", [&] {
        frame.files().NewDocument();
    });
    const auto bare = measure("bare window, no web view", [&] { bareDocumentWindow(frame.mdiArea(), false); });
    // Resident size can stay flat or shrink, so a bare growth of zero or less prints a memory
    // ratio of 0 instead of dividing.
    std::printf("ratio document / bare: time %.2f, memory %.2f (goal: at most 2; 20 windows under 100 MB)\n",
                doc.first / bare.first, bare.second > 0 ? doc.second / bare.second : 0.0);
    // For scale: what a window costs when it does make its web view.
    std::vector<double> times;
    // Only three windows, kept out of the ratio, because each one with a web view starts the web
    // engine's work.
    const double before = residentMb();
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        bareDocumentWindow(frame.mdiArea(), true);
        settle();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("%-34s %8.2f ms/window (median)  %7.1f MB for 3 windows\n", "bare window with a web view",
                median(times), residentMb() - before);
    return 0;
}

// Appends numbered paragraphs until the QString length reaches the target. That length counts
// UTF-16 units, not bytes, so with accented letters the UTF-8 file is larger than `bytes`. It also
// overshoots by up to one paragraph.
QString bigPage(int bytes)
{
    QString html = QStringLiteral("<html><head><title>Velká</title></head><body>\n");
    for (int i = 0; html.size() < bytes; ++i)
        html += QStringLiteral("<p>Odstavec %1 <b>tučně</b> <a href=\"p%1.htm\">odkaz</a> a text, který se opakuje.</p>\n").arg(i);
    return html + QStringLiteral("</body></html>\n");
}

int webpage()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.htm"));
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        // 1 << 20 is 1,048,576 characters before UTF-8 encoding.
        f.write(bigPage(1 << 20).toUtf8());
    }
    frmMDI frame;
    frame.Load();
    frame.show();
    settle();

    // Bare: a new QWebEngineView loading the same file.
    double bareMs = 0;
    {
        // The view is built inside the timed span, so its start-up counts. Its scope ends before
        // the program's preview is measured, so the two loads do not overlap.
        QElapsedTimer t;
        t.start();
        QWebEngineView view;
        view.resize(800, 600);
        view.show();
        // The spy exists before load(), so a quick loadFinished is still caught. wait() gives up
        // after 60 s, and the elapsed time is taken either way, so a timeout reads as about 60000
        // ms.
        QSignalSpy done(&view, &QWebEngineView::loadFinished);
        view.load(QUrl::fromLocalFile(path));
        done.wait(60000);
        bareMs = t.nsecsElapsed() / 1e6;
    }
    // Exits with 1 if the program cannot open the generated page.
    if (!frame.files().openPath(path))
        return 1;
    frmDoc *doc = frame.ActiveForm();
    DocumentPreview *preview = DocumentPreview::of(doc);
    QElapsedTimer t;
    t.start();
    // The time covers View() plus the wait for the preview's own loadFinished, up to 60 s.
    preview->View();
    QSignalSpy done(qobject_cast<QWebEngineView *>(preview->wbWeb()), &QWebEngineView::loadFinished);
    done.wait(60000);
    const double ms = t.nsecsElapsed() / 1e6;
    std::printf("first preview of a 1 MB page (F12) %8.1f ms\n", ms);
    std::printf("bare QWebEngineView, same file     %8.1f ms\n", bareMs);
    std::printf("ratio %.2f\n", ms / bareMs);
    return 0;
}

int printview()
{
    // PDF output with A4 portrait and zero margins gives a fixed page geometry without a physical
    // printer.
    QPrinter &printer = DocumentPrinter::printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    frmMDI frame;
    frame.Load();
    frame.show();
    frmDoc *doc = frame.files().NewDocument();
    QStringList lines;
    // 46,000 lines joined with CRLF, enough for the thousand pages the text itself names.
    for (int i = 1; i <= 1000 * 46; ++i)
        lines << QStringLiteral("Řádek %1 dlouhého dokumentu, který má tisíc stránek.").arg(i);
    doc->rtbText()->setText(lines.join(QStringLiteral("\r\n")));
    settle();

    // Bare: the same layout straight on a QTextDocument.
    QElapsedTimer t;
    t.start();
    {
        // A clone is laid out, so the editor's document keeps its own layout. The printer is the
        // paint device so fonts are measured at printer resolution. The page is the printable rect
        // minus 2 × resolution dots in each direction, one inch per side. pageCount() forces the
        // full layout inside the timed span.
        std::unique_ptr<QTextDocument> copy(doc->rtbText()->document()->clone());
        copy->documentLayout()->setPaintDevice(&printer);
        copy->setDocumentMargin(0);
        copy->setPageSize(printer.pageLayout().paintRectPixels(printer.resolution()).size()
                          - QSize(2 * printer.resolution(), 2 * printer.resolution()));
        std::printf("bare QTextDocument: %d pages laid out in %.0f ms\n", copy->pageCount(),
                    t.nsecsElapsed() / 1e6);
    }
    // The opening time includes paginate(), open(), show() and settle().
    t.start();
    frmPrintView view(&frame);
    view.open(DocumentPrinter::paginate(doc->rtbText(), false, printSettings().margins()));
    view.show();
    settle();
    const double openMs = t.nsecsElapsed() / 1e6;
    std::printf("opening the print preview of %d pages: %.0f ms (goal: under 1 s or progress)\n",
                view.TotalPages(), openMs);

    // The combo is found by object name; item i is page i + 1, hence `page - 1`. Resetting to
    // index 0 first makes each turn a real index change. Setting the same index twice would not
    // emit a change. Only the synchronous setCurrentIndex call is timed.
    auto *pageNo = view.findChild<QComboBox *>(QStringLiteral("cboPageNo"));
    std::vector<double> to2, to500;
    // Fifteen rounds alternate pages 2 and 500, so both medians see the same conditions.
    for (int i = 0; i < 15; ++i) {
        for (int page : {2, 500}) {
            pageNo->setCurrentIndex(0);
            t.start();
            pageNo->setCurrentIndex(page - 1);
            (page == 2 ? to2 : to500).push_back(t.nsecsElapsed() / 1e6);
        }
    }
    std::printf("turning to page 2:   %.2f ms (median)\n", median(to2));
    std::printf("turning to page 500: %.2f ms (median)\n", median(to500));
    std::printf("ratio page 500 / page 2: %.2f (goal: at most 3)\n", median(to500) / median(to2));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Both variables are set only when empty, so values from the caller's environment win.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // This attribute has to be set before QApplication is constructed for Qt WebEngine to work.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    SilentServices services;
    Services::install(&services);
    QTemporaryDir folder;
    // The program folder points at a temporary directory removed when main returns.
    ProgramFolder::setRoot(folder.path());
    const QString mode = argc > 1 ? QString::fromLatin1(argv[1]) : QStringLiteral("windows");
    // Stays 2 for an unknown mode, after printing the usage line. With no argument the mode is
    // "windows".
    int code = 2;
    if (mode == QLatin1String("windows"))
        code = windows();
    else if (mode == QLatin1String("webpage"))
        code = webpage();
    else if (mode == QLatin1String("printview"))
        code = printview();
    else
        std::fprintf(stderr, "usage: bench_preview windows|webpage|printview\n");
    // Uninstalls before `services` goes out of scope.
    Services::install(nullptr);
    return code;
}
