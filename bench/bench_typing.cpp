// Typing, undo, opening and batched replacing through the real document window, each next
// to a bare QPlainTextEdit holding the same text in the same run. Prints one table of
// medians and ratios of processor time; run by hand (offscreen). Sections: type undo open replace rtf.
#include "app/frmmdi.h"
#include "settings/programfolder.h"
#include "app/documentfiles.h"
#include "bench/cputime.h"
#include "editor/frmdoc.h"
#include "editor/richtextbox.h"
#include "platform/qtservices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

QString htmlText(qint64 bytes)
{
    const QString line = QStringLiteral(
        "    <TR><TD CLASS=\"cell\">Položka %1</TD><TD><A HREF=\"page%1.htm\">odkaz</A></TD></TR>\r\n");
    QString text;
    text.reserve(int(bytes + 200));
    // The loop stops at the first row that brings the length to at least bytes, which is counted
    // in QChars. So the text ends with a whole row and runs at most one row over; the UTF-8 file
    // written from it is a little larger, since the row holds a non-ASCII letter.
    for (int i = 0; text.size() < bytes; ++i)
        text += line.arg(i);
    return text;
}

// Takes a copy and sorts it. For an even count it returns the upper of the two middle values:
// {3,1,2,4} sorts to {1,2,3,4}, and index 2 gives 3. An empty vector gives 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Thread processor time, as cpuMs measures it, so time this thread spends waiting is not counted.
double timeMs(const std::function<void()> &work)
{
    const double start = cpuMs();
    work();
    return cpuMs() - start;
}

// Records one time for each key click; each click is timed on its own.
std::vector<double> typeKeys(QWidget *target, int count)
{
    std::vector<double> times;
    times.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Qt's letter key codes are consecutive, so keys cycle through A to Z: key 27 is B.
        const Qt::Key key = Qt::Key(Qt::Key_A + i % 26);
        times.push_back(timeMs([&] { QTest::keyClick(target, key); }));
    }
    return times;
}

// The second field of statm is the number of resident pages. Multiplied by the page size it gives
// bytes: 25,600 pages of 4,096 bytes make 100 MB. The result is 0 when the file cannot be read.
double residentMb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toDouble() * sysconf(_SC_PAGESIZE) / (1024.0 * 1024.0) : 0;
}

// The caret at the end of the middle line of a document.
QTextCursor middleCursor(QTextDocument *doc)
{
    // Half the character count lands in some middle line. Moving to the end of that block puts the
    // caret at a line end, so both editors type at the same place.
    QTextCursor c(doc);
    c.setPosition(doc->characterCount() / 2);
    c.movePosition(QTextCursor::EndOfBlock);
    return c;
}

// The same text in a bare QPlainTextEdit configured as the document's view, caret in the middle.
struct BareEditor : QPlainTextEdit
{
    // Undo is off and wrapping is off. The editor is shown so layout and painting take part in
    // each key. The caret is set only after the text, so it points into the final document.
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
    // Opens a new document in the frame and fills it with the text.
    frmDoc *doc = frame.files().NewDocument();
    doc->rtbText()->setText(text);
    doc->rtbText()->setTextCursor(middleCursor(doc->rtbText()->document()));
    return doc;
}

void discard(frmDoc *doc)
{
    // The box's tag is cleared before its parent window is closed. The pending events then run, so
    // the close is complete before the next section starts.
    doc->rtbText()->setTag(QString());
    doc->parentWidget()->close();
    QApplication::processEvents();
}

QString writeFile(const QTemporaryDir &folder, const char *name, const QByteArray &bytes)
{
    // The file is closed when f goes out of scope, so its contents are written before the path is
    // handed to openPath.
    const QString path = folder.filePath(QString::fromLatin1(name));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

struct Row
{
    std::string what;
    double ours;
    // A bare of 0 also leaves the ratio and the met/MISSED verdict out of the table.
    double bare; // 0: no bare figure
    std::string unit;
    // The goal is an upper bound on the ratio ours / bare.
    double goal; // 0: no goal
    std::string note;
};

// Rows are appended section by section and printed together at the end by printTable.
std::vector<Row> g_rows;

void row(const std::string &what, double ours, double bare, const std::string &unit, double goal,
         const std::string &note = std::string())
{
    g_rows.push_back({what, ours, bare, unit, goal, note});
}

void printTable()
{
    std::printf("\n| figure | ours | bare QPlainTextEdit | ratio | goal | |\n|---|---|---|---|---|---|\n");
    for (const Row &r : g_rows) {
        const bool hasBare = r.bare > 0;
        // For example, ours 0.6 ms and bare 0.5 ms give a ratio of 1.2, printed as "1.200x". A
        // goal of 1.5 prints "<= 1.5x", and the row is met.
        const double ratio = hasBare ? r.ours / r.bare : 0;
        // The verdict and the note share the last column: "met; note".
        std::printf("| %s | %.3f %s | %s | %s | %s | %s%s |\n", r.what.c_str(), r.ours, r.unit.c_str(),
                    hasBare ? (std::to_string(r.bare).substr(0, 8) + " " + r.unit).c_str() : "-",
                    hasBare ? (std::to_string(ratio).substr(0, 5) + "x").c_str() : "-",
                    r.goal > 0 ? ("<= " + std::to_string(r.goal).substr(0, 3) + "x").c_str() : "-",
                    r.goal > 0 && hasBare ? (ratio <= r.goal ? "met" : "MISSED") : "",
                    r.note.empty() ? "" : ("; " + r.note).c_str());
    }
}

} // namespace

int main(int argc, char **argv)
{
    // With no arguments every section runs; otherwise only the sections named, such as "undo rtf".
    const auto wanted = [argc, argv](const char *name) {
        if (argc < 2)
            return true;
        for (int i = 1; i < argc; ++i)
            if (qstrcmp(argv[i], name) == 0)
                return true;
        return false;
    };
    // This attribute has to be set before the QApplication object is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QTemporaryDir folder;
    // The program folder is rooted in a temporary directory, which QTemporaryDir removes when main
    // returns.
    ProgramFolder::setRoot(folder.path());
    QtServices services;
    // The services are installed before the frame loads; they are uninstalled at the end, before
    // services goes out of scope.
    Services::install(&services);
    frmMDI frame;
    frame.Load();
    frame.show();

    if (wanted("type")) {
        const QString text = htmlText(5 * 1024 * 1024);
        frmDoc *doc = openAtMiddle(frame, text);
        BareEditor bare(text);
        // Fifty keys to each editor warm them up, so first-time allocations and layouts stay out
        // of the 1,000 measured keys.
        typeKeys(doc->rtbText(), 50); // warm up both
        typeKeys(&bare, 50);
        const double ours = median(typeKeys(doc->rtbText(), 1000));
        const double theirs = median(typeKeys(&bare, 1000));
        row("typing 1,000 keys mid 5 MB (median per key)", ours, theirs, "ms", 1.5);
        discard(doc);
    }

    if (wanted("undo")) {
        const QString text = htmlText(1024 * 1024);
        frmDoc *doc = openAtMiddle(frame, text);
        BareEditor bare(text);
        // Only the bare editor is warmed up. Every key typed into ours is recorded, and the 10,000
        // undos below must bring back exactly the original text.
        typeKeys(&bare, 50);
        // Memory is measured only around our typing, so the growth covers our edits and the
        // history that records them.
        const double before = residentMb();
        typeKeys(doc->rtbText(), 10000);
        const double grown = residentMb() - before;
        // The bare editor has no undo, so one of its keystrokes is the bare figure for both undo
        // and redo.
        const double bareKey = median(typeKeys(&bare, 10000));
        std::vector<double> undos;
        std::vector<double> redos;
        // The typed text is kept so the redos can be checked against it.
        const QString typed = doc->rtbText()->Text();
        for (int i = 0; i < 10000; ++i)
            undos.push_back(timeMs([&] { doc->Undo(); }));
        const bool restored = doc->rtbText()->Text() == text;
        for (int i = 0; i < 10000; ++i)
            redos.push_back(timeMs([&] { doc->Redo(); }));
        const bool redone = doc->rtbText()->Text() == typed;
        row("10,000 single-key undos in 1 MB (median per undo)", median(undos), bareKey, "ms", 2.0,
            restored ? "text back exactly" : "TEXT NOT RESTORED");
        row("10,000 redos in 1 MB (median per redo)", median(redos), bareKey, "ms", 2.0,
            redone ? "typed text back exactly" : "TEXT NOT REDONE");
        row("resident memory grown by 10,000 recorded keys in 1 MB", grown, 0, "MB", 0,
            "grows with the change, not the document");
        discard(doc);
    }

    if (wanted("open")) {
        const QString text = htmlText(20 * 1024 * 1024);
        const QString path = writeFile(folder, "big.htm", text.toUtf8());
        // Two rounds each, alternating, best of each: the first allocation of 20 MB of
        // blocks costs more than later ones, whoever comes first.
        double ours = 1e18;
        double theirs = 1e18;
        for (int round = 0; round < 2; ++round) {
            {
                // Each bare editor is destroyed before our open is timed, so the two never hold
                // the text at the same time.
                QPlainTextEdit bare;
                bare.show();
                theirs = std::min(theirs, timeMs([&] {
                    bare.setPlainText(text);
                    QApplication::processEvents();
                }));
            }
            ours = std::min(ours, timeMs([&] {
                frame.files().openPath(path);
                QApplication::processEvents();
            }));
            // The file just opened is the active form; closing it lets the next round open it
            // again.
            discard(frame.ActiveForm());
        }
        row("opening 20 MB HTML (openPath, reading+decoding included)", ours, theirs, "ms", 1.3,
            "bare: setPlainText of the decoded text");
    }

    if (wanted("replace")) {
        // 100,000 hits of "odkaz" in about 10 MB, replaced in one edit block as replace all does.
        const QString text = htmlText(10 * 1024 * 1024);
        const QString path = writeFile(folder, "ten.htm", text.toUtf8());
        // The time to open the same file is the comparison column for the replacements.
        const double open = timeMs([&] {
            frame.files().openPath(path);
            QApplication::processEvents();
        });
        frmDoc *doc = frame.ActiveForm();
        RichTextBox *box = doc->rtbText();
        int hits = 0;
        const double ours = timeMs([&] {
            // The edit block spans the whole loop and ends when the lambda returns, so closing it
            // is part of the timed work.
            RichTextBox::EditBlock block(*box);
            qint64 at = 0;
            while (hits < 100000) {
                // MatchCase is passed; the replacement is upper case, so an inserted "ODKAZY" is
                // never found again as a hit.
                at = box->Find(QStringLiteral("odkaz"), at, -1, RichTextBox::MatchCase);
                if (at < 0)
                    break;
                box->replaceRange(at, 5, QStringLiteral("ODKAZY"));
                // Skips over the 6-character replacement: a hit at 100 resumes the search at 106.
                at += 6;
                ++hits;
            }
        });
        // Pending events run after the timing, so any work queued by the edits is not in the
        // figure.
        QApplication::processEvents();
        row("Find + replaceRange of " + std::to_string(hits) + " hits in 10 MB in one EditBlock (vs opening it)",
            ours, open, "ms", 2.0, "bare column: openPath of the same file");
        discard(doc);
    }

    if (wanted("rtf")) {
        // About 1 MB of RTF: paragraphs with bold and italic runs.
        QByteArray rtf("{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0 Arial;}}\n");
        // Paragraphs are appended until the RTF reaches 1 MB; the closing brace is added after the
        // loop.
        for (int i = 0; rtf.size() < 1024 * 1024; ++i)
            rtf += "{\\b Tu\\'e8n\\'fd " + QByteArray::number(i) + "} a {\\i kurz\\'edva} text\\par\n";
        rtf += "}";
        const QString path = writeFile(folder, "big.rtf", rtf);
        const double open = timeMs([&] {
            frame.files().openPath(path);
            QApplication::processEvents();
        });
        frmDoc *doc = frame.ActiveForm();
        RichTextBox *box = doc->rtbText();
        box->setTextCursor(middleCursor(box->document()));
        // Twenty keys warm up; then 200 are measured. The 200 undos below leave the 20 warm-up
        // keys in the history.
        typeKeys(box, 20);
        const double key = median(typeKeys(box, 200));
        const double undo = timeMs([&] {
            for (int i = 0; i < 200; ++i)
                doc->Undo();
        }) / 200;
        // The note records whether the box opened the RTF as rich text.
        row("1 MB RTF: opening", open, 0, "ms", 0, box->isRich() ? "rich layout" : "NOT RICH");
        row("1 MB RTF: typing (median per key)", key, 0, "ms", 0);
        row("1 MB RTF: undo (mean of 200)", undo, 0, "ms", 0);
        discard(doc);
    }
    // The table is printed once, after all the wanted sections.
    printTable();
    Services::install(nullptr);
    return 0;
}
