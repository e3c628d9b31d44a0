/*
 * Feeds a long text into a QPlainTextEdit one slice per tick of a zero-interval timer. start
 * resets the box and inserts the first slice directly. Each step appends the next run of whole
 * lines at the document's end. The last step restores undo and editing and emits finished. m_text
 * and m_done carry the progress between ticks.
 */
#include "tags/textfeed.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// About a twentieth of a second of layout on a slow machine.
constexpr qsizetype kSlice = 64 * 1024;

} // namespace

// Counts characters between newlines: "ab\ncde" gives 3. The loop also runs at start == size, so a
// text ending in "\n" adds a final empty line of length 0.
qsizetype TextFeed::longestLine(const QString &text)
{
    qsizetype longest = 0;
    qsizetype start = 0;
    const qsizetype size = text.size();
    while (start <= size) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = size;
        longest = qMax(longest, end - start);
        start = end + 1;
    }
    return longest;
}

TextFeed::TextFeed(QPlainTextEdit *box) : QObject(box), m_box(box)
{
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &TextFeed::step);
}

void TextFeed::start(QString text)
{
    // Stopping first makes a second start during a feed safe: the unsent rest of the old text is
    // dropped.
    m_timer.stop();
    m_text = std::move(text);
    m_done = 0;
    // With undo off, the slices build no history; it is turned back on only after the last slice.
    m_box->document()->setUndoRedoEnabled(false);
    m_box->clear();
    m_box->setReadOnly(true);
    m_timer.start();
    step();
}

void TextFeed::step()
{
    // With m_done at 0 and a text of 200,000 characters, end is first 65,536 and then moves just
    // past the next newline, so a line that crosses the slice boundary goes in whole.
    qsizetype end = qMin(m_done + kSlice, m_text.size());
    if (end < m_text.size()) {
        // Whole lines only, so a line is laid out once.
        const qsizetype lineEnd = m_text.indexOf(QLatin1Char('\n'), end);
        end = lineEnd < 0 ? m_text.size() : lineEnd + 1;
    }
    QTextCursor cursor(m_box->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringView(m_text).mid(m_done, end - m_done).toString());
    m_done = end;
    if (m_done < m_text.size())
        return;
    m_timer.stop();
    m_text.clear();
    m_box->document()->setUndoRedoEnabled(true);
    m_box->setReadOnly(false);
    m_box->moveCursor(QTextCursor::Start);
    emit finished();
}
