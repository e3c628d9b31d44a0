/*
 * Paints line numbers in a strip to the left of a PlainView and selects whole lines when the strip
 * is clicked or dragged. It lives as a child of the view and reserves its width through the view's
 * viewport margins. It follows the view through signals (line count, scroll and repaint requests,
 * caret moves) and an event filter (resize, font, palette). paintEvent() remembers the first line
 * and offset it drew, which onUpdateRequest() compares to skip repaints while typing.
 */
#include "editor/linenumbergutter.h"

#include "editor/editorcolours.h"
#include "editor/textview.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>

#include <algorithm>

LineNumberGutter::LineNumberGutter(PlainView *view) : QWidget(view), m_view(view)
{
    setObjectName(QStringLiteral("lineNumbers"));
    setAccessibleName(QStringLiteral("Čísla řádků"));
    setCursor(Qt::ArrowCursor);
    // A new digit in the line count can widen the strip.
    connect(view, &QPlainTextEdit::blockCountChanged, this, [this] {
        updateWidth();
        update();
    });
    connect(view, &QPlainTextEdit::updateRequest, this, &LineNumberGutter::onUpdateRequest);
    connect(view, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        // Only a move to another line changes what is drawn.
        const int block = m_view ? m_view->textCursor().blockNumber() : -1;
        if (block != m_currentBlock) {
            m_currentBlock = block;
            update();
        }
    });
    // The filter catches the view's resizes and its font and palette changes.
    view->installEventFilter(this);
    setFont(view->font());
    updateWidth();
    show();
}

void LineNumberGutter::remove()
{
    if (m_view)
        m_view->setViewportMargins(0, 0, 0, 0);
    // Margins are reset first so the text takes the freed space; the object is gone on return.
    delete this;
}

int LineNumberGutter::widthFor(int lines) const
{
    int digits = 1;
    for (int n = std::max(lines, 1); n >= 10; n /= 10)
        ++digits;
    // Example: 1234 lines give four digits, so the width is four 9s plus two spaces; under 100
    // lines the width of two digits is kept.
    digits = std::max(digits, 2);
    const QFontMetrics metrics(font());
    return metrics.horizontalAdvance(QLatin1Char('9')) * digits + metrics.horizontalAdvance(QLatin1Char(' ')) * 2;
}

QSize LineNumberGutter::sizeHint() const
{
    return {m_width, 0};
}

void LineNumberGutter::updateWidth()
{
    if (!m_view)
        return;
    const int width = widthFor(m_view->blockCount());
    // Margins change only when the pixel width does.
    if (width == m_width)
        return;
    m_width = width;
    m_view->setViewportMargins(width, 0, 0, 0);
    place();
}

void LineNumberGutter::place()
{
    const QRect r = m_view->contentsRect();
    // contentsRect() keeps the strip inside the view's frame, along its left edge.
    setGeometry(r.left(), r.top(), m_width, r.height());
}

void LineNumberGutter::onUpdateRequest(const QRect &rect, int dy)
{
    if (dy) {
        // Scrolling moves the numbers by the same pixels as the text.
        scroll(0, dy);
        return;
    }
    // Typing repaints the text, not the numbers: they change only when the lines move on
    // screen (a jump, or a wrapped line growing), the line count changes or the caret's
    // line does (both handled by their own signals).
    const bool moved = m_view->firstVisibleBlock().blockNumber() != m_paintedTop
                       || m_view->contentOffset().y() != m_paintedOffset;
    // Wrapped lines can change height as they are typed into, so with wrapping on every request
    // repaints its band.
    if (moved || m_view->lineWrapMode() != QPlainTextEdit::NoWrap)
        update(0, rect.y(), width(), rect.height());
}

bool LineNumberGutter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view) {
        if (event->type() == QEvent::Resize) {
            place();
        } else if (event->type() == QEvent::FontChange) {
            // The numbers take the view's font: the width in digits stays, the pixels change.
            setFont(m_view->font());
            // Zeroing the width makes updateWidth() apply the new pixel width even when the digit
            // count is unchanged.
            m_width = 0;
            updateWidth();
        } else if (event->type() == QEvent::PaletteChange) {
            update();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void LineNumberGutter::paintEvent(QPaintEvent *event)
{
    if (!m_view)
        return;
    QPainter painter(this);
    const QPalette palette = m_view->palette();
    const QColor base = palette.color(QPalette::Base);
    const QColor text = palette.color(QPalette::Text);
    painter.fillRect(event->rect(), EditorColours::gutterBackground(base, text));
    painter.setFont(m_view->font());
    const QColor quiet = EditorColours::gutterNumber(base, text);
    const int current = m_view->textCursor().blockNumber();
    const int lineHeight = QFontMetrics(m_view->font()).height();
    // Numbers are right-aligned one space in from the strip's edge.
    const int right = width() - QFontMetrics(m_view->font()).horizontalAdvance(QLatin1Char(' '));

    QTextBlock block = m_view->firstVisibleBlock();
    // Remembered for onUpdateRequest().
    m_paintedTop = block.blockNumber();
    m_paintedOffset = m_view->contentOffset().y();
    // Block geometry is in document coordinates; adding contentOffset() gives the position in the
    // strip.
    qreal top = m_view->blockBoundingGeometry(block).translated(m_view->contentOffset()).top();
    while (block.isValid() && top <= event->rect().bottom()) {
        const qreal height = m_view->blockBoundingGeometry(block).height();
        // Hidden blocks take no number, and blocks wholly above the dirty area are only stepped
        // past.
        if (block.isVisible() && top + height >= event->rect().top()) {
            const int number = block.blockNumber();
            // The caret's line is drawn in the text colour, the rest in a quieter one.
            painter.setPen(number == current ? text : quiet);
            painter.drawText(QRect(0, int(top), right, lineHeight), Qt::AlignRight | Qt::AlignVCenter,
                             QString::number(number + 1));
        }
        top += height;
        block = block.next();
    }
}

void LineNumberGutter::selectLines(int y, bool extend)
{
    QTextCursor hit = m_view->cursorForPosition(QPoint(0, y));
    const int block = hit.blockNumber();
    // Without Shift, or before any click, the clicked line becomes the anchor that later drags and
    // Shift-clicks extend from.
    if (!extend || m_anchorBlock < 0)
        m_anchorBlock = block;
    QTextDocument *document = m_view->document();
    const QTextBlock first = document->findBlockByNumber(std::min(m_anchorBlock, block));
    const QTextBlock last = document->findBlockByNumber(std::max(m_anchorBlock, block));
    QTextCursor c(document);
    const bool up = block < m_anchorBlock;
    const int lineStart = first.position();
    // The line with its line break, so that the next typing replaces the whole line.
    const int lineEnd = last.next().isValid() ? last.next().position() : last.position() + last.length() - 1;
    // Dragging upwards puts the anchor at the end, so the caret sits on the top line.
    c.setPosition(up ? lineEnd : lineStart);
    c.setPosition(up ? lineStart : lineEnd, QTextCursor::KeepAnchor);
    m_view->setTextCursor(c);
}

void LineNumberGutter::mousePressEvent(QMouseEvent *event)
{
    if (!m_view || event->button() != Qt::LeftButton)
        return;
    // Shift extends the selection from the earlier anchor.
    selectLines(event->position().toPoint().y(), event->modifiers() & Qt::ShiftModifier);
    // Focus goes back to the text, so typing replaces the selected lines.
    m_view->setFocus();
}

void LineNumberGutter::mouseMoveEvent(QMouseEvent *event)
{
    if (m_view && (event->buttons() & Qt::LeftButton))
        selectLines(event->position().toPoint().y(), true);
}
