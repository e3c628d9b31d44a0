#include "colour/viewportcolouring.h"

#include "colour/lazyhighlighter.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

namespace {
const char kProperty[] = "lantoraHighlighter";
}

ViewportColouring::ViewportColouring(QAbstractScrollArea *view, LazyHighlighter *highlighter, BlockAt blockAt,
                                     PageBlocks pageBlocks)
    : QObject(view), m_view(view), m_highlighter(highlighter), m_blockAt(std::move(blockAt)),
      m_pageBlocks(std::move(pageBlocks))
{
    view->viewport()->installEventFilter(this);
    view->installEventFilter(this);
    QWidget *viewport = view->viewport();
    connect(highlighter, &LazyHighlighter::statesReady, viewport, [viewport] { viewport->update(); });
    takeBackground();
}

LazyHighlighter *ViewportColouring::attach(QAbstractScrollArea *view, QTextDocument *document, BlockAt blockAt,
                                          PageBlocks pageBlocks)
{
    if (LazyHighlighter *existing = highlighterOf(view))
        return existing;
    auto *highlighter = new LazyHighlighter(document, view);
    new ViewportColouring(view, highlighter, std::move(blockAt), std::move(pageBlocks));
    view->setProperty(kProperty, QVariant::fromValue(static_cast<QObject *>(highlighter)));
    return highlighter;
}

LazyHighlighter *ViewportColouring::attach(QPlainTextEdit *view)
{
    // A plain layout's block is at least one line of the document's font tall.
    const auto pageBlocks = [view] {
        const qreal line = std::max<qreal>(1.0, QFontMetricsF(view->document()->defaultFont()).height());
        return int(std::ceil(view->viewport()->height() / line)) + 2;
    };
    const auto blockAt = [view](const QPoint &p) {
        // The top line is where the view's own scrolling put it; a hit test would lay it out
        // once more before its colours throw that layout away.
        if (p.y() <= 0)
            return view->document()->findBlockByLineNumber(view->verticalScrollBar()->value()).blockNumber();
        return view->cursorForPosition(p).blockNumber();
    };
    return attach(view, view->document(), blockAt, pageBlocks);
}

LazyHighlighter *ViewportColouring::attach(QTextEdit *view)
{
    return attach(view, view->document(), [view](const QPoint &p) { return view->cursorForPosition(p).blockNumber(); },
                  PageBlocks());
}

LazyHighlighter *ViewportColouring::highlighterOf(const QAbstractScrollArea *view)
{
    return qobject_cast<LazyHighlighter *>(view->property(kProperty).value<QObject *>());
}

void ViewportColouring::takeBackground()
{
    const QColor base = m_view->palette().color(QPalette::Base);
    if (base != m_highlighter->palette().background())
        m_highlighter->setPalette(SourcePalette(base));
}

bool ViewportColouring::eventFilter(QObject *watched, QEvent *event)
{
    // The view sends events while it is being destroyed, when it may no longer be looked at
    // as a scroll area: only the two events below need it, and they never come then.
    if (event->type() != QEvent::PaletteChange && event->type() != QEvent::Paint)
        return QObject::eventFilter(watched, event);
    if (!m_view)
        return false;
    if (watched == m_view && event->type() == QEvent::PaletteChange) {
        takeBackground();
    } else if (event->type() == QEvent::Paint && watched == m_view->viewport()
               && m_highlighter->kind() != SourceKind::None) {
        // The whole visible page, so that a line whose colours follow from an edit above
        // it is repainted too; the painted part without a second paint.
        const QRect area = static_cast<QPaintEvent *>(event)->rect();
        const QRect page = m_view->viewport()->rect();
        const int first = m_blockAt(QPoint(0, 0));
        int last = 0;
        int paintingFirst = 0;
        int paintingLast = 0;
        if (m_pageBlocks) {
            // A hit test lays out every line it passes, and new colours throw that layout
            // away: on a page scrolled into view each line would be laid out twice. Colour as
            // many lines as the page can hold instead; those below it are not seen.
            last = first + m_pageBlocks();
            if (area.contains(page)) {
                paintingFirst = first;
                paintingLast = last;
            } else {
                paintingFirst = m_blockAt(area.topLeft());
                paintingLast = m_blockAt(area.bottomLeft());
            }
        } else {
            paintingFirst = m_blockAt(area.topLeft());
            paintingLast = m_blockAt(area.bottomLeft());
            last = m_blockAt(QPoint(0, page.height() - 1));
        }
        m_highlighter->prepare(std::min(first, paintingFirst), std::max(last, paintingLast) + 1, paintingFirst,
                               paintingLast);
    }
    return QObject::eventFilter(watched, event);
}
