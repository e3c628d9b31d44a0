// Converts a ~10 MB and a ~1 MB RTF (a fixture repeated, with formatting runs and a
// picture) to HTML with our converter and with `unrtf --html`, and loads the large
// one into a QTextDocument with the rich-text codec. Prints times and ratios.
// Usage: bench_rtf [fixture.rtf]   (unrtf: apt-get install unrtf)
#include "platform/silentservices.h"
#include "rtf/rtfconversion.h"
#include "rtf/rtfdocumentreader.h"
#include "rtf/rtfdocumentwriter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdio>

namespace {

// The fixture as the program writes it (rich-edit shape, picture included), its body
// repeated until the text reaches the size.
QByteArray buildDocument(const QByteArray &fixture, qsizetype size)
{
    // Reads the fixture and writes it back, so the repeated body has the program's own RTF shape.
    // The head is everything before "\viewkind4", and the body runs from there to the last '}'.
    // The body is appended until the output reaches `size`, overshooting by at most one body,
    // which the reserve allows for. Only then is the closing brace added.
    QTextDocument doc;
    QTextCursor cursor(&doc);
    RtfDocumentReader::insert(cursor, fixture, nullptr);
    const QByteArray rtf = RtfDocumentWriter::write(doc);
    const qsizetype bodyStart = rtf.indexOf("\\viewkind4");
    const qsizetype bodyEnd = rtf.lastIndexOf('}');
    const QByteArray head = rtf.left(bodyStart);
    const QByteArray body = rtf.mid(bodyStart, bodyEnd - bodyStart);
    QByteArray out = head;
    out.reserve(size + body.size() + 16);
    while (out.size() < size)
        out += body;
    out += "}\r\n";
    return out;
}

// Keeps the fastest of `runs` runs, the one least disturbed by other work on the machine.
double best(int runs, const std::function<void()> &work)
{
    double bestMs = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        bestMs = qMin(bestMs, t.nsecsElapsed() / 1e6);
    }
    return bestMs;
}

// Latin-1 maps each byte to one character, and the conversion happens once, outside the timing.
// Only convertRtfToHtml is timed. The HTML length is written back on every run.
double ours(const QByteArray &rtf, qsizetype *htmlSize)
{
    const QString text = QString::fromLatin1(rtf);
    return best(3, [&] {
        QString html;
        if (!convertRtfToHtml(text, &html))
            std::fprintf(stderr, "conversion failed\n");
        *htmlSize = html.size();
    });
}

// Returns -1 when unrtf was not found, which the table later reads as "no figure". Output goes to
// the null device, and each timed run includes starting the process.
double unrtf(const QString &unrtfPath, const QString &file)
{
    if (unrtfPath.isEmpty())
        return -1;
    return best(3, [&] {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(unrtfPath, {QStringLiteral("--html"), file});
        p.waitForFinished(-1);
    });
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    SilentServices services;
    services.onMessage = [](const QString &text) {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    };
    Services::install(&services);

    const QString fixturePath = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                         : QStringLiteral(LANTORA_SOURCE_DIR "/tests/data/rtf/libreoffice-writer.rtf");
    QFile f(fixturePath);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(fixturePath));
        return 1;
    }
    const QByteArray fixture = f.readAll();
    const QString unrtfPath = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (unrtfPath.isEmpty())
        std::printf("unrtf not found (apt-get install unrtf): its column stays empty\n");

    QTemporaryDir dir;
    struct Row
    {
        const char *name;
        qsizetype size;
        double oursMs = 0, unrtfMs = 0;
        QByteArray rtf;
    } rows[] = {{"1 MB", 1 << 20}, {"10 MB", 10 << 20}};

    std::printf("%-6s %12s %12s %12s %10s\n", "input", "bytes", "ours ms", "unrtf ms", "ours/unrtf");
    for (Row &row : rows) {
        row.rtf = buildDocument(fixture, row.size);
        // "1 MB" becomes "1MB.rtf": the space is removed from the name.
        const QString file = dir.filePath(QString::fromLatin1(row.name).remove(u' ') + QStringLiteral(".rtf"));
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(row.rtf);
        out.close();
        qsizetype htmlSize = 0;
        row.oursMs = ours(row.rtf, &htmlSize);
        row.unrtfMs = unrtf(unrtfPath, file);
        // The ratio prints 0 when unrtf is missing, since its time is then -1.
        std::printf("%-6s %12lld %12.1f %12.1f %10.2f\n", row.name, (long long)row.rtf.size(), row.oursMs,
                    row.unrtfMs, row.unrtfMs > 0 ? row.oursMs / row.unrtfMs : 0.0);
    }
    // Ten times the input within twelve times the time, close to linear.
    std::printf("ours 10 MB / 1 MB time: %.2f (goal <= 12)\n", rows[1].oursMs / rows[0].oursMs);

    // A single run, loading the 10 MB document built above.
    const double loadMs = best(1, [&] {
        QTextDocument doc;
        QTextCursor cursor(&doc);
        RtfDocumentReader::insert(cursor, rows[1].rtf, nullptr);
    });
    std::printf("load 10 MB into a QTextDocument with the codec: %.1f ms\n", loadMs);
    return 0;
}
