/*
 * Any digit marks a number; without one, a letter plus a final '.' or ')' does, so "a)" counts and
 * "o" does not.
 */
#include "rtf/rtflistmarker.h"

bool RtfListMarker::isNumber(QStringView marker)
{
    const QStringView text = marker.trimmed();
    if (text.isEmpty())
        return false;
    bool letters = false;
    for (const QChar c : text) {
        if (c.isDigit())
            return true;
        letters = letters || c.isLetter();
    }
    return letters && (text.endsWith(u'.') || text.endsWith(u')'));
}
