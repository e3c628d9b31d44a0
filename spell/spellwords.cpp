/*
 * Finds the words to spell-check in one line of text or markup, along with the state that line
 * leaves for the next. spellWords skips style sheets and scripts and over-long lines, hands plain
 * text to addProse, and hands markup to LineReader. LineReader walks the spans from colourLine:
 * gaps between spans are prose in the current language, tag spans start and finish tags, and
 * values of a few attributes are held until the tag's end gives them a language. SpellContext
 * carries the place, the PHP flag, the open lang scopes and any half-read tag into the next line.
 * Words touching an entity that stands for a letter are left out.
 */
#include "spell/spellwords.h"

#include <algorithm>

namespace {

// Longer lines are minified pages or data: their words are not looked at.
constexpr int kLongestCheckedLine = 20000;
// No language has longer words; longer runs of letters are data.
constexpr int kLongestWord = 60;

// The attributes whose values are read as prose.
const char *const kCheckedAttributes[] = {"alt", "title", "placeholder", "label"};
// Elements with no end tag: a lang on one of them opens no scope, since no closing tag would ever
// pop it.
const char *const kVoidElements[] = {"area", "base", "br", "col", "embed", "hr", "img", "input",
                                     "link", "meta", "param", "source", "track", "wbr"};
// Named references that stand for a space or punctuation: they end a word.
const char *const kSeparatorEntities[] = {
    "nbsp", "amp", "lt", "gt", "quot", "apos", "ndash", "mdash", "hellip", "copy", "reg", "trade",
    "laquo", "raquo", "bdquo", "ldquo", "rdquo", "lsquo", "rsquo", "sbquo", "times", "middot",
    "bull", "euro", "deg", "thinsp", "ensp", "emsp", "nbsp", "sect", "para", "dagger", "frasl",
};

// A linear, case-insensitive search; the lists are short.
template <size_t N>
bool inList(const char *const (&list)[N], QStringView word)
{
    for (const char *w : list) {
        if (word.compare(QLatin1String(w), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool isBlank(QChar c)
{
    // A no-break space separates words like any other space.
    return c.isSpace() || c == QChar(0xA0);
}

bool isWordChar(QChar c)
{
    // The underscore counts as a word character, so snake_case stays one run, which
    // isCheckableWord then rejects.
    return c.isLetterOrNumber() || c.isMark() || c == u'_';
}

bool isApostrophe(QChar c)
{
    // Both the straight and the typographic apostrophe can sit inside a word.
    return c == u'\'' || c == QChar(0x2019);
}

// An entity that stands for a letter (or a soft hyphen) joins the letters around it into one
// word the reader sees; such a word is not looked up piecemeal.
bool entityIsLetter(QStringView entity)
{
    // Strips the leading '&' and a trailing ';'. A numeric reference is read as decimal or hex;
    // one that is unreadable or above U+10FFFF separates words. For example, &#233; is 233, a
    // letter. A named reference joins words unless it appears in the separator list.
    QStringView body = entity.mid(1);
    if (body.endsWith(u';'))
        body.chop(1);
    if (body.startsWith(u'#')) {
        bool ok = false;
        const bool hex = body.size() > 1 && (body[1] == u'x' || body[1] == u'X');
        const uint code = hex ? body.mid(2).toUInt(&ok, 16) : body.mid(1).toUInt(&ok, 10);
        if (!ok || code > 0x10FFFF)
            return false;
        return code == 0xAD || QChar::isLetter(char32_t(code)) || QChar::category(char32_t(code)) == QChar::Mark_NonSpacing;
    }
    return !inList(kSeparatorEntities, body);
}

// An entity span may hold several references; what matters is the one touching the word.
bool firstEntityIsLetter(QStringView span)
{
    // The first reference runs up to and including the first ';', or takes the whole span when
    // there is none.
    const qsizetype end = span.indexOf(u';');
    return entityIsLetter(end < 0 ? span : span.left(end + 1));
}

bool lastEntityIsLetter(QStringView span)
{
    // The last reference runs from the last '&' to the end.
    const qsizetype start = span.lastIndexOf(u'&');
    return entityIsLetter(start < 0 ? span : span.mid(start));
}

bool looksLikeAddress(QStringView run)
{
    // Runs are blank-delimited, so "example.com" is dropped whole. "end." is kept, because its dot
    // has no word character after it.
    if (run.contains(u"://") || run.contains(u'@') || run.startsWith(u"www.", Qt::CaseInsensitive))
        return true;
    // "obrasek.htm", "example.com", "a/b/c": a dot or slash with word characters on both sides.
    for (qsizetype i = 1; i + 1 < run.size(); ++i) {
        if ((run[i] == u'.' || run[i] == u'/' || run[i] == u'\\') && isWordChar(run[i - 1]) && isWordChar(run[i + 1]))
            return true;
    }
    return false;
}

bool isCheckableWord(QStringView word)
{
    // Words must be 2..60 characters long. Digits, underscores and surrogates (characters outside
    // the basic plane) all disqualify a word. An uppercase letter right after a lowercase one
    // rejects it, as in "camelCase", but "ABc" passes. Common and Inherited characters take no
    // part in the script test, and at least one letter with a real script is needed.
    if (word.size() < 2 || word.size() > kLongestWord)
        return false;
    QChar::Script script = QChar::Script_Unknown;
    bool lower = false;
    for (QChar c : word) {
        if (c.isDigit() || c == u'_' || c.isSurrogate())
            return false;
        // camelCase is a name from code, not a word.
        if (c.isUpper() && lower)
            return false;
        lower = c.isLower();
        const QChar::Script s = c.script();
        if (s == QChar::Script_Common || s == QChar::Script_Inherited)
            continue;
        if (script != QChar::Script_Unknown && s != script)
            return false; // mixed scripts: a spoof or a typing accident no dictionary holds
        script = s;
    }
    return script != QChar::Script_Unknown;
}

// Words of text[from, to); a word touching a letter entity at either end is left out.
void addProse(QStringView line, int from, int to, bool joinedLeft, bool joinedRight, const QString &lang,
              QVector<SpellWord> *out)
{
    // Splits [from, to) into blank-separated runs and drops those that look like addresses. Each
    // remaining run is split into words of word characters, keeping an apostrophe only with word
    // characters on both sides: "don't" is one word, while the quotes around 'so' are dropped. The
    // word starting exactly at from and the one ending exactly at to are dropped when joined to an
    // entity there.
    int i = from;
    while (i < to) {
        while (i < to && isBlank(line[i]))
            ++i;
        int runEnd = i;
        while (runEnd < to && !isBlank(line[runEnd]))
            ++runEnd;
        if (i < runEnd && !looksLikeAddress(line.mid(i, runEnd - i))) {
            int w = i;
            while (w < runEnd) {
                while (w < runEnd && !isWordChar(line[w]))
                    ++w;
                int e = w;
                while (e < runEnd && (isWordChar(line[e])
                                      || (isApostrophe(line[e]) && e + 1 < runEnd && e > w && isWordChar(line[e + 1]))))
                    ++e;
                const bool touches = (w == from && joinedLeft) || (e == to && joinedRight);
                if (e > w && !touches && isCheckableWord(line.mid(w, e - w)))
                    out->append(SpellWord{w, e - w, lang});
                w = e;
            }
        }
        i = runEnd;
    }
}

QString unquoted(QStringView value)
{
    // Removes every quote character, not only those at the ends.
    QString s = value.toString();
    s.remove(u'"');
    s.remove(u'\'');
    return s;
}

// Works on its own copy of the context, updates it span by span, and returns it as the state the
// line ends in.
class LineReader
{
public:
    LineReader(SourceKind kind, QStringView line, const SpellContext &context)
        : m_kind(kind), m_line(line), m_ctx(context)
    {
    }

    SpellLine run(SourceState lex)
    {
        SpellLine out;
        const LineColouring colouring = colourLine(m_kind, m_line, lex);
        out.lexEnd = colouring.end;
        int pos = 0;
        bool joinedLeft = false;
        for (const SourceSpan &span : colouring.spans) {
            const QStringView text = m_line.mid(span.start, span.length);
            const bool entity = span.token == SourceToken::Entity;
            // The gap before an entity span is joined on the right when the entity's first
            // reference stands for a letter. joinedLeft is cleared here, so only the gap directly
            // after an entity sees it.
            gap(pos, span.start, joinedLeft, entity && firstEntityIsLetter(text));
            joinedLeft = false;
            switch (span.token) {
            case SourceToken::Tag:
                tagPieces(span.start, span.start + span.length);
                break;
            case SourceToken::AttributeName:
                // Attribute names are recorded only inside a tag; values are read only outside
                // PHP.
                if (m_ctx.place == SpellContext::Place::Tag)
                    m_ctx.attribute = text.toString().toLower();
                break;
            case SourceToken::AttributeValue:
                if (!m_ctx.php && m_ctx.place == SpellContext::Place::Tag)
                    value(span, m_valueJoined);
                break;
            case SourceToken::Entity:
                joinedLeft = lastEntityIsLetter(text);
                break;
            case SourceToken::PhpDelimiter:
                // Each "<?" or "?>" in the span switches the flag, and the last one wins.
                for (qsizetype i = 0; i + 1 < text.size(); ++i) {
                    if (text[i] == u'<' && text[i + 1] == u'?')
                        m_ctx.php = true;
                    else if (text[i] == u'?' && text[i + 1] == u'>')
                        m_ctx.php = false;
                }
                break;
            default:
                break;
            }
            // This lets an attribute value that directly follows a letter entity drop its first
            // word.
            m_valueJoined = span.token == SourceToken::Entity && joinedLeft;
            pos = span.start + span.length;
        }
        gap(pos, int(m_line.size()), joinedLeft, false);
        if (m_ctx.place == SpellContext::Place::Tag) {
            // The tag goes on in the next line: what it said so far is settled here.
            flushTagWords(m_ctx.hasTagLang ? m_ctx.tagLang.trimmed() : m_ctx.language());
        }
        out.words = std::move(m_words);
        out.end = std::move(m_ctx);
        return out;
    }

private:
    // Prose is taken only from the text place outside PHP, never from tags or from raw script and
    // style content.
    void gap(int from, int to, bool joinedLeft, bool joinedRight)
    {
        if (from >= to || m_ctx.php || m_ctx.place != SpellContext::Place::Text)
            return;
        addProse(m_line, from, to, joinedLeft, joinedRight, m_ctx.language(), &m_words);
    }

    void value(const SourceSpan &span, bool joinedLeft)
    {
        const QStringView text = m_line.mid(span.start, span.length);
        const QString &a = m_ctx.attribute;
        // lang, xml:lang and name are appended, so a value split over several spans adds up. The
        // checked attributes and content collect words with an empty language, which flushTagWords
        // fills in.
        if (a == u"lang" || a == u"xml:lang") {
            m_ctx.tagLang += unquoted(text);
            m_ctx.hasTagLang = true;
        } else if (a == u"name") {
            m_ctx.tagName += unquoted(text);
        } else if (inList(kCheckedAttributes, a)) {
            addProse(m_line, span.start, span.start + span.length, joinedLeft, nextIsLetterEntity(span), QString(),
                     &m_tagWords);
        } else if (a == u"content") {
            addProse(m_line, span.start, span.start + span.length, joinedLeft, nextIsLetterEntity(span), QString(),
                     &m_contentWords);
        }
    }

    bool nextIsLetterEntity(const SourceSpan &span) const
    {
        // Looks up to 32 characters past the value for an "&...;" reference standing for a letter.
        const QStringView rest = m_line.mid(span.start + span.length, 32);
        const qsizetype semi = rest.indexOf(u';');
        return rest.startsWith(u'&') && semi > 0 && entityIsLetter(rest.left(semi + 1));
    }

    void tagPieces(int from, int to)
    {
        int i = from;
        while (i < to) {
            const QChar c = m_line[i];
            if (c == u'<') {
                const bool closing = i + 1 < to && m_line[i + 1] == u'/';
                // The name runs until a blank, '>', '/' or '<'; "</" marks a closing tag.
                const int nameStart = i + (closing ? 2 : 1);
                int nameEnd = nameStart;
                while (nameEnd < to && !isBlank(m_line[nameEnd]) && m_line[nameEnd] != u'>' && m_line[nameEnd] != u'/'
                       && m_line[nameEnd] != u'<')
                    ++nameEnd;
                startTag(m_line.mid(nameStart, nameEnd - nameStart).toString().toLower(), closing);
                i = nameEnd;
            } else if (c == u'>') {
                finishTag(false);
                ++i;
            } else if (c == u'/' && i + 1 < to && m_line[i + 1] == u'>') {
                finishTag(true);
                i += 2;
            } else {
                ++i;
            }
        }
    }

    void startTag(const QString &name, bool closing)
    {
        // Clears the per-tag fields and throws away attribute words still held from an unfinished
        // earlier tag.
        m_ctx.place = SpellContext::Place::Tag;
        m_ctx.tag = name;
        m_ctx.closing = closing;
        m_ctx.attribute.clear();
        m_ctx.tagLang.clear();
        m_ctx.hasTagLang = false;
        m_ctx.tagName.clear();
        m_tagWords.clear();
        m_contentWords.clear();
    }

    void flushTagWords(const QString &lang)
    {
        // A meta's content words are kept only when its name is description, ignoring case and
        // outer blanks.
        const bool description = m_ctx.tag == u"meta" && m_ctx.tagName.trimmed().compare(u"description", Qt::CaseInsensitive) == 0;
        for (SpellWord w : std::as_const(m_tagWords)) {
            w.lang = lang;
            m_words.append(w);
        }
        if (description) {
            for (SpellWord w : std::as_const(m_contentWords)) {
                w.lang = lang;
                m_words.append(w);
            }
        }
        m_tagWords.clear();
        m_contentWords.clear();
    }

    void finishTag(bool selfClosing)
    {
        // A '>' outside a tag does nothing.
        if (m_ctx.place != SpellContext::Place::Tag)
            return;
        const QString tagLang = m_ctx.tagLang.trimmed();
        flushTagWords(m_ctx.hasTagLang ? tagLang : m_ctx.language());
        QVector<SpellScope> &scopes = m_ctx.scopes;
        // A closing tag pops the innermost scope of the same element, together with any unclosed
        // scopes opened inside it. With no match, the scopes stay as they were.
        if (m_ctx.closing) {
            for (qsizetype k = scopes.size() - 1; k >= 0; --k) {
                if (scopes[k].element == m_ctx.tag) {
                    scopes.resize(k);
                    break;
                }
            }
        } else if (m_ctx.hasTagLang && !selfClosing && !inList(kVoidElements, m_ctx.tag)) {
            scopes.append(SpellScope{m_ctx.tag, tagLang});
        }
        // Outside XML, an opening script or style tag moves the place to raw, where gap finds no
        // prose.
        const bool raw = !m_ctx.closing && m_kind != SourceKind::Xml && (m_ctx.tag == u"script" || m_ctx.tag == u"style");
        m_ctx.place = raw ? SpellContext::Place::Raw : SpellContext::Place::Text;
        m_ctx.tag.clear();
        m_ctx.closing = false;
        m_ctx.attribute.clear();
        m_ctx.tagLang.clear();
        m_ctx.hasTagLang = false;
        m_ctx.tagName.clear();
    }

    SourceKind m_kind;
    QStringView m_line;
    SpellContext m_ctx;
    QVector<SpellWord> m_words;
    QVector<SpellWord> m_tagWords;     // alt, title, ...: their language is known at the tag's end
    QVector<SpellWord> m_contentWords; // a meta's content, checked when it turns out a description
    bool m_valueJoined = false;
};

} // namespace

bool SpellContext::operator==(const SpellContext &o) const
{
    // Every field takes part, so internContext shares an index only between contexts that are
    // fully equal.
    return place == o.place && php == o.php && scopes == o.scopes && tag == o.tag && closing == o.closing
           && attribute == o.attribute && tagLang == o.tagLang && hasTagLang == o.hasTagLang && tagName == o.tagName;
}

QVector<SpellWord> proseWords(QStringView text, int offset, const QString &lang)
{
    QVector<SpellWord> words;
    // Offsets are relative to text, then shifted by offset.
    addProse(text, 0, int(text.size()), false, false, lang, &words);
    for (SpellWord &w : words)
        w.start += offset;
    return words;
}

SpellLine spellWords(SourceKind kind, QStringView line, SourceState lex, const SpellContext &context)
{
    if (kind == SourceKind::Css || kind == SourceKind::JavaScript) {
        // No words, and the incoming context passes through unchanged.
        return SpellLine{{}, lineEndState(kind, line, lex), context};
    }
    if (line.size() > kLongestCheckedLine) {
        SpellLine skipped{{}, lineEndState(kind, line, lex), context};
        if (kind != SourceKind::None) {
            // Where the line ends is all that is known of it.
            using Place = SpellContext::Place;
            SpellContext &end = skipped.end;
            // The reader does not run on such a line, so the place and the PHP flag come from the
            // lexer's end state. The half-read tag fields stay as they came in.
            end.place = startsInRawText(skipped.lexEnd) ? Place::Raw
                        : startsInTag(skipped.lexEnd)   ? Place::Tag
                                                        : Place::Text;
            end.php = skipped.lexEnd.php != 0;
        }
        return skipped;
    }
    if (kind == SourceKind::None)
        return SpellLine{proseWords(line, 0, context.language()), lex, context};
    return LineReader(kind, line, context).run(lex);
}

bool isLongUncheckedLine(QStringView line)
{
    return line.size() > kLongestCheckedLine;
}
