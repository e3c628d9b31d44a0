/*
 * An event filter that swaps a watched widget's default tool tip for an escaped,
 * whitespace-preserving rich-text copy of its own tool tip text.
 */
#include "tags/plaintooltip.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

PlainToolTip::PlainToolTip(QObject *parent)
    : QObject(parent)
{
}

QString PlainToolTip::displayText(const QString &toolTip)
{
    QString text = toolTip;
    // For example, "&&lt;" becomes "&lt;", which toHtmlEscaped then writes as "&amp;lt;" so that
    // the tip shows "&lt;".
    text.replace(QLatin1String("&&"), QLatin1String("&"));
    return text;
}

bool PlainToolTip::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QObject::eventFilter(watched, event);
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->toolTip().isEmpty())
        return QObject::eventFilter(watched, event);
    const auto *help = static_cast<QHelpEvent *>(event);
    // Escaped inside an explicit rich-text paragraph, so that every character shows.
    const QString html = QLatin1String("<p style='white-space:pre'>")
        + displayText(widget->toolTip()).toHtmlEscaped() + QLatin1String("</p>");
    QToolTip::showText(help->globalPos(), html, widget);
    // Returning true consumes the event, so the default tool tip does not show as well.
    return true;
}
