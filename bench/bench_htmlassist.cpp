// The HTML aids while typing, in the real document window: typing mid 5 MB with completion,
// closing tags and paired renaming armed against the same window with them taken off and a
// bare QPlainTextEdit; how soon the completion list shows after '<' in 5 MB; renaming a
// start tag whose end tag lies 1 MB away. Processor time of this thread, medians.
// Run by hand (offscreen): bench_htmlassist [type] [popup] [rename]
#include "app/documentfiles.h"
#include "app/frmmdi.h"
#include "bench/cputime.h"
#include "editor/frmdoc.h"
#include "editor/richtextbox.h"
#include "htmlassist/completionpopup.h"
#include "htmlassist/documentassist.h"
#include "platform/qtservices.h"
#include "settings/programfolder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Repeats a numbered table row until the text holds at least this many UTF-16 characters, not
// bytes; the reserve leaves room for the last row to overshoot.
QString htmlText(qint64 bytes)
{
    const QString line = QStringLiteral(
        "    <tr><td class=\"cell\">Položka %1</td><td><a href=\"page%1.htm\">odkaz</a></td></tr>\r\n");
    QString text;
    text.reserve(int(bytes + 200));
    for (int i = 0; text.size() < bytes; ++i)
        text += line.arg(i);
    return text;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    // The upper of the two middle values for an even count, e.g. {3, 1, 2, 4} sorts to {1, 2, 3,
    // 4} and gives 3; the vector is taken by value, so the caller's order is kept.
    return v.empty() ? 0 : v[v.size() / 2];
}

double timeMs(const std::function<void()> &work)
{
    const double start = cpuMs();
    work();
    // Events queued by the work, such as repaints or timers already due, are handled inside the
    // measurement.
    QApplication::processEvents();
    return cpuMs() - start;
}

// Text and markup as a person types it: tags, attributes, words.
const QString kTyping = QStringLiteral("<p class=\"x\">Slovo a <b>tučně</b> dál.</p> ");

// Sends key press and release straight to the target, with key code 0 and only the character as
// text. first picks where in kTyping to begin, so one-key calls with a rising first continue the
// same text.
std::vector<double> typeKeys(QWidget *target, int count, int first = 0)
{
    std::vector<double> times;
    times.reserve(count);
    for (int i = first; i < first + count; ++i) {
        const QChar c = kTyping.at(i % kTyping.size());
        times.push_back(timeMs([&] {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &release);
        }));
    }
    return times;
}

QTextCursor middleCursor(QTextDocument *doc)
{
    // Halfway through the characters, then to the end of that line, so typing starts between lines
    // and not inside a tag.
    QTextCursor c(doc);
    c.setPosition(doc->characterCount() / 2);
    c.movePosition(QTextCursor::EndOfBlock);
    return c;
}

// The baseline editor: no undo history and no wrapping, with the cursor at the same middle point
// as the document windows.
struct BareEditor : QPlainTextEdit
{
    explicit BareEditor(const QString &text)
    {
        setUndoRedoEnabled(false);
        setLineWrapMode(QPlainTextEdit::NoWrap);
        setPlainText(text);
        show();
        setTextCursor(middleCursor(document()));
    }
};

frmDoc *openAtMiddle(frmMDI &frame, const QString &text)
{
    frmDoc *doc = frame.files().NewDocument();
    doc->rtbText()->setText(text);
    doc->rtbText()->setTextCursor(middleCursor(doc->rtbText()->document()));
    doc->rtbText()->view()->setFocus();
    return doc;
}

void discard(frmDoc *doc)
{
    // The tag is cleared before the window is closed; the events that follow let the close be
    // processed before the next part begins.
    doc->rtbText()->setTag(QString());
    doc->parentWidget()->close();
    QApplication::processEvents();
}

void print(const char *what, double ours, double other, const char *otherName, const char *goal)
{
    // The ratio is printed as 0 when the other figure is 0.
    std::printf("| %s | %.3f ms | %.3f ms (%s) | %.2fx | %s |\n", what, ours, other, otherName,
                other > 0 ? ours / other : 0.0, goal);
}

} // namespace

int main(int argc, char **argv)
{
    // With no arguments every part runs; otherwise only the parts named.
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
    QtServices services;
    Services::install(&services);
    frmMDI frame;
    frame.Load();
    frame.show();
    std::printf("| figure | ours | beside | ratio | goal |\n|---|---|---|---|---|\n");

    if (wanted("type")) {
        const QString text = htmlText(5 * 1024 * 1024);
        // Both windows at once, a key in each in turn: a load that comes and goes on the
        // machine weighs on both alike.
        frmDoc *plain = openAtMiddle(frame, text);
        delete DocumentAssist::of(plain); // the same window without the aids
        // The active window also feeds the status bar: the one with the aids bears that.
        frmDoc *armed = openAtMiddle(frame, text);
        // Tiling shows both windows, so both do their painting in each measured key.
        frame.arrange(frmMDI::Arrange::TileVertical); // both shown, both painted
        QApplication::processEvents();
        std::vector<double> onTimes;
        std::vector<double> offTimes;
        // 1050 rounds, one key in each window per round; the first 50 are dropped as warm-up,
        // leaving 1000 per side.
        for (int i = 0; i < 1050; ++i) {
            const double a = typeKeys(armed->rtbText()->view(), 1, i).front();
            const double b = typeKeys(plain->rtbText()->view(), 1, i).front();
            if (i >= 50) {
                onTimes.push_back(a);
                offTimes.push_back(b);
            }
        }
        const double on = median(onTimes);
        const double off = median(offTimes);
        discard(armed);
        discard(plain);
        BareEditor bare(text);
        // 50 warm-up keys that are not counted.
        typeKeys(&bare, 50);
        const double bareKey = median(typeKeys(&bare, 1000));
        print("typing 1,000 keys of markup mid 5 MB, aids on vs off (median per key)", on, off, "aids off",
              "<= 1.3x");
        print("the same, aids on vs a bare QPlainTextEdit", on, bareKey, "bare", "-");
    }

    if (wanted("popup")) {
        const QString text = htmlText(5 * 1024 * 1024);
        frmDoc *doc = openAtMiddle(frame, text);
        RichTextBox *box = doc->rtbText();
        CompletionPopup *popup = DocumentAssist::of(doc)->completion();
        std::vector<double> shown;
        for (int i = 0; i < 50; ++i) {
            // Return puts each '<' on a fresh line, and Escape closes the list before the next
            // round.
            QTest::keyClick(box->view(), Qt::Key_Return);
            const double ms = timeMs([&] { QTest::keyClicks(box->view(), QStringLiteral("<")); });
            if (!popup->isVisible())
                std::printf("list not shown\n");
            shown.push_back(ms);
            QTest::keyClick(box->view(), Qt::Key_Escape);
        }
        BareEditor bare(text);
        std::vector<double> bareKey;
        for (int i = 0; i < 50; ++i)
            bareKey.push_back(timeMs([&] { QTest::keyClicks(&bare, QStringLiteral("<")); }));
        print("'<' typed mid 5 MB until the completion list shows (median)", median(shown), median(bareKey),
              "bare '<'", "<= 30 ms");
        discard(doc);
    }

    if (wanted("rename")) {
        // The start tag sits first, so its name occupies characters 1 to 3, and the end tag
        // follows 1 MB of rows.
        const QString text = QStringLiteral("<div>\r\n") + htmlText(1024 * 1024) + QStringLiteral("</div>");
        frmDoc *doc = openAtMiddle(frame, text);
        RichTextBox *box = doc->rtbText();
        std::vector<double> times;
        for (int round = 0; round < 20; ++round) {
            // A command's change between rounds: the pair is looked for afresh each time.
            box->replaceRange(box->textLength(), 0, QStringLiteral(" "));
            // Selects the name div, or nav after an odd round, so typing replaces it.
            box->setSelStart(1);
            box->setSelLength(3);
            // Alternates nav and div; after 20 rounds, an even number, the name is div again,
            // which the end-tag check below relies on.
            const QString name = round % 2 ? QStringLiteral("div") : QStringLiteral("nav");
            // Only the first key of the name is timed; the rest is typed outside the measurement.
            times.push_back(timeMs([&] { QTest::keyClicks(box->view(), name.left(1)); }));
            QTest::keyClicks(box->view(), name.mid(1));
        }
        if (!box->Text().trimmed().endsWith(QStringLiteral("</div>")))
            std::printf("end tag not renamed\n");
        BareEditor bare(text);
        std::vector<double> bareKey;
        for (int i = 0; i < 20; ++i) {
            // Selects the same character range as the document window does before each 'n'.
            QTextCursor c(bare.document());
            c.setPosition(1);
            c.setPosition(4, QTextCursor::KeepAnchor);
            bare.setTextCursor(c);
            bareKey.push_back(timeMs([&] { QTest::keyClicks(&bare, QStringLiteral("n")); }));
        }
        print("renaming a start tag, end tag 1 MB away (first key, median)", median(times), median(bareKey),
              "bare key", "<= 50 ms");
        discard(doc);
    }
    return 0;
}
