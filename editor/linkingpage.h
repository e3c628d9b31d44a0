#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

// The page a style sheet's or script's preview shows: an HTML page that links the file,
// showing the file's current text through a copy in the program's cache folder.
namespace LinkingPage {

// Pages of a folder looked at when no open page links the sheet: more, or larger, would
// make showing the preview slow for little use.
inline constexpr int kMaxFolderPages = 200;
inline constexpr qint64 kMaxPageBytes = 2 * 1024 * 1024;

// A .css or .js file (also .mjs), by its name.
bool isStyleOrScript(const QString &path);
bool isStyleSheet(const QString &path);

struct Page
{
    QString path;
    QString text;
};

// Where the page's text links the file at `filePath`: the addresses in
// <link rel=stylesheet href>, <script src> and @import that lead to the file from the page's
// folder (a query or fragment aside). Comments do not link.
struct Span
{
    qsizetype start = 0;
    qsizetype length = 0;
};
QList<Span> linksTo(const QString &pageText, const QString &pagePath, const QString &filePath);

// Whether a page's bytes may link the file: false only when they cannot name it (a file
// name of plain letters that the bytes, not UTF-16, do not hold), so such pages need no
// decoding.
bool mayLink(const QByteArray &pageBytes, const QString &filePath);

// The page among `pages` that links the file: the one that comes first in `recent` (page
// paths, last previewed first), else the first of `pages`; -1 when none does.
qsizetype find(const QString &filePath, const QList<Page> &pages, const QStringList &recent);

// The page's text with its links to the file leading to `copy` instead.
QString substitute(const QString &pageText, const QString &pagePath, const QString &filePath, const QUrl &copy);

// A style sheet's relative addresses (url(), @import) made absolute against `folder`, the
// sheet's own folder, for a copy read from elsewhere.
QString anchorStyleSheet(const QString &css, const QUrl &folder);

// The .htm and .html files of the folder, last changed first, at most kMaxFolderPages of
// them and none larger than kMaxPageBytes.
QStringList folderPages(const QString &folder);

} // namespace LinkingPage
