/*
 * Finds and replaces the matches of a LineQuery within single lines. make() checks the query and
 * compiles the regular expression once. matches(), replaced(), firstFrom() and lastUpTo() then
 * either call TextMatch::find for plain text or run that expression, and expand() builds each
 * regular-expression replacement from the groups of its match.
 */
#include "editor/linematcher.h"

#include "editor/textmatch.h"

namespace {

// The replacement for one regular-expression match: \N and $N name groups, \\ and $$ are
// the characters themselves.
QString expand(const QString &replacement, const QRegularExpressionMatch &m)
{
    QString out;
    out.reserve(replacement.size());
    for (qsizetype i = 0; i < replacement.size(); ++i) {
        const QChar c = replacement.at(i);
        if ((c == u'\\' || c == u'$') && i + 1 < replacement.size()) {
            const QChar next = replacement.at(i + 1);
            if (next.isDigit()) {
                // Example: when the match's last captured group index is 12 or more, "$12" names
                // group 12; with only three, it names group 1 followed by the character 2.
                int group = next.digitValue();
                ++i;
                // Two digits when that group exists ($12), else one.
                if (i + 1 < replacement.size() && replacement.at(i + 1).isDigit()) {
                    const int two = group * 10 + replacement.at(i + 1).digitValue();
                    if (two <= m.lastCapturedIndex()) {
                        group = two;
                        ++i;
                    }
                }
                out += m.captured(group);
                continue;
            }
            // A doubled backslash or dollar gives one of it; any other character after them is
            // kept along with the backslash or dollar.
            if (next == c) {
                out += c;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

} // namespace

std::optional<LineMatcher> LineMatcher::make(const LineQuery &query, QString *error)
{
    // An empty text is refused here, which also keeps the plain search in matches() from looping
    // on zero-length hits.
    if (query.text.isEmpty()) {
        if (error)
            *error = QStringLiteral("Zadejte hledaný text.");
        return std::nullopt;
    }
    LineMatcher m;
    m.m_query = query;
    if (query.regex) {
        QString pattern = query.text;
        if (query.wholeWord)
            pattern = QStringLiteral("(?<![\\p{L}\\p{N}])(?:%1)(?![\\p{L}\\p{N}])").arg(pattern);
        QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
        if (!query.matchCase)
            options |= QRegularExpression::CaseInsensitiveOption;
        m.m_regex = QRegularExpression(pattern, options);
        if (!m.m_regex.isValid()) {
            if (error)
                *error = QStringLiteral("Regulární výraz není platný: %1 (znak %2).")
                             .arg(m.m_regex.errorString())
                             .arg(m.m_regex.patternErrorOffset() + 1);
            return std::nullopt;
        }
        // optimize() compiles the pattern now rather than at the first match.
        m.m_regex.optimize();
    }
    return m;
}

QList<LineMatch> LineMatcher::matches(QStringView line) const
{
    QList<LineMatch> found;
    if (!m_query.regex) {
        const Qt::CaseSensitivity cs = m_query.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
        qsizetype from = 0;
        while (true) {
            const qsizetype at = TextMatch::find(line, m_query.text, from, cs, m_query.wholeWord);
            if (at < 0)
                break;
            found.append({at, m_query.text.size()});
            // Searching on from the match end keeps matches from overlapping.
            from = at + m_query.text.size();
        }
        return found;
    }
    QRegularExpressionMatchIterator it = m_regex.globalMatch(line);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // Drops an empty match at the very end of the line, such as the one "x*" finds after the
        // last character.
        if (m.capturedLength() == 0 && m.capturedStart() >= line.size())
            break;
        found.append({m.capturedStart(), m.capturedLength()});
    }
    return found;
}

QString LineMatcher::replaced(QStringView line) const
{
    if (!m_query.regex) {
        QString out;
        qsizetype from = 0;
        for (const LineMatch &m : matches(line)) {
            // Built from matches(), so it replaces exactly the hits a search shows.
            out += line.mid(from, m.start - from);
            out += m_query.replacement;
            from = m.start + m.length;
        }
        out += line.mid(from);
        return out;
    }
    QString out;
    qsizetype from = 0;
    QRegularExpressionMatchIterator it = m_regex.globalMatch(line);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += line.mid(from, m.capturedStart() - from);
        // Each match gets its own expansion, so group references take that match's text.
        out += expand(m_query.replacement, m);
        from = m.capturedEnd();
    }
    out += line.mid(from);
    return out;
}

std::optional<LineMatch> LineMatcher::firstFrom(QStringView line, qsizetype from, QString *replacement) const
{
    // A `from` equal to the line's length is allowed, so a pattern can still match empty at the
    // end.
    if (from > line.size())
        return std::nullopt;
    if (!m_query.regex) {
        const Qt::CaseSensitivity cs = m_query.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
        const qsizetype at = TextMatch::find(line, m_query.text, from, cs, m_query.wholeWord);
        if (at < 0)
            return std::nullopt;
        if (replacement)
            *replacement = m_query.replacement;
        return LineMatch{at, m_query.text.size()};
    }
    // Matching from an offset, not on a cut line, keeps look-behind and \b seeing what precedes.
    const QRegularExpressionMatch m = m_regex.match(line, from);
    if (!m.hasMatch())
        return std::nullopt;
    if (replacement)
        *replacement = expand(m_query.replacement, m);
    return LineMatch{m.capturedStart(), m.capturedLength()};
}

std::optional<LineMatch> LineMatcher::lastUpTo(QStringView line, qsizetype upTo) const
{
    std::optional<LineMatch> last;
    // matches() returns hits in order, so the loop stops at the first one past upTo.
    for (const LineMatch &m : matches(line)) {
        if (m.start > upTo)
            break;
        last = m;
    }
    return last;
}
