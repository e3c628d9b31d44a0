#include "editor/undohistory.h"

#include "editor/textdiff.h"

namespace {

// Narrows a change to the run that really differs, so that a change reported over a
// wider stretch (a whole line, a whole-text replacement) keeps only what changed. A pure
// insertion is placed to end at the caret and a pure deletion to start at it where the
// text allows, so that undo puts the caret where the typing left it.
void narrowChange(UndoElement &e)
{
    const QString &removed = e.Removed;
    const QString &inserted = e.Inserted;
    const qsizetype removedLen = removed.size();
    const qsizetype insertedLen = inserted.size();
    if (removedLen == 0 || insertedLen == 0)
        return;

    const qsizetype d = qAbs(insertedLen - removedLen);
    if (d > 0) {
        const bool insertion = insertedLen > removedLen;
        const QString &longer = insertion ? inserted : removed;
        const QString &shorter = insertion ? removed : inserted;
        const qint64 q = (insertion ? e.SelStart - d : e.SelStart) - e.Position;
        if (q >= 0 && q + d <= longer.size()
            && QStringView(longer).left(q) == QStringView(shorter).left(q)
            && QStringView(longer).mid(q + d) == QStringView(shorter).mid(q)) {
            const QString run = longer.mid(q, d);
            e.Position += q;
            e.Removed = insertion ? QString() : run;
            e.Inserted = insertion ? run : QString();
            return;
        }
    }

    const CommonEnds ends = commonEnds(removed, inserted);
    const qsizetype head = ends.head;
    const qsizetype tail = ends.tail;
    if (head == 0 && tail == 0)
        return;
    e.Position += head;
    e.Removed = removed.mid(head, removedLen - head - tail);
    e.Inserted = inserted.mid(head, insertedLen - head - tail);
}

// Replaces `current` at position by `restored`. A restored run longer than one character
// that is not a line break ends selected; otherwise the caret goes after it. A record
// whose change left the text as it was keeps its caret.
UndoEdit replaceRun(qint64 position, const QString &current, const QString &restored,
                    qint64 unchangedCaret)
{
    UndoEdit edit;
    edit.position = position;
    edit.removeLength = current.size();
    edit.insert = restored;
    if (current.isEmpty() && restored.isEmpty()) {
        edit.removeLength = 0;
        edit.selStart = unchangedCaret;
        return edit;
    }
    edit.selStart = position;
    if (restored.size() > 1 && restored != QLatin1String("\r\n"))
        edit.selLength = restored.size();
    else
        edit.selStart = position + restored.size();
    return edit;
}

} // namespace

void UndoHistory::start(qint64 selStart, qint64 textLength)
{
    m_undoStack.clear();
    m_redoStack.clear();
    m_clean = -1;
    UndoElement first;
    first.SelStart = selStart;
    first.TextLen = textLength;
    m_undoStack.push_back(first);
}

void UndoHistory::record(const TextChange &change, LineEnds::Change ends)
{
    if (m_undoStack.empty())
        start(0, change.textLength - change.inserted.size() + change.removed.size());
    if (m_clean > qsizetype(m_undoStack.size()))
        m_clean = -1; // the clean state was among the redone changes, which go now
    m_redoStack.clear();
    UndoElement e;
    e.SelStart = change.selStart;
    e.TextLen = change.textLength;
    e.Position = change.position;
    e.Removed = change.removed;
    e.Inserted = change.inserted;
    e.Ends = std::move(ends);
    e.JoinsPrevious = change.continuesStep && m_undoStack.size() > 1;
    narrowChange(e);
    m_undoStack.push_back(std::move(e));
}

std::optional<UndoEdit> UndoHistory::undo()
{
    if (!canUndo())
        return std::nullopt;
    UndoElement current = std::move(m_undoStack.back());
    m_undoStack.pop_back();
    // An insertion at the caret comes out with the caret where it stood; a deletion comes
    // back at its place, selected when longer than one character. Other shapes of change
    // are undone the same way: the run they put in is replaced by the run they took out.
    UndoEdit edit = replaceRun(current.Position, current.Inserted, current.Removed,
                               current.SelStart);
    edit.ends = {current.Ends.recorded, current.Ends.at, current.Ends.after, current.Ends.before};
    m_redoStack.push_back(std::move(current));
    return edit;
}

std::optional<UndoEdit> UndoHistory::redo()
{
    if (!canRedo())
        return std::nullopt;
    UndoElement next = std::move(m_redoStack.back());
    m_redoStack.pop_back();
    UndoEdit edit = replaceRun(next.Position, next.Removed, next.Inserted, next.SelStart);
    edit.ends = next.Ends;
    m_undoStack.push_back(std::move(next));
    return edit;
}

QString Change(const QString &lParam1, const QString &lParam2, qint64 startSearch)
{
    const bool firstLonger = lParam1.size() > lParam2.size();
    const QString &longer = firstLonger ? lParam1 : lParam2;
    const qint64 d = qAbs(qint64(lParam1.size()) - qint64(lParam2.size()));
    if (d == 0)
        return QString();
    const qint64 begin = startSearch - d; // 1-based
    if (begin < 1 || begin > longer.size())
        return QString();
    return longer.mid(begin - 1, d);
}
