// Opening and saving a 100 MB document (about 1.6 million lines, mixed line ends) the way a
// document window does, next to bare Qt doing the same work in the same run: QFile::readAll,
// QString::fromUtf8 and QPlainTextEdit::setPlainText; toPlainText, toUtf8 and QSaveFile.
// Prints each time, the ratio, and the longest stretch between two progress calls: how long
// the window could not react to Cancel. The first turn of the event loop after the text is
// in (the first paint) is timed apart. "program" opens and saves the same file in the main
// window instead and prints the longest time its event loop did not turn (a timer ticking
// every 5 ms). Run by hand, offscreen: bench_files [program]
#include "app/documentfiles.h"
#include "app/frmmdi.h"
#include "settings/programfolder.h"
#include "editor/documentfile.h"
#include "editor/frmdoc.h"
#include "editor/richtextbox.h"
#include "platform/qtservices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

qint64 timed(const std::function<void()> &work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.elapsed();
}

double ratio(qint64 ours, qint64 bare)
{
    return double(ours) / double(std::max<qint64>(bare, 1));
}

// The longest pause of the event loop while `work` runs.
qint64 longestPause(const std::function<void()> &work)
{
    QElapsedTimer since;
    qint64 longest = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { longest = std::max(longest, since.restart()); });
    tick.start(5);
    since.start();
    work();
    return std::max(longest, since.elapsed());
}

int inTheProgram(const QString &path)
{
    QTemporaryDir folder;
    ProgramFolder::setRoot(folder.path());
    QtServices services;
    Services::install(&services);
    frmMDI frame;
    frame.Load();
    frame.resize(1100, 700);
    frame.show();
    QApplication::processEvents();
    qint64 openPause = 0;
    const qint64 open = timed([&] { openPause = longestPause([&] { frame.files().openPath(path); }); });
    qint64 paint = timed([] { QApplication::processEvents(); });
    std::printf("program: open %lld ms (then %lld ms to the first paint), longest pause of the "
                "event loop %lld ms\n", open, paint, openPause);
    RichTextBox *box = frame.ActiveForm()->rtbText();
    box->setSelStart(box->textLength() / 2);
    box->setSelText(QStringLiteral("x"));
    qint64 savePause = 0;
    const qint64 save = timed([&] { savePause = longestPause([&] { frame.files().SaveDocument(); }); });
    std::printf("program: save after one edit %lld ms, longest pause of the event loop %lld ms\n",
                save, savePause);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.htm"));
    {
        QByteArray bytes;
        const char *ends[] = {"\r\n", "\n", "\r\n", "\r"};
        for (int i = 0; bytes.size() < 100 * 1024 * 1024; ++i)
            bytes += "<p>Řádek " + QByteArray::number(i) + " dlouhého dokumentu s textem.</p>" + ends[i % 4];
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        std::printf("file: %.1f MB\n", bytes.size() / 1048576.0);
    }
    if (app.arguments().contains(QStringLiteral("program")))
        return inTheProgram(path);

    // The longest stretch without a progress call, from the start to the end of the work.
    // Each call lets the events through, as the progress window does (the view paints).
    qint64 longest = 0;
    QElapsedTimer gap;
    const FileProgress progress = [&](qint64, qint64) {
        longest = std::max(longest, gap.restart());
        app.processEvents();
        return true;
    };
    const auto stall = [&](const std::function<void()> &work) {
        longest = 0;
        gap.start();
        work();
        return std::max(longest, gap.elapsed());
    };

    // Bare Qt first: the file is then in the page cache for both.
    QString bareText;
    qint64 bareFirstPaint = 0;
    QPlainTextEdit bare;
    bare.resize(900, 700);
    bare.show();
    app.processEvents();
    const qint64 bareOpen = timed([&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        bare.setPlainText(QString::fromUtf8(f.readAll()));
    });
    bareFirstPaint = timed([&] { app.processEvents(); });
    const qint64 bareSave = timed([&] {
        QSaveFile f(path + QStringLiteral(".bare"));
        f.open(QIODevice::WriteOnly);
        f.write(bare.toPlainText().toUtf8());
        f.commit();
    });
    bare.hide();
    bare.clear();

    RichTextBox box;
    box.resize(900, 700);
    box.show();
    app.processEvents();
    ReadResult read;
    qint64 openGap = 0;
    qint64 firstPaint = 0;
    const qint64 open = timed([&] {
        openGap = stall([&] {
            read = readDocumentFile(path, progressPart(progress, 0, 0.4));
            box.setDocument(read, progressPart(progress, 0.4, 1));
        });
    });
    firstPaint = timed([&] { app.processEvents(); });
    std::printf("open (read, decode, line ends, text control): %lld ms, bare %lld ms, ratio %.2f; "
                "longest stretch without a progress call %lld ms\n",
                open, bareOpen, ratio(open, bareOpen), openGap);
    std::printf("first paint after it: %lld ms, bare %lld ms\n", firstPaint, bareFirstPaint);

    box.setSelStart(box.textLength() / 2);
    box.setSelText(QStringLiteral("x"));
    WriteResult written;
    qint64 saveGap = 0;
    const qint64 save = timed([&] {
        saveGap = stall([&] {
            const std::optional<QString> text = box.Text(progressPart(progress, 0, 0.2));
            written = writeDocumentFile(path, *text, read.format, progressPart(progress, 0.2, 1));
        });
    });
    std::printf("save after one edit (text out, line ends matched, fdatasync): %lld ms, bare %lld ms, "
                "ratio %.2f; longest stretch without a progress call %lld ms (ok %d)\n",
                save, bareSave, ratio(save, bareSave), saveGap, int(written.ok));

    // A cancel half way through taking the text leaves the control as it was.
    const QString before = box.Text();
    const FileProgress cancelHalfWay = [&](qint64 done, qint64 total) {
        longest = std::max(longest, gap.restart());
        app.processEvents();
        return done < total / 2;
    };
    qint64 cancelGap = 0;
    const qint64 cancel = timed([&] { cancelGap = stall([&] { box.setDocument(read, cancelHalfWay); }); });
    std::printf("reload cancelled half way: %lld ms, longest stretch %lld ms, text kept %d\n", cancel,
                cancelGap, int(box.Text() == before));
    return 0;
}
