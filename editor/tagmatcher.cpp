/*
 * Finds the tag that pairs with the one under the caret. It parses that tag, then scans forward
 * for the end tag or backward for the start tag with a nesting depth. Comments and the contents of
 * script and style are jumped over. Every scan shares one Scanner, so its read budget covers the
 * whole search, and running out gives no match.
 */
#include "editor/tagmatcher.h"


namespace TagMatcher {

namespace {

// Names longer than this are never followed when walking back from the caret.
constexpr int kMaxName = TagScanner::kMaxName;

bool isRawText(const QString &name)
{
    return name.compare(QLatin1String("script"), Qt::CaseInsensitive) == 0
           || name.compare(QLatin1String("style"), Qt::CaseInsensitive) == 0;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isNameChar(QChar c)
{
    return TagScanner::isNameChar(c);
}

class Scanner : public TagScanner
{
public:
    using TagScanner::TagScanner;

    // Matches "<name" or "</name" at pos, ignoring letter case. The following character must not
    // be a name character, so "<b" is not taken for "<br". The rest of the tag is not read.
    bool namedTagAt(int pos, const QString &name, bool closing)
    {
        int i = pos + 1;
        if (closing && at(i++) != u'/')
            return false;
        for (const QChar c : name) {
            if (at(i++).toLower() != c.toLower())
                return false;
        }
        return !isNameChar(at(i));
    }

    int findTagForward(int from, const QString &name, bool closing)
    {
        // Each call stops once the budget is spent, even mid-document, and reports -1 as if
        // nothing were there.
        for (int pos = from; pos < length() && !spent(); ++pos) {
            if (at(pos) == u'<' && namedTagAt(pos, name, closing))
                return pos;
        }
        return -1;
    }

    int findTagBackward(int from, const QString &name, bool closing)
    {
        for (int pos = from; pos >= 0 && !spent(); --pos) {
            if (at(pos) == u'<' && namedTagAt(pos, name, closing))
                return pos;
        }
        return -1;
    }
};

// The tag whose name holds the caret.
std::optional<Tag> tagAroundCaret(Scanner &s, int caret)
{
    DocumentChars &chars = s.chars();
    int begin = caret;
    // Walks back over at most kMaxName name characters from the caret to find where the name
    // begins.
    while (begin > 0 && caret - begin < kMaxName && isNameChar(chars.at(begin - 1)))
        --begin;
    // A '/' before the name means the caret is in an end tag, so the '<' is one further back.
    int lt = begin - 1;
    if (chars.at(lt) == u'/')
        --lt;
    if (lt < 0 || chars.at(lt) != u'<')
        return std::nullopt;
    const std::optional<Tag> tag = s.tagAt(lt);
    // The tag must really parse and the caret must fall in [nameStart, nameEnd]. For "<div>" with
    // the caret at 4, begin is 1, lt is 0 and nameEnd is 4, so it matches.
    if (!tag || caret < tag->nameStart || caret > tag->nameEnd)
        return std::nullopt;
    return tag;
}

std::optional<Tag> findEndTag(Scanner &s, const Tag &own)
{
    // Inside script or style nothing nests; the first end tag of the same name closes it.
    if (isRawText(own.name)) {
        const int pos = s.findTagForward(own.end, own.name, true);
        return pos < 0 ? std::nullopt : s.tagAt(pos);
    }
    DocumentChars &chars = s.chars();
    // Depth counts open elements of the same name. For "<b><b></b></b>" started at the first tag,
    // depth goes 1, 2, 1, 0 and the last "</b>" is returned.
    int depth = 1;
    int pos = own.end;
    while (pos < chars.length() && !s.spent()) {
        if (chars.at(pos) != u'<') {
            ++pos;
            continue;
        }
        if (s.startsWith(pos, QLatin1String("<!--"))) {
            const int close = s.findForward(pos + 4, QLatin1String("-->"));
            // An unterminated comment runs to the end of the text, so no end tag can follow.
            if (close < 0)
                return std::nullopt;
            pos = close + 3;
            continue;
        }
        const std::optional<Tag> tag = s.tagAt(pos);
        // A '<' that does not begin a tag, such as in "a < b" or "<!DOCTYPE", is skipped one
        // character at a time.
        if (!tag) {
            ++pos;
            continue;
        }
        if (sameName(tag->name, own.name)) {
            if (tag->closing) {
                if (--depth == 0)
                    return tag;
            } else if (!tag->selfClosing) {
                ++depth;
            }
        } else if (!tag->closing && isRawText(tag->name) && !tag->selfClosing) {
            const int close = s.findTagForward(tag->end, tag->name, true);
            if (close < 0)
                return std::nullopt;
            pos = close;
            continue;
        }
        pos = tag->end;
    }
    return std::nullopt;
}

std::optional<Tag> findStartTag(Scanner &s, const Tag &own)
{
    if (isRawText(own.name)) {
        const int pos = s.findTagBackward(own.start - 1, own.name, false);
        return pos < 0 ? std::nullopt : s.tagAt(pos);
    }
    DocumentChars &chars = s.chars();
    int depth = 1;
    int pos = own.start - 1;
    while (pos >= 0 && !s.spent()) {
        const QChar c = chars.at(pos);
        // A "-->" reached backward sends the scan to just before its "<!--". With no "<!--" within
        // the budget, the characters are read as ordinary text.
        if (c == u'>' && chars.at(pos - 1) == u'-' && chars.at(pos - 2) == u'-') {
            const int open = s.findBackward(pos - 3, QLatin1String("<!--"));
            if (open >= 0) {
                pos = open - 1;
                continue;
            }
        }
        if (c != u'<') {
            --pos;
            continue;
        }
        const std::optional<Tag> tag = s.tagAt(pos);
        if (tag && sameName(tag->name, own.name)) {
            if (tag->closing) {
                // Going backward, an end tag of the same name opens one more level and a start tag
                // closes one.
                ++depth;
            } else if (!tag->selfClosing && --depth == 0) {
                return tag;
            }
        } else if (tag && tag->closing && isRawText(tag->name)) {
            const int open = s.findTagBackward(pos - 1, tag->name, false);
            if (open >= 0) {
                pos = open - 1;
                continue;
            }
        }
        // Any other tag is passed one character at a time, so its attributes are rescanned for
        // '<'.
        --pos;
    }
    return std::nullopt;
}

} // namespace

bool isVoidElement(const QString &name)
{
    // Compared in a linear scan, without letter case.
    static const char *const kVoid[] = {"area", "base", "basefont", "br", "col", "embed", "frame",
                                        "hr", "img", "input", "isindex", "keygen", "link", "meta",
                                        "param", "source", "track", "wbr"};
    for (const char *v : kVoid) {
        if (name.compare(QLatin1String(v), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

std::optional<Match> find(const QTextDocument *document, int caret, int budget)
{
    // One scanner for the whole search, so the caret lookup and the partner scan draw on the same
    // budget.
    Scanner s(document, budget);
    const std::optional<Tag> own = tagAroundCaret(s, caret);
    // Void and self-closing tags have no partner to find.
    if (!own || isVoidElement(own->name) || own->selfClosing)
        return std::nullopt;
    // The direction follows the tag under the caret: an end tag looks back for its start, a start
    // tag looks forward.
    const std::optional<Tag> partner = own->closing ? findStartTag(s, *own) : findEndTag(s, *own);
    if (!partner)
        return std::nullopt;
    return Match{*own, *partner};
}

} // namespace TagMatcher
