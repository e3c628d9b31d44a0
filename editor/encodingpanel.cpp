/*
 * Shows the active document's encoding and main line end as a sunken, tab-focusable status bar
 * label. A left click, Space, Return or Enter pops up its choices menu above it. With no document
 * the label is blank and disabled and opens nothing.
 */
#include "editor/encodingpanel.h"

#include "editor/documentfile.h"
#include "editor/encodingchoice.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

EncodingPanel::EncodingPanel(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("sbEncoding"));
    setAccessibleName(QStringLiteral("Kódování a konce řádků"));
    setToolTip(QStringLiteral("Kódování a konce řádků - klikněte na mě"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setFocusPolicy(Qt::TabFocus);
    // Sized for " Windows-1250 · CR LF " so that shorter texts keep at least that width.
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral(" Windows-1250 · CR LF ")));
    m_choices = new QMenu(this);
    m_choices->setObjectName(QStringLiteral("mnuEncodingChoice"));
    // Starts blank and disabled until a window reports its format.
    showFormat(nullptr);
}

void EncodingPanel::showFormat(const DocumentFormat *format)
{
    setText(format ? QLatin1Char(' ') + EncodingChoice::statusText(*format) + QLatin1Char(' ') : QString());
    setEnabled(format != nullptr);
}

void EncodingPanel::openChoices()
{
    // The menu's height is taken from the panel's top-left corner, so the menu rises above the
    // panel. An empty menu or a disabled panel opens nothing.
    if (isEnabled() && !m_choices->isEmpty())
        m_choices->popup(mapToGlobal(QPoint(0, 0)) - QPoint(0, m_choices->sizeHint().height()));
}

void EncodingPanel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        openChoices();
    // The base handler still runs for every button, including the left one.
    QLabel::mouseReleaseEvent(event);
}

void EncodingPanel::keyPressEvent(QKeyEvent *event)
{
    // The activation keys are consumed; only other keys reach QLabel.
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        openChoices();
    else
        QLabel::keyPressEvent(event);
}
