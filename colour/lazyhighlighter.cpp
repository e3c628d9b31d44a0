/*
 * Keeps a lexer end state for each block of a QTextDocument and colours blocks only when a view
 * asks for them through prepare(). States are valid for blocks below m_validUntil. An edit cuts
 * that back to its first line and leaves a resume window, so relexing jumps ahead as soon as an
 * edited line ends in its old state. prepare() advances the states up to the requested range
 * within a time budget, colours each requested line from the best state known, and gives the
 * layout a single dirty range. If the budget ran out, a zero-interval timer keeps lexing and
 * statesReady asks for a repaint.
 */
#include "colour/lazyhighlighter.h"

#include "editor/formatonlychange.h"

#include <QAbstractTextDocumentLayout>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <limits>

namespace {
// Lines longer than this are lexed only for their end state and get no colours.
constexpr int kLongestColouredLine = 20000;
}

LazyHighlighter::LazyHighlighter(QTextDocument *document, QObject *parent)
    : QObject(parent), m_document(document)
{
    setPalette(SourcePalette());
    // The single-shot zero-interval timer runs continueStates() in a later turn of the event loop,
    // so input and painting happen in between.
    m_continue.setSingleShot(true);
    m_continue.setInterval(0);
    connect(&m_continue, &QTimer::timeout, this, &LazyHighlighter::continueStates);
    connect(document, &QTextDocument::contentsChange, this, &LazyHighlighter::onContentsChange);
    resetStates();
}

void LazyHighlighter::setKind(SourceKind kind)
{
    if (kind == m_kind)
        return;
    // The colours of the old kind are taken off before the states are reset for the new kind.
    clearAllFormats();
    m_kind = kind;
    resetStates();
    emit statesReady();
}

void LazyHighlighter::setPalette(const SourcePalette &palette)
{
    m_palette = palette;
    m_formats.resize(kSourceTokenCount);
    for (int t = 0; t < kSourceTokenCount; ++t) {
        QTextCharFormat format;
        const QColor colour = palette.colour(SourceToken(t));
        if (colour.isValid())
            format.setForeground(colour);
        m_formats[t] = format;
    }
    // Zeroing every applied mark makes each line recolour on its next prepare() even though its
    // start state has not changed, so the new colours reach lines that were already coloured.
    std::fill(m_applied.begin(), m_applied.end(), 0);
    emit statesReady();
}

void LazyHighlighter::resetStates()
{
    m_blockCount = m_document ? m_document->blockCount() : 0;
    m_ends.assign(size_t(m_blockCount), 0);
    m_applied.assign(size_t(m_blockCount), 0);
    m_formatted.assign(size_t(m_blockCount), 0);
    m_validUntil = 0;
    // -1 means there is no resume window.
    m_resumeFrom = m_resumeUntil = -1;
    m_pendingLast = -1;
    m_continue.stop();
}

SourceState LazyHighlighter::stateBefore(int blockNumber) const
{
    // Block 0, and any block outside the arrays, starts from the default state. A stored value
    // above m_validUntil may be stale, and callers judge that themselves.
    if (blockNumber <= 0 || blockNumber - 1 >= int(m_ends.size()))
        return SourceState{};
    return SourceState::unpacked(m_ends[size_t(blockNumber - 1)]);
}

void LazyHighlighter::onContentsChange(int position, int removed, int added)
{
    Q_UNUSED(removed);
    if (!m_document)
        return;
    const int newCount = m_document->blockCount();
    const int delta = newCount - m_blockCount;
    const int first = m_document->findBlock(position).blockNumber();
    // characterCount() includes the final paragraph separator, so subtracting 1 keeps the end
    // position inside the document.
    const int lastPosition = std::min(position + added, m_document->characterCount() - 1);
    const int lastNew = m_document->findBlock(std::max(lastPosition, 0)).blockNumber();
    const int lastOld = lastNew - delta;
    // When the numbering does not add up, every state is forgotten. Which layouts hold colours is
    // then unknown, so all blocks are flagged and a later clear visits each of them.
    if (first < 0 || lastNew < first || lastOld < first || lastOld >= m_blockCount) {
        resetStates();
        std::fill(m_formatted.begin(), m_formatted.end(), 1); // not known any more
        return;
    }
    // The blocks at either end of the change may have kept an old layout; new ones have none.
    const char formatted = std::any_of(m_formatted.begin() + first, m_formatted.begin() + lastOld + 1,
                                       [](char f) { return f != 0; });
    const int oldValid = m_validUntil;
    // The old end state of the change's last line is saved before the arrays shift.
    const quint32 oldEnd = m_ends[size_t(lastOld)];

    // Entries are inserted or erased at first, so every old entry from first onwards moves by
    // delta and the old lastOld entry lands on lastNew.
    if (delta > 0) {
        m_ends.insert(m_ends.begin() + first, size_t(delta), 0);
        m_applied.insert(m_applied.begin() + first, size_t(delta), 0);
        m_formatted.insert(m_formatted.begin() + first, size_t(delta), 0);
    } else if (delta < 0) {
        m_ends.erase(m_ends.begin() + first, m_ends.begin() + first - delta);
        m_applied.erase(m_applied.begin() + first, m_applied.begin() + first - delta);
        m_formatted.erase(m_formatted.begin() + first, m_formatted.begin() + first - delta);
    }
    m_blockCount = newCount;
    std::fill(m_applied.begin() + first, m_applied.begin() + lastNew + 1, 0);
    // Only the two end blocks existed before the edit and may keep old colours; the inner new
    // blocks were inserted with 0.
    m_formatted[size_t(first)] = m_formatted[size_t(lastNew)] = formatted;

    // The window left by an earlier edit moves with the text or shrinks to after this one.
    if (m_resumeFrom >= 0 && first < m_resumeUntil) {
        if (lastOld < m_resumeFrom) {
            m_resumeFrom += delta;
            m_resumeUntil += delta;
        } else {
            m_resumeFrom = lastNew;
            m_resumeUntil += delta;
        }
        if (m_resumeUntil <= m_resumeFrom)
            m_resumeFrom = m_resumeUntil = -1;
    }
    // Only an edit inside the known states moves m_validUntil back; an edit beyond them leaves it
    // as it is.
    if (first < oldValid) {
        m_validUntil = first;
        if (lastOld < oldValid) {
            // Lines after this edit ended in known states; they stay right if the edited
            // lines end as before. An earlier window is dropped for this nearer one.
            m_ends[size_t(lastNew)] = oldEnd;
            m_resumeFrom = lastNew;
            m_resumeUntil = oldValid + delta;
        }
    }
    // Keeps m_validUntil within a document that has shrunk.
    m_validUntil = std::min(m_validUntil, m_blockCount);
}

bool LazyHighlighter::advanceStates(int lastBlock, const QElapsedTimer &clock)
{
    if (m_validUntil > lastBlock)
        return true;
    QTextBlock block = m_document->findBlockByNumber(m_validUntil);
    SourceState state = stateBefore(m_validUntil);
    int sinceCheck = 0;
    while (block.isValid() && m_validUntil <= lastBlock) {
        const int k = m_validUntil;
        state = lineEndState(m_kind, block.text(), state);
        const quint32 packed = state.packed();
        // Ending in the stored state inside the window proves every state up to m_resumeUntil
        // unchanged, so lexing jumps there and restarts from the state stored before it.
        if (k >= m_resumeFrom && k < m_resumeUntil && m_ends[size_t(k)] == packed) {
            m_validUntil = m_resumeUntil;
            m_resumeFrom = m_resumeUntil = -1;
            if (m_validUntil > lastBlock)
                return true;
            block = m_document->findBlockByNumber(m_validUntil);
            state = stateBefore(m_validUntil);
            continue;
        }
        m_ends[size_t(k)] = packed;
        ++m_validUntil;
        if (m_validUntil >= m_resumeUntil)
            m_resumeFrom = m_resumeUntil = -1;
        block = block.next();
        // The clock is read only every 256 lines to keep its cost down. When time runs out, the
        // return value says whether the range was reached all the same.
        if (++sinceCheck == 256) {
            sinceCheck = 0;
            if (clock.elapsed() >= m_budgetMs)
                return m_validUntil > lastBlock;
        }
    }
    return true;
}

void LazyHighlighter::prepare(int firstBlock, int lastBlock, int paintingFirst, int paintingLast)
{
    if (!m_document || m_kind == SourceKind::None || m_blockCount == 0)
        return;
    firstBlock = std::clamp(firstBlock, 0, m_blockCount - 1);
    lastBlock = std::clamp(lastBlock, firstBlock, m_blockCount - 1);
    QElapsedTimer clock;
    clock.start();
    // Only the states before firstBlock are needed here; the requested lines themselves are lexed
    // while they are coloured.
    const bool ready = advanceStates(firstBlock - 1, clock);

    // The layout hears of all new colours at once: a rich layout redoes its flow per call.
    int dirtyFrom = std::numeric_limits<int>::max();
    int dirtyTo = -1;
    bool quiet = true;
    QTextBlock block = m_document->findBlockByNumber(firstBlock);
    for (int k = firstBlock; k <= lastBlock && block.isValid(); ++k, block = block.next()) {
        // Block m_validUntil still has a known start state, which is the end state of the block
        // before it.
        const bool known = k <= m_validUntil;
        const SourceState start = stateBefore(k);
        // The +1 keeps a packed state of 0 distinct from the 0 that marks an unknown start.
        const quint32 mark = start.packed() + 1;
        // A line is skipped only if its colours came from the same start state and its end state
        // is already recorded.
        if (known && k < m_validUntil && m_applied[size_t(k)] == mark)
            continue;
        // A minified page or script holds megabytes on one line: its colours would be
        // hundreds of thousands of ranges, laid out and drawn again at every key on it.
        const LineColouring colouring = block.length() > kLongestColouredLine
                                            ? LineColouring{{}, lineEndState(m_kind, block.text(), start)}
                                            : colourLine(m_kind, block.text(), start);
        m_formatted[size_t(k)] = 1;
        if (applyFormats(block, colouring)) {
            dirtyFrom = std::min(dirtyFrom, block.position());
            dirtyTo = block.position() + block.length();
            // The repaint signal is suppressed only if every line whose colours changed lies in
            // the range being painted.
            quiet = quiet && k >= paintingFirst && k <= paintingLast;
        }
        // A line coloured from an unknown start state is marked 0, so it is recoloured once the
        // states reach it.
        m_applied[size_t(k)] = known ? mark : 0;
        // Here the colouring's end state is the line's true end state, so the states advance
        // without lexing the line a second time.
        if (known && k == m_validUntil) {
            // Advancing through the shown lines keeps the resume window's promise too.
            const quint32 packed = colouring.end.packed();
            if (k >= m_resumeFrom && k < m_resumeUntil && m_ends[size_t(k)] == packed) {
                m_validUntil = m_resumeUntil;
                m_resumeFrom = m_resumeUntil = -1;
            } else {
                m_ends[size_t(k)] = packed;
                ++m_validUntil;
                if (m_validUntil >= m_resumeUntil)
                    m_resumeFrom = m_resumeUntil = -1;
            }
        }
    }
    if (dirtyTo >= 0) {
        // Colours change no geometry; lines being painted need no second paint.
        const QSignalBlocker blocker(quiet ? m_document->documentLayout() : nullptr);
        const FormatOnlyChange formatOnly(m_document);
        m_document->markContentsDirty(dirtyFrom, dirtyTo - dirtyFrom);
    }
    if (!ready) {
        // The furthest block any view asked for is kept until the states reach it.
        m_pendingLast = std::max(m_pendingLast, lastBlock);
        m_continue.start();
    }
}

void LazyHighlighter::continueStates()
{
    if (!m_document || m_kind == SourceKind::None || m_pendingLast < 0)
        return;
    QElapsedTimer clock;
    clock.start();
    // The cap covers a document that shrank since prepare(). As in prepare(), only the states
    // before the wanted last block are lexed.
    const int wanted = std::min(m_pendingLast, m_blockCount - 1);
    if (advanceStates(wanted - 1, clock)) {
        m_pendingLast = -1;
        // Lines coloured from stale states carry an applied mark of 0, so the repaint this
        // triggers recolours them.
        emit statesReady();
    } else {
        m_continue.start();
    }
}

bool LazyHighlighter::applyFormats(const QTextBlock &block, const LineColouring &colouring)
{
    QVector<QTextLayout::FormatRange> ranges;
    ranges.reserve(colouring.spans.size());
    for (const SourceSpan &span : colouring.spans) {
        QTextLayout::FormatRange range;
        range.start = span.start;
        range.length = span.length;
        range.format = m_formats[int(span.token)];
        ranges.append(range);
    }
    QTextLayout *layout = block.layout();
    // Comparing with the layout's current formats avoids a relayout when nothing changed, which
    // includes an empty colouring on a block that has no formats.
    if (layout->formats() == ranges)
        return false;
    layout->setFormats(ranges);
    return true;
}

void LazyHighlighter::clearAllFormats()
{
    if (!m_document)
        return;
    for (size_t k = 0; k < m_formatted.size(); ++k) {
        // Only flagged blocks are visited, because asking any other block for its layout would
        // create one.
        if (!m_formatted[k])
            continue;
        m_formatted[k] = 0;
        const QTextBlock block = m_document->findBlockByNumber(int(k));
        QTextLayout *layout = block.isValid() ? block.layout() : nullptr;
        // The block is marked dirty only if it really held formats.
        if (layout && !layout->formats().isEmpty()) {
            layout->clearFormats();
            const FormatOnlyChange formatOnly(m_document);
            m_document->markContentsDirty(block.position(), block.length());
        }
    }
}
