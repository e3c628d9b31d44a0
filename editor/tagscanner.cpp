/*
 * Parses one tag at a given '<' and searches for fixed lower-case text forward or backward. Every
 * character read goes through DocumentChars, whose read count is what spent() compares with the
 * budget.
 */
#include "editor/tagscanner.h"

std::optional<TagScanner::Tag> TagScanner::tagAt(int pos)
{
    if (at(pos) != u'<')
        return std::nullopt;
    Tag tag;
    tag.start = pos;
    // For example "<br/>" gives start 0, nameStart 1, nameEnd 3, end 5 and selfClosing. "<!--"
    // fails at once because '!' is not a letter.
    int i = pos + 1;
    if (at(i) == u'/') {
        tag.closing = true;
        ++i;
    }
    if (!at(i).isLetter())
        return std::nullopt;
    tag.nameStart = i;
    while (isNameChar(at(i)) && i - tag.nameStart < kMaxName)
        tag.name += at(i++);
    tag.nameEnd = i;
    QChar quote;
    for (; i - pos < kMaxTag && i < length(); ++i) {
        const QChar c = at(i);
        // Inside quotes only the matching quote matters, so a '>' in an attribute value does not
        // end the tag.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            tag.end = i + 1;
            tag.selfClosing = !tag.closing && at(i - 1) == u'/';
            return tag;
        } else if (c == u'<') {
            return std::nullopt;
        }
    }
    // Fails when no '>' comes within kMaxTag characters of pos or before the end of the text.
    return std::nullopt;
}

bool TagScanner::startsWith(int pos, QLatin1String text)
{
    for (int k = 0; k < text.size(); ++k) {
        // Only the document side is lowered, so `text` must already be lower case.
        if (at(pos + k).toLower() != QLatin1Char(text[k]))
            return false;
    }
    return true;
}

int TagScanner::findForward(int from, QLatin1String text)
{
    for (int pos = from; pos < length() && !spent(); ++pos) {
        // The first character is compared before the full comparison; both calls read through the
        // budget.
        if (at(pos) == QLatin1Char(text[0]) && startsWith(pos, text))
            return pos;
    }
    return -1;
}

int TagScanner::findBackward(int from, QLatin1String text)
{
    for (int pos = from; pos >= 0 && !spent(); --pos) {
        if (at(pos) == QLatin1Char(text[0]) && startsWith(pos, text))
            return pos;
    }
    return -1;
}
