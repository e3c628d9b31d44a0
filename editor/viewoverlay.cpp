/*
 * Draws a view's overlays after the view's own painting: paintAll finds the overlays parented
 * directly to the view and paints each, in child order, clipped to the repainted area.
 */
#include "editor/viewoverlay.h"

#include <QAbstractScrollArea>
#include <QPainter>

ViewOverlay::ViewOverlay(QAbstractScrollArea *view) : QObject(view) {}

void ViewOverlay::paintAll(QAbstractScrollArea *view, const QRect &area)
{
    const QList<ViewOverlay *> overlays = view->findChildren<ViewOverlay *>(Qt::FindDirectChildrenOnly);
    if (overlays.isEmpty())
        return;
    QPainter painter(view->viewport());
    painter.setClipRect(area);
    for (ViewOverlay *overlay : overlays)
        overlay->paint(painter, area);
}
