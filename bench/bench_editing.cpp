// What the editing aids cost: typing mid 5 MB and paging through 20 MB in a document window
// with line numbers, the caret line and pair matching, against the same window without them
// and a bare QPlainTextEdit, in the same run; and finding a matching tag 1 MB away against
// QTextDocument::find of the end tag. Processor time; run by hand (offscreen).
#include "settings/programfolder.h"
#include "bench/cputime.h"
#include "editor/editoraids.h"
#include "editor/frmdoc.h"
#include "editor/richtextbox.h"
#include "editor/tagmatcher.h"
#include "platform/qtservices.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// Repeats one table row, numbered 0, 1, 2 and so on, until the text reaches at least `chars`
// UTF-16 units, so it overshoots by less than one row; the extra 200 in the reservation covers
// that last row.
QString htmlText(qint64 chars)
{
    const QString line = QStringLiteral(
        "    <TR><TD CLASS=\"cell\">Položka %1</TD><TD><A HREF=\"page%1.htm\">odkaz</A></TD></TR>\n");
    QString text;
    text.reserve(int(chars + 200));
    for (int i = 0; text.size() < chars; ++i)
        text += line.arg(i);
    return text;
}

// Takes a copy and sorts it; for an even count it returns the upper of the two middle values, and
// 0 for an empty vector.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Each key with the events it causes, painting included.
std::vector<double> run(QWidget *target, int count, Qt::Key key = Qt::Key_unknown)
{
    std::vector<double> times;
    times.reserve(count);
    for (int i = 0; i < count; ++i) {
        const Qt::Key k = key == Qt::Key_unknown ? Qt::Key(Qt::Key_A + i % 26) : key;
        const double start = cpuMs();
        QTest::keyClick(target, k);
        QApplication::processEvents();
        times.push_back(cpuMs() - start);
    }
    return times;
}

// Caret inside the text "Položka" of the middle line, where a person types.
int middleCaret(QTextDocument *doc)
{
    // findBlock at half the character count picks the middle line; indexOf of "ka " puts the caret
    // before the "k" of "Položka", inside a word rather than at a tag.
    const QTextBlock block = doc->findBlock(doc->characterCount() / 2);
    return block.position() + int(block.text().indexOf(QStringLiteral("ka ")));
}

// A document window loaded with the default Look; passing `aids` lets the same text be measured
// with and without the editing aids. The aids adopt the window before the text is set.
struct Window
{
    frmDoc doc;
    explicit Window(const QString &text, EditorAids *aids)
    {
        doc.resize(900, 700);
        doc.Load(frmDoc::Look{});
        if (aids)
            aids->adopt(&doc);
        doc.rtbText()->setText(text);
        doc.show();
        QApplication::processEvents();
    }
    // The widget that receives the keys, which is the one `run` clicks on.
    QWidget *view() { return doc.rtbText()->view(); }
    // Events are processed after the move, so that the window's reaction to the new caret is
    // finished before any key is timed.
    void caretTo(int position)
    {
        QTextCursor c(doc.rtbText()->document());
        c.setPosition(position);
        doc.rtbText()->setTextCursor(c);
        QApplication::processEvents();
    }
};

// The baseline, with undo switched off and no wrapping.
struct Bare : QPlainTextEdit
{
    explicit Bare(const QString &text)
    {
        resize(900, 700);
        setUndoRedoEnabled(false);
        setLineWrapMode(QPlainTextEdit::NoWrap);
        setPlainText(text);
        show();
        QApplication::processEvents();
    }
    void caretTo(int position)
    {
        QTextCursor c(document());
        c.setPosition(position);
        setTextCursor(c);
    }
};

// goal 0: a figure to watch, without a goal of its own.
void print(const char *what, double on, double off, double bare, const char *unit, double goal)
{
    // The ratio compares only aids on against aids off; the bare figure is printed beside it for
    // reference. std::to_string(1.3) gives "1.300000", and substr(0, 3) keeps "1.3".
    const double ratio = on / off;
    const std::string verdict = goal > 0 ? "<= " + std::to_string(goal).substr(0, 3) + "x " + (ratio <= goal ? "met" : "MISSED")
                                         : std::string("-");
    std::printf("| %s | %.4f %s | %.4f %s | %.4f %s | %.3fx | %s |\n", what, on, unit, off, unit, bare, unit, ratio,
                verdict.c_str());
}

} // namespace

int main(int argc, char **argv)
{
    // This attribute has to be set before the QApplication is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QTemporaryDir folder;
    ProgramFolder::setRoot(folder.path()); // the settings' defaults: line numbers on
    QtServices services;
    Services::install(&services);
    // One set of aids, adopted by the "on" window of each block below.
    EditorAids aids;

    std::printf("| figure | aids on | aids off | bare QPlainTextEdit | on / off | goal |\n|---|---|---|---|---|---|\n");
    {
        const QString text = htmlText(5 * 1024 * 1024);
        Window on(text, &aids);
        Window off(text, nullptr);
        Bare bare(text);
        on.caretTo(middleCaret(on.doc.rtbText()->document()));
        off.caretTo(middleCaret(off.doc.rtbText()->document()));
        bare.caretTo(middleCaret(bare.document()));
        // Fifty keys per window as a warm-up; their times are dropped.
        run(on.view(), 50);
        run(off.view(), 50);
        run(&bare, 50);
        std::vector<double> a, b, c;
        // Interleaved rounds, so that a busy moment of the machine falls on all three.
        for (int round = 0; round < 10; ++round) {
            const auto x = run(on.view(), 100);
            const auto y = run(off.view(), 100);
            const auto z = run(&bare, 100);
            a.insert(a.end(), x.begin(), x.end());
            b.insert(b.end(), y.begin(), y.end());
            c.insert(c.end(), z.begin(), z.end());
        }
        print("typing mid 5 MB (median per key)", median(a), median(b), median(c), "ms", 1.3);
        // A moving caret is matched at once, key by key.
        a.clear();
        b.clear();
        c.clear();
        for (int round = 0; round < 10; ++round) {
            // Even rounds go right and odd rounds go left, 100 keys each, so the caret returns to
            // the middle after every pair of rounds.
            const auto x = run(on.view(), 100, round % 2 ? Qt::Key_Left : Qt::Key_Right);
            const auto y = run(off.view(), 100, round % 2 ? Qt::Key_Left : Qt::Key_Right);
            const auto z = run(&bare, 100, round % 2 ? Qt::Key_Left : Qt::Key_Right);
            a.insert(a.end(), x.begin(), x.end());
            b.insert(b.end(), y.begin(), y.end());
            c.insert(c.end(), z.begin(), z.end());
        }
        print("caret left/right mid 5 MB, through tags (median per key)", median(a), median(b), median(c), "ms", 0);
    }
    {
        // The 5 MB windows were destroyed at the end of the block above, before these 20 MB copies
        // are built.
        const QString text = htmlText(20 * 1024 * 1024);
        Window on(text, &aids);
        Window off(text, nullptr);
        Bare bare(text);
        on.caretTo(0);
        off.caretTo(0);
        bare.caretTo(0);
        std::vector<double> a, b, c;
        for (int round = 0; round < 10; ++round) {
            const auto x = run(on.view(), 50, Qt::Key_PageDown);
            const auto y = run(off.view(), 50, Qt::Key_PageDown);
            const auto z = run(&bare, 50, Qt::Key_PageDown);
            a.insert(a.end(), x.begin(), x.end());
            b.insert(b.end(), y.begin(), y.end());
            c.insert(c.end(), z.begin(), z.end());
        }
        print("paging down 20 MB (median per page)", median(a), median(b), median(c), "ms", 1.3);
    }
    {
        // TagMatcher::find is asked at position 2, inside "<div>", and QTextDocument::find
        // searches from position 5 for the end tag about 1 MB later. `found` is -1 when no match
        // is returned and -2 when find comes back empty. Only the last of the 20 turns decides it,
        // and the verdict needs it positive.
        const QString filler = htmlText(1024 * 1024);
        QTextDocument doc(QStringLiteral("<div>\n") + filler + QStringLiteral("</div>\n"));
        std::vector<double> ours, bare;
        int found = -1;
        for (int i = 0; i < 20; ++i) {
            double start = cpuMs();
            const auto match = TagMatcher::find(&doc, 2);
            ours.push_back(cpuMs() - start);
            found = match ? match->partner.start : -1;
            start = cpuMs();
            const QTextCursor c = doc.find(QStringLiteral("</div>"), 5);
            bare.push_back(cpuMs() - start);
            if (c.isNull())
                found = -2;
        }
        std::printf("| matching tag 1 MB away (median) | %.2f ms | - | QTextDocument::find %.2f ms | - | < 50 ms %s |\n",
                    median(ours), median(bare), found > 0 && median(ours) < 50 ? "met" : "MISSED");
    }
    // The pointer is cleared while `services` still exists, because the local is destroyed when
    // main returns.
    Services::install(nullptr);
    return 0;
}
