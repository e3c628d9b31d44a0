/*
 * Detects and rewrites line breaks in UTF-16 text. isSingleBreak names the five characters that
 * count as a break on their own, CR and LF among them. A CR directly followed by LF is always
 * handled as one pair.
 */
#include "editor/linebreaks.h"

namespace LineBreaks {

namespace {

bool isSingleBreak(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == 0x2029 || c == 0xFDD0 || c == 0xFDD1;
}

} // namespace

// True for empty text and for text whose breaks are all CR LF pairs; "a\nb" or a trailing lone CR
// gives false.
bool isCrLfOnly(QStringView text)
{
    const QChar *p = text.data();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (c == u'\r' && i + 1 < n && p[i + 1] == u'\n')
            ++i;
        else if (isSingleBreak(c))
            return false;
    }
    return true;
}

QString toCrLf(const QString &text, Counts *counts)
{
    Counts local;
    Counts &k = counts ? *counts : local;
    const QChar *p = text.constData();
    const qsizetype n = text.size();
    qsizetype first = 0;
    // Leading run of CR LF breaks: counted, not copied.
    for (; first < n; ++first) {
        const char16_t c = p[first].unicode();
        if (c == u'\r' && first + 1 < n && p[first + 1] == u'\n') {
            // firstIsCrlf is set only while both counts are zero, so counts that are passed in
            // already non-zero keep their value.
            if (k.crlf + k.other == 0)
                k.firstIsCrlf = true;
            ++k.crlf;
            ++first;
        } else if (isSingleBreak(c)) {
            break;
        }
    }
    // Every break was a CR LF pair, so the input comes back as it is.
    if (first == n)
        return text;
    QString out;
    out.reserve(n + n / 16);
    out.append(p, first);
    for (qsizetype i = first; i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (!isSingleBreak(c)) {
            out.append(p[i]);
            continue;
        }
        const bool crlf = c == u'\r' && i + 1 < n && p[i + 1] == u'\n';
        // For example, "a\nb\r\nc" counts other 1 and then crlf 1, sets firstIsCrlf false and
        // returns "a\r\nb\r\nc".
        if (k.crlf + k.other == 0)
            k.firstIsCrlf = crlf;
        if (crlf) {
            ++k.crlf;
            ++i;
        } else {
            ++k.other;
        }
        out.append(QLatin1String("\r\n"));
    }
    return out;
}

QString crLfToLf(QStringView text)
{
    // Removing characters never lengthens the text, so an uninitialised buffer of the input size
    // is enough, and truncate drops the unused end; "a\r\nb" gives "a\nb".
    QString out(text.size(), Qt::Uninitialized);
    QChar *dst = out.data();
    const QChar *src = text.data();
    const qsizetype n = text.size();
    qsizetype w = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (src[i] == u'\r' && i + 1 < n && src[i + 1] == u'\n')
            continue;
        dst[w++] = src[i];
    }
    out.truncate(w);
    return out;
}

QString withEol(QStringView text, QStringView eol)
{
    QString out;
    out.reserve(text.size() + (eol.size() > 1 ? text.size() / 16 : 0));
    const QChar *p = text.data();
    const qsizetype n = text.size();
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = p[i];
        // Only CR and LF are rewritten; the other single breaks are copied unchanged. With eol
        // "\n", "a\rb\r\nc" gives "a\nb\nc".
        if (c != u'\r' && c != u'\n')
            continue;
        out.append(p + runStart, i - runStart);
        if (c == u'\r' && i + 1 < n && p[i + 1] == u'\n')
            ++i;
        out.append(eol);
        runStart = i + 1;
    }
    out.append(p + runStart, n - runStart);
    return out;
}

} // namespace LineBreaks
