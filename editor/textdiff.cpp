/*
 * Compares the two texts from the front, then from the back. Example: "abc" against "abbc" gives
 * head 2 and tail 1.
 */
#include "editor/textdiff.h"

#include <algorithm>

CommonEnds commonEnds(QStringView before, QStringView after)
{
    CommonEnds ends;
    const qsizetype shorter = std::min(before.size(), after.size());
    while (ends.head < shorter && before[ends.head] == after[ends.head])
        ++ends.head;
    // The tail may not reach into the head, so a repeated character is not counted twice.
    const qsizetype maxTail = shorter - ends.head;
    while (ends.tail < maxTail
           && before[before.size() - 1 - ends.tail] == after[after.size() - 1 - ends.tail])
        ++ends.tail;
    return ends;
}
