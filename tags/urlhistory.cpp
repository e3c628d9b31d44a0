/*
 * Reads the address history for a URL prefix from a text file in the settings folder and offers
 * prefix completion over it. forPrefix chains fileName, path, read and parse. A missing or
 * unopenable file gives a list holding one empty entry rather than an empty list.
 */
#include "tags/urlhistory.h"

#include "settings/programfolder.h"
#include "platform/cp1250.h"

#include <QFile>
#include <QFileInfo>

namespace UrlHistory {

QString fileName(const QString &prefix)
{
    if (prefix == QLatin1String("http://"))
        return QStringLiteral("http.txt");
    if (prefix == QLatin1String("ftp://"))
        return QStringLiteral("ftp.txt");
    if (prefix == QLatin1String("mailto:"))
        return QStringLiteral("mailto.txt");
    // Any other prefix has no history file; path then returns an empty path, and read turns that
    // into the one-empty-entry list.
    return {};
}

QString path(const QString &prefix)
{
    const QString name = fileName(prefix);
    return name.isEmpty() ? QString() : ProgramFolder::settingsFileForReading(name);
}

// Lines may end in CR, LF or CRLF: "a\r\nb" gives "a" and "b". An empty line between breaks
// becomes an empty entry, a final line without a break is still kept, and reading stops once
// maxEntries entries are collected.
QStringList parse(const QByteArray &bytes, int maxEntries)
{
    QStringList entries;
    const int n = int(bytes.size());
    int start = 0;
    int i = 0;
    while (i < n && entries.size() < maxEntries) {
        const char c = bytes.at(i);
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        // Each line is decoded on its own with Cp1250::decode.
        entries << Cp1250::decode(bytes.mid(start, i - start));
        i += (c == '\r' && i + 1 < n && bytes.at(i + 1) == '\n') ? 2 : 1;
        start = i;
    }
    if (start < n && entries.size() < maxEntries)
        entries << Cp1250::decode(bytes.mid(start));
    return entries;
}

QStringList read(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return {QString()};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QString()};
    // A read error keeps what came before it.
    return parse(file.read(kMaxBytes));
}

QStringList forPrefix(const QString &prefix)
{
    return read(path(prefix));
}

int completion(const QStringList &entries, const QString &typed)
{
    if (typed.isEmpty())
        return -1;
    // Every entry is scanned and the last match wins: with "a.cz", "ab.cz" and "a" typed, the
    // result is 1. The match is case-sensitive.
    int found = -1;
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i).startsWith(typed, Qt::CaseSensitive))
            found = i;
    }
    return found;
}

} // namespace UrlHistory
