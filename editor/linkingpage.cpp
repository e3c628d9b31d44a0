/*
 * Finds where an HTML page links a style sheet or script, and points those links at a copy.
 * eachAddress scans <link> and <script> tags and @import rules outside comments, resolve turns
 * each address into a cleaned local path, and linksTo keeps the spans whose path equals the file's
 * cleaned absolute path; find and substitute build on linksTo. Spans are offsets into the page
 * text, so substitute and anchorStyleSheet replace them from last to first, which keeps the
 * earlier offsets valid. isPlainName lets mayLink and linksTo pass over pages that cannot name the
 * file before any decoding or parsing.
 */
#include "editor/linkingpage.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <climits>

namespace LinkingPage {

namespace {

QString cleanAbsolute(const QString &path)
{
    // Both sides of the comparison in linksTo go through cleanPath, so "site/./a.css" and
    // "site/a.css" compare equal.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The local file an address in the page leads to; empty for another scheme or none.
QString resolve(QString address, const QString &pagePath)
{
    address = address.trimmed();
    // Attribute values may escape ampersands, so "s.css?a=1&amp;b=2" becomes "s.css?a=1&b=2"
    // before it is parsed.
    address.replace(QLatin1String("&amp;"), QLatin1String("&"));
    // An address of only a fragment points into the page itself, never at another file.
    if (address.isEmpty() || address.startsWith(QLatin1Char('#')))
        return QString();
    const QUrl ref(address);
    if (!ref.isValid())
        return QString();
    // The trailing slash makes resolved() treat the page's folder as a folder: for
    // /w/site/index.html, "css/a.css" leads to /w/site/css/a.css; without the slash, "site" would
    // be replaced.
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(pagePath).absolutePath() + QLatin1Char('/'));
    const QUrl target = folder.resolved(ref);
    // Other schemes such as http, and file addresses naming a host, lead to no local file;
    // toLocalFile keeps only the path, so "a.css?v=2" still leads to a.css.
    if (!target.isLocalFile() || !target.host().isEmpty())
        return QString();
    return QDir::cleanPath(target.toLocalFile());
}

// The spans of <!-- comments -->, in order.
QList<Span> comments(const QString &text)
{
    QList<Span> found;
    qsizetype from = 0;
    // A comment without "-->" runs to the end of the text. The spans come out in rising order,
    // which inside() relies on.
    while ((from = text.indexOf(QLatin1String("<!--"), from)) >= 0) {
        const qsizetype close = text.indexOf(QLatin1String("-->"), from + 4);
        const qsizetype end = close < 0 ? text.size() : close + 3;
        found.append({from, end - from});
        from = end;
    }
    return found;
}

bool inside(const QList<Span> &spans, qsizetype at)
{
    // Stops at the first span starting after `at`, which holds only because comments() lists spans
    // in order.
    for (const Span &s : spans) {
        if (at < s.start)
            return false;
        if (at < s.start + s.length)
            return true;
    }
    return false;
}

// The captured value of whichever quoting matched (groups first..first+2).
Span valueOf(const QRegularExpressionMatch &m, int first)
{
    // The three groups are the double-quoted, single-quoted and unquoted forms; at most one of
    // them takes part. With none, the span is empty at offset 0.
    for (int g = first; g < first + 3; ++g) {
        if (m.capturedStart(g) >= 0)
            return {m.capturedStart(g), m.capturedLength(g)};
    }
    return {};
}

// Calls found(span of the address) for each address of a style sheet or script the page
// loads, outside comments.
template <typename Found>
void eachAddress(const QString &text, Found found)
{
    static const QRegularExpression tag(QStringLiteral("<(link|script)\\b[^>]*>"),
                                        QRegularExpression::CaseInsensitiveOption);
    // The look-behind needs whitespace or a quote before the name, so "data-src" is not read as
    // src.
    static const QRegularExpression attribute(
        QStringLiteral("(?<=[\\s\"'])(rel|href|src)\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s\"'>]+))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression import(
        QStringLiteral("@import\\s+(?:url\\(\\s*)?(?:\"([^\"]*)\"|'([^']*)'|([^\\s\"')]+))"),
        QRegularExpression::CaseInsensitiveOption);
    const QList<Span> skipped = comments(text);
    for (auto it = tag.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (inside(skipped, m.capturedStart()))
            continue;
        // Decides which attribute holds the address: href for <link>, src for <script>.
        const bool isLink = m.captured(1).compare(QLatin1String("link"), Qt::CaseInsensitive) == 0;
        bool styleSheet = false;
        Span address{-1, 0};
        const QString inTag = m.captured();
        for (auto a = attribute.globalMatch(inTag); a.hasNext();) {
            const QRegularExpressionMatch am = a.next();
            const QString name = am.captured(1).toLower();
            const Span value = valueOf(am, 2);
            if (name == QLatin1String("rel")) {
                // The rel value is split on spaces, so rel="alternate stylesheet" counts as a
                // style sheet.
                const QStringList kinds = inTag.mid(value.start, value.length).toLower().split(
                    QLatin1Char(' '), Qt::SkipEmptyParts);
                styleSheet = kinds.contains(QLatin1String("stylesheet"));
            } else if (name == QLatin1String(isLink ? "href" : "src") && address.start < 0) {
                // Attribute offsets are relative to the tag's text, so the tag's own start is
                // added to make them offsets into the page.
                address = {m.capturedStart() + value.start, value.length};
            }
        }
        // A script is always reported; a <link> only with rel stylesheet, so <link rel=icon
        // href=x.css> is skipped.
        if (address.start >= 0 && (!isLink || styleSheet))
            found(address);
    }
    // @import is matched anywhere in the text, not only inside <style>; only comments exclude it.
    for (auto it = import.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!inside(skipped, m.capturedStart()))
            found(valueOf(m, 1));
    }
}

bool isPlainName(const QString &name)
{
    // Only ASCII letters, digits, '.', '_' and '-', anchored at both ends of the name.
    static const QRegularExpression plain(QStringLiteral("\\A[A-Za-z0-9._-]+\\z"));
    return plain.match(name).hasMatch();
}

} // namespace

bool mayLink(const QByteArray &pageBytes, const QString &filePath)
{
    const QString name = QFileInfo(filePath).fileName();
    // A UTF-16 page, known by its byte-order mark, holds the name's bytes with zero bytes between
    // them, so a byte search would miss it.
    const bool utf16 = pageBytes.startsWith("\xFF\xFE") || pageBytes.startsWith("\xFE\xFF");
    // A name with other characters may stand in the page escaped or encoded differently, so only
    // plain names are searched for; such names are ASCII, so toLatin1 keeps them whole.
    return utf16 || !isPlainName(name) || pageBytes.contains(name.toLatin1());
}

bool isStyleOrScript(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("css") || suffix == QLatin1String("js") || suffix == QLatin1String("mjs");
}

bool isStyleSheet(const QString &path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("css"), Qt::CaseInsensitive) == 0;
}

QList<Span> linksTo(const QString &pageText, const QString &pagePath, const QString &filePath)
{
    QList<Span> found;
    // Most pages never name the file: they are passed over without parsing.
    const QString name = QFileInfo(filePath).fileName();
    if (isPlainName(name) && !pageText.contains(name))
        return found;
    const QString target = cleanAbsolute(filePath);
    eachAddress(pageText, [&](const Span &s) {
        if (resolve(pageText.mid(s.start, s.length), pagePath) == target)
            found.append(s);
    });
    return found;
}

qsizetype find(const QString &filePath, const QList<Page> &pages, const QStringList &recent)
{
    QStringList recentClean;
    for (const QString &path : recent)
        recentClean.append(cleanAbsolute(path));
    // A recent page ranks by its place in `recent`, any other page by recent.size() plus its
    // index, so every recent page beats every other. With two recent paths and pages [A, B, C]
    // where B is recent[1], B ranks 1 and A ranks 2.
    qsizetype best = -1;
    qsizetype bestRank = LLONG_MAX;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const qsizetype inRecent = recentClean.indexOf(cleanAbsolute(pages.at(i).path));
        const qsizetype rank = inRecent >= 0 ? inRecent : recentClean.size() + i;
        // The rank is tested first, so linksTo parses a page only when it could become the new
        // best.
        if (rank >= bestRank || linksTo(pages.at(i).text, pages.at(i).path, filePath).isEmpty())
            continue;
        best = i;
        bestRank = rank;
    }
    return best;
}

QString substitute(const QString &pageText, const QString &pagePath, const QString &filePath, const QUrl &copy)
{
    QString page = pageText;
    // HTML-escaped because it replaces a value inside an attribute, where "&" must be written
    // "&amp;".
    const QString address = QString::fromUtf8(copy.toEncoded()).toHtmlEscaped();
    const QList<Span> spans = linksTo(pageText, pagePath, filePath);
    // Back to front, because the replacement's length differs from the span's and would shift
    // every later offset.
    for (auto s = spans.crbegin(); s != spans.crend(); ++s)
        page.replace(s->start, s->length, address);
    return page;
}

QString anchorStyleSheet(const QString &css, const QUrl &folder)
{
    // The negative look-ahead keeps "@import url(...)" to the url( branch, so no address is
    // matched twice.
    static const QRegularExpression address(
        QStringLiteral("(?:url\\(\\s*|@import\\s+(?!url\\())(?:\"([^\"]*)\"|'([^']*)'|([^\\s\"')]+))"),
        QRegularExpression::CaseInsensitiveOption);
    QList<Span> spans;
    for (auto it = address.globalMatch(css); it.hasNext();)
        spans.append(valueOf(it.next(), 1));
    QString anchored = css;
    for (auto s = spans.crbegin(); s != spans.crend(); ++s) {
        const QString value = css.mid(s->start, s->length).trimmed();
        const QUrl ref(value);
        // Absolute addresses (http:, data:) and fragments are left alone; only relative ones
        // change.
        if (value.isEmpty() || value.startsWith(QLatin1Char('#')) || !ref.isValid() || !ref.isRelative())
            continue;
        anchored.replace(s->start, s->length, QString::fromUtf8(folder.resolved(ref).toEncoded()));
    }
    return anchored;
}

QStringList folderPages(const QString &folder)
{
    QStringList pages;
    // QDir::Time puts the most recently changed pages first, so the cap keeps those.
    const QFileInfoList found = QDir(folder).entryInfoList({QStringLiteral("*.htm"), QStringLiteral("*.html")},
                                                           QDir::Files | QDir::Readable, QDir::Time);
    for (const QFileInfo &info : found) {
        // Only kept pages count toward the cap; skipped large pages do not.
        if (pages.size() >= kMaxFolderPages)
            break;
        if (info.size() <= kMaxPageBytes)
            pages.append(info.absoluteFilePath());
    }
    return pages;
}

} // namespace LinkingPage
