// Undo history alone, over a 1 MB text held in a QString: 10,000 typed characters, then
// 10,000 undos and 10,000 redos applied to the text. Prints times and the memory the
// history adds.
#include "editor/undohistory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <unistd.h>

namespace {

double residentMb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * sysconf(_SC_PAGESIZE) / (1024.0 * 1024.0) : 0;
}

// An undo or redo step replaces removeLength characters at position with insert; applying it to
// the QString mirrors what an editor would do.
void apply(QString &text, const UndoEdit &e)
{
    text.replace(e.position, e.removeLength, e.insert);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int keys = 10000;
    QString line = QStringLiteral("<P>Lorem ipsum dolor sit amet, consectetur adipiscing.</P>\r\n");
    QString text;
    // Whole lines are appended until the text holds at least 1,000,000 characters.
    while (text.size() < 1000000)
        text += line;
    const QString original = text;
    // Reserved so the 10,000 inserts do not reallocate the text while typing is timed.
    text.reserve(text.size() + keys + 16);

    UndoHistory history;
    history.start(0, text.size());
    // The memory figure taken after typing minus this one gives the resident memory the records
    // add.
    const double before = residentMb();

    QElapsedTimer timer;
    timer.start();
    qint64 caret = text.size() / 2;
    for (int i = 0; i < keys; ++i) {
        // Each change is a one-letter insert at the caret. selStart is the caret after the insert
        // and textLength the new length: typed at 500,000, selStart becomes 500,001.
        TextChange c;
        c.position = caret;
        c.inserted = QString(QChar(u'a' + i % 26));
        text.insert(caret, c.inserted);
        c.selStart = ++caret;
        c.textLength = text.size();
        history.record(c);
    }
    const qint64 recordMs = timer.restart();
    const double after = residentMb();
    const QString typed = text;

    // Undos are applied newest first, so after all 10,000 the text should equal the original.
    for (int i = 0; i < keys; ++i)
        apply(text, *history.undo());
    const qint64 undoMs = timer.restart();
    const bool undoExact = text == original;
    // Redos replay the keys in typing order, so the text should equal the typed snapshot.
    for (int i = 0; i < keys; ++i)
        apply(text, *history.redo());
    const qint64 redoMs = timer.elapsed();
    const bool redoExact = text == typed;

    std::printf("text: %lld characters, %d typed characters\n", qint64(original.size()), keys);
    std::printf("typing with recording: %lld ms\n", recordMs);
    std::printf("history memory: %.2f MB resident added (%.0f bytes a record)\n", after - before,
                (after - before) * 1024 * 1024 / keys);
    std::printf("%d undos: %lld ms (text back exactly: %s)\n", keys, undoMs, undoExact ? "yes" : "NO");
    std::printf("%d redos: %lld ms (text back exactly: %s)\n", keys, redoMs, redoExact ? "yes" : "NO");
    // The exit status is 0 only when both undo and redo restored their texts exactly.
    return undoExact && redoExact ? 0 : 1;
}
