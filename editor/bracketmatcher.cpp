/*
 * Finds the matching bracket by counting nesting depth while reading characters outward from the
 * bracket: forwards for an opener, backwards for a closer.
 */
#include "editor/bracketmatcher.h"

#include "editor/documentchars.h"

namespace BracketMatcher {

namespace {

struct Pair
{
    char16_t open;
    char16_t close;
};
constexpr Pair kPairs[] = {{u'(', u')'}, {u'[', u']'}, {u'{', u'}'}, {u'<', u'>'}};

std::optional<int> partnerOf(DocumentChars &chars, int at, int budget)
{
    const QChar c = chars.at(at);
    for (const Pair &p : kPairs) {
        const bool opens = c == QChar(p.open);
        if (!opens && c != QChar(p.close))
            continue;
        const int step = opens ? 1 : -1;
        const QChar same = c;
        const QChar other = QChar(opens ? p.close : p.open);
        int depth = 1;
        for (int pos = at + step; pos >= 0 && pos < chars.length(); pos += step) {
            // reads() counts every character read through this DocumentChars, the first try's
            // included, so one budget covers both tries of a find().
            if (chars.reads() > budget)
                return std::nullopt;
            const QChar x = chars.at(pos);
            // A nested copy of the same bracket deepens the count. For "(a(b))" scanned from 0,
            // the depth goes to 2 at position 2, back to 1 at 4 and to 0 at 5, which is returned.
            if (x == same)
                ++depth;
            else if (x == other && --depth == 0)
                return pos;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::optional<Match> find(const QTextDocument *document, int caret, int budget)
{
    DocumentChars chars(document);
    for (const bool before : {false, true}) {
        const int at = before ? caret - 1 : caret;
        if (at < 0 || at >= chars.length())
            continue;
        if (const auto partner = partnerOf(chars, at, budget))
            return Match{at, *partner, before};
    }
    return std::nullopt;
}

} // namespace BracketMatcher
