#include "editor/screenglyphs.h"

#include "editor/longlinelayouts.h"
#include "editor/textview.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

ScreenGlyphs::ScreenGlyphs(PlainView *view) : QObject(view), m_view(view)
{
    // Not during the paint that found too many: the relayout asks for repaints of its own.
    m_release.setSingleShot(true);
    m_release.setInterval(0);
    connect(&m_release, &QTimer::timeout, this, &ScreenGlyphs::release);
    QTextDocument *document = view->document();
    m_blockCount = document->blockCount();
    connect(document, &QTextDocument::contentsChange, this, &ScreenGlyphs::onContentsChange);
}

void ScreenGlyphs::keepVisible()
{
    const auto keep = [this](const QTextBlock &block) {
        QTextLayout *layout = block.layout();
        if (!layout->cacheEnabled()) {
            layout->setCacheEnabled(true);
            m_kept.push_back(block.blockNumber());
        }
    };
    // Before a line's geometry is asked for: that lays a line scrolled into view out, and
    // the glyphs of that layout are the ones to keep.
    const int height = m_view->viewport()->height();
    const QPointF offset = m_view->contentOffset();
    const QTextBlock first = m_view->firstVisibleBlock();
    QTextBlock block = first;
    int shown = 0;
    for (; block.isValid(); block = block.next(), ++shown) {
        keep(block);
        if (m_view->blockBoundingGeometry(block).translated(offset).top() > height)
            break;
    }
    // A page either way too: paging lays those out before the paint that shows them.
    for (int n = 0; n < shown && block.isValid(); ++n, block = block.next())
        keep(block);
    block = first.previous();
    for (int n = 0; n < shown && block.isValid(); ++n, block = block.previous())
        keep(block);
    if (m_kept.size() > kKept && !m_release.isActive())
        m_release.start();
}

void ScreenGlyphs::onContentsChange(int position, int, int added)
{
    QTextDocument *document = m_view->document();
    const int count = document->blockCount();
    const int delta = count - m_blockCount;
    m_blockCount = count;
    if (delta == 0)
        return;
    // As the document does it: the lines after the first edited one up to the last it had
    // are gone (their layouts with them), the lines after those move by the difference.
    const int first = document->findBlock(position).blockNumber();
    const int lastNew = document->findBlock(std::min(position + added, document->characterCount() - 1)).blockNumber();
    const int lastOld = lastNew - delta;
    std::deque<int> kept;
    for (const int line : m_kept) {
        if (line <= first)
            kept.push_back(line);
        else if (line > lastOld)
            kept.push_back(line + delta);
    }
    m_kept.swap(kept);
}

void ScreenGlyphs::release()
{
    QTextDocument *document = m_view->document();
    while (m_kept.size() > kKept) {
        const QTextBlock block = document->findBlockByNumber(m_kept.front());
        m_kept.pop_front();
        // Long lines keep their glyphs for good.
        if (!block.isValid() || block.length() > LongLineLayouts::kLongLine)
            continue;
        QTextLayout *layout = block.layout();
        layout->setCacheEnabled(false);
        // A line flagged ahead but never laid out holds nothing to give back; laying it out
        // now would only cost a repaint of the whole view.
        if (layout->lineCount() > 0)
            document->markContentsDirty(block.position(), block.length());
    }
}
