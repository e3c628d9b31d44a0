#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class LazyHighlighter;
class QAbstractScrollArea;
class QPlainTextEdit;
class QPoint;
class QTextDocument;
class QTextEdit;

// Colours what a text view is about to paint: before each paint of its viewport the
// highlighter is asked for the blocks of the visible page, nothing else. The highlighter
// takes its colours' background from the view's palette.
class ViewportColouring : public QObject
{
    Q_OBJECT

public:
    // The highlighter works on the view's document and is owned by the view.
    static LazyHighlighter *attach(QPlainTextEdit *view);
    static LazyHighlighter *attach(QTextEdit *view);
    static LazyHighlighter *highlighterOf(const QAbstractScrollArea *view);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using BlockAt = std::function<int(const QPoint &viewportPoint)>;
    // At most how many blocks follow the first one on a page; empty when only hit tests tell.
    using PageBlocks = std::function<int()>;
    static LazyHighlighter *attach(QAbstractScrollArea *view, QTextDocument *document, BlockAt blockAt,
                                   PageBlocks pageBlocks);
    ViewportColouring(QAbstractScrollArea *view, LazyHighlighter *highlighter, BlockAt blockAt,
                      PageBlocks pageBlocks);
    void takeBackground();

    QPointer<QAbstractScrollArea> m_view;
    LazyHighlighter *m_highlighter;
    BlockAt m_blockAt;
    PageBlocks m_pageBlocks;
};
