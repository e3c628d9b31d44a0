#pragma once

#include <QPointer>
#include <QWidget>

class PlainView;

// Line numbers at the left of a plain view, in the view's own font and colours; the caret's
// line stands out. A click selects the line. Paints only the lines on screen, so its cost
// does not grow with the document; its width follows the number of digits of the last line.
class LineNumberGutter : public QWidget
{
    Q_OBJECT

public:
    explicit LineNumberGutter(PlainView *view);
    // Gives the view its whole width back. (Deleted with the view, the gutter leaves it as is.)
    void remove();

    // Width for a document of `lines` lines in the current font.
    int widthFor(int lines) const;
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void updateWidth();
    void place();
    void onUpdateRequest(const QRect &rect, int dy);
    void selectLines(int y, bool extend);

    QPointer<PlainView> m_view;
    int m_width = 0;
    int m_anchorBlock = -1;
    int m_currentBlock = -1;
    // Where the lines stood at the last paint.
    int m_paintedTop = -1;
    qreal m_paintedOffset = 0;
};
