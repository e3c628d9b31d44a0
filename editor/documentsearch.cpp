/*
 * Finds and replaces in a SearchTarget's text. Plain needles go through TextSearch over the whole
 * text. Regular expressions go through a LineMatcher one line at a time, and each match position
 * is made absolute by adding its line's start. search() picks its starting point from the caret
 * and from whether the search repeats. Both replaceAll overloads replace the selection first, then
 * sweep from the start between beginBatch and endBatch, steering around the text the selection
 * became.
 */
#include "editor/documentsearch.h"

#include "editor/searchtarget.h"
#include "editor/textsearch.h"

#include <algorithm>

std::optional<LineMatcher> DocumentSearch::regexFor(const QString &pattern, bool matchCase, const QString &with,
                                                   QString *error)
{
    LineQuery query;
    query.text = pattern;
    query.matchCase = matchCase;
    query.regex = true;
    query.replacement = with;
    return LineMatcher::make(query, error);
}

DocumentSearch::Hit DocumentSearch::regexForward(const LineMatcher &regex, qint64 from) const
{
    const int lines = m_target.lineCount();
    int line = m_target.lineOf(from);
    qint64 offset = from - m_target.lineStart(line);
    for (; line < lines; ++line, offset = 0) {
        const QString text = m_target.lineText(line);
        QString replacement;
        if (const auto m = regex.firstFrom(text, offset, &replacement))
            return {m_target.lineStart(line) + m->start, m->length, replacement};
    }
    return {};
}

// The start line is searched up to from's offset and each earlier line whole (upTo -1 stands for
// its full length); the last match that fits wins.
DocumentSearch::Hit DocumentSearch::regexBackward(const LineMatcher &regex, qint64 from) const
{
    int line = m_target.lineOf(from);
    qint64 upTo = from - m_target.lineStart(line);
    for (; line >= 0; --line, upTo = -1) {
        const QString text = m_target.lineText(line);
        if (const auto m = regex.lastUpTo(text, upTo < 0 ? text.size() : upTo))
            return {m_target.lineStart(line) + m->start, m->length, {}};
    }
    return {};
}

bool DocumentSearch::search(SearchSlot slot)
{
    const qint64 caret = m_target.selStart();
    const bool repeated = caret == slot.LastStart && !slot.Restart;
    if (slot.Regex != 0) {
        const auto regex = regexFor(slot.String, slot.MatchCase != 0, {}, nullptr);
        Hit hit;
        if (regex) {
            // Direction 1 is forward and any other value backward, which needs a character before
            // the caret. Example: a repeated forward search at caret 10 starts at 11, passing the
            // occurrence at 10, while a backward one starts at 9.
            if (slot.Direction == 1)
                hit = regexForward(*regex, repeated ? caret + 1 : caret);
            else if (caret > 0)
                hit = regexBackward(*regex, caret - 1);
        }
        if (hit.at >= 0)
            m_target.select(hit.at, hit.length);
        slot.LastStart = m_target.selStart();
        slot.Restart = false;
        return hit.at >= 0;
    }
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

bool DocumentSearch::selectionMatches(const LineMatcher &regex, QString *filled) const
{
    // Only the first match from the selection start counts, and it must begin exactly there and be
    // exactly as long as the selection.
    const qint64 at = m_target.selStart();
    const int line = m_target.lineOf(at);
    const qint64 offset = at - m_target.lineStart(line);
    const auto m = regex.firstFrom(m_target.lineText(line), offset, filled);
    return m && m->start == offset && m->length == m_target.selLength();
}

void DocumentSearch::replaceSelection(const QString &with, int direction, const LineMatcher *regex)
{
    if (m_target.selLength() == 0)
        return;
    const qint64 at = m_target.selStart();
    QString replacement = with;
    QString filled;
    // Filled in only when the selection is what the expression found here.
    if (regex && selectionMatches(*regex, &filled))
        replacement = TextSearch::normalizedBreaks(filled);
    m_target.replace(at, m_target.selLength(), replacement);
    // The caret goes before the new text, where a backward search, which starts one character
    // before the caret, cannot reach it.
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
    // Without a selection the kept range stays -1..-1, so neither test against it below can be
    // true.
    if (m_target.selLength() > 0) {
        keptFrom = m_target.selStart();
        m_target.replace(keptFrom, m_target.selLength(), replacement);
        keptTo = keptFrom + replacement.size();
        ++count;
    }
    qint64 from = 0;
    qint64 hit;
    while ((hit = TextSearch::forward(m_target, needle, from, cs)) >= 0) {
        // From inside the kept range the sweep jumps to its end; from a hit that overlaps it from
        // before, one character on. Example: with kept 10..15 and a four-character needle, a hit
        // at 8 resumes at 9 and one at 12 resumes at 15.
        if (hit < keptTo && hit + needle.size() > keptFrom) {
            from = hit >= keptFrom ? keptTo : hit + 1;
            continue;
        }
        m_target.replace(hit, needle.size(), replacement);
        from = hit + replacement.size();
        // Example: a one-character needle replaced by two characters at 3 slides a kept range of
        // 10..12 to 11..13.
        if (hit < keptFrom) {
            keptFrom += delta;
            keptTo += delta;
        }
        ++count;
    }
    m_target.endBatch();
    return count;
}

qint64 DocumentSearch::replaceAll(const LineMatcher &regex)
{
    qint64 count = 0;
    qint64 keptFrom = -1;
    qint64 keptTo = -1;
    m_target.beginBatch();
    // A selection the expression did not find is not a match to fill in: it stays as it is.
    if (m_target.selLength() > 0 && selectionMatches(regex, nullptr)) {
        keptFrom = m_target.selStart();
        replaceSelection(regex.query().replacement, 1, &regex);
        keptTo = m_target.selStart();
        ++count;
    }
    // Line by line, each line read once: a long line with many matches stays linear.
    for (int line = 0; line < m_target.lineCount(); ++line) {
        const QString text = m_target.lineText(line);
        const qint64 start = m_target.lineStart(line);
        qint64 shift = 0;
        int addedLines = 0;
        qsizetype from = 0;
        QString filled;
        while (const auto m = regex.firstFrom(text, from, &filled)) {
            // An empty match still advances one character, so the loop cannot stall; max(length,
            // 1) below likewise counts an empty match at the kept start as inside the range.
            from = m->start + std::max<qsizetype>(m->length, 1);
            const qint64 at = start + shift + m->start;
            if (keptFrom >= 0 && at < keptTo && at + std::max<qint64>(m->length, 1) > keptFrom)
                continue;
            const QString replacement = TextSearch::normalizedBreaks(filled);
            m_target.replace(at, m->length, replacement);
            const qint64 delta = replacement.size() - m->length;
            shift += delta;
            addedLines += int(replacement.count(QStringLiteral("\r\n")));
            if (at < keptFrom) {
                keptFrom += delta;
                keptTo += delta;
            }
            ++count;
            if (from > text.size())
                break;
        }
        line += addedLines;
    }
    m_target.endBatch();
    return count;
}
