// Speed as the user pays it: the real frame (document window, colouring, status bar, crash
// recovery) driven through the event loop with painting, beside a bare QPlainTextEdit doing
// the same in the same run. Key events are posted to the focused widget of each window (the
// application turns them into shortcuts first, as it does with real keys) and processed by
// the event loop until the program is idle again; each step costs the processor time of the
// whole process, worker threads included. Ours and bare steps alternate, so both meet the
// same load of the shared machine. Medians, means and the longest step are printed.
// Start-up and peak memory are measured on separate processes: the real program against
// bench_bare. Run by hand (offscreen, or under xvfb-run for X11 painting):
//   bench_endtoend [type] [undo] [pagedown] [preview] [idle] [compress] [longline] [startup] [memory]
#include "app/documentfiles.h"
#include "app/commandregistry.h"
#include "app/frmmdi.h"
#include "settings/programfolder.h"
#include "app/recoveryguard.h"
#include "editor/documentpreview.h"
#include "editor/frmdoc.h"
#include "editor/htmlcompression.h"
#include "editor/richtextbox.h"
#include "platform/silentservices.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextStream>
#include <QTimer>
#include <QToolBar>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <ctime>
#include <numeric>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#ifndef LANTORA_PROGRAM
// The build is expected to define the paths of the program and of bench_bare; the empty defaults
// only let the file compile.
#define LANTORA_PROGRAM ""
#endif
#ifndef LANTORA_BARE
#define LANTORA_BARE ""
#endif

namespace {

// Turns the clock's seconds and nanoseconds into milliseconds.
double clockMs(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}
// Counts every thread of the process, while threadMs counts only the thread that calls it.
double processMs() { return clockMs(CLOCK_PROCESS_CPUTIME_ID); }
double threadMs() { return clockMs(CLOCK_THREAD_CPUTIME_ID); }

// ---- the event loop ------------------------------------------------------------------------

constexpr int kQuietMs = 25;
// Processor time per wall millisecond that the process spends while nothing happens (the
// browser engine's threads, once started); a quiet stretch may cost this much.
double g_idleRate = 0;

// A nested event loop stopped by a single-shot timer, so that timers, posted events and painting
// keep running during the wait, which a sleep would block.
void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Processes events until a stretch of kQuietMs passes with no more work than idling costs.
// Returns the processor time up to that stretch; `capMs` of wall time at most.
double settle(int capMs = 120000, double *wallMs = nullptr)
{
    const double start = processMs();
    QElapsedTimer wall;
    wall.start();
    double busy = start;
    qint64 busyWall = 0;
    for (;;) {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        busy = processMs();
        busyWall = wall.elapsed();
        runFor(kQuietMs);
        const double quiet = processMs() - busy;
        if (quiet <= 0.3 + g_idleRate * double(wall.elapsed() - busyWall) || wall.elapsed() > capMs)
            break;
    }
    if (wallMs)
        *wallMs = double(busyWall);
    return busy - start;
}

// Polls every 20 ms inside an event loop. Testing done() once more at the end counts a condition
// met just as the cap ran out.
bool waitFor(const std::function<bool()> &done, int capMs)
{
    QElapsedTimer wall;
    wall.start();
    while (!done() && wall.elapsed() < capMs)
        runFor(20);
    return done();
}

// Processor time per wall millisecond over `ms` of doing nothing.
double idleRate(int ms)
{
    const double start = processMs();
    runFor(ms);
    return (processMs() - start) / ms;
}

// Posted rather than sent, so the press goes through the event loop and the application's shortcut
// handling the way a real key does. Nothing runs until events are next processed.
void postKey(QWidget *target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             const QString &text = QString())
{
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, modifiers, text));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, modifiers, text));
}

// One key's cost is everything settle measures until the process is quiet again.
double keyStep(QWidget *target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               const QString &text = QString())
{
    postKey(target, key, modifiers, text);
    return settle();
}

// letterText gives the same letter in lower case, so the event's text matches its key: i = 27
// gives Key_B and "b".
Qt::Key letter(int i) { return Qt::Key(Qt::Key_A + i % 26); }
QString letterText(int i) { return QString(QChar(u'a' + i % 26)); }

// ---- figures -----------------------------------------------------------------------------

struct Steps
{
    // Milliseconds per step. median returns the upper middle value; mean and longest give 0 for no
    // steps.
    std::vector<double> ms;
    double median() const
    {
        std::vector<double> v = ms;
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    }
    double mean() const { return ms.empty() ? 0 : std::accumulate(ms.begin(), ms.end(), 0.0) / ms.size(); }
    double longest() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

// One line of the final table.
struct Row
{
    std::string what;
    double ours;
    double bare;
    std::string unit;
    double goal; // ratio ours / bare; 0: none
    std::string note;
};
// Collected in order and printed by printTable at the end; sectionUndo edits an entry after adding
// it.
std::vector<Row> g_rows;

// Precision falls as the value grows: 123.4 prints as "123", 12.34 as "12.3" and 1.234 as "1.23".
std::string fmt(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, v >= 100 ? "%.0f" : v >= 10 ? "%.1f" : "%.2f", v);
    return buf;
}

// Stores the row and prints it at once, flushed, so that figures show while later sections are
// still running. A bare value of 0 prints as "-".
void row(const std::string &what, double ours, double bare, const std::string &unit, double goal,
         const std::string &note = std::string())
{
    g_rows.push_back({what, ours, bare, unit, goal, note});
    std::printf("  %s: ours %s %s, bare %s %s%s%s\n", what.c_str(), fmt(ours).c_str(), unit.c_str(),
                bare > 0 ? fmt(bare).c_str() : "-", unit.c_str(), note.empty() ? "" : "; ",
                note.c_str());
    std::fflush(stdout);
}

// Median per step, and the longest step in the note.
void stepRows(const std::string &what, const Steps &ours, const Steps &bare, double goal)
{
    row(what + " (median per step)", ours.median(), bare.median(), "ms", goal,
        "mean " + fmt(ours.mean()) + " / " + fmt(bare.mean()) + " ms");
    row(what + " (longest step)", ours.longest(), bare.longest(), "ms", 0);
}

// The verdict stays empty without a goal or without a bare figure, and the note is only joined
// with "; " when there is a verdict as well.
void printTable()
{
    std::printf("\n| figure | ours | bare | ratio | goal | |\n|---|---|---|---|---|---|\n");
    for (const Row &r : g_rows) {
        const bool hasBare = r.bare > 0;
        const double ratio = hasBare ? r.ours / r.bare : 0;
        const std::string verdict = r.goal <= 0 || !hasBare ? "" : ratio <= r.goal ? "met" : "MISSED";
        std::printf("| %s | %s %s | %s | %s | %s | %s%s%s |\n", r.what.c_str(), fmt(r.ours).c_str(),
                    r.unit.c_str(), hasBare ? (fmt(r.bare) + " " + r.unit).c_str() : "-",
                    hasBare ? (fmt(ratio) + " x").c_str() : "-",
                    r.goal > 0 ? ("<= " + fmt(r.goal) + " x").c_str() : "-", verdict.c_str(),
                    !verdict.empty() && !r.note.empty() ? "; " : "", r.note.c_str());
    }
    std::fflush(stdout);
}

// ---- documents ---------------------------------------------------------------------------

QString htmlText(qint64 chars)
{
    // Lines end in CRLF; sectionUndo allows for the \r characters when it checks the bare editor.
    const QString line = QStringLiteral(
        "    <TR><TD CLASS=\"cell\">Položka %1</TD><TD><A HREF=\"page%1.htm\">odkaz</A></TD></TR>\r\n");
    QString text;
    text.reserve(chars + 200);
    for (int i = 0; text.size() < chars; ++i)
        text += line.arg(i);
    return text;
}

// Returns the path so that the call can be passed straight to Bench::open.
QString writeFile(const QString &path, const QString &text)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text.toUtf8());
    return path;
}

// The same text in a bare QPlainTextEdit as its own window, shown like the document's view.
struct Bare : QPlainTextEdit
{
    // Shown without being activated, so that it does not take the active window from the frame. It
    // copies the font and size of `like`, so both windows paint the same number of lines, and it
    // settles so that its opening is not counted in the first step.
    Bare(const QString &text, const QWidget *like)
    {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setLineWrapMode(QPlainTextEdit::NoWrap);
        setFont(like->font());
        resize(like->size());
        setPlainText(text);
        show();
        setFocus();
        settle();
    }
    void caretTo(int position)
    {
        QTextCursor c(document());
        c.setPosition(position);
        setTextCursor(c);
    }
};

// The position in the middle of the document, at the end of its line.
int middle(QTextDocument *doc)
{
    // Block position plus length minus one is the end of the middle line, just before its
    // separator: a block at 1000 of length 90 gives 1089.
    return doc->findBlock(doc->characterCount() / 2).position()
           + doc->findBlock(doc->characterCount() / 2).length() - 1;
}

// `folder` is the program folder for the whole run, and `frame` is created in main and deleted
// there.
struct Bench
{
    QTemporaryDir folder;
    SilentServices services;
    frmMDI *frame = nullptr;

    // Relies on the document just opened being the frame's active form.
    frmDoc *open(const QString &path)
    {
        frame->files().openPath(path);
        frmDoc *doc = frame->ActiveForm();
        doc->rtbText()->setFocus();
        settle();
        return doc;
    }
    // Lets the work that follows a change in the background end (colouring the states up to
    // the caret, the recovery copy after a pause), so that it is not counted in the next steps.
    static void calm()
    {
        // Waits longer than the recovery copy's delay, then until the process is quiet.
        runFor(RecoveryGuard::kRichDelayMs + 1000);
        settle();
    }
    // The frame's shortcuts (Ctrl+Z, F12, Ctrl+S) work only while it is the active window;
    // the bare windows around it may have taken that.
    QWidget *focus() const
    {
        // Reactivates the frame only when needed, waiting up to 5 s, and returns its focused
        // widget so that keys are posted where a real key would go.
        if (!frame->isActiveWindow()) {
            frame->activateWindow();
            waitFor([this] { return frame->isActiveWindow(); }, 5000);
        }
        return frame->focusWidget();
    }
    void caretTo(frmDoc *doc, int position)
    {
        QTextCursor c = doc->rtbText()->textCursor();
        c.setPosition(position);
        doc->rtbText()->setTextCursor(c);
        settle();
    }
    // Clearing the modified flag lets the subwindow close without asking to save.
    void discard(frmDoc *doc)
    {
        doc->setModified(false);
        doc->parentWidget()->close();
        settle();
    }
};

// Ours and bare typing `count` keys alternately at their carets.
void typeAlternately(QWidget *ours, QWidget *bare, int count, Steps &o, Steps &b, int offset = 0)
{
    // Ours and bare take turns key by key. `offset` shifts the letters, so a later call types
    // different letters than the warm-up did.
    for (int i = 0; i < count; ++i) {
        o.ms.push_back(keyStep(ours, letter(i + offset), Qt::NoModifier, letterText(i + offset)));
        b.ms.push_back(keyStep(bare, letter(i + offset), Qt::NoModifier, letterText(i + offset)));
    }
}

// Each size gets a fresh file and bare window. The 20 warm-up keys of both go into one discarded
// Steps.
void sectionType(Bench &bench)
{
    for (int mb : {1, 5, 20, 50}) {
        const QString text = htmlText(qint64(mb) * 1024 * 1024);
        frmDoc *doc = bench.open(writeFile(bench.folder.filePath(QStringLiteral("type%1.htm").arg(mb)), text));
        bench.caretTo(doc, middle(doc->rtbText()->document()));
        Bare bare(text, doc->rtbText()->view());
        bare.caretTo(middle(bare.document()));
        QWidget *ours = bench.focus();
        Steps o, b, warm;
        Bench::calm();
        typeAlternately(ours, &bare, 20, warm, warm);
        typeAlternately(ours, &bare, 300, o, b, 20);
        stepRows("typing 300 keys mid " + std::to_string(mb) + " MB", o, b, mb == 1 ? 1.3 : 1.3);
        bench.discard(doc);
    }
}

void sectionUndo(Bench &bench)
{
    const QString text = htmlText(5 * 1024 * 1024);
    frmDoc *doc = bench.open(writeFile(bench.folder.filePath(QStringLiteral("undo.htm")), text));
    bench.caretTo(doc, middle(doc->rtbText()->document()));
    Bare bare(text, doc->rtbText()->view());
    bare.caretTo(middle(bare.document()));
    QWidget *ours = bench.focus();
    // A key, then a line down: the bare editor would merge neighbouring keys into one step.
    constexpr int kSteps = 300;
    for (int i = 0; i < kSteps; ++i) {
        for (QWidget *w : {ours, static_cast<QWidget *>(&bare)}) {
            postKey(w, letter(i), Qt::NoModifier, letterText(i));
            postKey(w, Qt::Key_Down);
            settle();
        }
    }
    // Read before undoing, to show how many undo steps the bare editor kept for the 600 posted
    // keys.
    const int bareSteps = bare.document()->availableUndoSteps();
    Bench::calm();
    Steps o, b;
    for (int i = 0; i < kSteps; ++i) {
        // For ours, Ctrl+Z goes through the frame's shortcut; the bare editor undoes on its own.
        o.ms.push_back(keyStep(ours, Qt::Key_Z, Qt::ControlModifier));
        b.ms.push_back(keyStep(&bare, Qt::Key_Z, Qt::ControlModifier));
    }
    // Ours must give back the exact original text. The bare editor is judged by length only, with
    // each \r of the original left out of the count.
    const bool oursBack = doc->rtbText()->Text() == text;
    const bool bareBack = bare.toPlainText().size() == text.size() - text.count(u'\r');
    stepRows("undo per step in 5 MB (one typed key each)", o, b, 1.3);
    // The entry before last is the median row that stepRows has just added.
    g_rows[g_rows.size() - 2].note += std::string("; ours ") + (oursBack ? "text back exactly" : "TEXT NOT BACK")
                                      + ", bare " + (bareBack ? "back" : "NOT BACK") + " ("
                                      + std::to_string(bareSteps) + " bare steps)";
    bench.discard(doc);
}

// The caret stays at the start of the file, so 200 pages walk forward from there.
void sectionPageDown(Bench &bench)
{
    const QString text = htmlText(5 * 1024 * 1024);
    frmDoc *doc = bench.open(writeFile(bench.folder.filePath(QStringLiteral("page.htm")), text));
    Bare bare(text, doc->rtbText()->view());
    Steps o, b;
    QWidget *ours = bench.focus();
    Bench::calm();
    for (int i = 0; i < 200; ++i) {
        o.ms.push_back(keyStep(ours, Qt::Key_PageDown));
        b.ms.push_back(keyStep(&bare, Qt::Key_PageDown));
    }
    stepRows("Page Down in 5 MB", o, b, 1.5);
    bench.discard(doc);
}

// Typing is timed before the preview, then F12 opens it, the test waits up to 60 s for the page to
// load, and F9 is posted. Typing is timed again afterwards.
void sectionPreview(Bench &bench)
{
    const QString text = htmlText(5 * 1024 * 1024);
    frmDoc *doc = bench.open(writeFile(bench.folder.filePath(QStringLiteral("preview.htm")), text));
    bench.caretTo(doc, middle(doc->rtbText()->document()));
    Bare bare(text, doc->rtbText()->view());
    bare.caretTo(middle(bare.document()));
    QWidget *ours = bench.focus();
    Steps warm, before, bareBefore;
    Bench::calm();
    typeAlternately(ours, &bare, 20, warm, warm);
    Bench::calm();
    const double idleBefore = idleRate(2000);
    typeAlternately(ours, &bare, 200, before, bareBefore, 20);

    postKey(bench.focus(), Qt::Key_F12);
    settle();
    // Comes out null if the preview's widget is not a QWebEngineView, and the row then reports the
    // page as not shown.
    auto *web = qobject_cast<QWebEngineView *>(DocumentPreview::of(doc)->wbWeb());
    const bool shown = web && waitFor([web] { return !web->page()->isLoading() && web->url().isValid(); }, 60000);
    runFor(1000);
    postKey(bench.focus(), Qt::Key_F9);
    Bench::calm();
    ours = bench.focus();
    const double idleAfter = idleRate(2000);
    const double saved = g_idleRate;
    // While the second typing runs, settle allows for the idle load measured with the browser
    // engine running, so that load is not counted as step work; the previous rate is restored
    // afterwards.
    g_idleRate = idleAfter;
    Steps after, bareAfter;
    const qint64 lengthBefore = doc->rtbText()->textLength();
    typeAlternately(ours, &bare, 200, after, bareAfter, 7);
    // Each of the 200 keys should have added one character; otherwise the note names the class
    // that had the focus.
    const bool typed = doc->rtbText()->textLength() == lengthBefore + 200;
    g_idleRate = saved;
    stepRows("typing in 5 MB before a preview", before, bareBefore, 1.3);
    stepRows("typing in 5 MB after F12 then F9", after, bareAfter, 1.3);
    row("typing after the preview against ours before it (median)", after.median(), before.median(),
        "ms", 1.1,
        std::string(shown ? "page was shown" : "PAGE NOT SHOWN") + "; keys after it "
            + (typed ? "typed" : "LOST, focus in " + std::string(ours ? ours->metaObject()->className() : "nothing")));
    row("idle load after the preview against before it", idleAfter * 1000, idleBefore * 1000, "ms/s", 0);
    bench.discard(doc);
}

// Adds up the sizes of the files in every subfolder.
qint64 folderBytes(const QString &path)
{
    qint64 bytes = 0;
    QDirIterator it(path, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        bytes += it.fileInfo().size();
    }
    return bytes;
}

// Three seconds let the work that follows opening the 50 MB file end before the idle rate is
// taken.
void sectionIdle(Bench &bench)
{
    const QString text = htmlText(50 * 1024 * 1024);
    frmDoc *doc = bench.open(writeFile(bench.folder.filePath(QStringLiteral("idle.htm")), text));
    bench.caretTo(doc, middle(doc->rtbText()->document()));
    Bare bare(text, doc->rtbText()->view());
    bare.caretTo(middle(bare.document()));
    runFor(3000);
    const double rate = idleRate(1000);
    constexpr int kWindow = 5000; // longer than the recovery copy's delay, with its writing
    // Posts one key, then runs the event loop for kWindow. It returns the process's processor time
    // minus what idling would have cost over that window, and it stores the window thread's own
    // time in `onThread`.
    const auto oneKey = [rate](QWidget *target, double *onThread) {
        const double start = processMs();
        const double thread = threadMs();
        postKey(target, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        runFor(kWindow);
        *onThread = threadMs() - thread;
        return processMs() - start - rate * kWindow;
    };
    double oursThread = 0;
    double bareThread = 0;
    const double ours = oneKey(bench.focus(), &oursThread);
    const double theirs = oneKey(&bare, &bareThread);
    const double recovery = folderBytes(ProgramFolder::recoveryFolder()) / (1024.0 * 1024.0);
    row("one key in 50 MB, then 5 s (processor time beyond idling)", ours, theirs, "ms", 0,
        "window thread " + fmt(oursThread) + " / " + fmt(bareThread) + " ms; recovery files "
            + fmt(recovery) + " MB; goal under 20 ms: " + (ours < 20 ? "met" : "MISSED"));
    bench.discard(doc);
}

// The expected text is computed directly first. The command's cost is the processor time it takes
// before returning, plus what settle measures afterwards.
void sectionCompress(Bench &bench)
{
    const QString text = htmlText(10 * 1024 * 1024);
    frmDoc *doc = bench.open(writeFile(bench.folder.filePath(QStringLiteral("compress.htm")), text));
    const QString result = HtmlCompression::compress(text);
    Bench::calm();
    double oursWall = 0;
    const double start = processMs();
    bench.frame->commands().run(QStringLiteral("compress"));
    const double ours = processMs() - start + settle(120000, &oursWall);
    const bool same = doc->rtbText()->Text() == result;
    // The document is closed before the bare window is built. The bare window takes the frame's
    // font and size.
    bench.discard(doc);
    Bare bare(text, bench.frame);
    double bareWall = 0;
    const double bareStart = processMs();
    bare.setPlainText(result);
    const double theirs = processMs() - bareStart + settle(120000, &bareWall);
    row("\"HTML komprese\" of 10 MB (bare: setPlainText of the result)", ours, theirs, "ms", 1.5,
        std::string(same ? "same text" : "TEXT DIFFERS") + "; wall " + fmt(oursWall) + " / "
            + fmt(bareWall) + " ms after the command");
}

void sectionLongLine(Bench &bench)
{
    // A minified page: 5 MB on one line.
    QString text;
    text.reserve(5 * 1024 * 1024 + 100);
    for (int i = 0; text.size() < 5 * 1024 * 1024; ++i)
        text += QStringLiteral("<td class=\"c\">%1</td>").arg(i);
    const QString path = writeFile(bench.folder.filePath(QStringLiteral("long.htm")), text);
    // Times a piece of work with the settling after it, for at most 60 s. It returns the processor
    // time and writes the wall time to `wall`.
    const auto step = [](const std::function<void()> &work, double *wall) {
        QElapsedTimer w;
        w.start();
        const double start = processMs();
        work();
        settle(60000);
        *wall = double(w.elapsed());
        return processMs() - start;
    };
    double wall = 0;
    double bareWall = 0;
    frmDoc *doc = nullptr;
    std::unique_ptr<Bare> bare;
    const double open = step([&] { doc = bench.open(path); }, &wall);
    const double bareOpen = step([&] { bare = std::make_unique<Bare>(text, doc->rtbText()->view()); }, &bareWall);
    // Captures `wall` and `bareWall` by reference, so each row shows the wall times of the steps
    // just run.
    const auto both = [&](const char *what, double ours, double theirs, const std::string &extra = {}) {
        row(std::string("5 MB one-line file: ") + what + " (processor time)", ours, theirs, "ms", 0,
            "wall " + fmt(wall) + " / " + fmt(bareWall) + " ms; goal: answers within 1 s: "
                + (wall <= 1000 ? "met" : "MISSED") + extra);
    };
    both("open", open, bareOpen);
    const double end = step([&] { postKey(bench.focus(), Qt::Key_End, Qt::ControlModifier); }, &wall);
    const double bareEnd = step([&] { postKey(bare.get(), Qt::Key_End, Qt::ControlModifier); }, &bareWall);
    both("Ctrl+End", end, bareEnd);
    const double key = step([&] { postKey(bench.focus(), Qt::Key_X, Qt::NoModifier, QStringLiteral("x")); }, &wall);
    const double bareKey = step([&] { postKey(bare.get(), Qt::Key_X, Qt::NoModifier, QStringLiteral("x")); }, &bareWall);
    both("one key at the end", key, bareKey);
    // Ctrl+S has no bare counterpart: the bare figure is 0, and the row reports "NOT SAVED" if the
    // document is still marked modified.
    bareWall = 0;
    const double save = step([&] { postKey(bench.focus(), Qt::Key_S, Qt::ControlModifier); }, &wall);
    both("Ctrl+S", save, 0, doc && doc->isModified() ? "; NOT SAVED" : "");
    bare.reset();
    if (doc)
        bench.discard(doc);
}

// ---- separate processes ------------------------------------------------------------------

struct Child
{
    // status stays -1 unless the wait fills it in; it holds the raw wait status, in which 0 means
    // a normal exit with code 0.
    double cpuMs = 0;
    double peakMb = 0;
    int status = -1;
};

// `store` keeps the byte arrays alive, so the argv pointers stay valid until execv. putenv runs in
// the child only, and execv does not search PATH, so args[0] must be a path. Exit code 127 marks a
// failed exec.
Child runChild(const QStringList &args, const QStringList &env = {})
{
    std::vector<QByteArray> store;
    for (const QString &a : args)
        store.push_back(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &a : store)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> envStore;
    for (const QString &e : env)
        envStore.push_back(e.toLocal8Bit());
    Child child;
    const pid_t pid = fork();
    if (pid == 0) {
        for (QByteArray &e : envStore)
            putenv(e.data());
        execv(argv[0], argv.data());
        _exit(127);
    }
    rusage usage{};
    int status = 0;
    // wait4 returns the resources of this child alone. User and system time are added together,
    // and ru_maxrss is in kilobytes on Linux, hence the division by 1024 for megabytes.
    wait4(pid, &status, 0, &usage);
    child.cpuMs = usage.ru_utime.tv_sec * 1e3 + usage.ru_utime.tv_usec / 1e3 + usage.ru_stime.tv_sec * 1e3
                  + usage.ru_stime.tv_usec / 1e3;
    child.peakMb = usage.ru_maxrss / 1024.0;
    child.status = status;
    return child;
}

// Writes "> name" to open a submenu and "<" to close it. An action is written as "A text", a tab,
// then its shortcut, and a separator as "A " with no text.
void writeMenu(QTextStream &out, const QMenu *menu)
{
    for (const QAction *a : menu->actions()) {
        if (a->menu()) {
            out << "> " << a->text() << '\n';
            writeMenu(out, a->menu());
            out << "<\n";
        } else if (a->isSeparator()) {
            out << "A \n";
        } else {
            out << "A " << a->text() << '\t' << a->shortcut().toString() << '\n';
        }
    }
}

// The program beside its shipped files in a folder of its own, with the splash switched off.
QString programCopy(const QString &folder)
{
    // The binary is copied, made executable for its owner, and placed beside symbolic links to the
    // data beside the built program. The ini is written with CRLF line ends.
    const QString program = QStringLiteral(LANTORA_PROGRAM);
    const QDir built = QFileInfo(program).dir();
    QDir().mkpath(folder);
    QFile::copy(program, folder + QStringLiteral("/lantora-web"));
    QFile::setPermissions(folder + QStringLiteral("/lantora-web"), QFile::ReadOwner | QFile::ExeOwner);
    for (const char *name : {"data", "sablony", "napoveda", "http.txt", "ftp.txt", "mailto.txt"})
        QFile::link(built.filePath(QLatin1String(name)), folder + QLatin1Char('/') + QLatin1String(name));
    QFile ini(folder + QStringLiteral("/Lantix.ini"));
    ini.open(QIODevice::WriteOnly);
    ini.write("[Main]\r\nIntro=1\r\n");
    return folder + QStringLiteral("/lantora-web");
}

// Points the child's configuration, data and cache folders into `home`, away from the user's own.
QStringList homeEnv(const QString &home)
{
    return {QStringLiteral("XDG_CONFIG_HOME=") + home + QStringLiteral("/config"),
            QStringLiteral("XDG_DATA_HOME=") + home + QStringLiteral("/data"),
            QStringLiteral("XDG_CACHE_HOME=") + home + QStringLiteral("/cache")};
}

void sectionStartup(Bench &bench)
{
    // Describes the frame's menus ("M" for a top menu, then its items) and the action count of
    // each toolbar that has actions ("T"), so that bench_bare can build the same window.
    const QString layout = bench.folder.filePath(QStringLiteral("layout.txt"));
    {
        QFile f(layout);
        f.open(QIODevice::WriteOnly);
        QTextStream out(&f);
        for (const QAction *m : bench.frame->menuBar()->actions())
            if (m->menu()) {
                out << "M " << m->text() << '\n';
                writeMenu(out, m->menu());
            }
        for (const QToolBar *bar : bench.frame->findChildren<QToolBar *>())
            if (!bar->actions().isEmpty())
                out << "T " << bar->actions().size() << '\n';
    }
    const QString program = programCopy(bench.folder.filePath(QStringLiteral("program")));
    const QStringList env = homeEnv(bench.folder.filePath(QStringLiteral("home")))
                            << QStringLiteral("LANTORA_SMOKE=1");
    Steps ours, bare, oursMb, bareMb;
    // Five alternating runs. A non-zero status is reported, but its figures are still counted.
    for (int i = 0; i < 5; ++i) {
        const Child o = runChild({program}, env);
        const Child b = runChild({QStringLiteral(LANTORA_BARE), QStringLiteral("startup"), layout});
        ours.ms.push_back(o.cpuMs);
        oursMb.ms.push_back(o.peakMb);
        bare.ms.push_back(b.cpuMs);
        bareMb.ms.push_back(b.peakMb);
        if (o.status != 0 || b.status != 0)
            std::printf("  start-up run %d: status %d / %d\n", i, o.status, b.status);
    }
    row("start-up to the main window (median of 5, processor time)", ours.median(), bare.median(), "ms", 2.0,
        "bare: QMainWindow with the same menus and toolbars");
    row("start-up: peak resident memory (median of 5)", oursMb.median(), bareMb.median(), "MB", 0);
}

void sectionMemory(Bench &bench, const char *self)
{
    const QString path = writeFile(bench.folder.filePath(QStringLiteral("memory.htm")),
                                   htmlText(50 * 1024 * 1024));
    const QStringList env = homeEnv(bench.folder.filePath(QStringLiteral("home")));
    // Runs this same binary in its memory-child mode, so the program's peak memory is measured in
    // a process of its own.
    const Child o = runChild({QString::fromLocal8Bit(self), QStringLiteral("memory-child"), path}, env);
    const Child b = runChild({QStringLiteral(LANTORA_BARE), QStringLiteral("memory"), path});
    row("peak memory with a 50 MB document, one key, recovery copy written", o.peakMb, b.peakMb, "MB", 1.3,
        "bare: QPlainTextEdit showing the file, one key");
}

// The child of the memory figure: the frame opens the file, a key is typed, the recovery
// copy is written, and the process ends.
int memoryChild(const QString &path)
{
    SilentServices services;
    Services::install(&services);
    QTemporaryDir folder;
    ProgramFolder::setRoot(folder.path());
    auto *frame = new frmMDI;
    frame->Load();
    frame->resize(1024, 768);
    frame->show();
    frame->files().openPath(path);
    frmDoc *doc = frame->ActiveForm();
    doc->rtbText()->setFocus();
    settle();
    QTextCursor c = doc->rtbText()->textCursor();
    c.setPosition(middle(doc->rtbText()->document()));
    doc->rtbText()->setTextCursor(c);
    postKey(frame->focusWidget(), Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    settle();
    runFor(5000);
    std::printf("%lld\n", doc->rtbText()->textLength());
    doc->setModified(false);
    delete frame;
    Services::install(nullptr);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // This attribute has to be set before the QApplication is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setCursorFlashTime(0); // no blinking caret in the figures
    // The child mode is checked first, so that a child never builds the bench or measures
    // anything.
    if (argc >= 3 && qstrcmp(argv[1], "memory-child") == 0)
        return memoryChild(QString::fromLocal8Bit(argv[2]));
    // With no arguments every section runs; otherwise only the sections whose names appear among
    // the arguments.
    const auto wanted = [argc, argv](const char *name) {
        if (argc < 2)
            return true;
        for (int i = 1; i < argc; ++i)
            if (qstrcmp(argv[i], name) == 0)
                return true;
        return false;
    };
    Bench bench;
    Services::install(&bench.services);
    ProgramFolder::setRoot(bench.folder.path());
    bench.frame = new frmMDI;
    bench.frame->Load();
    bench.frame->resize(1024, 768);
    bench.frame->show();
    bench.frame->activateWindow();
    settle();
    // Measured with the frame shown and idle, before any section runs.
    g_idleRate = idleRate(1000);
    std::printf("platform %s, idle load %.2f ms/s\n", qPrintable(QGuiApplication::platformName()),
                g_idleRate * 1000);

    if (wanted("startup"))
        sectionStartup(bench);
    if (wanted("memory"))
        sectionMemory(bench, argv[0]);
    if (wanted("type"))
        sectionType(bench);
    if (wanted("undo"))
        sectionUndo(bench);
    if (wanted("pagedown"))
        sectionPageDown(bench);
    if (wanted("idle"))
        sectionIdle(bench);
    if (wanted("compress"))
        sectionCompress(bench);
    if (wanted("longline"))
        sectionLongLine(bench);
    // Last: the browser engine stays loaded once started.
    if (wanted("preview"))
        sectionPreview(bench);
    printTable();
    // The frame is deleted before the services are uninstalled.
    delete bench.frame;
    Services::install(nullptr);
    return 0;
}
