#include "colour/viewportcolouring.h"

#include "colour/lazyhighlighter.h"

#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QTextBlock>

#include <algorithm>

namespace {
const char kProperty[] = "lantoraHighlighter";
}

ViewportColouring::ViewportColouring(QPlainTextEdit *view, LazyHighlighter *highlighter)
    : QObject(view), m_view(view), m_highlighter(highlighter)
{
    view->viewport()->installEventFilter(this);
    QWidget *viewport = view->viewport();
    connect(highlighter, &LazyHighlighter::statesReady, viewport, [viewport] { viewport->update(); });
}

LazyHighlighter *ViewportColouring::attach(QPlainTextEdit *view)
{
    if (LazyHighlighter *existing = highlighterOf(view))
        return existing;
    auto *highlighter = new LazyHighlighter(view->document(), view);
    new ViewportColouring(view, highlighter);
    view->setProperty(kProperty, QVariant::fromValue(static_cast<QObject *>(highlighter)));
    return highlighter;
}

LazyHighlighter *ViewportColouring::highlighterOf(const QPlainTextEdit *view)
{
    return qobject_cast<LazyHighlighter *>(view->property(kProperty).value<QObject *>());
}

bool ViewportColouring::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && m_view && watched == m_view->viewport()
        && m_highlighter->document() == m_view->document() && m_highlighter->kind() != SourceKind::None) {
        // The whole visible page, so that a line whose colours follow from an edit above
        // it is repainted too; the painted part without a second paint.
        const QRect area = static_cast<QPaintEvent *>(event)->rect();
        const int paintingFirst = m_view->cursorForPosition(area.topLeft()).blockNumber();
        const int paintingLast = m_view->cursorForPosition(area.bottomLeft()).blockNumber();
        const int first = m_view->cursorForPosition(QPoint(0, 0)).blockNumber();
        const int last = m_view->cursorForPosition(QPoint(0, m_view->viewport()->height() - 1)).blockNumber();
        m_highlighter->prepare(std::min(first, paintingFirst), std::max(last, paintingLast) + 1, paintingFirst, paintingLast);
    }
    return QObject::eventFilter(watched, event);
}
