/*
 * Prepares the text a live preview shows and ties a caret position to an element the preview can
 * find again. compose neutralises meta refresh and inserts a <base> after any doctype. elementAt
 * and insideElement share one light scanner, scanStartTags, so the name and index one computes are
 * the ones the other finds. Indexes count start tags per name in document order, the order
 * getElementsByTagName uses.
 */
#include "editor/livepreviewpage.h"

#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <QRegularExpression>

namespace LivePreviewPage {

namespace {

// Where the base goes: after a leading document type (a tag before it would switch the
// page to quirks mode), else at the very start.
qsizetype insertionPoint(const QString &text)
{
    static const QRegularExpression doctype(QStringLiteral("\\A(?:\\x{FEFF})?\\s*<!doctype[^>]*>"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = doctype.match(text);
    return m.hasMatch() ? m.capturedEnd() : 0;
}

} // namespace

QString compose(const QString &text, const QUrl &folder)
{
    static const QRegularExpression ownBase(QStringLiteral("<base\\s[^>]*href"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression refresh(
        QStringLiteral("(<meta\\s[^>]*)http-equiv(\\s*=\\s*[\"']?\\s*refresh)"),
        QRegularExpression::CaseInsensitiveOption);
    QString page = text;
    // Renames only the attribute, keeping the rest: <meta http-equiv="refresh" content="5">
    // becomes <meta data-inert-http-equiv="refresh" content="5">. It is done before the early
    // return, so it applies even when no base is added.
    page.replace(refresh, QStringLiteral("\\1data-inert-http-equiv\\2"));
    if (folder.isEmpty() || page.contains(ownBase))
        return page;
    const QString base = QStringLiteral("<base href=\"%1\">")
                             .arg(QString::fromUtf8(folder.toEncoded()).toHtmlEscaped());
    page.insert(insertionPoint(page), base);
    return page;
}

namespace {

// Calls found(name, index, offset of '<', offset after the name) for each start tag before
// `end`, until it returns false.
template <typename Found>
void scanStartTags(const QString &text, qsizetype end, Found found)
{
    static const QStringList rawText = {QStringLiteral("script"), QStringLiteral("style"),
                                        QStringLiteral("textarea"), QStringLiteral("title")};
    QHash<QString, int> seen;
    end = qMin(end, text.size());
    qsizetype i = 0;
    while (i < end) {
        const qsizetype open = text.indexOf(QLatin1Char('<'), i);
        if (open < 0 || open >= end)
            break;
        // Comments hold no tags; an unclosed comment ends the scan, so nothing after it counts.
        if (QStringView(text).mid(open, 4) == QLatin1String("<!--")) {
            const qsizetype close = text.indexOf(QLatin1String("-->"), open + 4);
            if (close < 0)
                break;
            i = close + 3;
            continue;
        }
        qsizetype n = open + 1;
        // Tag names are taken as ASCII letters, digits and hyphens.
        while (n < text.size() && (text.at(n).isLetterOrNumber() || text.at(n) == QLatin1Char('-'))
               && text.at(n).unicode() < 128)
            ++n;
        // A '<' not followed by a letter, as in "</p>", "< " or "<!doctype", is no start tag; the
        // scan goes on from the next character.
        if (n == open + 1 || !text.at(open + 1).isLetter()) {
            i = open + 1;
            continue;
        }
        const QString name = text.mid(open + 1, n - open - 1).toLower();
        // seen[name]++ yields the zero-based index among tags of that name, then counts this one.
        if (!found(name, seen[name]++, open, n))
            return;
        i = n;
        // The text of script, style, textarea and title is skipped to its closing tag, so a "<b>"
        // inside a script is not counted; without a closing tag the scan ends.
        if (rawText.contains(name)) {
            const qsizetype close = text.indexOf(QLatin1String("</") + name, n, Qt::CaseInsensitive);
            if (close < 0)
                break;
            i = close;
        }
    }
}

} // namespace

ElementRef elementAt(const QString &text, qsizetype caret)
{
    ElementRef last;
    // Keeps the last tag whose '<' lies before the caret; with none, the name stays empty.
    scanStartTags(text, caret, [&](const QString &name, int index, qsizetype, qsizetype) {
        last = ElementRef{name, index};
        return true;
    });
    return last;
}

qsizetype insideElement(const QString &text, const ElementRef &element)
{
    qsizetype at = -1;
    scanStartTags(text, text.size(), [&](const QString &name, int index, qsizetype, qsizetype afterName) {
        if (name != element.name || index != element.index)
            return true;
        const qsizetype close = text.indexOf(QLatin1Char('>'), afterName);
        // A tag without '>' gives the offset just after its name.
        at = close < 0 ? afterName : close + 1;
        return false;
    });
    return at;
}

QUrl folderOf(const QString &documentPath)
{
    QString folder = QFileInfo(documentPath).absolutePath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return QUrl::fromLocalFile(folder);
}

} // namespace LivePreviewPage
