/*
 * Serves characters by position from a cached block. It loads the neighbouring block when a scan
 * steps one past either end of it, and searches the document otherwise.
 */
#include "editor/documentchars.h"

#include <QTextDocument>

#include <algorithm>

DocumentChars::DocumentChars(const QTextDocument *document) : m_document(document)
{
    // The document's last block ends without a break.
    m_length = std::max(0, document->characterCount() - 1);
    m_block = document->firstBlock();
    m_text = m_block.text();
    m_start = 0;
}

bool DocumentChars::load(int position)
{
    // Positions m_start to end are cached, with end being the break. end + 1 is the next line's
    // first character, and m_start - 1 is the previous line's break.
    const int end = m_start + int(m_text.size()); // where this line's break stands
    QTextBlock next;
    if (position == end + 1)
        next = m_block.next();
    else if (position == m_start - 1)
        next = m_block.previous();
    if (!next.isValid())
        next = m_document->findBlock(position);
    if (!next.isValid())
        return false;
    m_block = next;
    m_text = next.text();
    m_start = next.position();
    return true;
}

QChar DocumentChars::at(int position)
{
    // Counted before the range check, so reads past either end use up budget too.
    ++m_reads;
    if (position < 0 || position >= m_length)
        return QChar();
    if (position < m_start || position > m_start + m_text.size()) {
        if (!load(position))
            return QChar();
    }
    const int offset = position - m_start;
    return offset < m_text.size() ? m_text.at(offset) : QChar(u'\n');
}
