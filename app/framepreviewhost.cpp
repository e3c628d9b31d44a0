/*
 * Implements PreviewHost by passing each call on to the main frame: its active window and MDI
 * area, its command registry, its document files, its bars and its status line.
 */
#include "app/framepreviewhost.h"

#include "app/commandregistry.h"
#include "app/documentfiles.h"
#include "app/frmmdi.h"
#include "app/statuspanels.h"
#include "editor/frmdoc.h"

#include <QMdiArea>
#include <QMdiSubWindow>

frmDoc *FramePreviewHost::activeDocument() const
{
    return m_frame.ActiveForm();
}

// Nothing happens for a window that is not in an MDI sub-window.
void FramePreviewHost::activate(frmDoc *doc)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(doc->parentWidget()))
        m_frame.mdiArea()->setActiveSubWindow(sub);
}

// The connection uses context, so it ends when context is destroyed; the activated sub-window is
// not passed on to the callback.
void FramePreviewHost::onActivation(QObject *context, std::function<void()> callback)
{
    QObject::connect(m_frame.mdiArea(), &QMdiArea::subWindowActivated, context,
                     [callback = std::move(callback)] { callback(); });
}

void FramePreviewHost::runCommand(const QString &id)
{
    m_frame.commands().run(id);
}

void FramePreviewHost::setCommandChecked(const QString &id, bool checked)
{
    m_frame.commands().setChecked(id, checked);
}

void FramePreviewHost::refreshCommands(frmDoc *doc)
{
    m_frame.commands().refresh(doc);
}

bool FramePreviewHost::saveActiveDocument()
{
    return m_frame.files().SaveDocument();
}

bool FramePreviewHost::isBarVisible(Bar bar) const
{
    return m_frame.isBarVisible(bar);
}

void FramePreviewHost::setBarVisible(Bar bar, bool visible)
{
    m_frame.setBarVisible(bar, visible);
}

void FramePreviewHost::relayout()
{
    m_frame.ResizeMDI();
}

void FramePreviewHost::showStatusMessage(const QString &text, int milliseconds)
{
    m_frame.statusPanels()->showMessage(text, milliseconds);
}
