#include "colour/viewportcolouring.h"

#include "colour/lazyhighlighter.h"

#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextEdit>

#include <algorithm>

namespace {
const char kProperty[] = "lantoraHighlighter";
}

ViewportColouring::ViewportColouring(QAbstractScrollArea *view, LazyHighlighter *highlighter, BlockAt blockAt)
    : QObject(view), m_view(view), m_highlighter(highlighter), m_blockAt(std::move(blockAt))
{
    view->viewport()->installEventFilter(this);
    view->installEventFilter(this);
    QWidget *viewport = view->viewport();
    connect(highlighter, &LazyHighlighter::statesReady, viewport, [viewport] { viewport->update(); });
    takeBackground();
}

LazyHighlighter *ViewportColouring::attach(QAbstractScrollArea *view, QTextDocument *document, BlockAt blockAt)
{
    if (LazyHighlighter *existing = highlighterOf(view))
        return existing;
    auto *highlighter = new LazyHighlighter(document, view);
    new ViewportColouring(view, highlighter, std::move(blockAt));
    view->setProperty(kProperty, QVariant::fromValue(static_cast<QObject *>(highlighter)));
    return highlighter;
}

LazyHighlighter *ViewportColouring::attach(QPlainTextEdit *view)
{
    return attach(view, view->document(), [view](const QPoint &p) { return view->cursorForPosition(p).blockNumber(); });
}

LazyHighlighter *ViewportColouring::attach(QTextEdit *view)
{
    return attach(view, view->document(), [view](const QPoint &p) { return view->cursorForPosition(p).blockNumber(); });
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
    if (!m_view)
        return false;
    if (watched == m_view && event->type() == QEvent::PaletteChange) {
        takeBackground();
    } else if (event->type() == QEvent::Paint && watched == m_view->viewport()
               && m_highlighter->kind() != SourceKind::None) {
        // The whole visible page, so that a line whose colours follow from an edit above
        // it is repainted too; the painted part without a second paint.
        const QRect area = static_cast<QPaintEvent *>(event)->rect();
        const int paintingFirst = m_blockAt(area.topLeft());
        const int paintingLast = m_blockAt(area.bottomLeft());
        const int first = m_blockAt(QPoint(0, 0));
        const int last = m_blockAt(QPoint(0, m_view->viewport()->height() - 1));
        m_highlighter->prepare(std::min(first, paintingFirst), std::max(last, paintingLast) + 1, paintingFirst,
                               paintingLast);
    }
    return QObject::eventFilter(watched, event);
}
