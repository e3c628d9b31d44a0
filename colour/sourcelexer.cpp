/*
 * Colours one line at a time: LineLexer walks the line from the SourceState the previous line
 * ended in, appends coloured spans, and returns the state for the next line. In HTML and PHP
 * documents run() first splits the line at PHP openings. It hands the parts outside PHP to the
 * markup lexer and the parts inside to lexPhp. The markup lexer passes the raw text of script and
 * style elements to the JavaScript and CSS lexers, which keep their sub-state in
 * SourceState::code. colourLine collects spans, while lineEndState runs the same lexer only to get
 * the end state.
 */
#include "colour/sourcelexer.h"

#include <algorithm>
#include <iterator>

namespace {

// SourceState::markup
enum Markup : quint8 {
    Text,
    // InTag through ValueSingle are the states inside a tag's attributes, the set startsInTag
    // reports.
    InTag,
    AfterAttributeName,
    BeforeValue,
    ValueDouble,
    ValueSingle,
    Comment,
    Doctype,
    DoctypeSubset,
    CData,
    Instruction,  // <? ... ?> in XML
    BogusComment, // <? ... > and <! ... > in HTML
    // ScriptData and StyleData mean inside a script or style element's raw text, where the script
    // or style lexer runs with its own state in SourceState::code.
    ScriptData,
    StyleData,
};

// SourceState::flags
enum Flags : quint8 { OpensScript = 1, OpensStyle = 2, Closing = 4 };

// SourceState::code for script
enum Script : quint8 { JsCode, JsBlockComment, JsLineComment, JsSingle, JsDouble, JsTemplate };

// SourceState::code for style sheets: lexical mode in bits 0-1, context in bits 2-3,
// bit 4 set after an at-rule whose block holds rules rather than declarations.
enum StyleLex : quint8 { CssNormal = 0, CssComment = 1, CssSingle = 2, CssDouble = 3 };
// Stored in bits 2-3 of code by setStyleContext. It decides whether words are coloured as
// selectors, property names or values.
enum StyleContext : quint8 { CssSelector = 0, CssProperty = 1, CssValue = 2 };
// Set by a nesting at-rule such as "@media". It is consumed by the next "{", which then opens a
// selector context instead of declarations, or cleared by ";".
constexpr quint8 kCssNestedBlock = 0x10;

// SourceState::php
enum Php : quint8 { PhpOff, PhpCode, PhpBlockComment, PhpLineComment, PhpSingle, PhpDouble };

// Matched case sensitively, so "If" is not coloured.
const char *const kJsKeywords[] = {
    "async", "await", "break", "case", "catch", "class", "const", "continue", "debugger",
    "default", "delete", "do", "else", "export", "extends", "false", "finally", "for", "from",
    "function", "if", "import", "in", "instanceof", "let", "new", "null", "of", "return",
    "static", "super", "switch", "this", "throw", "true", "try", "typeof", "undefined", "var",
    "void", "while", "with", "yield",
};
// After these a slash starts a regular expression, not a division.
const char *const kJsBeforeExpression[] = {
    "await", "case", "delete", "do", "else", "in", "instanceof", "new", "of", "return",
    "throw", "typeof", "void", "yield",
};
// Matched case insensitively, so "ECHO" and "Echo" are coloured like "echo".
const char *const kPhpKeywords[] = {
    "abstract", "and", "array", "as", "break", "callable", "case", "catch", "class", "clone",
    "const", "continue", "declare", "default", "do", "echo", "else", "elseif", "empty",
    "enddeclare", "endfor", "endforeach", "endif", "endswitch", "endwhile", "enum", "extends",
    "false", "final", "finally", "fn", "for", "foreach", "function", "global", "goto", "if",
    "implements", "include", "include_once", "instanceof", "insteadof", "interface", "isset",
    "list", "match", "namespace", "new", "null", "or", "print", "private", "protected",
    "public", "readonly", "require", "require_once", "return", "static", "switch", "throw",
    "trait", "true", "try", "unset", "use", "var", "while", "xor", "yield",
};
// At-rules whose block holds whole rules.
const char *const kNestingAtRules[] = {
    "container", "document", "keyframes", "layer", "media", "scope", "supports",
    "-moz-document", "-webkit-keyframes",
};

// Linear search of a fixed word table; caseSensitive picks the Qt comparison mode.
template <size_t N>
bool inList(const char *const (&list)[N], QStringView word, bool caseSensitive = true)
{
    for (const char *w : list) {
        if (word.compare(QLatin1String(w), caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Only these five ASCII characters count as blanks; other Unicode spaces are treated as ordinary
// characters.
bool isSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\f' || c == u'\r' || c == u'\n'; }
bool isAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
// QChar::isLetter admits non-ASCII letters, so "été" is one identifier; "$" starts identifiers
// too.
bool isIdentStart(QChar c) { return c.isLetter() || c == u'_' || c == u'$'; }
bool isIdentPart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// Lexes one line: it is built with the line and its entering state, run() is called once, and the
// final state is returned.
class LineLexer
{
public:
    // m_line is a non-owning view, so the line's text must outlive the lexer; a null spans pointer
    // only tracks state.
    LineLexer(SourceKind kind, QStringView line, SourceState state, QVector<SourceSpan> *spans)
        : m_kind(kind), m_line(line), m_n(int(line.size())), m_st(state), m_spans(spans)
    {
    }

    // Each turn of the loop either lexes PHP up to its "?>" or line end, or lexes host text up to
    // the next PHP opening. For "a <?php echo 1 ?> b", the host gets "a ", the delimiter covers
    // 2..7, lexPhp runs to "?>", and the host gets " b".
    SourceState run()
    {
        const bool phpAllowed = m_kind == SourceKind::Html || m_kind == SourceKind::Php;
        int pos = 0;
        while (pos < m_n) {
            // PHP may be open from an earlier line or from the opening handled just below.
            if (m_st.php != PhpOff) {
                pos = lexPhp(pos);
                continue;
            }
            // Only HTML and PHP documents open PHP. For CSS, JavaScript and XML, open is the
            // line's end and the host lexer takes the rest of the line.
            const int open = phpAllowed ? findPhpOpen(pos) : m_n;
            lexHost(pos, open);
            pos = open;
            if (open < m_n) {
                // findPhpOpen only stops at "<?=" or "<?php", so the delimiter is 3 or 5
                // characters long.
                const int length = m_line.mid(open).startsWith(u"<?=") ? 3 : 5;
                put(open, open + length, SourceToken::PhpDelimiter);
                m_st.php = PhpCode;
                pos = open + length;
            }
        }
        // Line-end resets run once, after the whole line, whatever mix of PHP and host text it
        // held.
        endOfLine();
        return m_st;
    }

private:
    // Bounds are checked against the whole line, not a segment end, and a null QChar is returned
    // past it. This lets lookahead such as at(pos + 1) run off the line without matching anything.
    QChar at(int i) const { return i < m_n ? m_line[i] : QChar(); }

    bool startsAt(int i, QStringView what, int end, bool caseSensitive = true) const
    {
        // A match that would run past end fails, so tokens are never recognised across a segment
        // boundary.
        if (i + what.size() > end)
            return false;
        return m_line.mid(i, what.size()).compare(what, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
    }

    // Index of `what` in [from, end), or -1.
    int find(QStringView what, int from, int end) const
    {
        // Searching only left(end) means a match must lie wholly before end; indexOf gives -1 when
        // there is none.
        const qsizetype i = m_line.left(end).indexOf(what, from);
        return int(i);
    }

    // Spans are skipped when there is no span list, the range is empty, or the token is Text, so
    // plain text is never stored.
    void put(int from, int to, SourceToken token)
    {
        if (!m_spans || to <= from || token == SourceToken::Text)
            return;
        // A span that directly follows one of the same token is merged into it. For example,
        // Comment 0..4 followed by Comment 4..10 becomes one span starting at 0 with length 10.
        if (!m_spans->isEmpty()) {
            SourceSpan &last = m_spans->last();
            if (last.token == token && last.start + last.length == from) {
                last.length = to - last.start;
                return;
            }
        }
        m_spans->append(SourceSpan{from, to - from, token});
    }

    // Accepts "<?=" anywhere, or "<?php" in any case followed by a blank or the line's end. Other
    // "<?" such as "<?xml" or "<?phpx" are skipped and the search resumes one character later.
    int findPhpOpen(int from) const
    {
        for (int i = m_line.indexOf(u"<?", from); i >= 0; i = int(m_line.indexOf(u"<?", i + 1))) {
            if (startsAt(i, u"<?=", m_n))
                return i;
            if (startsAt(i, u"<?php", m_n, false) && (i + 5 == m_n || isSpace(at(i + 5))))
                return i;
        }
        return m_n;
    }

    // None colours nothing, though colourLine and lineEndState return before building a lexer for
    // None.
    void lexHost(int pos, int end)
    {
        switch (m_kind) {
        case SourceKind::Css:
            lexStyle(pos, end);
            break;
        case SourceKind::JavaScript:
            lexScript(pos, end);
            break;
        case SourceKind::Html:
        case SourceKind::Php:
        case SourceKind::Xml:
            lexMarkup(pos, end);
            break;
        case SourceKind::None:
            break;
        }
    }

    // JavaScript line comments end with the line, as do single and double quoted strings unless
    // the line's last character is a backslash. For `s = "abc` the next line starts in code, while
    // for `s = "abc\` it stays in the string. Block comments and template strings carry on.
    void endOfLine()
    {
        const bool scriptCode = m_kind == SourceKind::JavaScript || (m_st.markup == ScriptData && m_kind != SourceKind::Xml);
        if (scriptCode) {
            const bool continued = m_n > 0 && m_line[m_n - 1] == u'\\';
            if (m_st.code == JsLineComment || ((m_st.code == JsSingle || m_st.code == JsDouble) && !continued))
                m_st.code = JsCode;
        }
        // A PHP line comment ends with the line; PHP strings and block comments carry on.
        if (m_st.php == PhpLineComment)
            m_st.php = PhpCode;
    }

    // ---- markup (HTML, XML) ----

    bool isXml() const { return m_kind == SourceKind::Xml; }

    // Length of a character reference at i ("&amp;", "&#233;", "&#xE9;"), 0 if none.
    int entityLength(int i, int end) const
    {
        // Worked examples: "&amp;" returns 5; "&#xE9;" skips "#x", reads "E9" and returns 6. "&#;"
        // has no digits and "&amp" has no ";" before end, so both return 0.
        int j = i + 1;
        if (at(j) == u'#') {
            ++j;
            const bool hex = at(j) == u'x' || at(j) == u'X';
            if (hex)
                ++j;
            const int digits = j;
            while (j < end && (isDigit(at(j)) || (hex && isAsciiLetter(at(j)) && at(j).toLower() <= u'f')))
                ++j;
            if (j == digits)
                return 0;
        } else {
            if (!isAsciiLetter(at(j)))
                return 0;
            while (j < end && (isAsciiLetter(at(j)) || isDigit(at(j))))
                ++j;
        }
        return j < end && at(j) == u';' ? j + 1 - i : 0;
    }

    // Where raw script or style text ends: "</script" or "</style" followed by a blank,
    // "/" or ">" or the line's end, whatever JavaScript or CSS lexing would say about it.
    int findRawEnd(QStringView name, int from, int end) const
    {
        // "</scripts>" does not end a script element because the name must be followed by a blank,
        // "/", ">" or the line's end; the name match ignores case.
        for (int i = find(u"</", from, end); i >= 0; i = find(u"</", i + 1, end)) {
            if (!startsAt(i + 2, name, end, false))
                continue;
            const int after = i + 2 + int(name.size());
            if (after == m_n || isSpace(at(after)) || at(after) == u'/' || at(after) == u'>')
                return i;
        }
        return -1;
    }

    // A state machine driven by m_st.markup. Each case consumes text or changes state, and an open
    // comment, value or declaration carries over to the next line.
    void lexMarkup(int pos, int end)
    {
        while (pos < end) {
            switch (m_st.markup) {
            case Text: {
                int i = pos;
                while (i < end && at(i) != u'<' && at(i) != u'&')
                    ++i;
                pos = i;
                if (pos >= end)
                    break;
                if (at(pos) == u'&') {
                    const int length = entityLength(pos, end);
                    // An "&" that starts no character reference is consumed as one Text character,
                    // which put drops.
                    put(pos, pos + std::max(length, 1), length ? SourceToken::Entity : SourceToken::Text);
                    pos += std::max(length, 1);
                } else {
                    pos = openMarkup(pos, end);
                }
                break;
            }
            case InTag:
                pos = lexTagInside(pos, end);
                break;
            case AfterAttributeName:
                while (pos < end && isSpace(at(pos)))
                    ++pos;
                if (pos >= end)
                    break;
                // Anything other than "=" returns to InTag without consuming it, so lexTagInside
                // reads it as the next attribute or the tag's end.
                if (at(pos) == u'=') {
                    ++pos;
                    m_st.markup = BeforeValue;
                } else {
                    m_st.markup = InTag;
                }
                break;
            case BeforeValue:
                while (pos < end && isSpace(at(pos)))
                    ++pos;
                if (pos >= end)
                    break;
                if (at(pos) == u'"' || at(pos) == u'\'') {
                    m_st.markup = at(pos) == u'"' ? ValueDouble : ValueSingle;
                    put(pos, pos + 1, SourceToken::AttributeValue);
                    ++pos;
                } else if (at(pos) == u'>') {
                    m_st.markup = InTag;
                } else {
                    const int start = pos;
                    while (pos < end && !isSpace(at(pos)) && at(pos) != u'>')
                        ++pos;
                    put(start, pos, SourceToken::AttributeValue);
                    m_st.markup = InTag;
                }
                break;
            case ValueDouble:
            case ValueSingle: {
                const QChar quote = m_st.markup == ValueDouble ? u'"' : u'\'';
                int i = pos;
                // A reference inside a value splits its span: `"a&amp;b"` gives AttributeValue
                // `"a`, Entity `&amp;`, then AttributeValue `b"`. An unclosed value keeps its
                // state into the next line.
                while (i < end && at(i) != quote) {
                    const int length = at(i) == u'&' ? entityLength(i, end) : 0;
                    if (length) {
                        put(pos, i, SourceToken::AttributeValue);
                        put(i, i + length, SourceToken::Entity);
                        i += length;
                        pos = i;
                    } else {
                        ++i;
                    }
                }
                if (i < end) {
                    put(pos, i + 1, SourceToken::AttributeValue);
                    pos = i + 1;
                    m_st.markup = InTag;
                } else {
                    put(pos, end, SourceToken::AttributeValue);
                    pos = end;
                }
                break;
            }
            case Comment:
                pos = closeRun(pos, end, SourceToken::Comment);
                break;
            case Doctype: {
                int i = pos;
                while (i < end && at(i) != u'>' && at(i) != u'[')
                    ++i;
                // The stopping ">" or "[" is included in the Doctype span.
                put(pos, std::min(i + 1, end), SourceToken::Doctype);
                if (i < end)
                    m_st.markup = at(i) == u'>' ? Text : DoctypeSubset;
                pos = std::min(i + 1, end);
                break;
            }
            case DoctypeSubset: {
                // The internal subset runs to "]", then Doctype resumes to find the closing ">".
                const int i = find(u"]", pos, end);
                const int stop = i < 0 ? end : i + 1;
                put(pos, stop, SourceToken::Doctype);
                if (i >= 0)
                    m_st.markup = Doctype;
                pos = stop;
                break;
            }
            case CData: {
                const int i = find(u"]]>", pos, end);
                const int stop = i < 0 ? end : i + 3;
                put(pos, stop, SourceToken::CData);
                if (i >= 0)
                    m_st.markup = Text;
                pos = stop;
                break;
            }
            case Instruction: {
                const int i = find(u"?>", pos, end);
                const int stop = i < 0 ? end : i + 2;
                // XML processing instructions share the Doctype colour.
                put(pos, stop, SourceToken::Doctype);
                if (i >= 0)
                    m_st.markup = Text;
                pos = stop;
                break;
            }
            case BogusComment: {
                const int i = find(u">", pos, end);
                const int stop = i < 0 ? end : i + 1;
                put(pos, stop, SourceToken::Comment);
                if (i >= 0)
                    m_st.markup = Text;
                pos = stop;
                break;
            }
            case ScriptData:
            case StyleData: {
                const bool script = m_st.markup == ScriptData;
                // The element's end is found before the script or style lexer runs, and that lexer
                // only sees text up to it. So "</script>" inside a JavaScript string or comment
                // still ends the element.
                const int close = findRawEnd(script ? u"script" : u"style", pos, end);
                const int stop = close < 0 ? end : close;
                if (script)
                    lexScript(pos, stop);
                else
                    lexStyle(pos, stop);
                pos = stop;
                if (close >= 0) {
                    // Clearing code stops an unfinished script or style comment or string from
                    // leaking into later elements. Text state lets openMarkup read the closing tag
                    // itself.
                    m_st.code = 0;
                    m_st.markup = Text;
                }
                break;
            }
            default:
                // An unknown markup value falls back to Text so the loop can go on.
                m_st.markup = Text;
                break;
            }
        }
    }

    // Comment text up to and including its end: "-->", and in HTML also "--!>".
    int closeRun(int pos, int end, SourceToken token)
    {
        // In HTML whichever of "-->" and "--!>" comes first ends the comment. In "a --!> b --> c",
        // "--!>" at 2 wins and the span stops at 6.
        int close = find(u"-->", pos, end);
        int closeLength = 3;
        if (!isXml()) {
            const int bang = find(u"--!>", pos, end);
            if (bang >= 0 && (close < 0 || bang < close)) {
                close = bang;
                closeLength = 4;
            }
        }
        const int stop = close < 0 ? end : close + closeLength;
        put(pos, stop, token);
        if (close >= 0)
            m_st.markup = Text;
        return stop;
    }

    int openMarkup(int pos, int end)
    {
        // The "<!--" and "<![CDATA[" tests come before the general "<!" test, which would
        // otherwise claim them.
        if (startsAt(pos, u"<!--", end)) {
            put(pos, pos + 4, SourceToken::Comment);
            m_st.markup = Comment;
            pos += 4;
            // "<!-->" and "<!--->" are whole (empty) comments in HTML.
            if (!isXml() && at(pos) == u'>' && pos < end) {
                put(pos, pos + 1, SourceToken::Comment);
                m_st.markup = Text;
                return pos + 1;
            }
            if (!isXml() && startsAt(pos, u"->", end)) {
                put(pos, pos + 2, SourceToken::Comment);
                m_st.markup = Text;
                return pos + 2;
            }
            return pos;
        }
        if (startsAt(pos, u"<![CDATA[", end)) {
            put(pos, pos + 9, SourceToken::CData);
            m_st.markup = CData;
            return pos + 9;
        }
        if (startsAt(pos, u"<!", end)) {
            // In HTML "<!" followed by a letter, as in "<!DOCTYPE", is a declaration, and anything
            // else is a bogus comment up to ">". In XML every other "<!" is a declaration.
            const bool declaration = isXml() || isAsciiLetter(at(pos + 2));
            put(pos, pos + 2, declaration ? SourceToken::Doctype : SourceToken::Comment);
            m_st.markup = declaration ? Doctype : BogusComment;
            return pos + 2;
        }
        // A "<?" reaching here is one run() did not treat as PHP, such as "<?xml" in HTML or any
        // "<?" in an XML document.
        if (startsAt(pos, u"<?", end)) {
            put(pos, pos + 2, isXml() ? SourceToken::Doctype : SourceToken::Comment);
            m_st.markup = isXml() ? Instruction : BogusComment;
            return pos + 2;
        }
        const bool closing = at(pos + 1) == u'/';
        const int nameStart = pos + (closing ? 2 : 1);
        // In "a < b" the "<" is followed by a blank, so it is consumed as plain text. XML names
        // may also start with "_" or any letter.
        if (nameStart >= end || !(isAsciiLetter(at(nameStart)) || (isXml() && (at(nameStart) == u'_' || at(nameStart).isLetter())))) {
            return pos + 1; // a lone "<" is text
        }
        int i = nameStart;
        while (i < end && !isSpace(at(i)) && at(i) != u'>' && at(i) != u'/' && at(i) != u'<')
            ++i;
        // The Tag span covers "<" or "</" and the element name.
        put(pos, i, SourceToken::Tag);
        const QStringView name = m_line.mid(nameStart, i - nameStart);
        // flags carry the closing mark or the script or style opener to finishTag. Openers are
        // only recognised in HTML and PHP, in any case such as "SCRIPT".
        m_st.flags = closing ? Closing : 0;
        if (!closing && !isXml()) {
            if (name.compare(u"script", Qt::CaseInsensitive) == 0)
                m_st.flags = OpensScript;
            else if (name.compare(u"style", Qt::CaseInsensitive) == 0)
                m_st.flags = OpensStyle;
        }
        m_st.markup = InTag;
        return i;
    }

    // Handles one item inside a tag per call. Stray "/", quotes and "=" are skipped uncoloured one
    // at a time, and any other run up to a blank, "=", ">", a quote or "/>" is an attribute name.
    int lexTagInside(int pos, int end)
    {
        while (pos < end && isSpace(at(pos)))
            ++pos;
        if (pos >= end)
            return pos;
        const QChar c = at(pos);
        if (c == u'>') {
            put(pos, pos + 1, SourceToken::Tag);
            finishTag(false);
            return pos + 1;
        }
        // "/>" is only taken whole when both characters lie within the segment.
        if (c == u'/' && at(pos + 1) == u'>' && pos + 1 < end) {
            put(pos, pos + 2, SourceToken::Tag);
            finishTag(true);
            return pos + 2;
        }
        if (c == u'/' || c == u'"' || c == u'\'' || c == u'=')
            return pos + 1;
        int i = pos;
        while (i < end && !isSpace(at(i)) && at(i) != u'=' && at(i) != u'>' && at(i) != u'"'
               && at(i) != u'\'' && !(at(i) == u'/' && at(i + 1) == u'>'))
            ++i;
        put(pos, i, SourceToken::AttributeName);
        m_st.markup = AfterAttributeName;
        return i;
    }

    void finishTag(bool selfClosing)
    {
        // A script or style element's content is raw text in HTML, even after "/>".
        const quint8 flags = m_st.flags;
        m_st.flags = 0;
        // Resetting code gives the script or style lexer a fresh start in the element that may
        // follow.
        m_st.code = 0;
        m_st.markup = Text;
        if (isXml() || (flags & Closing))
            return;
        Q_UNUSED(selfClosing);
        if (flags & OpensScript)
            m_st.markup = ScriptData;
        else if (flags & OpensStyle)
            m_st.markup = StyleData;
    }

    // ---- JavaScript ----

    // End of a quoted run starting after its opening quote, at the closing quote; -1 if
    // the run goes on past end.
    int closingQuote(int from, int end, QChar quote) const
    {
        // A backslash skips the next character. Scanning `a\"b"` from 0 jumps over the escaped
        // quote at 2 and returns 4.
        for (int i = from; i < end; ++i) {
            if (at(i) == u'\\')
                ++i;
            else if (at(i) == quote)
                return i;
        }
        return -1;
    }

    void lexScript(int pos, int end)
    {
        // A slash at the start of a line or segment is taken as the start of a regular expression.
        bool regexAllowed = true;
        while (pos < end) {
            switch (m_st.code) {
            case JsBlockComment: {
                const int i = find(u"*/", pos, end);
                const int stop = i < 0 ? end : i + 2;
                put(pos, stop, SourceToken::Comment);
                if (i >= 0)
                    m_st.code = JsCode;
                pos = stop;
                break;
            }
            // The state is reset at the line's end by endOfLine, or at "</script" where the
            // segment stops.
            case JsLineComment:
                put(pos, end, SourceToken::Comment);
                pos = end;
                break;
            case JsSingle:
            case JsDouble:
            case JsTemplate: {
                const QChar quote = m_st.code == JsSingle ? u'\'' : m_st.code == JsDouble ? u'"' : u'`';
                const int i = closingQuote(pos, end, quote);
                const int stop = i < 0 ? end : i + 1;
                put(pos, stop, SourceToken::String);
                if (i >= 0)
                    m_st.code = JsCode;
                pos = stop;
                // After a string a slash is a division, as in `"a" / 2`.
                regexAllowed = false;
                break;
            }
            default:
                pos = lexScriptCode(pos, end, regexAllowed);
                break;
            }
        }
    }

    int lexScriptCode(int pos, int end, bool &regexAllowed)
    {
        const QChar c = at(pos);
        if (isSpace(c))
            return pos + 1;
        // "//" only sets the state without consuming it, so lexScript's line comment case colours
        // from the slashes on.
        if (c == u'/' && pos + 1 < end && at(pos + 1) == u'/') {
            m_st.code = JsLineComment;
            return pos;
        }
        if (c == u'/' && pos + 1 < end && at(pos + 1) == u'*') {
            put(pos, pos + 2, SourceToken::Comment);
            m_st.code = JsBlockComment;
            return pos + 2;
        }
        // A regular expression must close on this segment with a "/" that is neither escaped nor
        // inside a [...] class. In `/[/]x/gi` the inner slash is hidden by the class and the span
        // covers the trailing flags. If no close is found the slash falls through as an operator.
        if (c == u'/' && regexAllowed) {
            bool inClass = false;
            for (int i = pos + 1; i < end; ++i) {
                if (at(i) == u'\\') {
                    ++i;
                } else if (at(i) == u'[') {
                    inClass = true;
                } else if (at(i) == u']') {
                    inClass = false;
                } else if (at(i) == u'/' && !inClass) {
                    int j = i + 1;
                    while (j < end && isAsciiLetter(at(j)))
                        ++j;
                    put(pos, j, SourceToken::String);
                    regexAllowed = false;
                    return j;
                }
            }
        }
        if (c == u'\'' || c == u'"' || c == u'`') {
            put(pos, pos + 1, SourceToken::String);
            m_st.code = c == u'\'' ? JsSingle : c == u'"' ? JsDouble : JsTemplate;
            return pos + 1;
        }
        // Number runs take letters and dots, so "0x1F", "1e5" and "1.5" are each one span.
        if (isDigit(c) || (c == u'.' && isDigit(at(pos + 1)))) {
            int i = pos + 1;
            while (i < end && (isIdentPart(at(i)) || at(i) == u'.'))
                ++i;
            put(pos, i, SourceToken::Number);
            regexAllowed = false;
            return i;
        }
        if (isIdentStart(c)) {
            int i = pos + 1;
            while (i < end && isIdentPart(at(i)))
                ++i;
            const QStringView word = m_line.mid(pos, i - pos);
            if (inList(kJsKeywords, word))
                put(pos, i, SourceToken::Keyword);
            // After "return" a slash starts a regular expression, while after a plain name such as
            // "x" it divides.
            regexAllowed = inList(kJsBeforeExpression, word);
            return i;
        }
        // After ")" or "]" a slash divides, as in "(a) / 2", and after any other punctuation such
        // as "=" it starts a regular expression.
        regexAllowed = c != u')' && c != u']';
        return pos + 1;
    }

    // ---- CSS ----

    void lexStyle(int pos, int end)
    {
        while (pos < end) {
            // Bits 0-1 of code are the lexical mode; clearing only them with ~0x3 keeps the
            // context and nesting bits.
            const quint8 lex = m_st.code & 0x3;
            if (lex == CssComment) {
                const int i = find(u"*/", pos, end);
                const int stop = i < 0 ? end : i + 2;
                put(pos, stop, SourceToken::Comment);
                if (i >= 0)
                    m_st.code &= ~0x3;
                pos = stop;
                continue;
            }
            if (lex == CssSingle || lex == CssDouble) {
                const int i = closingQuote(pos, end, lex == CssSingle ? u'\'' : u'"');
                const int stop = i < 0 ? end : i + 1;
                put(pos, stop, SourceToken::String);
                if (i >= 0)
                    m_st.code &= ~0x3;
                pos = stop;
                continue;
            }
            pos = lexStyleCode(pos, end);
        }
    }

    // Replaces bits 2-3. For example, code 0x11 (nesting and comment) with CssValue becomes 0x19.
    void setStyleContext(quint8 context) { m_st.code = quint8((m_st.code & ~0x0C) | (context << 2)); }

    int lexStyleCode(int pos, int end)
    {
        const QChar c = at(pos);
        // The context is read before this character can change it.
        const quint8 context = (m_st.code >> 2) & 0x3;
        if (isSpace(c))
            return pos + 1;
        if (c == u'/' && pos + 1 < end && at(pos + 1) == u'*') {
            put(pos, pos + 2, SourceToken::Comment);
            m_st.code = quint8((m_st.code & ~0x3) | CssComment);
            return pos + 2;
        }
        if (c == u'\'' || c == u'"') {
            put(pos, pos + 1, SourceToken::String);
            m_st.code = quint8((m_st.code & ~0x3) | (c == u'\'' ? CssSingle : CssDouble));
            return pos + 1;
        }
        if (c == u'{') {
            // "@media screen {" sets the nesting bit at "@media", so this "{" opens a selector
            // context and clears the bit; a plain "a {" opens declarations.
            setStyleContext((m_st.code & kCssNestedBlock) ? CssSelector : CssProperty);
            m_st.code &= ~kCssNestedBlock;
            return pos + 1;
        }
        if (c == u'}') {
            // Blocks are not counted. In "@media x { a { color: red } }" the inner "}" returns to
            // selectors and the outer one stays there.
            setStyleContext(CssSelector);
            return pos + 1;
        }
        if (c == u';') {
            // ";" also clears a pending nesting bit, so a statement such as "@layer a, b;" does
            // not make the next block hold rules.
            m_st.code &= ~kCssNestedBlock;
            if (context == CssValue)
                setStyleContext(CssProperty);
            return pos + 1;
        }
        if (context == CssSelector) {
            if (c == u'@') {
                int i = pos + 1;
                while (i < end && (isIdentPart(at(i)) || at(i) == u'-'))
                    ++i;
                put(pos, i, SourceToken::AtRule);
                // The name is compared without the "@" and ignoring case, so "@-webkit-keyframes"
                // and "@MEDIA" both nest.
                if (inList(kNestingAtRules, m_line.mid(pos + 1, i - pos - 1), false))
                    m_st.code |= kCssNestedBlock;
                return i;
            }
            int i = pos;
            while (i < end && !isSpace(at(i)) && at(i) != u'{' && at(i) != u'}' && at(i) != u';'
                   && at(i) != u'\'' && at(i) != u'"' && !(at(i) == u'/' && at(i + 1) == u'*'))
                ++i;
            // The prelude of a nesting at-rule, such as "screen and", is Text and so stays
            // uncoloured. The max with pos + 1 ensures progress when the first character already
            // stops the run, such as a "/" at the segment end whose "*" lies beyond it.
            put(pos, std::max(i, pos + 1), (m_st.code & kCssNestedBlock) ? SourceToken::Text : SourceToken::Selector);
            return std::max(i, pos + 1);
        }
        if (context == CssProperty) {
            if (c == u':') {
                setStyleContext(CssValue);
                return pos + 1;
            }
            int i = pos;
            while (i < end && !isSpace(at(i)) && at(i) != u':' && at(i) != u';' && at(i) != u'{'
                   && at(i) != u'}' && !(at(i) == u'/' && at(i + 1) == u'*'))
                ++i;
            put(pos, std::max(i, pos + 1), SourceToken::Property);
            return std::max(i, pos + 1);
        }
        // a value
        if (isDigit(c) || c == u'#' || ((c == u'.' || c == u'-' || c == u'+') && isDigit(at(pos + 1)))) {
            int i = pos + 1;
            while (i < end && (isIdentPart(at(i)) || at(i) == u'.' || at(i) == u'%'))
                ++i;
            put(pos, i, SourceToken::Number);
            return i;
        }
        // "!important" may have blanks after "!" and any case; any other "!" is skipped
        // uncoloured.
        if (c == u'!') {
            int i = pos + 1;
            while (i < end && isSpace(at(i)))
                ++i;
            const int word = i;
            while (i < end && isAsciiLetter(at(i)))
                ++i;
            if (m_line.mid(word, i - word).compare(u"important", Qt::CaseInsensitive) == 0) {
                put(pos, i, SourceToken::Keyword);
                return i;
            }
            return pos + 1;
        }
        // Words such as "red" or "h1" are consumed whole and uncoloured, so their digits are not
        // taken for numbers.
        if (isIdentStart(c) || c == u'-') {
            int i = pos + 1;
            while (i < end && (isIdentPart(at(i)) || at(i) == u'-'))
                ++i;
            return i;
        }
        return pos + 1;
    }

    // ---- PHP ----

    // Lexes PHP from pos to its closing "?>" (included) or the line's end.
    int lexPhp(int pos)
    {
        // PHP always runs against the whole line, not a host segment, until "?>" turns it off or
        // the line ends; run() then resumes host lexing.
        while (pos < m_n && m_st.php != PhpOff) {
            switch (m_st.php) {
            case PhpBlockComment: {
                const int i = find(u"*/", pos, m_n);
                const int stop = i < 0 ? m_n : i + 2;
                put(pos, stop, SourceToken::Comment);
                if (i >= 0)
                    m_st.php = PhpCode;
                pos = stop;
                break;
            }
            case PhpLineComment: {
                // "?>" ends a line comment and PHP with it.
                const int i = find(u"?>", pos, m_n);
                // The comment stops before "?>", so lexPhpCode colours the delimiter and leaves
                // PHP, as in "// x ?> <b>".
                const int stop = i < 0 ? m_n : i;
                put(pos, stop, SourceToken::Comment);
                if (i >= 0)
                    m_st.php = PhpCode;
                pos = stop;
                break;
            }
            case PhpSingle:
            case PhpDouble: {
                // PHP strings use backslash escapes and, unlike JavaScript's, stay open across
                // lines.
                const int i = closingQuote(pos, m_n, m_st.php == PhpSingle ? u'\'' : u'"');
                const int stop = i < 0 ? m_n : i + 1;
                put(pos, stop, SourceToken::String);
                if (i >= 0)
                    m_st.php = PhpCode;
                pos = stop;
                break;
            }
            default:
                pos = lexPhpCode(pos);
                break;
            }
        }
        return pos;
    }

    int lexPhpCode(int pos)
    {
        const QChar c = at(pos);
        // "?>" is checked first; it is only reached in code, not inside strings or block comments.
        if (c == u'?' && at(pos + 1) == u'>') {
            put(pos, pos + 2, SourceToken::PhpDelimiter);
            m_st.php = PhpOff;
            return pos + 2;
        }
        if (isSpace(c))
            return pos + 1;
        // "#" or "//" sets the state without consuming it, so the comment span starts at the
        // marker.
        if (c == u'#' || (c == u'/' && at(pos + 1) == u'/')) {
            m_st.php = PhpLineComment;
            return pos;
        }
        if (c == u'/' && at(pos + 1) == u'*') {
            put(pos, pos + 2, SourceToken::Comment);
            m_st.php = PhpBlockComment;
            return pos + 2;
        }
        if (c == u'\'' || c == u'"') {
            put(pos, pos + 1, SourceToken::String);
            m_st.php = c == u'\'' ? PhpSingle : PhpDouble;
            return pos + 1;
        }
        if (c == u'$' && isIdentStart(at(pos + 1))) {
            int i = pos + 1;
            // Stopping at "$" splits "$a$b" into the variables "$a" and "$b".
            while (i < m_n && isIdentPart(at(i)) && at(i) != u'$')
                ++i;
            put(pos, i, SourceToken::Variable);
            return i;
        }
        if (isDigit(c)) {
            int i = pos + 1;
            while (i < m_n && (isIdentPart(at(i)) || at(i) == u'.'))
                ++i;
            put(pos, i, SourceToken::Number);
            return i;
        }
        if (isIdentStart(c)) {
            int i = pos + 1;
            while (i < m_n && isIdentPart(at(i)) && at(i) != u'$')
                ++i;
            // The stop at "$" splits "echo$x" so "echo" is still coloured as a keyword.
            if (inList(kPhpKeywords, m_line.mid(pos, i - pos), false))
                put(pos, i, SourceToken::Keyword);
            return i;
        }
        return pos + 1;
    }

    SourceKind m_kind;
    QStringView m_line;
    // The line's length, cached as an int; at() and the PHP lexer bound everything by it.
    int m_n;
    // The working state, updated as the line is lexed and returned by run().
    SourceState m_st;
    QVector<SourceSpan> *m_spans;
};

} // namespace

LineColouring colourLine(SourceKind kind, QStringView line, SourceState start)
{
    LineColouring result;
    // None documents get no spans and keep their entering state unchanged.
    if (kind == SourceKind::None) {
        result.end = start;
        return result;
    }
    result.end = LineLexer(kind, line, start, &result.spans).run();
    return result;
}

SourceState lineEndState(SourceKind kind, QStringView line, SourceState start)
{
    if (kind == SourceKind::None)
        return start;
    // A null span list makes put a no-op, so only the state is advanced.
    return LineLexer(kind, line, start, nullptr).run();
}

bool startsInRawText(SourceState state)
{
    // True when the line begins inside a script or style element's raw text.
    return state.markup == ScriptData || state.markup == StyleData;
}

bool startsInTag(SourceState state)
{
    // True when the line begins inside a tag, including within an unclosed quoted attribute value.
    return state.markup == InTag || state.markup == AfterAttributeName || state.markup == BeforeValue
           || state.markup == ValueDouble || state.markup == ValueSingle;
}
