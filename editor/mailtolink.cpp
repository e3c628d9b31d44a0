/*
 * Builds mailto bodies by turning every line break into CR LF and percent-encoding each UTF-8 byte
 * outside the unreserved set. forBody adds the body one encoded grapheme cluster at a time while
 * the address stays within maxLength, then maps how far it got back to a count of characters in
 * the caller's text.
 */
#include "editor/mailtolink.h"

#include <QTextBoundaryFinder>

namespace {

bool unreserved(char c)
{
    // The unreserved characters of RFC 3986, which stay as they are.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
           || c == '.' || c == '_' || c == '~';
}

void appendEncoded(QString &out, const QString &piece)
{
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray bytes = piece.toUtf8();
    for (const char ch : bytes) {
        if (unreserved(ch)) {
            out += QLatin1Char(ch);
        } else {
            // Each other byte becomes "%" and two upper-case hex digits: "&" is "%26", "é" (bytes
            // C3 A9) is "%C3%A9".
            const auto b = static_cast<unsigned char>(ch);
            out += QLatin1Char('%');
            out += QLatin1Char(hex[b >> 4]);
            out += QLatin1Char(hex[b & 15]);
        }
    }
}

// Every line break, whatever its form, is CR LF in a mail body.
QString crlfLines(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 32);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            out += QLatin1String("\r\n");
            // CR LF stays one pair; a lone CR or a lone LF each becomes a pair.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            out += QLatin1String("\r\n");
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

QString MailtoLink::encode(const QString &text)
{
    QString out;
    appendEncoded(out, crlfLines(text));
    return out;
}

MailtoLink MailtoLink::forBody(const QString &text, int maxLength)
{
    MailtoLink link;
    link.address = QLatin1String(kPrefix);
    const QString body = crlfLines(text);
    // Whole user-perceived characters only: a cut never splits a surrogate pair, a base
    // letter from its accent, or CR from LF.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, body);
    qsizetype start = 0;
    QString piece;
    while (start < body.size()) {
        qsizetype end = finder.toNextBoundary();
        if (end < 0)
            end = body.size();
        piece.clear();
        appendEncoded(piece, body.mid(start, end - start));
        // Measured in the encoded form, so a CR LF cluster costs six characters ("%0D%0A").
        if (link.address.size() + piece.size() > maxLength) {
            link.shortened = true;
            break;
        }
        link.address += piece;
        start = end;
    }
    // Count in the caller's text, where a line break may have been a single character.
    link.charactersUsed = 0;
    qsizetype consumed = 0;
    // Walks the original text: CR LF takes two characters of the body and counts two; a lone CR or
    // LF takes two but counts one. For "a\nb" cut after "a\r\n" (start 3), the walk stops with 2
    // characters used.
    for (qsizetype i = 0; i < text.size() && consumed < start; ++i, ++link.charactersUsed) {
        if (text.at(i) == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
            ++i;
            ++link.charactersUsed;
            consumed += 2;
        } else if (text.at(i) == QLatin1Char('\r') || text.at(i) == QLatin1Char('\n')) {
            consumed += 2;
        } else {
            ++consumed;
        }
    }
    return link;
}
