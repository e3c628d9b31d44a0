#pragma once

#include "editor/frmdoc.h"

#include <QList>

class QMdiArea;
class QMdiSubWindow;
class QWidget;
class SourceColouring;
class StatusPanels;

// What the document commands (new, open, save, close) need of the main frame: its document
// windows, its status line, the colouring and a parent for their own windows. A test gives
// its own, so those commands run without a main window.
class DocumentHost
{
public:
    virtual ~DocumentHost() = default;

    // The look of a new document window, as the settings give it.
    virtual frmDoc::Look editorLook() const = 0;
    virtual QMdiSubWindow *addDocument(frmDoc *doc) = 0;
    virtual frmDoc *ActiveForm() const = 0;
    virtual QList<frmDoc *> documents() const = 0;
    virtual QMdiArea *mdiArea() const = 0;
    virtual StatusPanels *statusPanels() const = 0;
    virtual SourceColouring &colouring() = 0;
    // The window progress and questions belong to.
    virtual QWidget *dialogParent() = 0;
    // A document was written to this file.
    virtual void documentSaved(const QString &path) { (void)path; }
};
