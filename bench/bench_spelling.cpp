// Spelling marks next to the same coloured view without them, and a bare QPlainTextEdit, in
// the same run: typing mid 5 MB and scrolling a 20 MB page a screen at a time. Each step
// includes the paint it causes and the slices of checking that follow it. Times are
// processor time of this thread. Also the memory the Czech dictionary takes once loaded.
// Run by hand (offscreen): bench_spelling [type] [scroll] [memory]
#include "bench/cputime.h"
#include "colour/lazyhighlighter.h"
#include "colour/viewportcolouring.h"
#include "editor/viewoverlay.h"
#include "spell/spellchecker.h"
#include "spell/spellingoverlay.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Each numbered block mixes attributes, entities, prose, alt text and script. The checker
// therefore meets words in every kind of HTML context. The size is counted in QString characters,
// and the text overshoots by up to one block.
QString czechPage(qint64 bytes)
{
    const QString part = QStringLiteral(
        "<tr><td class=\"cell\" title='Položka %1'>Položka %1 &amp; další</td><td><a href=\"page%1.htm\">odkaz</a></td></tr>\n"
        "<p>Dobrý den, tohle je docela dlouhá věta s chybou přílyš a&nbsp;dalšími slovy číslo %1.</p>\n"
        "<img src=\"obrazek%1.png\" alt=\"Obrásek stránky\">\n"
        "<script>var s = \"%1\"; if (a < %1) { f(s); }</script>\n");
    QString text;
    text.reserve(int(bytes + 400));
    for (int i = 0; text.size() < bytes; ++i)
        text += part.arg(i);
    return text;
}

// Upper middle for an even count; 0 for an empty vector.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double longest(const std::vector<double> &v)
{
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

// The program's plain view paints its overlays after its text the same way.
class OverlaidEdit : public QPlainTextEdit
{
protected:
    // Overlays are painted after the text so their marks lie on top. e->rect() limits them to the
    // exposed region.
    void paintEvent(QPaintEvent *e) override
    {
        QPlainTextEdit::paintEvent(e);
        ViewOverlay::paintAll(this, e->rect());
    }
};

struct View
{
    // Three setups come from the arguments: bare (neither), off (HTML colouring only) and on
    // (colouring plus spelling overlay). The fixed 900×700 size and no wrapping make every view
    // show the same lines. qWaitForWindowExposed makes later repaints really paint.
    View(bool coloured, SpellChecker *checker)
    {
        edit.resize(900, 700);
        edit.setLineWrapMode(QPlainTextEdit::NoWrap);
        edit.setUndoRedoEnabled(false);
        if (coloured)
            ViewportColouring::attach(&edit)->setKind(SourceKind::Html);
        if (checker) {
            overlay = new SpellingOverlay(&edit, edit.document(), checker);
            overlay->setKind(SourceKind::Html);
        }
        edit.show();
        (void)QTest::qWaitForWindowExposed(&edit);
    }
    void paint() { edit.viewport()->repaint(); }
    // Centres the caret and settles, so the visible lines are coloured and checked before any
    // timing starts.
    void caretAt(int position)
    {
        QTextCursor c = edit.textCursor();
        c.setPosition(position);
        edit.setTextCursor(c);
        edit.centerCursor();
        settle();
    }
    // Time for checking to catch up with what is shown.
    void settle()
    {
        // Fifty repaints 5 ms apart, at least a quarter of a second, giving sliced checking time
        // to reach what is on screen.
        for (int i = 0; i < 50; ++i) {
            paint();
            QTest::qWait(5);
        }
    }
    OverlaidEdit edit;
    SpellingOverlay *overlay = nullptr;
};

// Cycles through `keys`: key 1001 of an 18-character set is keys[1000 % 18], which is keys[10].
// toLatin1 suits these ASCII keys. Typed text stays in the view, so later calls work on a slightly
// longer document.
std::vector<double> typeKeys(View &view, const QString &keys, int count)
{
    std::vector<double> times;
    CpuTimer t;
    for (int i = 0; i < count; ++i) {
        const QChar key = keys[i % keys.size()];
        t.start();
        QTest::keyClick(&view.edit, key.toLatin1());
        QCoreApplication::processEvents(); // the repaint and the checking slices after the key
        QCoreApplication::processEvents();
        times.push_back(t.elapsedMs());
    }
    return times;
}

// Always restarts from the top. It stops after `most` pages or on reaching the bottom, so fewer
// than `most` times can come back.
std::vector<double> scrollPages(View &view, int most)
{
    std::vector<double> times;
    QScrollBar *bar = view.edit.verticalScrollBar();
    bar->setValue(0);
    view.paint();
    CpuTimer t;
    for (int i = 0; i < most && bar->value() < bar->maximum(); ++i) {
        t.start();
        bar->setValue(bar->value() + bar->pageStep());
        view.paint();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        times.push_back(t.elapsedMs());
    }
    return times;
}

// Prints the two ratios on/off and on/bare, or 0 when the divisor is 0.
void row(const char *what, double on, double off, double bare, const char *goal)
{
    std::printf("%-46s %9.3f %9.3f %9.3f %7.2f %7.2f   %s\n", what, on, off, bare, off > 0 ? on / off : 0.0,
                bare > 0 ? on / bare : 0.0, goal);
}

// Parses a line like "VmRSS:   12345 kB" to 12345. Gives 0 if the file or the line is missing.
long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // No arguments selects every part; otherwise a part runs only if its exact name is given.
    const auto wanted = [argc, argv](const char *name) {
        if (argc < 2)
            return true;
        for (int i = 1; i < argc; ++i)
            if (qstrcmp(argv[i], name) == 0)
                return true;
        return false;
    };
    QApplication app(argc, argv);
    // Line buffering makes each row appear as soon as it is printed, even when output is piped.
    setvbuf(stdout, nullptr, _IOLBF, 0);
    QTemporaryDir folder;
    // The checker's own word list goes into the temporary folder.
    SpellChecker checker(SpellChecker::systemFolders(), folder.filePath(QStringLiteral("slovnik.txt")));

    // The memory figure is the VmRSS growth around this first load.
    if (wanted("memory")) {
        const long before = residentKb();
        CpuTimer t;
        t.start();
        const bool loaded = checker.load(QStringLiteral("cs"));
        const double ms = t.elapsedMs();
        std::printf("Czech dictionary %s: %.1f MB resident, loaded in %.0f ms\n", loaded ? "loaded" : "MISSING",
                    (residentKb() - before) / 1024.0, ms);
    }
    // Loads the dictionary again so typing and scrolling have it even when "memory" was not asked
    // for.
    checker.load(QStringLiteral("cs"));
    std::printf("%-46s %9s %9s %9s %7s %7s   %s\n", "figure (ms)", "checking", "off", "bare", "on/off", "on/bare",
                "goal");

    if (wanted("type")) {
        const QString five = czechPage(5 * 1024 * 1024);
        View bare(false, nullptr);
        View off(true, nullptr);
        View on(true, &checker);
        // All three views get the same text with the caret in the middle.
        for (View *v : {&bare, &off, &on}) {
            v->edit.setPlainText(five);
            v->caretAt(five.size() / 2);
        }
        std::printf("    misspelt words shown mid page: %lld\n", qlonglong(on.overlay->shownMisspelt().size()));
        const QString words = QStringLiteral("slovo chyba přílyš ");
        const QString keys = QStringLiteral("abcdefghij klmnop ");
        // C++ leaves the order of evaluating function arguments unspecified. So which of the three
        // views is typed into first is up to the compiler.
        row("typing 1000 keys mid 5 MB, median per key", median(typeKeys(on, keys, 1000)),
            median(typeKeys(off, keys, 1000)), median(typeKeys(bare, keys, 1000)), "on/off <= 1.3");
        const QString markup = QStringLiteral("<p lang=\"en\">y</p> ");
        row("typing 1000 markup keys mid 5 MB, median", median(typeKeys(on, markup, 1000)),
            median(typeKeys(off, markup, 1000)), median(typeKeys(bare, markup, 1000)), "");
        const std::vector<double> onKeys = typeKeys(on, keys, 300);
        row("typing 300 keys mid 5 MB, longest key", longest(onKeys), longest(typeKeys(off, keys, 300)),
            longest(typeKeys(bare, keys, 300)), "");
    }
    if (wanted("scroll")) {
        const QString twenty = czechPage(20 * 1024 * 1024);
        View bare(false, nullptr);
        View off(true, nullptr);
        View on(true, &checker);
        for (View *v : {&bare, &off, &on}) {
            v->edit.setPlainText(twenty);
            v->paint();
        }
        // A ceiling only: scrolling stops earlier at the bottom.
        constexpr int kPages = 2000;
        // The first view scrolled in a process pays a second of Qt's own start-up whatever
        // it shows: a few pages of the bare view take it before anything is timed.
        scrollPages(bare, 3);
        const std::vector<double> onPages = scrollPages(on, kPages);
        const std::vector<double> offPages = scrollPages(off, kPages);
        const std::vector<double> barePages = scrollPages(bare, kPages);
        row("scrolling 20 MB a screen at a time, median", median(onPages), median(offPages), median(barePages),
            "on/off <= 1.5");
        row("scrolling 20 MB a screen at a time, longest", longest(onPages), longest(offPages), longest(barePages), "");
        // Index 0 is the first page turn.
        std::printf("    pages: %zu, longest with checking at page %d\n", onPages.size(),
                    int(std::max_element(onPages.begin(), onPages.end()) - onPages.begin()));
    }
    return 0;
}
