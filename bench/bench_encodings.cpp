// Opening a 20 MB Czech page without a declaration: in ISO-8859-2 (so the encoding is
// detected) next to the same page in UTF-8, each read, decoded and put into the text control
// as a document window does; the detection alone timed apart, and a bare QPlainTextEdit
// taking the UTF-8 file (QFile::readAll, QString::fromUtf8, setPlainText) in the same run.
// Run by hand, offscreen: bench_encodings
#include "editor/documentfile.h"
#include "editor/encodingdetector.h"
#include "editor/richtextbox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>

namespace {

qint64 timed(const std::function<void()> &work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.elapsed();
}

QString page()
{
    const QString line = QStringLiteral("<p>Příliš žluťoučký kůň úpěl ďábelské ódy; Šťastný Žofín a Ťapka šli do města.</p>\n");
    QString text = QStringLiteral("<!DOCTYPE html>\n<html lang=\"cs\"><head><title>t</title></head><body>\n");
    while (text.size() < 20 * 1024 * 1024)
        text += line;
    return text + QStringLiteral("</body></html>\n");
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

qint64 openInControl(const QString &path, TextEncoding expected)
{
    RichTextBox box;
    box.resize(800, 600);
    box.show();
    return timed([&] {
        const ReadResult read = readDocumentFile(path);
        if (read.format.encoding != expected)
            std::printf("unexpected encoding %s\n", qPrintable(TextEncodings::name(read.format.encoding)));
        box.setDocument(read);
        QCoreApplication::processEvents();
    });
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir folder;
    const QString text = page();
    const QString latin2Path = folder.filePath(QStringLiteral("latin2.htm"));
    const QString utf8Path = folder.filePath(QStringLiteral("utf8.htm"));
    QByteArray latin2;
    TextEncodings::encodeSingleByte(TextEncoding::Iso8859_2, text, &latin2);
    write(latin2Path, latin2);
    write(utf8Path, text.toUtf8());

    // Best of three, each in a fresh control.
    qint64 openLatin2 = std::numeric_limits<qint64>::max();
    qint64 openUtf8 = openLatin2;
    qint64 bare = openLatin2;
    qint64 detection = openLatin2;
    for (int turn = 0; turn < 3; ++turn) {
        openLatin2 = std::min(openLatin2, openInControl(latin2Path, TextEncoding::Iso8859_2));
        openUtf8 = std::min(openUtf8, openInControl(utf8Path, TextEncoding::Utf8));
        detection = std::min(detection, timed([&] { guessEncoding(latin2, false); }));
        QPlainTextEdit plain;
        plain.resize(800, 600);
        plain.show();
        bare = std::min(bare, timed([&] {
            QFile f(utf8Path);
            f.open(QIODevice::ReadOnly);
            plain.setPlainText(QString::fromUtf8(f.readAll()));
            QCoreApplication::processEvents();
        }));
    }
    std::printf("file size                       %8.1f MB\n", latin2.size() / 1048576.0);
    std::printf("open ISO-8859-2 (detected)      %8lld ms\n", openLatin2);
    std::printf("open UTF-8                      %8lld ms\n", openUtf8);
    std::printf("bare QPlainTextEdit, UTF-8      %8lld ms\n", bare);
    std::printf("detection alone                 %8lld ms  (%.1f %% of opening the ISO-8859-2 file)\n",
                detection, 100.0 * double(detection) / double(std::max<qint64>(openLatin2, 1)));
    std::printf("ratio ISO-8859-2 / UTF-8 open   %8.2f\n", double(openLatin2) / double(std::max<qint64>(openUtf8, 1)));
    std::printf("ratio UTF-8 open / bare         %8.2f\n", double(openUtf8) / double(std::max<qint64>(bare, 1)));
    return 0;
}
