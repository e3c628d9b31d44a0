/*
 * Keeps the recent-files list in one section of the settings file, under keys File1 to File10, and
 * reads or writes it anew on each call. read() loads all kMax keys, trims them and filters them
 * through cleaned(), which keeps only non-empty absolute paths within kMaxPath and without control
 * characters, dropping repeats. add() and remove() read, change and write the list back. write()
 * writes every key, so keys past the list's end are emptied.
 */
#include "app/recentfiles.h"

#include "settings/inifile.h"

#include <QDir>
#include <QFileInfo>

namespace RecentFiles {

namespace {

const QString kSection = QStringLiteral("Recent");
// Longer than any path the system accepts.
constexpr int kMaxPath = 4096;

QString keyOf(int i)
{
    // Zero-based index to one-based key: 0 gives "File1", 9 gives "File10".
    return QStringLiteral("File%1").arg(i + 1);
}

bool usable(const QString &path)
{
    if (path.isEmpty() || path.size() > kMaxPath || !QDir::isAbsolutePath(path))
        return false;
    for (const QChar c : path) {
        // Any character below 0x20, such as a tab or line break, makes the entry unusable.
        if (c.unicode() < 0x20)
            return false;
    }
    return true;
}

} // namespace

QStringList added(QStringList list, const QString &path)
{
    // An existing path moves to the front instead of appearing twice: [a, b, c] plus b gives [b,
    // a, c]; an eleventh entry is cut from the end.
    list.removeAll(path);
    list.prepend(path);
    while (list.size() > kMax)
        list.removeLast();
    return list;
}

QStringList cleaned(const QStringList &stored)
{
    QStringList list;
    for (const QString &path : stored) {
        if (usable(path) && !list.contains(path) && list.size() < kMax)
            list << path;
    }
    return list;
}

QString problem(const QString &path)
{
    if (path.size() > kMaxPath)
        return QStringLiteral("název je příliš dlouhý");
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("soubor už neexistuje");
    if (info.isDir())
        return QStringLiteral("je to složka, ne soubor");
    if (!info.isFile())
        return QStringLiteral("není to obyčejný soubor");
    if (!info.isReadable())
        return QStringLiteral("soubor nelze číst");
    return QString();
}

QStringList read(const QString &iniPath)
{
    QStringList stored;
    for (int i = 0; i < kMax; ++i)
        stored << Ini::read(iniPath, kSection, keyOf(i), QString()).trimmed();
    return cleaned(stored);
}

bool write(const QString &iniPath, const QStringList &list)
{
    bool ok = true;
    for (int i = 0; i < kMax; ++i) {
        // A name the file cannot hold (a line break) leaves its line empty.
        const QString value = i < list.size() && usable(list.at(i)) ? list.at(i) : QString();
        // The call comes before "&& ok" so every key is still written after a failure; the result
        // is false if any write failed.
        ok = Ini::write(iniPath, kSection, keyOf(i), value) && ok;
    }
    return ok;
}

void add(const QString &iniPath, const QString &path)
{
    if (usable(path))
        write(iniPath, added(read(iniPath), path));
}

void remove(const QString &iniPath, const QString &path)
{
    QStringList list = read(iniPath);
    if (list.removeAll(path) > 0)
        write(iniPath, list);
}

} // namespace RecentFiles
