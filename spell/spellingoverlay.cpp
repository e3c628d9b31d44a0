/*
 * Keeps, for one text view, the lexer and context states each block starts in, plus each block's
 * misspelt words, and paints a wave under those words. On paint, pageBlocks finds the visible
 * block range. prepare then carries the start states forward from m_known to the last visible
 * block and marks stale blocks again, both within a time budget. When the budget runs out, a
 * zero-interval single-shot timer calls continueWork on a later turn of the event loop.
 * onContentsChange shifts the per-block vectors, invalidates the edited blocks and lowers m_known;
 * its resume window lets the state walk jump ahead once a block starts as before. Contexts are
 * interned into m_contexts, so each block stores only an index.
 */
#include "spell/spellingoverlay.h"

#include "spell/spellchecker.h"

#include <QAbstractScrollArea>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The view property that holds this overlay as a QObject pointer; of() reads it back, so any code
// holding only the view can reach it.
const char kProperty[] = "lantoraSpelling";
// So many different contexts means the per-line states are no help: start over.
constexpr int kMostContexts = 4096;

// Draws a zigzag of 2 px steps alternating between y-2 and y, widening a span under 2 px so any
// word gets one peak. For example, from=10 and to=16 give points at 12 (y-2), 14 (y) and 16 (y-2);
// the 0.01 slack keeps the last step when rounding leaves x a hair past to.
void drawWave(QPainter &painter, qreal from, qreal to, qreal y)
{
    if (to - from < 2)
        to = from + 2;
    constexpr qreal step = 2.0;
    QPainterPath path(QPointF(from, y));
    bool up = true;
    for (qreal x = from + step; x <= to + 0.01; x += step, up = !up)
        path.lineTo(x, up ? y - step : y);
    painter.drawPath(path);
}

} // namespace

SpellingOverlay::SpellingOverlay(QAbstractScrollArea *view, QTextDocument *document, SpellChecker *checker)
    : ViewOverlay(view), m_view(view), m_document(document), m_checker(checker)
{
    // For a view of any other type, m_blockAt stays empty and paint returns at once. Only the
    // plain view gets m_pageBlocks; for a rich view, pageBlocks hit-tests the bottom-right corner
    // instead.
    if (auto *plain = qobject_cast<QPlainTextEdit *>(view)) {
        m_blockAt = [plain](const QPoint &p) { return plain->cursorForPosition(p).blockNumber(); };
        // A plain layout's block is at least one line tall; a hit test at the bottom would
        // lay out every line it passes.
        m_pageBlocks = [plain] {
            // The floor of 1 keeps a zero font height from dividing by zero, and the +1 counts a
            // partly shown line. For example, a 500 px viewport with 16 px lines gives
            // ceil(31.25)+1 = 33 blocks.
            const qreal line = std::max<qreal>(1.0, QFontMetricsF(plain->document()->defaultFont()).height());
            return int(std::ceil(plain->viewport()->height() / line)) + 1;
        };
        m_caretRect = [plain](int position) {
            QTextCursor c(plain->document());
            c.setPosition(position);
            return plain->cursorRect(c);
        };
    } else if (auto *rich = qobject_cast<QTextEdit *>(view)) {
        m_blockAt = [rich](const QPoint &p) { return rich->cursorForPosition(p).blockNumber(); };
        m_caretRect = [rich](int position) {
            QTextCursor c(rich->document());
            c.setPosition(position);
            return rich->cursorRect(c);
        };
    }
    // Stored as a plain QObject pointer so that of() can recover it with qobject_cast.
    view->setProperty(kProperty, QVariant::fromValue(static_cast<QObject *>(this)));
    // A zero-interval single-shot timer runs continueWork only after pending events, key presses
    // included, have been handled.
    m_continue.setSingleShot(true);
    m_continue.setInterval(0);
    connect(&m_continue, &QTimer::timeout, this, &SpellingOverlay::continueWork);
    connect(document, &QTextDocument::contentsChange, this, &SpellingOverlay::onContentsChange);
    // A repaint is enough here: paint marks again any block whose stored generation differs from
    // the checker's current one.
    connect(checker, &SpellChecker::changed, this, [this] {
        if (m_view)
            m_view->viewport()->update();
    });
    // Sizes the per-block vectors to the document's present block count before any paint reads
    // them.
    reset();
}

SpellingOverlay *SpellingOverlay::of(const QAbstractScrollArea *view)
{
    // Yields null when the view has no such property or it holds some other kind of object.
    return qobject_cast<SpellingOverlay *>(view->property(kProperty).value<QObject *>());
}

void SpellingOverlay::setKind(SourceKind kind)
{
    // A new kind lexes every line differently, so all states and marks are dropped and the whole
    // view is repainted.
    if (kind == m_kind)
        return;
    m_kind = kind;
    reset();
    if (m_view)
        m_view->viewport()->update();
}

void SpellingOverlay::reset()
{
    // After this, only block 0's start state is known: lex 0 and context index 0, which is the
    // default SpellContext.
    m_blockCount = m_document ? m_document->blockCount() : 0;
    m_lexStarts.assign(size_t(m_blockCount), 0);
    m_contextStarts.assign(size_t(m_blockCount), 0);
    m_marks.assign(size_t(m_blockCount), Marks());
    m_contexts = {SpellContext()};
    m_known = 1;
    m_resumeFrom = m_resumeUntil = -1;
    m_continue.stop();
}

// first is the block where the edit starts and lastNew is the block holding the end of the
// inserted text. lastNew - delta is that block's number before the edit. For example, pressing
// Enter in block 5 of 10 gives delta 1, first 5 and lastNew 6.
void SpellingOverlay::onContentsChange(int position, int removed, int added)
{
    Q_UNUSED(removed);
    if (!m_document)
        return;
    const int newCount = m_document->blockCount();
    const int delta = newCount - m_blockCount;
    const int first = m_document->findBlock(position).blockNumber();
    // characterCount includes the final paragraph separator, which no cursor position lies beyond,
    // hence the -1.
    const int lastPosition = std::min(position + added, m_document->characterCount() - 1);
    const int lastNew = m_document->findBlock(std::max(lastPosition, 0)).blockNumber();
    // Numbers that do not fit the old block count cannot be mapped onto the stored vectors, so
    // everything starts over.
    if (first < 0 || lastNew < first || lastNew - delta < first || lastNew - delta >= m_blockCount) {
        reset();
        return;
    }
    // Blocks after the edited ones keep their marks: they are looked at again only if the
    // state they start in turns out different.
    if (delta > 0) {
        // New entries go right after first, because block first keeps its number. Their zero
        // states are never read before prepare fills them, since m_known drops to at most first+1.
        m_lexStarts.insert(m_lexStarts.begin() + first + 1, size_t(delta), 0);
        m_contextStarts.insert(m_contextStarts.begin() + first + 1, size_t(delta), 0);
        m_marks.insert(m_marks.begin() + first + 1, size_t(delta), Marks());
    } else if (delta < 0) {
        // The removed entries are the old blocks after first that were merged into it.
        m_lexStarts.erase(m_lexStarts.begin() + first + 1, m_lexStarts.begin() + first + 1 - delta);
        m_contextStarts.erase(m_contextStarts.begin() + first + 1, m_contextStarts.begin() + first + 1 - delta);
        m_marks.erase(m_marks.begin() + first + 1, m_marks.begin() + first + 1 - delta);
    }
    m_blockCount = newCount;
    // Every block the edit touched is marked as changed, so marksCurrent fails for it and
    // markBlock runs again.
    for (int k = first; k <= lastNew && k < m_blockCount; ++k)
        m_marks[size_t(k)].generation = -1;
    // A window left by an earlier edit stays only where this edit moves nothing inside it:
    // after it, or among the lines that edit already changed.
    const int lastOld = lastNew - delta;
    if (m_resumeFrom >= 0 && first < m_resumeUntil) {
        // first >= m_known-1 means the edit lies where states are being recomputed anyway, and
        // lastOld < m_resumeFrom means nothing before the window's start moved. Only then is the
        // window shifted by delta.
        if (first >= m_known - 1 && lastOld < m_resumeFrom) {
            m_resumeFrom += delta;
            m_resumeUntil += delta;
        } else {
            m_resumeFrom = m_resumeUntil = -1;
        }
    }
    if (first + 1 < m_known) {
        // States after the edited lines stay right if the edited lines end as before.
        m_resumeFrom = lastNew + 1;
        m_resumeUntil = m_known + delta;
        if (m_resumeUntil <= m_resumeFrom)
            m_resumeFrom = m_resumeUntil = -1;
    }
    // Block first's start state comes from block first-1's end, which the edit did not touch, so
    // first+1 is the most that stays known. The result is clamped to at least 1 and at most the
    // block count.
    m_known = std::clamp(std::min(m_known, first + 1), 1, std::max(1, m_blockCount));
}

int SpellingOverlay::internContext(const SpellContext &context)
{
    // Nearly every line ends in a context a line near it ended in: look at the recent ones.
    const int n = int(m_contexts.size());
    // An equal context further back than the last 64 entries is not found and is appended again.
    // Two indices can then stand for equal contexts, which makes index comparisons report a
    // change; kMostContexts bounds this growth.
    for (int i = n - 1; i >= std::max(0, n - 64); --i) {
        if (m_contexts[i] == context)
            return i;
    }
    if (m_contexts[0] == context)
        return 0;
    m_contexts.append(context);
    return n;
}

bool SpellingOverlay::marksCurrent(int block) const
{
    const Marks &m = m_marks[size_t(block)];
    // Marks count as current only when they were made with the checker's present generation and
    // from the start states the block has now.
    return m.generation == m_checker->generation() && m.lex == m_lexStarts[size_t(block)]
           && m.context == m_contextStarts[size_t(block)];
}

void SpellingOverlay::markBlock(int block)
{
    // The states and generation are recorded first, so even a skipped long line counts as current
    // and is not lexed again.
    Marks &m = m_marks[size_t(block)];
    m.bad.clear();
    m.lex = m_lexStarts[size_t(block)];
    m.context = m_contextStarts[size_t(block)];
    m.generation = m_checker->generation();
    const QString text = m_document->findBlockByNumber(block).text();
    if (isLongUncheckedLine(text)) {
        // It has no words to check: lexing it again would only cost a key its time.
        m_checker->tell(QStringLiteral("Pravopis: řádky delší než 20 000 znaků se nekontrolují."));
        return;
    }
    const SpellLine line = spellWords(m_kind, text, SourceState::unpacked(m.lex), m_contexts[m.context]);
    for (const SpellWord &w : line.words) {
        if (!m_checker->isCorrect(text.mid(w.start, w.length), w.lang))
            m.bad.append(w);
    }
}

bool SpellingOverlay::prepare(int first, int last, const QElapsedTimer &clock, bool *changed)
{
    if (!m_document || m_blockCount == 0)
        return true;
    first = std::clamp(first, 0, m_blockCount - 1);
    last = std::clamp(last, first, m_blockCount - 1);
    // Too many distinct contexts: all states are rebuilt from block 0, and the caller repaints.
    if (m_contexts.size() > kMostContexts) {
        reset();
        *changed = true;
    }
    // States up to the last block: each line's end is where the next one starts.
    if (m_known <= last) {
        // The walk resumes from the last block whose start is known and writes the start state of
        // the block after it.
        QTextBlock b = m_document->findBlockByNumber(m_known - 1);
        int sinceCheck = 0;
        while (b.isValid() && m_known <= last) {
            const int k = m_known - 1;
            const SpellLine line = spellWords(m_kind, b.text(), SourceState::unpacked(m_lexStarts[size_t(k)]),
                                              m_contexts[m_contextStarts[size_t(k)]]);
            const quint32 lex = line.lexEnd.packed();
            const int context = internContext(line.end);
            // The new end state is compared with the stored start of the next block before it is
            // overwritten; this equality is what lets the walk jump across the resume window.
            const bool same = m_lexStarts[size_t(k + 1)] == lex && m_contextStarts[size_t(k + 1)] == context;
            m_lexStarts[size_t(k + 1)] = lex;
            m_contextStarts[size_t(k + 1)] = context;
            ++m_known;
            // Reaching the window's end means every state in it was recomputed, so the window is
            // dropped.
            if (m_known >= m_resumeUntil) {
                m_resumeFrom = m_resumeUntil = -1;
            } else if (m_known - 1 >= m_resumeFrom && m_resumeFrom >= 0 && same) {
                m_known = m_resumeUntil;
                m_resumeFrom = m_resumeUntil = -1;
                break;
            }
            b = b.next();
            // The clock is read only once every 64 blocks. On running out, m_known stays where the
            // walk got to, and the next call continues from there.
            if (++sinceCheck == 64) {
                sinceCheck = 0;
                if (clock.elapsed() >= m_budgetMs)
                    return false;
            }
        }
    }
    // Only stale blocks are marked again. Those whose bad list did not actually change leave the
    // changed range alone, so they cause no extra repaint.
    for (int k = first; k <= last; ++k) {
        if (marksCurrent(k))
            continue;
        const QVector<SpellWord> before = m_marks[size_t(k)].bad;
        markBlock(k);
        if (!(before == m_marks[size_t(k)].bad)) {
            *changed = true;
            m_changedFirst = std::min(m_changedFirst, k);
            m_changedLast = std::max(m_changedLast, k);
        }
        // When the time runs out on the last block, all the work is already done, so true is
        // returned.
        if (clock.elapsed() >= m_budgetMs && k < last)
            return false;
    }
    return true;
}

void SpellingOverlay::pageBlocks(int *first, int *last) const
{
    // first is the block at the viewport's top-left. last is either first plus the page estimate,
    // clamped to the final block, or the block at the bottom-right corner.
    const QWidget *viewport = m_view->viewport();
    *first = m_blockAt(QPoint(0, 0));
    *last = m_pageBlocks ? std::min(*first + m_pageBlocks(), m_blockCount - 1)
                         : m_blockAt(QPoint(viewport->width() - 1, viewport->height() - 1));
}

void SpellingOverlay::paint(QPainter &painter, const QRect &area)
{
    // Style sheets and scripts are never underlined, and neither is a view that is not one of the
    // two text edits.
    if (!m_view || !m_document || !m_blockAt || m_kind == SourceKind::Css || m_kind == SourceKind::JavaScript)
        return;
    int first = 0;
    int last = 0;
    pageBlocks(&first, &last);
    QElapsedTimer clock;
    clock.start();
    bool changed = false;
    // Whatever the budget did not cover is finished by continueWork after the timer fires.
    if (!prepare(first, last, clock, &changed))
        m_continue.start();
    // Marks may have changed on blocks this paint does not cover; those rows get their own
    // repaint.
    const QRect dirty = changedArea();
    if (!area.contains(dirty))
        m_view->viewport()->update(dirty); // marks changed on lines outside the painted part

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor(220, 0, 0), 1.0));
    painter.setBrush(Qt::NoBrush);
    const int right = m_view->viewport()->width();
    QTextBlock block = m_document->findBlockByNumber(std::clamp(first, 0, std::max(0, m_blockCount - 1)));
    for (int k = first; k <= last && block.isValid(); ++k, block = block.next()) {
        // Blocks not reached yet, or with stale marks, are left bare rather than drawn with old
        // positions.
        if (k >= m_known || !marksCurrent(k))
            continue;
        const QVector<SpellWord> &bad = m_marks[size_t(k)].bad;
        if (bad.isEmpty())
            continue;
        // One look-up of where the block is; the words are placed by its own layout, as a
        // view's look-up walks every block from the top of the page.
        const QTextLayout *layout = block.layout();
        const QRect start = m_caretRect(block.position());
        if (!layout || layout->lineCount() == 0) {
            continue;
        }
        const QTextLine firstLine = layout->lineAt(0);
        // This is the offset from the layout's coordinates to the viewport's, taken from the caret
        // rectangle at the block's start.
        const qreal dx = start.left() - firstLine.cursorToX(0);
        const qreal dy = start.top() - firstLine.y();
        for (const SpellWord &w : bad) {
            const QTextLine a = layout->lineForTextPosition(w.start);
            const QTextLine b = layout->lineForTextPosition(w.start + w.length);
            if (!a.isValid())
                continue;
            // The baseline sits 1.5 px above the line's bottom. The 4 px slack above the area lets
            // a wave whose peaks rise 2 px still be drawn.
            const qreal y = dy + a.y() + a.height() - 1.5;
            if (y < area.top() - 4 || y - a.height() > area.bottom())
                continue;
            const qreal from = dx + a.cursorToX(w.start);
            // A word that wraps onto the next line gets its wave on the first line only, running
            // to the viewport's right edge.
            const qreal to = b.isValid() && b.lineNumber() == a.lineNumber() ? dx + b.cursorToX(w.start + w.length) : right;
            drawWave(painter, from, to, y);
        }
    }
    painter.restore();
}

// Does the same work as paint without drawing, then repaints only the rows whose marks changed;
// paint draws them.
void SpellingOverlay::continueWork()
{
    if (!m_view)
        return;
    int first = 0;
    int last = 0;
    pageBlocks(&first, &last);
    QElapsedTimer clock;
    clock.start();
    bool changed = false;
    if (!prepare(first, last, clock, &changed))
        m_continue.start();
    m_view->viewport()->update(changedArea());
}

QRect SpellingOverlay::changedArea()
{
    // Reads the range and clears it. A range that is empty, or that points past the present block
    // count, yields an empty rectangle.
    const int from = m_changedFirst;
    const int to = m_changedLast;
    m_changedFirst = std::numeric_limits<int>::max();
    m_changedLast = -1;
    if (!m_view || !m_document || to < from || to >= m_blockCount)
        return QRect();
    const QTextBlock a = m_document->findBlockByNumber(from);
    const QTextBlock b = m_document->findBlockByNumber(to);
    const int top = m_caretRect(a.position()).top();
    // b.length()-1 is the position of the last block's paragraph separator, so the bottom is taken
    // from its last line.
    const int bottom = m_caretRect(b.position() + b.length() - 1).bottom();
    return QRect(0, top, m_view->viewport()->width(), bottom - top + 1).intersected(m_view->viewport()->rect());
}

std::optional<SpellingOverlay::Misspelt> SpellingOverlay::misspeltAt(int position)
{
    if (!m_document || m_blockCount == 0 || m_kind == SourceKind::Css || m_kind == SourceKind::JavaScript)
        return std::nullopt;
    const QTextBlock block = m_document->findBlock(position);
    if (!block.isValid())
        return std::nullopt;
    const int k = block.blockNumber();
    QElapsedTimer unlimited;
    unlimited.start();
    const int budget = m_budgetMs;
    // The budget is lifted so this block is prepared completely now, even when that means walking
    // states from m_known all the way down to it.
    m_budgetMs = std::numeric_limits<int>::max();
    bool changed = false;
    prepare(k, k, unlimited, &changed);
    m_budgetMs = budget;
    const int offset = position - block.position();
    for (const SpellWord &w : m_marks[size_t(k)].bad) {
        // The test uses <= on the end, so a position just after a word's last letter still finds
        // that word.
        if (offset >= w.start && offset <= w.start + w.length)
            return Misspelt{block.position() + w.start, w.length, block.text().mid(w.start, w.length), w.lang};
    }
    return std::nullopt;
}

QVector<SpellingOverlay::Misspelt> SpellingOverlay::shownMisspelt() const
{
    QVector<Misspelt> out;
    if (!m_view || !m_document || m_blockCount == 0)
        return out;
    int first = 0;
    int last = 0;
    pageBlocks(&first, &last);
    QTextBlock block = m_document->findBlockByNumber(first);
    // The view is not prepared here, so only blocks already walked and with current marks
    // contribute.
    for (int k = first; k <= last && k < m_known && block.isValid(); ++k, block = block.next()) {
        if (!marksCurrent(k))
            continue;
        for (const SpellWord &w : m_marks[size_t(k)].bad)
            out.append(Misspelt{block.position() + w.start, w.length, block.text().mid(w.start, w.length), w.lang});
    }
    return out;
}
