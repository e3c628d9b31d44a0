// Replace all and HTML compression through the real document window, each next to a bare
// Qt editor doing the same work in the same run. Prints times and ratios; run by hand
// (offscreen): bench_find [replace] [compress] [large]. Times are processor time of this
// thread (offscreen painting happens here too): other work on a shared machine does not
// move them.
#include "app/frmmdi.h"
#include "settings/programfolder.h"
#include "bench/cputime.h"
#include "editor/compressioncommands.h"
#include "app/documentfiles.h"
#include "editor/frmdoc.h"
#include "editor/htmlcompression.h"
#include "editor/richtextbox.h"
#include "editor/searchcommands.h"
#include "editor/searchstate.h"
#include "platform/silentservices.h"

#include <QApplication>
#include <QFile>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// `lines` lines of about 105 characters, each holding `word` once.
QString htmlText(int lines, const QString &word)
{
    // %1 takes the word, and both %2 take the row number padded to six digits, so row 42 becomes
    // 000042. The tabs and spaces before </TR> and the CRLF line end are what qtReplaceChain
    // collapses.
    const QString line = QStringLiteral(
        "    <TR><TD CLASS=\"cell\">%1 %2</TD><TD><A HREF=\"page%2.htm\">odkaz</A></TD>\t\t   </TR>\r\n");
    QString text;
    // Reserves 110 characters per line, a little above the line length, so appending does not
    // reallocate.
    text.reserve(lines * 110);
    for (int i = 0; i < lines; ++i)
        text += line.arg(word).arg(i, 6, 10, QLatin1Char('0'));
    return text;
}

void writeFile(const QString &path, const QString &text)
{
    QFile f(path);
    // A file that cannot be opened is left unwritten without any report. The text is written as
    // UTF-8.
    if (f.open(QIODevice::WriteOnly))
        f.write(text.toUtf8());
}

// Opens the file in the program and returns the milliseconds it took, events included.
double openInProgram(frmMDI &frame, const QString &path)
{
    CpuTimer t;
    t.start();
    frame.files().openPath(path);
    // Processing events here puts the paint caused by opening into the measured time.
    QApplication::processEvents();
    return t.elapsedMs();
}

void closeActive(frmMDI &frame)
{
    if (frmDoc *doc = frame.ActiveForm()) {
        doc->setModified(false);
        // The window is closed only when the document sits directly in an MDI sub-window.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(doc->parentWidget()))
            sub->close();
        QApplication::processEvents();
    }
}

double bareOpen(const QString &text)
{
    // The baseline for opening: plain text set into an unwrapped editor, with the following paint
    // included.
    QPlainTextEdit bare;
    bare.setLineWrapMode(QPlainTextEdit::NoWrap);
    bare.show();
    CpuTimer t;
    t.start();
    bare.setPlainText(text);
    QApplication::processEvents();
    return t.elapsedMs();
}

// Every occurrence replaced through QTextCursor inside one edit block.
double bareReplaceAll(const QString &text, const QString &find, const QString &with, int *count)
{
    QPlainTextEdit bare;
    bare.setLineWrapMode(QPlainTextEdit::NoWrap);
    // Undo is off and the text is loaded and painted before the timer starts, so only the
    // replacements and their repaint are timed.
    bare.setUndoRedoEnabled(false);
    bare.show();
    bare.setPlainText(text);
    QApplication::processEvents();
    CpuTimer t;
    t.start();
    QTextDocument *doc = bare.document();
    QTextCursor block(doc);
    // All insertions go in one edit block, so the document takes them as a single change.
    block.beginEditBlock();
    QTextCursor hit = doc->find(find, 0, QTextDocument::FindCaseSensitively);
    *count = 0;
    while (!hit.isNull()) {
        hit.insertText(with);
        ++*count;
        // The next search starts at the cursor after insertText, which is the end of the inserted
        // text. The replacement itself is never searched again.
        hit = doc->find(find, hit.position(), QTextDocument::FindCaseSensitively);
    }
    block.endEditBlock();
    QApplication::processEvents();
    return t.elapsedMs();
}

QString qtReplaceChain(QString text)
{
    // Order matters: ";\r\n" must become "; " before all other CRLFs are removed. Runs of spaces
    // then shrink from the longest pattern down. For example, two tabs and three spaces become
    // five spaces, then 4+1 gives two, and the last step leaves one.
    text.replace(QStringLiteral(";\r\n"), QStringLiteral("; "));
    text.replace(QStringLiteral("\r\n"), QString());
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QStringLiteral("    "), QStringLiteral(" "));
    text.replace(QStringLiteral("   "), QStringLiteral(" "));
    text.replace(QStringLiteral("  "), QStringLiteral(" "));
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    // With no arguments every part runs. Otherwise only the parts named on the command line run.
    const auto wanted = [argc, argv](const char *name) {
        if (argc < 2)
            return true;
        for (int i = 1; i < argc; ++i)
            if (qstrcmp(argv[i], name) == 0)
                return true;
        return false;
    };
    // Qt reads this attribute only if it is set before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QTemporaryDir folder;
    // The program folder and services are set up before the main window is created and loaded.
    ProgramFolder::setRoot(folder.path());
    SilentServices services;
    Services::install(&services);
    frmMDI frame;
    frame.Load();
    frame.show();
    QApplication::processEvents();

    const QString word = QStringLiteral("Položka");
    const QString replacement = QStringLiteral("Záznam");
    const QString text = htmlText(100000, word);
    const QString path = folder.filePath(QStringLiteral("big.htm"));
    writeFile(path, text);
    // Size is taken from the UTF-8 form, because the file is written as UTF-8 and the word has
    // non-ASCII letters. The count printed is the line count, since each line holds the word once.
    std::printf("document: %.1f MB (%lld characters), %d occurrences of \"%s\"\n",
                text.toUtf8().size() / (1024.0 * 1024.0), qlonglong(text.size()), 100000,
                qPrintable(word));

    if (wanted("replace")) {
        const double open = openInProgram(frame, path);
        frmDoc *doc = frame.ActiveForm();
        RichTextBox *box = doc->rtbText();
        SearchState &state = searchState();
        state.ReplaceString = word;
        state.ReplaceWith = replacement;
        // Case-sensitive, to match the FindCaseSensitively search in the bare loop.
        state.ReplaceMatchCase = 1;
        CpuTimer t;
        t.start();
        SearchCommands::ReplaceAll(*box);
        QApplication::processEvents();
        const double replaceMs = t.elapsedMs();
        // Replace all counts as done only if no copy of the word is left in the text.
        const bool done = !box->Text().contains(word);
        const int undoRecords = doc->history().undoCount() - 1;
        t.start();
        doc->Undo();
        QApplication::processEvents();
        const double undoMs = t.elapsedMs();
        closeActive(frame);

        int bareCount = 0;
        const double bareOpenMs = bareOpen(text);
        const double bareReplaceMs = bareReplaceAll(text, word, replacement, &bareCount);
        std::printf("open 10 MB in the program:      %8.0f ms   bare QPlainTextEdit::setPlainText %8.0f ms   ratio %.2f\n",
                    open, bareOpenMs, open / bareOpenMs);
        std::printf("replace all, 100000 hits:       %8.0f ms   bare QPlainTextEdit cursor loop  %8.0f ms   ratio %.2f\n",
                    replaceMs, bareReplaceMs, replaceMs / bareReplaceMs);
        std::printf("replace all / open in program:  %8.2f      (goal at most 2.00; all replaced: %s, undo records: %d, bare replaced %d)\n",
                    replaceMs / open, done ? "yes" : "NO", undoRecords, bareCount);
        std::printf("one undo after replace all:     %8.1f ms\n", undoMs);
    }

    if (wanted("compress")) {
        // A tenth of the lines, so the 10 MB run can be checked for time growing linearly with
        // size.
        const QString small = htmlText(10000, word);
        // The least of three runs: the machine is shared, and the first run pays for fresh pages.
        const auto best = [](const std::function<void()> &work) {
            // Starts far above any real time, so the first run always sets the minimum.
            double least = 1e300;
            for (int i = 0; i < 3; ++i) {
                CpuTimer t;
                t.start();
                work();
                least = std::min(least, t.elapsedMs());
            }
            return least;
        };
        QString out;
        QString chained;
        QString back;
        const double smallMs = best([&] { out = HtmlCompression::compress(small); });
        // Overwrites the small result. The comparison and the decompression below both use the 10
        // MB output.
        const double ours = best([&] { out = HtmlCompression::compress(text); });
        const double theirs = best([&] { chained = qtReplaceChain(text); });
        const double decompressMs = best([&] { back = HtmlCompression::decompress(out); });
        std::printf("compress 1 MB:                  %8.1f ms\n", smallMs);
        std::printf("compress 10 MB:                 %8.1f ms   bare QString::replace chain      %8.1f ms   ratio %.2f (same result: %s)\n",
                    ours, theirs, ours / theirs, out == chained ? "yes" : "NO");
        // A ratio near 10 means compression time grows in line with size. A much larger ratio
        // means it grows faster.
        std::printf("10 MB / 1 MB time:              %8.2f      (linear: about 10)\n", ours / smallMs);
        std::printf("decompress 10 MB:               %8.1f ms\n", decompressMs);

        // Opened again because the replace part closed its document. The open time is printed for
        // scale.
        const double open = openInProgram(frame, path);
        frmDoc *doc = frame.ActiveForm();
        CpuTimer t;
        t.start();
        CompressionCommands::CompressHtml(*doc->rtbText());
        QApplication::processEvents();
        const double command = t.elapsedMs();
        closeActive(frame);
        // The compressed page is one 9 MB line: showing it is the editor widget's own cost.
        QPlainTextEdit bare;
        bare.setLineWrapMode(QPlainTextEdit::NoWrap);
        bare.show();
        t.start();
        // Shows the library's compressed output, not the text left in the program's window.
        bare.setPlainText(out);
        QApplication::processEvents();
        const double bareShow = t.elapsedMs();
        std::printf("\"HTML komprese\" on 10 MB:       %8.0f ms   bare QPlainTextEdit showing the result %6.0f ms   ratio %.2f   (open in the program %.0f ms)\n",
                    command, bareShow, command / bareShow, open);
    }

    // A 50 MB document: every search is one step the window waits for.
    if (wanted("large")) {
        // "konec" is added after the last CRLF, so "\r\nkonec" occurs once, across the final line
        // break. "nikde" occurs nowhere in the generated text, so searching for it scans
        // everything.
        const QString big = htmlText(500000, word) + QStringLiteral("konec");
        const QString bigPath = folder.filePath(QStringLiteral("big50.htm"));
        writeFile(bigPath, big);
        const double open = openInProgram(frame, bigPath);
        RichTextBox *box = frame.ActiveForm()->rtbText();
        SearchState &state = searchState();
        // 1 searches forward. Later the search is switched to 0 for the backward run.
        state.FindDirection = 1;
        state.FindRestart = true;
        CpuTimer t;
        // Each search with the paint it causes: the window is frozen until both are done.
        const auto findShown = [&box] {
            SearchCommands::FindText(*box);
            QApplication::processEvents();
        };
        state.FindString = QStringLiteral("nikde");
        t.start();
        findShown();
        const double missing = t.elapsedMs();
        state.FindString = QStringLiteral("konec");
        state.FindRestart = true;
        t.start();
        findShown();
        const double last = t.elapsedMs();
        // The search counts as found only if it left exactly the searched word selected.
        const bool found = box->SelText() == state.FindString;
        state.FindString = QStringLiteral("\r\nkonec");
        state.FindRestart = true;
        // The caret goes back to the start, so the line-break search scans the whole document.
        box->setSelStart(0);
        t.start();
        findShown();
        const double acrossLines = t.elapsedMs();
        state.FindDirection = 0;
        state.FindString = QStringLiteral("nikde");
        t.start();
        findShown();
        const double backward = t.elapsedMs();
        std::printf("50 MB (%.0f ms to open): search finding nothing %.0f ms, finding the last word %.0f ms (%s), "
                    "over a line break %.0f ms, backwards finding nothing %.0f ms\n",
                    open, missing, last, found ? "found" : "NOT FOUND", acrossLines, backward);
        closeActive(frame);
    }
    // The services are removed before main returns.
    Services::install(nullptr);
    return 0;
}
