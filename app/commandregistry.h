#pragma once

// Every command of the program, declared once in kCommands (commandregistry.cpp).
//
// Adding a command is one row at its place in the menus:
//     cmd("find", "mSfind", "&Najít...", "Ctrl+F", Group::Document,
//         [](frmMDI &frame, frmDoc *doc) { ... }),
// - id: what the main toolbar, the status bar, the key table and code refer to (run("find")).
// - objectName: the QAction's name, as tests and people find it.
// - group: when it is enabled. The handler gets the frame and the active document window,
//   never nullptr unless the group is Always.
// - a row with nullptr as handler is shown, disabled, until its command is built.
// - a command without a menu item (a tag dialog, say) goes below the NoMenu row.
// The document menus are shown while a document window is active, the frame's own menus
// while none is; place() puts an existing command into another menu under its own name.

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class QAction;
class QMenu;
class frmDoc;
struct TagCommand;
class frmMDI;

enum class CommandGroup {
    Always,        // with or without a document
    Document,      // an active document window
    Selection,     // ... with a selection
    ClipboardText, // ... and text on the clipboard
    ClipboardRtf,  // ... and RTF on the clipboard
    HasText,       // ... whose text is not empty
    CanUndo,
    CanRedo,
    ShowsPage,     // ... showing its page in the preview
};

using CommandHandler = void (*)(frmMDI &frame, frmDoc *doc);

class CommandRegistry : public QObject
{
    Q_OBJECT

public:
    explicit CommandRegistry(frmMDI &frame);
    ~CommandRegistry() override;

    // The command's action, shared by every menu and button that shows it; nullptr for an
    // unknown id.
    QAction *action(const QString &id) const;
    // The action of any menu item by its objectName (mFsave, mHb, mFrameOpen ...).
    QAction *menuAction(const QString &objectName) const;
    bool isBuilt(const QString &id) const;
    // Runs the command when it is enabled; false when it did not run.
    bool run(const QString &id);

    QList<QMenu *> documentMenus() const { return m_documentMenus; }
    QList<QMenu *> frameMenus() const { return m_frameMenus; }
    QMenu *editMenu() const { return m_editMenu; }

    // Enables every command for this document window (nullptr: none is active).
    void refresh(frmDoc *doc);
    void setChecked(const QString &id, bool checked);

    // A button elsewhere (main toolbar) that runs the command and mirrors its enabled state.
    void mirror(QAction *button, const QString &id);
    // A tag toolbar or HTML menu click: the tag's text into the active document, or the
    // dialog command named by the tag.
    void runTagCommand(const TagCommand &command);

private:
    struct Command;
    void build();
    void fillWindowList(QMenu *menu, QAction *marker);
    QAction *newAction(const QString &objectName, const QString &caption, const char *shortcut);

    frmMDI &m_frame;
    QHash<QString, Command *> m_commands;
    QList<Command *> m_ordered;
    QHash<QString, QAction *> m_byName;
    QList<QMenu *> m_documentMenus;
    QList<QMenu *> m_frameMenus;
    QMenu *m_editMenu = nullptr;
};
