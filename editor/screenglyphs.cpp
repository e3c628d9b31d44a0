#include "editor/screenglyphs.h"

#include "editor/longlinelayouts.h"
#include "editor/textview.h"

#include <QTextDocument>
#include <QTextLayout>

ScreenGlyphs::ScreenGlyphs(PlainView *view) : QObject(view), m_view(view)
{
    // Not during the paint that found too many: the relayout asks for repaints of its own.
    m_release.setSingleShot(true);
    m_release.setInterval(0);
    connect(&m_release, &QTimer::timeout, this, &ScreenGlyphs::release);
}

void ScreenGlyphs::keepVisible()
{
    const auto keep = [this](const QTextBlock &block) {
        QTextLayout *layout = block.layout();
        if (!layout->cacheEnabled()) {
            layout->setCacheEnabled(true);
            m_kept.push_back(block);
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

void ScreenGlyphs::release()
{
    QTextDocument *document = m_view->document();
    while (m_kept.size() > kKept) {
        const QTextBlock block = m_kept.front();
        m_kept.pop_front();
        // A removed line's slot may hold another line by now: at worst that one is shaped
        // again at its next paint. Long lines keep their glyphs for good.
        if (!block.isValid() || block.document() != document
            || block.length() > LongLineLayouts::kLongLine)
            continue;
        block.layout()->setCacheEnabled(false);
        document->markContentsDirty(block.position(), block.length());
    }
}
