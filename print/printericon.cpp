/*
 * Makes the print button icon. The desktop theme's "document-print" icon is used when the theme
 * has one, and otherwise a printer drawn at 16, 24, 32 and 48 pixels.
 */
#include "print/printericon.h"

#include <QPainter>
#include <QPixmap>

namespace {

QPixmap drawnPrinter(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Draws on a 16-unit grid scaled to the pixmap, so at 32 pixels every coordinate is doubled.
    p.scale(size / 16.0, size / 16.0);
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 0.8));
    // Paper going in at the top, the body, the printed sheet coming out.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(0x90, 0x98, 0xA0));
    p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1, 1);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 10.5, 7, 4.5));
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 0.6));
    p.drawLine(QPointF(6, 12.5), QPointF(10, 12.5));
    p.drawLine(QPointF(6, 14), QPointF(10, 14));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2E, 0xA0, 0x3C));
    p.drawEllipse(QRectF(12, 8, 1.5, 1.5));
    return pixmap;
}

} // namespace

QIcon printerIcon()
{
    QIcon drawn;
    for (int size : {16, 24, 32, 48})
        drawn.addPixmap(drawnPrinter(size));
    return QIcon::fromTheme(QStringLiteral("document-print"), drawn);
}
