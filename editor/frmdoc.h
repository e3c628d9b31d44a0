#pragma once

#include "editor/documentfile.h"
#include "editor/documentorigin.h"
#include "editor/textchange.h"
#include "editor/undohistory.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class QToolBar;
class RichTextBox;

// One document: its text control, its file's form, modified marker and undo history. It
// knows nothing of the frame around it and announces its changes by signals, which the
// frame connects when it adds the window.
class frmDoc : public QWidget
{
    Q_OBJECT

public:
    // What the Edit menu and the main toolbar enable from.
    struct EditState
    {
        bool selection = false;
        bool clipboardText = false;
        bool clipboardRtf = false;
        bool text = false;
        bool undo = false;
        bool redo = false;
        bool operator==(const EditState &o) const
        {
            return selection == o.selection && clipboardText == o.clipboardText
                   && clipboardRtf == o.clipboardRtf && text == o.text && undo == o.undo && redo == o.redo;
        }
        bool operator!=(const EditState &o) const { return !(*this == o); }
    };
    // What a new window takes from the settings; an unset field keeps the control's own.
    struct Look
    {
        std::optional<int> windowState;
        QString fontName;
        std::optional<double> fontSize;
        std::optional<QColor> textColor;
        std::optional<QColor> backColor;
    };
    // Asked to save the window when it closes modified and the user says yes; false keeps
    // the window open.
    using SaveHandler = std::function<bool(frmDoc &)>;

    explicit frmDoc(QWidget *parent = nullptr);
    ~frmDoc() override;

    RichTextBox *rtbText() const { return m_rtbText; }

    QString caption() const { return windowTitle(); }
    void setCaption(const QString &caption);
    bool isModified() const;
    // False: the text is what the file holds (the undo history's clean point); true: it is not,
    // whatever undo does.
    void setModified(bool modified);

    // The load sequence: the look, the first undo record, the first status refresh.
    void Load(const Look &look);
    int windowState() const;
    int requestedWindowState() const { return m_pendingState; }
    void applyWindowState(int state);

    int GetCurrentLine() const;
    int GetColumnIndex() const;
    int GetTotalLines() const;

    void Undo();
    void Redo();
    bool trapUndo() const { return m_trapUndo; }
    const UndoHistory &history() const { return m_history; }

    const EditState &editState() const { return m_edit; }
    // Undo and redo states, then the selection-change handling.
    void EnableUndoRedo();
    // The selection-change handling: position, then the Edit states while changes are recorded.
    void onSelChange();

    // Puts a file's content into the control as one change; remembers where it came from.
    // False when the content is not taken (a cancel by `progress` leaves the old text).
    bool loadContent(const ReadResult &content, const FileProgress &progress = {});
    // Writes the text in the origin's form (RTF when the path says so); the origin then
    // describes the file written.
    WriteResult writeContent(const QString &path, const FileProgress &progress = {});
    // The encoding and line ends the next save writes.
    const DocumentFormat &format() const { return m_origin.format; }
    void setFormat(const DocumentFormat &format);
    const DocumentOrigin &origin() const { return m_origin; }
    // A restored document's, or the same with a change noted (a change on disk dismissed).
    void setOrigin(const DocumentOrigin &origin);

    void setSaveHandler(SaveHandler handler) { m_save = std::move(handler); }

signals:
    // Caret, selection or line count moved.
    void positionChanged();
    void modifiedChanged(bool modified);
    // An Edit menu state changed (selection, clipboard, undo, redo).
    void editStateChanged();
    void captionChanged(const QString &caption);
    void formatChanged();
    // Any part of the origin changed (the format included).
    void originChanged();
    // A key of the key table that runs a command.
    void commandKey(const QString &commandId);
    void contextMenuRequested(const QPoint &globalPosition);
    // The window agreed to close; it is destroyed next.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void onChange(const TextChange &change);
    void onKeyDown(int *keyCode, int shift);
    void onMouseUp(int button, int shift, const QPoint &position);
    bool QueryUnload();
    void applyUndoEdit(const UndoEdit &edit);
    void showModified(bool modified);

    RichTextBox *m_rtbText = nullptr;
    QToolBar *m_tbDoc = nullptr;
    UndoHistory m_history;
    EditState m_edit;
    SaveHandler m_save;
    bool m_trapUndo = false;
    bool m_closed = false;
    DocumentOrigin m_origin;
    LineEnds::Form m_newBreak = LineEnds::Form::CrLf; // what a typed break is written as
    bool m_loading = false; // a file's text goes in: its format comes with it
    const UndoEdit *m_undoing = nullptr; // the undo or redo step being applied
    int m_pendingState = 0;
};
