// Typing, opening and undo through the real document window, each next to a bare QTextEdit
// in the same run. Prints medians and ratios; run by hand (offscreen).
#include "app/frmmdi.h"
#include "app/programfolder.h"
#include "app/documentfiles.h"
#include "editor/frmdoc.h"
#include "editor/richtextbox.h"
#include "platform/qtservices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

QString htmlText(qint64 bytes)
{
    const QString line = QStringLiteral(
        "    <TR><TD CLASS=\"cell\">Položka %1</TD><TD><A HREF=\"page%1.htm\">odkaz</A></TD></TR>\r\n");
    QString text;
    text.reserve(int(bytes + 200));
    for (int i = 0; text.size() < bytes; ++i)
        text += line.arg(i);
    return text;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

std::vector<double> typeKeys(QWidget *target, int count)
{
    std::vector<double> times;
    times.reserve(count);
    QElapsedTimer t;
    for (int i = 0; i < count; ++i) {
        const Qt::Key key = Qt::Key(Qt::Key_A + i % 26);
        t.start();
        QTest::keyClick(target, key);
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    return times;
}

double residentMb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toDouble() * sysconf(_SC_PAGESIZE) / (1024.0 * 1024.0) : 0;
}

void placeCaretMiddle(QTextEdit *edit)
{
    QTextCursor c = edit->textCursor();
    c.setPosition(edit->document()->characterCount() / 2);
    c.movePosition(QTextCursor::EndOfBlock);
    edit->setTextCursor(c);
}

// The same text in a plain QTextEdit configured as the document's control, caret in the middle.
struct BareEditor : QTextEdit
{
    explicit BareEditor(const QString &text)
    {
        setUndoRedoEnabled(false);
        setLineWrapMode(QTextEdit::NoWrap);
        setPlainText(text);
        show();
        placeCaretMiddle(this);
    }
};

frmDoc *openAtMiddle(frmMDI &frame, const QString &text)
{
    frmDoc *doc = frame.files().NewDocument();
    doc->rtbText()->setText(text);
    placeCaretMiddle(doc->rtbText());
    return doc;
}

} // namespace

int main(int argc, char **argv)
{
    // Sections to run: "type", "open", "undo" (all when none is named).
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
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QTemporaryDir folder;
    ProgramFolder::setRoot(folder.path());
    QtServices services;
    Services::install(&services);
    frmMDI frame;
    frame.Load();
    frame.show();

    // 1. Typing 1,000 keys into 5 MB.
    if (wanted("type")) {
        const QString text = htmlText(5 * 1024 * 1024);
        frmDoc *doc = openAtMiddle(frame, text);
        BareEditor bare(text);
        typeKeys(doc->rtbText(), 50); // warm up both
        typeKeys(&bare, 50);
        const double ours = median(typeKeys(doc->rtbText(), 1000));
        const double theirs = median(typeKeys(&bare, 1000));
        std::printf("typing 1000 keys into 5 MB: frmDoc median %.3f ms, bare QTextEdit %.3f ms, ratio %.2f\n",
                    ours, theirs, ours / theirs);
        doc->rtbText()->setTag(QString());
        doc->parentWidget()->close();
    }

    // 2. Opening a 20 MB file.
    if (wanted("open")) {
        const QString path = folder.filePath(QStringLiteral("big.htm"));
        const QString text = htmlText(20 * 1024 * 1024);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text.toUtf8());
        f.close();
        QElapsedTimer t;
        t.start();
        frame.files().openPath(path);
        QApplication::processEvents();
        const double ours = t.nsecsElapsed() / 1e6;
        QTextEdit bare;
        bare.show();
        t.start();
        bare.setPlainText(text);
        QApplication::processEvents();
        const double theirs = t.nsecsElapsed() / 1e6;
        std::printf("opening 20 MB: openPath %.0f ms, bare setPlainText %.0f ms, ratio %.2f\n",
                    ours, theirs, ours / theirs);
        frame.ActiveForm()->parentWidget()->close();
    }

    // 3. Undo: 10,000 keys into 1 MB, memory, then 10,000 undos and redos.
    if (wanted("undo")) {
        const QString text = htmlText(1024 * 1024);
        frmDoc *doc = openAtMiddle(frame, text);
        BareEditor bare(text);
        typeKeys(&bare, 50);
        const double before = residentMb();
        const double ours = median(typeKeys(doc->rtbText(), 10000));
        const double after = residentMb();
        const double theirs = median(typeKeys(&bare, 10000));
        std::printf("undo recording, 10000 keys into 1 MB: resident +%.1f MB, median %.3f ms vs bare %.3f ms, ratio %.2f\n",
                    after - before, ours, theirs, ours / theirs);
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < 10000; ++i)
            doc->Undo();
        const double undoMs = t.nsecsElapsed() / 1e6;
        const bool restored = doc->rtbText()->Text() == text;
        t.start();
        for (int i = 0; i < 10000; ++i)
            doc->Redo();
        const double redoMs = t.nsecsElapsed() / 1e6;
        std::printf("10000 undos %.0f ms (text restored: %s), 10000 redos %.0f ms\n", undoMs,
                    restored ? "yes" : "NO", redoMs);
        doc->rtbText()->setTag(QString());
    }
    Services::install(nullptr);
    return 0;
}
