// Source colouring next to a bare QPlainTextEdit in the same run: typing, opening and
// scrolling a large HTML page. Each step includes the paint it causes. Times are processor
// time of this thread (offscreen painting happens here too), so that other work on a shared
// machine does not move them. Run by hand (offscreen): bench_colour [type] [open] [scroll]
#include "bench/cputime.h"
#include "colour/lazyhighlighter.h"
#include "colour/viewportcolouring.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {


// Without comments, "<!--" typed at the top turns the whole rest into one comment.
QString htmlPage(qint64 bytes, bool withComments)
{
    // One repeated unit: a table row, a comment or a paragraph, a script and a style, so the
    // colouring meets every kind of HTML content. Each copy fills %1 with its index.
    const QString part = QStringLiteral(
        "<TR><TD CLASS=\"cell\" TITLE='Položka %1'>Položka %1 &amp; další</TD><TD><A HREF=\"page%1.htm\">odkaz</A></TD></TR>\n")
        + (withComments ? QStringLiteral("<!-- řádek %1 -->\n") : QStringLiteral("<P>řádek %1</P>\n")) + QStringLiteral(
        "<SCRIPT>var s = \"%1\"; /* poznámka */ if (a < %1) { f(s); }</SCRIPT>\n"
        "<STYLE>td.c%1 { color: #ff0000; margin: 0 }</STYLE>\n");
    QString text;
    text.reserve(int(bytes + 400));
    // Size is counted in QChar units, and the loop stops only after passing the target, so the
    // page is at most one part longer than asked.
    for (int i = 0; text.size() < bytes; ++i)
        text += part.arg(i);
    return text;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    // For an even count this takes the upper middle value: of 4 sorted values, the one at index 2.
    return v.empty() ? 0 : v[v.size() / 2];
}

double longest(const std::vector<double> &v)
{
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

struct View
{
    explicit View(bool coloured)
    {
        edit.resize(900, 700);
        // Both views use the same size, no wrapping and no undo, so the colouring is the only
        // difference between them.
        edit.setLineWrapMode(QPlainTextEdit::NoWrap);
        edit.setUndoRedoEnabled(false);
        if (coloured) {
            highlighter = ViewportColouring::attach(&edit);
            highlighter->setKind(SourceKind::Html);
        }
        edit.show();
        (void)QTest::qWaitForWindowExposed(&edit);
    }
    // repaint paints at once instead of queueing a paint, so the paint falls inside whatever is
    // being timed.
    void paint() { edit.viewport()->repaint(); }
    void caretAt(int position)
    {
        QTextCursor c = edit.textCursor();
        c.setPosition(position);
        edit.setTextCursor(c);
        paint();
    }
    QPlainTextEdit edit;
    LazyHighlighter *highlighter = nullptr;
};

std::vector<double> typeKeys(View &view, const QString &keys, int count)
{
    std::vector<double> times;
    CpuTimer t;
    for (int i = 0; i < count; ++i) {
        // The keys are cycled: key i is keys[i % size], so 1000 keys repeat the 18-character text.
        const QChar key = keys[i % keys.size()];
        t.start();
        // toLatin1 is used because every key sent is plain ASCII.
        QTest::keyClick(&view.edit, key.toLatin1());
        QCoreApplication::processEvents(); // the repaint Qt asks for after the key

        times.push_back(t.elapsedMs());
    }
    return times;
}

double openTime(View &view, const QString &text)
{
    CpuTimer t;
    t.start();
    // Timed from setting the text through the first forced paint.
    view.edit.setPlainText(text);
    view.paint();
    return t.elapsedMs();
}

std::vector<double> scrollPages(View &view)
{
    std::vector<double> times;
    QScrollBar *bar = view.edit.verticalScrollBar();
    bar->setValue(0);
    view.paint();
    CpuTimer t;
    // One sample per page step until the bar reaches its maximum. A document that needs no
    // scrolling gives no samples, and its median reads as 0.
    while (bar->value() < bar->maximum()) {
        t.start();
        bar->setValue(bar->value() + bar->pageStep());
        view.paint();
        times.push_back(t.elapsedMs());
    }
    return times;
}

void row(const char *what, double coloured, double bare, const char *goal)
{
    // The ratio is coloured over bare, printed as 0 when the bare time is 0. The goal is printed
    // as text only and is never checked.
    std::printf("%-52s %10.3f %10.3f %8.2f   %s\n", what, coloured, bare, bare > 0 ? coloured / bare : 0.0, goal);
}

} // namespace

int main(int argc, char **argv)
{
    const bool quick = qEnvironmentVariableIsSet("BENCH_QUICK"); // typing figures only
    const auto wanted = [argc, argv, quick](const char *name) {
        // With no arguments, every figure is run, or only typing when BENCH_QUICK is set.
        if (argc < 2)
            return !quick || qstrcmp(name, "type") == 0;
        for (int i = 1; i < argc; ++i)
            if (qstrcmp(argv[i], name) == 0)
                return true;
        return false;
    };
    QApplication app(argc, argv);
    std::printf("%-52s %10s %10s %8s   %s\n", "figure (ms)", "coloured", "bare", "ratio", "goal");

    if (wanted("type")) {
        // This page has no comments, so the "<!--" typed later really does turn the rest of it
        // into one comment.
        const QString five = htmlPage(5 * 1024 * 1024, false);
        View bare(false);
        View coloured(true);
        bare.edit.setPlainText(five);
        coloured.edit.setPlainText(five);
        bare.caretAt(five.size() / 2);
        coloured.caretAt(five.size() / 2);
        // Let the colouring reach the middle before timing keys there.
        while (coloured.highlighter->knownStates() < coloured.edit.document()->findBlock(five.size() / 2).blockNumber())
            QTest::qWait(10);
        // Paint once more after the colouring has caught up, so the first timed key does not pay
        // for it.
        coloured.paint();
        const QString text = QStringLiteral("abcdefghij klmnop ");
        // Each run inserts its keys into the document, so the views grow as the runs go on. Bare
        // and coloured still get the same keys in the same order.
        const std::vector<double> bareKeys = typeKeys(bare, text, 1000);
        const std::vector<double> colouredKeys = typeKeys(coloured, text, 1000);
        const double bareMedian = median(bareKeys);
        row("typing 1000 keys mid 5 MB, median per key", median(colouredKeys), bareMedian, "<= 2");
        // Quotes and brackets change how the following lines read: the page is recoloured.
        const QString markup = QStringLiteral("<a href=\"x\">y</a> ");
        row("typing 1000 markup keys mid 5 MB, median per key", median(typeKeys(coloured, markup, 1000)),
            median(typeKeys(bare, markup, 1000)), "");

        // The caret at position 0 puts the typed "<!--" in front of the whole page.
        coloured.caretAt(0);
        const std::vector<double> comment = typeKeys(coloured, QStringLiteral("<!--"), 4);
        // The longest of the four keys is compared with the bare view's median key from the first
        // typing run.
        row("typing <!-- at the start of 5 MB, longest key", longest(comment), bareMedian, "<= 50");
        std::printf("    states known after it: %d of %d lines\n", coloured.highlighter->knownStates(),
                    coloured.edit.document()->blockCount());
    }
    if (wanted("open") || wanted("scroll")) {
        // The 20 MB page has comments, so the page as opened holds only closed comments.
        const QString twenty = htmlPage(20 * 1024 * 1024, true);
        View bare(false);
        View coloured(true);
        const double bareOpen = openTime(bare, twenty);
        const double colouredOpen = openTime(coloured, twenty);
        row("opening 20 MB (set text + first paint)", colouredOpen, bareOpen, "<= 1.3");
        // When only "open" is wanted, the run stops here without scrolling.
        if (!wanted("scroll"))
            return 0;

        // The bare view is scrolled first and the coloured one second, each from the top down.
        const std::vector<double> barePages = scrollPages(bare);
        const std::vector<double> colouredPages = scrollPages(coloured);
        row("scrolling 20 MB page by page, median per page", median(colouredPages), median(barePages), "<= 5 ms");
        row("scrolling 20 MB page by page, longest page", longest(colouredPages), longest(barePages), "");
        std::printf("    pages: %zu\n", colouredPages.size());
    }
    return 0;
}
