/*
 * Tokenises RTF text and hands the tokens to handlers. Start walks the text with GetTokenEnd and
 * classifies each token; it calls OnEveryToken, then passes the token to BuildSection or
 * OnNextToken. In document mode, a brace group's tokens are gathered onto m_sectionStack only
 * until a nested group closes. After that, the group's remaining tokens go to OnNextToken, which
 * is how the body of the outer group reaches the listener; each group is reported whole to
 * OnNextSection when it closes. RaiseError, excessive depth, an unmatched '}' or an unclosed group
 * make Start show the failure message and return false. OpenRTF must precede Start.
 */
#include "rtf/xsartf.h"

#include "platform/services.h"

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\r' || c == u'\n';
}

QStringView trimmedBlanks(QStringView raw)
{
    qsizetype first = 0;
    qsizetype last = raw.size();
    while (first < last && isBlank(raw[first]))
        ++first;
    while (last > first && isBlank(raw[last - 1]))
        --last;
    return raw.mid(first, last - first);
}

} // namespace

QString XSARTF::failureMessage()
{
    return QStringLiteral("Soubor je:  velký, nestandardní RTF nebo došlo k jiné chybě!!!\r\n"
                          "Omlouvámse tento soubor nelze převést na HTML kód.");
}

// Removes the \'b7 and \tab that follow \pard in this exact sequence, so the marker remains only
// inside the \pntext group.
QString XSARTF::NormalizeBullets(const QString &text)
{
    const QString pattern = QStringLiteral("\\par {\\pntext\\f3\\'B7\\tab}\\pard\\'b7\\tab");
    if (!text.contains(pattern))
        return text; // shared, not copied
    QString result = text;
    result.replace(pattern, QStringLiteral("\\par {\\pntext\\f3\\'B7\\tab}\\pard"), Qt::CaseSensitive);
    return result;
}

// Only resets the gathering flag; Start clears the stack and the error.
bool XSARTF::OpenRTF(const QString &varRTF)
{
    m_text = NormalizeBullets(varRTF);
    m_lastBraceOpened = false;
    m_isOpen = true;
    return true;
}

// Returns the 1-based last position of the token starting at start. A '}' is a token alone;
// otherwise the token runs up to the next brace or backslash. A \'hh escape takes exactly four
// characters, and a control word also ends at, and includes, its first blank. E.g. for "\b bold"
// from 1 the token is "\b ", ending at 3.
qsizetype XSARTF::GetTokenEnd(QStringView text, qsizetype start)
{
    const qsizetype n = text.size();
    if (start < 1 || start > n)
        return start;
    const qsizetype s = start - 1; // 0-based from here on
    if (text[s] == u'}')
        return start;
    const bool controlWord = text[s] == u'\\';
    qsizetype off = s;
    for (;;) {
        if (off + 1 >= n)
            return off + 1;
        const QChar c = text[off + 1];
        if (c == u'{' || c == u'}' || c == u'\\')
            return off + 1;
        if (c == u'\'' && text[off] == u'\\')
            return qMin(off + 3, n - 1) + 1; // a truncated escape ends with the text
        if (isBlank(c) && off > s && controlWord)
            return off + 2;
        ++off;
    }
}

// Trims blanks and turns inner line breaks into spaces; e.g. "\par\r" becomes "\par".
QString XSARTF::CleanToken(QStringView raw)
{
    QString clean = trimmedBlanks(raw).toString();
    clean.replace(u'\r', u' ');
    clean.replace(u'\n', u' ');
    return clean;
}

void XSARTF::fail()
{
    services().message(failureMessage());
}

bool XSARTF::Start()
{
    if (!m_isOpen)
        return false;
    m_error = false;
    m_sectionStack.clear();
    const QStringView text(m_text);
    const qsizetype n = text.size();
    qsizetype pos = 1;
    while (pos <= n) {
        const qsizetype end = GetTokenEnd(text, pos);
        // Positions are 1-based, so the token starts at index pos - 1.
        const QStringView raw = text.mid(pos - 1, end - pos + 1);

        // Classify on the blank-trimmed token without copying long text runs.
        const QStringView core = trimmedBlanks(raw);

        qint32 kind;
        QString token;
        if (core == u"{") {
            kind = GroupOpen;
            token = raw.toString();
        } else if (core == u"}") {
            kind = GroupClose;
            token = raw.toString();
        } else if (core.startsWith(u"\\'")) {
            kind = HexEscape;
            token = raw.toString();
        } else if (core.startsWith(u'\\')) {
            kind = ControlWord;
            // Only control words are normalised: handlers match on the trimmed, lower-cased text,
            // while currentToken keeps the raw form.
            token = CleanToken(raw).toLower();
        } else {
            kind = Text;
            token = raw.toString();
        }

        m_currentToken = raw;
        if (OnEveryToken)
            OnEveryToken(token, kind);
        if (m_error) {
            fail();
            return false;
        }
        // In section mode every token is reported; otherwise tokens that BuildSection does not
        // take go to OnNextToken.
        if (m_section || !BuildSection(token, kind)) {
            if (OnNextToken)
                OnNextToken(token, kind);
        }
        if (m_error) {
            fail();
            return false;
        }
        pos = end + 1;
    }
    if (!m_section && !m_sectionStack.isEmpty()) {
        // A group left open means the text was cut short.
        fail();
        return false;
    }
    return true;
}

// Returns true when it consumed the token, either into a section or as a brace.
bool XSARTF::BuildSection(const QString &token, qint32 kind)
{
    if (kind == GroupOpen) {
        m_lastBraceOpened = true;
        // The check comes before the push, so at most MaxGroupDepth groups are ever open.
        if (m_sectionStack.size() >= MaxGroupDepth) {
            m_error = true;
            return true;
        }
        m_sectionStack.push_back(token);
        m_prevWasControlWord = false;
        return true;
    }
    if (kind == GroupClose) {
        m_lastBraceOpened = false;
        if (m_sectionStack.isEmpty()) {
            m_error = true;
            return true;
        }
        // The finished group, with its '}', goes to OnNextSection; the enclosing group's entry
        // keeps what it had gathered so far.
        QString section = std::move(m_sectionStack.last());
        m_sectionStack.removeLast();
        section += token;
        m_prevWasControlWord = false;
        if (OnNextSection)
            OnNextSection(section);
        return true;
    }
    if (m_sectionStack.isEmpty())
        return false;
    if (m_lastBraceOpened) {
        QString &top = m_sectionStack.last();
        // The blank between a word and following text was trimmed off the word, so one is put
        // back; e.g. "\f0 Arial;" stays "\f0 Arial;".
        if (m_prevWasControlWord && kind == Text)
            top += u' ';
        top += token;
    }
    m_prevWasControlWord = kind == ControlWord;
    // Once a nested group has closed, this group's further tokens are not gathered and return
    // false, so Start reports them.
    return m_lastBraceOpened;
}
