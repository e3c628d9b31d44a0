// Reading and saving a 100 MB document file (about 1.6 million lines, mixed line ends),
// next to bare Qt doing the same work: QFile::readAll + QString::fromUtf8, and QSaveFile
// writing QString::toUtf8. Prints each time, the ratio, and the longest stretch between two
// progress calls (how long the window could not react to Cancel).
#include "editor/documentfile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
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

    // The longest stretch without a progress call, from the start to the end of the work.
    qint64 longest = 0;
    QElapsedTimer gap;
    const FileProgress progress = [&](qint64, qint64) {
        longest = std::max(longest, gap.restart());
        return true;
    };
    const auto stall = [&](const std::function<void()> &work) {
        longest = 0;
        gap.start();
        work();
        return std::max(longest, gap.elapsed());
    };

    ReadResult read;
    qint64 readGap = 0;
    const qint64 ours = timed([&] { readGap = stall([&] { read = readDocumentFile(path, progress); }); });
    QString bareText;
    const qint64 bare = timed([&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        bareText = QString::fromUtf8(f.readAll());
    });
    std::printf("open (read, decode, record line ends): %lld ms, bare %lld ms, ratio %.2f; "
                "longest stretch without a progress call %lld ms\n",
                ours, bare, double(ours) / double(std::max<qint64>(bare, 1)), readGap);

    QString edited = read.text;
    edited.insert(edited.size() / 2, QLatin1Char('x'));
    WriteResult written;
    qint64 writeGap = 0;
    const qint64 save = timed([&] {
        writeGap = stall([&] { written = writeDocumentFile(path, edited, read.format, progress); });
    });
    const qint64 bareSave = timed([&] {
        QSaveFile f(path + QStringLiteral(".bare"));
        f.open(QIODevice::WriteOnly);
        f.write(bareText.toUtf8());
        f.commit();
    });
    std::printf("save after one edit (line ends matched, fdatasync): %lld ms, bare %lld ms, ratio %.2f; "
                "longest stretch without a progress call %lld ms (ok %d)\n",
                save, bareSave, double(save) / double(std::max<qint64>(bareSave, 1)), writeGap,
                int(written.ok));
    return 0;
}
