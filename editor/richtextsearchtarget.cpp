#include "editor/richtextsearchtarget.h"

#include "editor/richtextbox.h"

#include <QTextDocument>

RichTextSearchTarget::RichTextSearchTarget(RichTextBox &box) : m_box(box) {}

RichTextSearchTarget::~RichTextSearchTarget()
{
    while (m_batchDepth > 0)
        endBatch();
}

QTextBlock RichTextSearchTarget::block(int line) const
{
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
    return int(m_box.GetLineFromChar(position));
}

qint64 RichTextSearchTarget::lineStart(int line) const
{
    const QTextBlock b = block(line);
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
    m_last = QTextBlock(); // blocks may split or merge
    m_box.replaceRange(position, length, text);
}

void RichTextSearchTarget::beginBatch()
{
    if (m_batchDepth++ == 0) {
        // Inside one edit block the document lays itself out once, at its end.
        m_batch = QTextCursor(m_box.document());
        m_batch.beginEditBlock();
    }
}

void RichTextSearchTarget::endBatch()
{
    if (m_batchDepth > 0 && --m_batchDepth == 0)
        m_batch.endEditBlock();
}
