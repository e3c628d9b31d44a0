/*
 * Substring search where the whole-word option rejects a hit with a letter or digit beside it and
 * searches on from the next character.
 */
#include "editor/textmatch.h"

namespace TextMatch {

bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber();
}

bool isWholeWord(QStringView text, qsizetype at, qsizetype length)
{
    const qsizetype end = at + length;
    return (at == 0 || !isWordCharacter(text[at - 1]))
           && (end >= text.size() || !isWordCharacter(text[end]));
}

qsizetype find(QStringView text, QStringView needle, qsizetype from, Qt::CaseSensitivity cs,
               bool wholeWord)
{
    if (needle.isEmpty() || from < 0)
        return -1;
    // Resuming one character past a rejected hit lets overlapping hits count: needle "aa" in "aaa
    // b aa" fails at 0 and 1, then wins at 6.
    for (qsizetype at = from; (at = text.indexOf(needle, at, cs)) >= 0; ++at) {
        if (!wholeWord || isWholeWord(text, at, needle.size()))
            return at;
    }
    return -1;
}

} // namespace TextMatch
