#pragma once

#include "editor/lineends.h"
#include "editor/textchange.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

// One state of the text in the undo history. Instead of a copy of the whole text it keeps
// the change that led to this state (the run that was there before and the run that is
// there now), so its memory grows with the change, not with the document.
struct UndoElement
{
    qint64 SelStart = 0;  // caret just after the change
    qint64 TextLen = 0;   // length of the text just after the change
    qint64 Position = 0;  // where Removed stood and Inserted now stands
    QString Removed;      // the run the change took out
    QString Inserted;     // the run the change put in
    LineEnds::Change Ends; // what the change did to the line-end table, to take back exactly
    bool JoinsPrevious = false; // undone and redone together with the record before it

    bool operator==(const UndoElement &o) const
    {
        return SelStart == o.SelStart && TextLen == o.TextLen && Position == o.Position
            && Removed == o.Removed && Inserted == o.Inserted;
    }
};

// What the document window does to its text control for one undo or redo: select
// [position, position + removeLength), assign `insert` to the selected text in one
// assignment, then set the caret and selection to selStart and selLength.
// When removeLength is 0 and insert is empty the text stays as it is.
struct UndoEdit
{
    qint64 position = 0;
    qint64 removeLength = 0;
    QString insert;
    qint64 selStart = 0;
    qint64 selLength = 0;
    // The line-end table's forms at `ends.at`: `ends.before` is there now, `ends.after` comes
    // back (when `ends.recorded`).
    LineEnds::Change ends;

    bool changesText() const { return removeLength > 0 || !insert.isEmpty(); }
};

// The unlimited undo and redo history of one document window. The window feeds it every
// change it records and applies the edits undo() and redo() return, with recording off.
class UndoHistory
{
public:
    // The first record, made when the window opens; it is never undone.
    void start(qint64 selStart, qint64 textLength);
    // A new change: empties the redo history and becomes the current state.
    void record(const TextChange &change, LineEnds::Change ends = {});

    // The state the file holds (saved or read): undoing or redoing back to it makes the text
    // unmodified again. A new change after undoing past it loses it for good.
    void markClean() { m_clean = qsizetype(m_undoStack.size()); }
    void forgetClean() { m_clean = -1; }
    bool isClean() const { return m_clean >= 0 && m_clean == qsizetype(m_undoStack.size()); }

    bool canUndo() const { return m_undoStack.size() > 1; }
    bool canRedo() const { return !m_redoStack.empty(); }
    int undoCount() const { return int(m_undoStack.size()); }
    int redoCount() const { return int(m_redoStack.size()); }

    // Oldest first; the last item of UndoStack is the current state, the last item of
    // RedoStack the next change to redo.
    const std::vector<UndoElement> &undoStack() const { return m_undoStack; }
    const std::vector<UndoElement> &redoStack() const { return m_redoStack; }

    // Moves the current record to the redo history and returns the edit that takes the
    // text back to the state before it; nothing when there is nothing to undo.
    std::optional<UndoEdit> undo();
    // Moves the next record back and returns the edit that makes its change again.
    std::optional<UndoEdit> redo();
    // The record just undone belongs with the one before it: undo goes on.
    bool undoContinues() const { return !m_redoStack.empty() && m_redoStack.back().JoinsPrevious && canUndo(); }
    // The next record to redo belongs with the one just redone: redo goes on.
    bool redoContinues() const { return !m_redoStack.empty() && m_redoStack.back().JoinsPrevious; }

private:
    std::vector<UndoElement> m_undoStack;
    std::vector<UndoElement> m_redoStack;
    qsizetype m_clean = -1; // size of the undo stack in the clean state; -1: none reachable
};

// The run by which the longer of two texts exceeds the shorter: the D characters of the
// longer text (the second one when both are equally long, D then 0) that end just before
// the 1-based position startSearch. Empty when that run would begin before the text.
QString Change(const QString &lParam1, const QString &lParam2, qint64 startSearch);
