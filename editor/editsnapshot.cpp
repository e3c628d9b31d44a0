/*
 * take() records the text of the selection's lines, plus one line on either side, and the document
 * length. changeSince() reads the same window again, with its end shifted by the change in length,
 * and trims the common ends to find the run that differs.
 */
#include "editor/editsnapshot.h"

#include "editor/documentlines.h"
#include "editor/textdiff.h"

void EditSnapshot::take(const QTextDocument &doc, int selectionStart, int selectionEnd)
{
    QTextBlock first = doc.findBlock(selectionStart);
    QTextBlock last = doc.findBlock(selectionEnd);
    // The extra line on each side keeps edits that join lines inside the window.
    if (first.previous().isValid())
        first = first.previous();
    if (last.next().isValid())
        last = last.next();
    m_from = first.position();
    m_to = last.position() + last.length(); // may include the closing separator
    m_documentLength = doc.characterCount();
    m_text = modelTextOf(doc, m_from, m_to);
}

std::optional<TextChange> EditSnapshot::changeSince(const QTextDocument &doc) const
{
    const int delta = doc.characterCount() - m_documentLength;
    const QString after = modelTextOf(doc, m_from, m_to + delta);
    const CommonEnds ends = commonEnds(m_text, after);
    // Common ends that cover both texts mean nothing changed.
    if (ends.head + ends.tail == m_text.size() && ends.head + ends.tail == after.size())
        return std::nullopt;
    TextChange change;
    change.position = modelPosition(doc, m_from) + ends.head;
    // Example: "abc" turned into "abXc" gives head 2 and tail 1, with nothing removed and X
    // inserted.
    change.removed = m_text.mid(ends.head, m_text.size() - ends.head - ends.tail);
    change.inserted = after.mid(ends.head, after.size() - ends.head - ends.tail);
    return change;
}
