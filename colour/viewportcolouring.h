#pragma once

#include <QObject>
#include <QPointer>

class LazyHighlighter;
class QPlainTextEdit;

// Colours what a plain-text view is about to paint: before each paint of its viewport the
// highlighter is asked for the blocks inside the painted rectangle, nothing else.
class ViewportColouring : public QObject
{
    Q_OBJECT

public:
    // The highlighter works on the view's document and is owned by the view.
    static LazyHighlighter *attach(QPlainTextEdit *view);
    static LazyHighlighter *highlighterOf(const QPlainTextEdit *view);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ViewportColouring(QPlainTextEdit *view, LazyHighlighter *highlighter);

    QPointer<QPlainTextEdit> m_view;
    LazyHighlighter *m_highlighter;
};
