/*
 * Adapts a RichTextBox to line-based searching: lines are document blocks, and a line's model
 * start is its block's position plus its number. The last block reached is cached, so stepping
 * line by line moves to a neighbour instead of a fresh lookup.
 */
#include "editor/richtextsearchtarget.h"

#include "editor/richtextbox.h"

#include <QTextDocument>

RichTextSearchTarget::RichTextSearchTarget(RichTextBox &box) : m_box(box) {}

// Destroying the target destroys any EditBlocks still open, ending their batches.
RichTextSearchTarget::~RichTextSearchTarget() = default;

QTextBlock RichTextSearchTarget::block(int line) const
{
    // The cached block serves the same line or a neighbour; any other line is looked up by number.
    if (m_last.isValid()) {
        const int at = m_last.blockNumber();
        if (at == line)
            return m_last;
        if (at + 1 == line)
            return m_last = m_last.next();
        if (at - 1 == line)
            return m_last = m_last.previous();
    }
    return m_last = m_box.document()->findBlockByNumber(line);
}

int RichTextSearchTarget::lineCount() const
{
    return m_box.document()->blockCount();
}

int RichTextSearchTarget::lineOf(qint64 position) const
{
    if (m_last.isValid()) {
        const qint64 start = qint64(m_last.position()) + m_last.blockNumber();
        if (position >= start && position <= start + m_last.length()) // its CR LF included
            return m_last.blockNumber();
    }
    return int(m_box.GetLineFromChar(position));
}

qint64 RichTextSearchTarget::lineStart(int line) const
{
    const QTextBlock b = block(line);
    // A line past the last starts at the end of the text.
    return b.isValid() ? qint64(b.position()) + b.blockNumber() : m_box.textLength();
}

QString RichTextSearchTarget::lineText(int line) const
{
    return block(line).text();
}

qint64 RichTextSearchTarget::textLength() const
{
    return m_box.textLength();
}

qint64 RichTextSearchTarget::selStart() const
{
    return m_box.SelStart();
}

qint64 RichTextSearchTarget::selLength() const
{
    return m_box.SelLength();
}

void RichTextSearchTarget::select(qint64 start, qint64 length)
{
    m_box.setSelStart(start);
    m_box.setSelLength(length);
}

void RichTextSearchTarget::replace(qint64 position, qint64 length, const QString &text)
{
    // A replacement inside the last line read keeps its block (and the next search fast);
    // one with line breaks may split or merge blocks.
    const bool insideLine = m_last.isValid() && position >= lineStart(m_last.blockNumber())
        && position + length <= lineStart(m_last.blockNumber()) + m_last.length() - 1;
    if (!insideLine || text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')))
        m_last = QTextBlock();
    m_box.replaceRange(position, length, text);
}

void RichTextSearchTarget::beginBatch()
{
    m_batches.push_back(std::make_unique<RichTextBox::EditBlock>(m_box));
}

void RichTextSearchTarget::endBatch()
{
    if (!m_batches.empty())
        m_batches.pop_back();
}
