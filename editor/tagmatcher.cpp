#include "editor/tagmatcher.h"

#include "editor/documentchars.h"

namespace TagMatcher {

namespace {

constexpr int kMaxName = 64;
// Longer than any real tag; keeps a stray '<' from reading the rest of a long file.
constexpr int kMaxTag = 16384;

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u':' || c == u'.';
}

bool isRawText(const QString &name)
{
    return name.compare(QLatin1String("script"), Qt::CaseInsensitive) == 0
           || name.compare(QLatin1String("style"), Qt::CaseInsensitive) == 0;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

class Scanner
{
public:
    Scanner(const QTextDocument *document, int budget) : m_chars(document), m_budget(budget) {}

    DocumentChars &chars() { return m_chars; }
    bool spent() const { return m_chars.reads() > m_budget; }

    // The tag whose '<' stands at `pos`; nothing for a comment, a declaration or a stray '<'.
    std::optional<Tag> tagAt(int pos)
    {
        if (m_chars.at(pos) != u'<')
            return std::nullopt;
        Tag tag;
        tag.start = pos;
        int i = pos + 1;
        if (m_chars.at(i) == u'/') {
            tag.closing = true;
            ++i;
        }
        if (!m_chars.at(i).isLetter())
            return std::nullopt;
        tag.nameStart = i;
        while (isNameChar(m_chars.at(i)) && i - tag.nameStart < kMaxName) {
            tag.name += m_chars.at(i);
            ++i;
        }
        tag.nameEnd = i;
        QChar quote;
        for (; i - pos < kMaxTag && i < m_chars.length(); ++i) {
            const QChar c = m_chars.at(i);
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'>') {
                tag.end = i + 1;
                return tag;
            } else if (c == u'<') {
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    bool selfClosing(const Tag &tag) { return !tag.closing && m_chars.at(tag.end - 2) == u'/'; }

    bool startsWith(int pos, QLatin1String text)
    {
        for (int k = 0; k < text.size(); ++k) {
            if (m_chars.at(pos + k).toLower() != QLatin1Char(text[k]))
                return false;
        }
        return true;
    }

    bool namedTagAt(int pos, const QString &name, bool closing)
    {
        int i = pos + 1;
        if (closing && m_chars.at(i++) != u'/')
            return false;
        for (const QChar c : name) {
            if (m_chars.at(i++).toLower() != c.toLower())
                return false;
        }
        return !isNameChar(m_chars.at(i));
    }

    // The first position from `from` on where `text` begins; -1 when none within the budget.
    int findForward(int from, QLatin1String text)
    {
        for (int pos = from; pos < m_chars.length() && !spent(); ++pos) {
            if (m_chars.at(pos) == QLatin1Char(text[0]) && startsWith(pos, text))
                return pos;
        }
        return -1;
    }

    int findTagForward(int from, const QString &name, bool closing)
    {
        for (int pos = from; pos < m_chars.length() && !spent(); ++pos) {
            if (m_chars.at(pos) == u'<' && namedTagAt(pos, name, closing))
                return pos;
        }
        return -1;
    }

    int findTagBackward(int from, const QString &name, bool closing)
    {
        for (int pos = from; pos >= 0 && !spent(); --pos) {
            if (m_chars.at(pos) == u'<' && namedTagAt(pos, name, closing))
                return pos;
        }
        return -1;
    }

    int findBackward(int from, QLatin1String text)
    {
        for (int pos = from; pos >= 0 && !spent(); --pos) {
            if (m_chars.at(pos) == QLatin1Char(text[0]) && startsWith(pos, text))
                return pos;
        }
        return -1;
    }

private:
    DocumentChars m_chars;
    int m_budget;
};

// The tag whose name holds the caret.
std::optional<Tag> tagAroundCaret(Scanner &s, int caret)
{
    DocumentChars &chars = s.chars();
    int begin = caret;
    while (begin > 0 && caret - begin < kMaxName && isNameChar(chars.at(begin - 1)))
        --begin;
    int lt = begin - 1;
    if (chars.at(lt) == u'/')
        --lt;
    if (lt < 0 || chars.at(lt) != u'<')
        return std::nullopt;
    const std::optional<Tag> tag = s.tagAt(lt);
    if (!tag || caret < tag->nameStart || caret > tag->nameEnd)
        return std::nullopt;
    return tag;
}

std::optional<Tag> findEndTag(Scanner &s, const Tag &own)
{
    if (isRawText(own.name)) {
        const int pos = s.findTagForward(own.end, own.name, true);
        return pos < 0 ? std::nullopt : s.tagAt(pos);
    }
    DocumentChars &chars = s.chars();
    int depth = 1;
    int pos = own.end;
    while (pos < chars.length() && !s.spent()) {
        if (chars.at(pos) != u'<') {
            ++pos;
            continue;
        }
        if (s.startsWith(pos, QLatin1String("<!--"))) {
            const int close = s.findForward(pos + 4, QLatin1String("-->"));
            if (close < 0)
                return std::nullopt;
            pos = close + 3;
            continue;
        }
        const std::optional<Tag> tag = s.tagAt(pos);
        if (!tag) {
            ++pos;
            continue;
        }
        if (sameName(tag->name, own.name)) {
            if (tag->closing) {
                if (--depth == 0)
                    return tag;
            } else if (!s.selfClosing(*tag)) {
                ++depth;
            }
        } else if (!tag->closing && isRawText(tag->name) && !s.selfClosing(*tag)) {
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
                ++depth;
            } else if (!s.selfClosing(*tag) && --depth == 0) {
                return tag;
            }
        } else if (tag && tag->closing && isRawText(tag->name)) {
            const int open = s.findTagBackward(pos - 1, tag->name, false);
            if (open >= 0) {
                pos = open - 1;
                continue;
            }
        }
        --pos;
    }
    return std::nullopt;
}

} // namespace

bool isVoidElement(const QString &name)
{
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
    Scanner s(document, budget);
    const std::optional<Tag> own = tagAroundCaret(s, caret);
    if (!own || isVoidElement(own->name) || s.selfClosing(*own))
        return std::nullopt;
    const std::optional<Tag> partner = own->closing ? findStartTag(s, *own) : findEndTag(s, *own);
    if (!partner)
        return std::nullopt;
    return Match{*own, *partner};
}

} // namespace TagMatcher
