#pragma once

#include "editor/documentfile.h"
#include "editor/textchange.h"
#include "editor/undohistory.h"

#include <QHash>
#include <QWidget>

class QAction;
class QMenu;
class QToolBar;
class RichTextBox;
class frmMDI;

// One document: its text control, modified marker, undo history and menus.
class frmDoc : public QWidget
{
    Q_OBJECT

public:
    explicit frmDoc(frmMDI *frame);
    ~frmDoc() override;

    frmMDI *frame() const { return m_frame; }
    RichTextBox *rtbText() const { return m_rtbText; }
    QList<QMenu *> menus() const { return m_menus; }
    QMenu *editMenu() const { return m_editMenu; }
    QAction *action(const QString &objectName) const;

    QString caption() const { return windowTitle(); }
    void setCaption(const QString &caption);
    bool isModified() const;
    // Clears or sets the marker and panel 5 together.
    void setModified(bool modified);

    // The load sequence: settings, first undo record, first status refresh.
    void Load();
    void Activate();
    void Terminate();
    int windowState() const;
    int requestedWindowState() const { return m_pendingState; }

    int GetCurrentLine() const;
    int GetColumnIndex() const;
    int GetTotalLines() const;

    void Undo();
    void Redo();
    bool trapUndo() const { return m_trapUndo; }
    const UndoHistory &history() const { return m_history; }

    // The selection-change handling: status panels 3 and 4, Edit menu and toolbar states.
    void onSelChange();
    void applyWindowState(int state);

    // Puts a file's content into the control as one change; remembers how to write it back.
    bool loadContent(const ReadResult &content);
    WriteResult writeContent(const QString &path);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void onChange(const TextChange &change);
    void onKeyDown(int *keyCode, int shift);
    void onMouseUp(int button, int shift, const QPoint &position);
    void EnableUndoRedo();
    bool QueryUnload();
    void Unload();
    void applyUndoEdit(const UndoEdit &edit);

    frmMDI *m_frame = nullptr;
    RichTextBox *m_rtbText = nullptr;
    QToolBar *m_tbDoc = nullptr;
    QList<QMenu *> m_menus;
    QMenu *m_editMenu = nullptr;
    QHash<QString, QAction *> m_actions;
    UndoHistory m_history;
    bool m_trapUndo = false;
    bool m_terminated = false;
    DocumentFormat m_format;
    int m_pendingState = 0;
    bool m_rememberedBars[5] = {true, true, true, true, true};
};
