// What the crash-recovery copy costs as the user pays it, whole process (every thread):
// one key in a 50 MB document, then until idle (the copy on disk), beside a bare
// QPlainTextEdit taking the same key; the copy's size; and restoring the document after a
// crash beside opening its file. Run by hand (offscreen).
#include "app/documentfiles.h"
#include "app/frmmdi.h"
#include "settings/programfolder.h"
#include "app/recoveryguard.h"
#include "editor/frmdoc.h"
#include "editor/richtextbox.h"
#include "platform/silentservices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// Processor time of the whole process: the writer thread's work counts too.
double processCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

QString htmlText(qint64 chars)
{
    const QString line = QStringLiteral(
        "    <TR><TD CLASS=\"cell\">Položka %1</TD><TD><A HREF=\"page%1.htm\">odkaz</A></TD></TR>\r\n");
    QString text;
    text.reserve(chars + 200);
    for (int i = 0; text.size() < chars; ++i)
        text += line.arg(i);
    return text;
}

QTextCursor middleCursor(QTextDocument *doc)
{
    QTextCursor c(doc);
    c.setPosition(doc->characterCount() / 2);
    c.movePosition(QTextCursor::EndOfBlock);
    return c;
}

// Long enough for every timer a key starts (the old copy waited two seconds).
constexpr int kIdleMs = 2500;

// One key (or none: what idling costs by itself), then the event loop until idle;
// processor time of the whole process.
double keyUntilIdle(QWidget *target, const std::function<void()> &settle, bool key = true)
{
    const double start = processCpuMs();
    if (key)
        QTest::keyClick(target, Qt::Key_A);
    // A plain event loop sleeps until something is due (QTest::qWait would poll).
    QEventLoop loop;
    QTimer::singleShot(kIdleMs, &loop, &QEventLoop::quit);
    loop.exec();
    settle();
    return processCpuMs() - start;
}

struct Stats
{
    double median;
    double longest;
};

Stats stats(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.back()};
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // A blinking caret repaints while idle whether a key came or not: it would only blur the key's cost.
    QApplication::setCursorFlashTime(0);
    QTemporaryDir folder;
    ProgramFolder::setRoot(folder.path());
    SilentServices services;
    Services::install(&services);
    constexpr int kRounds = 7;
    const QString text = htmlText(50'000'000);
    const qint64 utf8 = text.toUtf8().size();
    std::printf("document: %.1f MB in UTF-8\n", utf8 / 1e6);

    auto frame = std::make_unique<frmMDI>();
    frame->Load();
    frame->show();
    frmDoc *doc = frame->files().NewDocument();
    doc->rtbText()->setText(text);
    doc->rtbText()->setTextCursor(middleCursor(doc->rtbText()->document()));
    RecoveryGuard &guard = frame->recovery();
    guard.flush();
    QTest::qWait(kIdleMs);

    QPlainTextEdit bare;
    bare.setUndoRedoEnabled(false);
    bare.setLineWrapMode(QPlainTextEdit::NoWrap);
    bare.setPlainText(text);
    bare.show();
    bare.setTextCursor(middleCursor(bare.document()));
    QTest::qWait(kIdleMs);

    std::vector<double> ours, theirs, oursIdle, theirsIdle;
    for (int i = 0; i < kRounds; ++i) {
        ours.push_back(keyUntilIdle(doc->rtbText(), [&] { guard.flush(); }));
        theirs.push_back(keyUntilIdle(&bare, [] {}));
        oursIdle.push_back(keyUntilIdle(doc->rtbText(), [&] { guard.flush(); }, false));
        theirsIdle.push_back(keyUntilIdle(&bare, [] {}, false));
    }
    const Stats o = stats(ours);
    const Stats t = stats(theirs);
    const Stats oi = stats(oursIdle);
    const Stats ti = stats(theirsIdle);
    std::printf("\n| figure (whole process, %d paired rounds) | ours | bare QPlainTextEdit | ratio |\n"
                "|---|---|---|---|\n",
                kRounds);
    std::printf("| one key mid 50 MB, then %d ms idle, median (goal < 20 ms) | %.1f ms | %.1f ms | %.2f |\n",
                kIdleMs, o.median, t.median, o.median / t.median);
    std::printf("| the same, longest round | %.1f ms | %.1f ms | %.2f |\n", o.longest, t.longest,
                o.longest / t.longest);
    std::printf("| no key, %d ms idle, median | %.1f ms | %.1f ms | - |\n", kIdleMs, oi.median, ti.median);
    const qint64 copySize = QFileInfo(guard.copyOf(doc)).size();
    std::printf("| recovery copy after the keys | %.1f MB (%.3f x the UTF-8 text) | - | - |\n",
                copySize / 1e6, double(copySize) / utf8);

    // Restoring after a crash, beside opening the same text from its file.
    const QString path = QDir(folder.path()).filePath(QStringLiteral("velky.htm"));
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(doc->rtbText()->Text().toUtf8());
    }
    frame.reset(); // ends like a crash: the copy stays, the run's lock goes
    std::vector<double> openCpu, openWall, restoreCpu, restoreWall;
    for (int i = 0; i < 3; ++i) {
        {
            frmMDI opener;
            opener.Load();
            opener.show();
            QElapsedTimer wall;
            wall.start();
            const double cpu = processCpuMs();
            opener.files().openPath(path);
            opener.recovery().flush();
            openCpu.push_back(processCpuMs() - cpu);
            openWall.push_back(wall.elapsed());
            for (frmDoc *d : opener.documents())
                d->setModified(false);
            opener.recovery().flush();
            // Closed as a user does, so that its copy goes.
            opener.close();
        }
        {
            auto restorer = std::make_unique<frmMDI>();
            restorer->Load();
            restorer->show();
            QTimer::singleShot(0, restorer.get(), [] {
                if (QWidget *dialog = QApplication::activeModalWidget())
                    dialog->findChild<QAbstractButton *>(QStringLiteral("cbRestore"))->click();
            });
            QElapsedTimer wall;
            wall.start();
            const double cpu = processCpuMs();
            RecoveryGuard::offer(*restorer, ProgramFolder::recoveryFolder());
            restorer->recovery().flush();
            restoreCpu.push_back(processCpuMs() - cpu);
            restoreWall.push_back(wall.elapsed());
            // Left like a crash again, for the next round.
        }
    }
    const Stats oc = stats(openCpu), ow = stats(openWall), rc = stats(restoreCpu), rw = stats(restoreWall);
    std::printf("| restoring the 50 MB document after a crash vs opening its file, processor | %.0f ms | open: %.0f ms | %.2f |\n",
                rc.median, oc.median, rc.median / oc.median);
    std::printf("| the same, wall | %.0f ms | open: %.0f ms | %.2f |\n", rw.median, ow.median,
                rw.median / ow.median);
    Services::install(nullptr);
    return 0;
}
