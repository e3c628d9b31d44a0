#pragma once

#include <QObject>

class QAbstractScrollArea;
class QPainter;
class QRect;

// Something drawn over a text view's text once the view has painted it (spelling marks).
// Made a child of the view; the view paints every such child after itself.
class ViewOverlay : public QObject
{
    Q_OBJECT

public:
    explicit ViewOverlay(QAbstractScrollArea *view);

    // area: the part of the viewport being painted, in viewport coordinates.
    virtual void paint(QPainter &painter, const QRect &area) = 0;

    static void paintAll(QAbstractScrollArea *view, const QRect &area);
};
