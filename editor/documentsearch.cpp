#include "editor/documentsearch.h"

#include "editor/searchtarget.h"
#include "editor/textsearch.h"

bool DocumentSearch::search(SearchSlot slot)
{
    const qint64 caret = m_target.selStart();
    const bool repeated = caret == slot.LastStart && !slot.Restart;
    const QString needle = TextSearch::normalizedBreaks(slot.String);
    const Qt::CaseSensitivity cs = slot.MatchCase != 0 ? Qt::CaseSensitive : Qt::CaseInsensitive;
    qint64 found = -1;
    if (!needle.isEmpty()) {
        if (slot.Direction == 1)
            found = TextSearch::forward(m_target, needle, repeated ? caret + 1 : caret, cs);
        else if (caret > 0)
            found = TextSearch::backward(m_target, needle, caret - 1, cs);
    }
    if (found >= 0)
        m_target.select(found, needle.size());
    slot.LastStart = m_target.selStart();
    slot.Restart = false;
    return found >= 0;
}

void DocumentSearch::replaceSelection(const QString &with, int direction)
{
    if (m_target.selLength() == 0)
        return;
    const qint64 at = m_target.selStart();
    m_target.replace(at, m_target.selLength(), with);
    if (direction != 1)
        m_target.select(at, 0);
}

qint64 DocumentSearch::replaceAll(const QString &find, const QString &with, bool matchCase)
{
    const QString needle = TextSearch::normalizedBreaks(find);
    if (needle.isEmpty())
        return 0;
    const QString replacement = TextSearch::normalizedBreaks(with);
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const qint64 delta = replacement.size() - needle.size();
    qint64 count = 0;
    // The text a replaced selection became is left alone by the sweep that follows.
    qint64 keptFrom = -1;
    qint64 keptTo = -1;
    m_target.beginBatch();
    if (m_target.selLength() > 0) {
        keptFrom = m_target.selStart();
        m_target.replace(keptFrom, m_target.selLength(), replacement);
        keptTo = keptFrom + replacement.size();
        ++count;
    }
    qint64 from = 0;
    qint64 hit;
    while ((hit = TextSearch::forward(m_target, needle, from, cs)) >= 0) {
        if (hit < keptTo && hit + needle.size() > keptFrom) {
            from = hit >= keptFrom ? keptTo : hit + 1;
            continue;
        }
        m_target.replace(hit, needle.size(), replacement);
        from = hit + replacement.size();
        if (hit < keptFrom) {
            keptFrom += delta;
            keptTo += delta;
        }
        ++count;
    }
    m_target.endBatch();
    return count;
}
