/*
 * Locates the encoding names a page declares near its start and splices a new name over them. A
 * leading @charset ends the search on its own. Otherwise an XML declaration's encoding is taken,
 * then every '<' is walked for <meta> tags, skipping comments. Each start and length points into
 * the text passed in, and withCharsetLabel uses them to replace the names in order.
 */
#include "editor/charsetdeclaration.h"

#include <algorithm>

namespace {

bool isNameChar(QChar ch)
{
    return ch.isLetterOrNumber() || ch == u'-' || ch == u'_' || ch == u'.' || ch == u':';
}

qsizetype find(QStringView text, const char *what, qsizetype from)
{
    return text.indexOf(QLatin1String(what), from, Qt::CaseInsensitive);
}

// The name after `key` (then spaces, '=' or nothing as `needEquals` says, spaces, a quote).
bool nameAfter(QStringView text, qsizetype at, qsizetype end, bool needEquals, CharsetDeclaration *out)
{
    qsizetype i = at;
    const auto spaces = [&] {
        while (i < end && text[i].isSpace())
            ++i;
    };
    spaces();
    if (needEquals) {
        if (i >= end || text[i] != u'=')
            return false;
        ++i;
        spaces();
    }
    // One opening quote is skipped. The name stops at the first character that is not a letter,
    // digit, '-', '_', '.' or ':', so no closing quote is required.
    if (i < end && (text[i] == u'"' || text[i] == u'\''))
        ++i;
    const qsizetype start = i;
    while (i < end && isNameChar(text[i]))
        ++i;
    if (i == start)
        return false;
    out->start = start;
    out->length = i - start;
    out->label = text.sliced(start, i - start).toString();
    return true;
}

// "charset" inside one <meta ...> tag, as an attribute or within content="...".
void metaDeclaration(QStringView text, qsizetype tagStart, qsizetype tagEnd, QList<CharsetDeclaration> *found)
{
    // 7 is the length of "charset". Only the first occurrence inside the tag that has '=' and a
    // name after it is recorded.
    for (qsizetype at = find(text, "charset", tagStart); at >= 0 && at < tagEnd;
         at = find(text, "charset", at + 7)) {
        CharsetDeclaration declaration;
        if (nameAfter(text, at + 7, tagEnd, true, &declaration)) {
            *found << declaration;
            return;
        }
    }
}

} // namespace

QList<CharsetDeclaration> findCharsetDeclarations(QStringView text, qsizetype limit)
{
    QList<CharsetDeclaration> found;
    const QStringView head = text.first(std::min(text.size(), limit));
    qsizetype begin = 0;
    if (head.startsWith(QChar(0xFEFF)))
        begin = 1;
    const QStringView start = head.sliced(begin);
    if (start.startsWith(QLatin1String("@charset"), Qt::CaseInsensitive)) {
        CharsetDeclaration declaration;
        const qsizetype lineEnd = head.indexOf(u';', begin);
        // For @charset "utf-8"; the search starts after the 8 characters of @charset, skips the
        // space and the quote, and reads utf-8.
        if (nameAfter(head, begin + 8, lineEnd < 0 ? head.size() : lineEnd, false, &declaration))
            found << declaration;
        return found;
    }
    if (start.startsWith(QLatin1String("<?xml"), Qt::CaseInsensitive)) {
        const qsizetype end = head.indexOf(QLatin1String("?>"), begin);
        const qsizetype at = find(head, "encoding", begin);
        CharsetDeclaration declaration;
        // Only an encoding before the closing ?> counts. The walk below still looks for <meta>
        // tags after it.
        if (end > 0 && at > 0 && at < end && nameAfter(head, at + 8, end, true, &declaration))
            found << declaration;
    }
    for (qsizetype i = begin; (i = head.indexOf(u'<', i)) >= 0;) {
        if (head.sliced(i).startsWith(QLatin1String("<!--"))) {
            const qsizetype close = head.indexOf(QLatin1String("-->"), i + 4);
            if (close < 0)
                break;
            i = close + 3;
            continue;
        }
        // The character after <meta must be a space or '/', so a tag such as <metadata> is passed
        // over.
        if (head.sliced(i).startsWith(QLatin1String("<meta"), Qt::CaseInsensitive)
            && i + 5 < head.size() && (head[i + 5].isSpace() || head[i + 5] == u'/')) {
            const qsizetype close = head.indexOf(u'>', i);
            if (close < 0)
                break;
            metaDeclaration(head, i, close, &found);
            i = close + 1;
            continue;
        }
        ++i;
    }
    return found;
}

QString withCharsetLabel(QStringView text, const QList<CharsetDeclaration> &declarations, const QString &label)
{
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (const CharsetDeclaration &d : declarations) {
        // Declarations must come in ascending, non-overlapping order, as findCharsetDeclarations
        // returns them. The text between them is copied unchanged.
        out += text.sliced(from, d.start - from);
        out += label;
        from = d.start + d.length;
    }
    out += text.sliced(from);
    return out;
}
