#pragma once

#include "editor/documentswitch.h"

#include <QObject>

class frmDoc;
class QMenu;
class QPoint;
class SpellChecker;

// Spelling in the document windows: one switch for all windows, kept in the settings file,
// the marks on each window's view, and the right-click menu over a misspelt word.
class SpellChecking : public QObject
{
    Q_OBJECT

public:
    explicit SpellChecking(SpellChecker *checker, QObject *parent = nullptr);

    bool isEnabled() const { return m_switch.isEnabled(); }
    // Switches every window and stores the choice.
    void setEnabled(bool enabled) { m_switch.setEnabled(enabled); }

    // Checks the window from now on, following its caption and its view.
    void adopt(frmDoc *doc) { m_switch.adopt(doc); }

    // The menu for a right click at a point of the window's text: over a misspelt word the
    // suggestions, "Přidat do slovníku" and "Ignorovat vše" come before the edit commands.
    // Shown at globalPosition; the returned menu deletes itself once closed.
    QMenu *contextMenu(frmDoc *doc, const QPoint &globalPosition, QMenu *editMenu);

signals:
    // Something could not be checked: for the status bar.
    void message(const QString &text);

private:
    void apply(frmDoc *doc);

    SpellChecker *m_checker;
    DocumentSwitch m_switch;
};
