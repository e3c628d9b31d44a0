#pragma once

#include "colour/sourcekind.h"
#include "editor/documentswitch.h"

#include <QObject>

class frmDoc;

// Source colouring of the document windows: each window's kind (from its file name, or for
// a never-saved document from the command that made it) and one switch for all windows,
// kept in the settings file. Rich documents are never coloured.
class SourceColouring : public QObject
{
    Q_OBJECT

public:
    explicit SourceColouring(QObject *parent = nullptr);

    bool isEnabled() const { return m_switch.isEnabled(); }
    // Switches every window and stores the choice.
    void setEnabled(bool enabled) { m_switch.setEnabled(enabled); }

    // Colours the window from now on, following its caption.
    void adopt(frmDoc *doc) { m_switch.adopt(doc); }
    // The kind of a document that has no file name yet.
    void setNewDocumentKind(frmDoc *doc, SourceKind kind);
    static SourceKind kindOf(const frmDoc *doc);
    // What status panel 2 shows for the window: its kind's name while it is coloured.
    QString statusText(const frmDoc *doc) const;

signals:
    void statusChanged(frmDoc *doc);

private:
    bool isColoured(const frmDoc *doc) const;
    void apply(frmDoc *doc);

    DocumentSwitch m_switch;
};
