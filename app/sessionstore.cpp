/*
 * Reads and writes the [Session] keys one at a time through Ini, so each call goes to the file.
 * Before write replaces Count, it reads the old count so it can blank every File/Line pair beyond
 * the new list. Read trusts nothing in the file: it clamps the count, drops bad paths, repairs bad
 * lines and skips repeated paths.
 */
#include "app/sessionstore.h"

#include "settings/inifile.h"

#include <QDir>

#include <algorithm>

namespace SessionStore {

namespace {

const QString kSection = QStringLiteral("Session");

QString fileKey(int i)
{
    // Keys count from 1: index 0 gives File1, and index 4 gives File5.
    return QStringLiteral("File%1").arg(i + 1);
}
QString lineKey(int i)
{
    return QStringLiteral("Line%1").arg(i + 1);
}

int storedCount(const QString &iniPath)
{
    bool ok = false;
    const int count = Ini::read(iniPath, kSection, QStringLiteral("Count"), QString()).trimmed().toInt(&ok);
    // A count of 250 reads as 100, -2 reads as 0, and text that is not a number reads as 0.
    return ok ? std::clamp(count, 0, kMaxFiles) : 0;
}

} // namespace

QList<Entry> read(const QString &iniPath)
{
    QList<Entry> entries;
    const int count = storedCount(iniPath);
    for (int i = 0; i < count; ++i) {
        Entry e;
        e.path = Ini::read(iniPath, kSection, fileKey(i), QString()).trimmed();
        if (e.path.isEmpty() || !QDir::isAbsolutePath(e.path))
            continue;
        bool ok = false;
        const int line = Ini::read(iniPath, kSection, lineKey(i), QString()).trimmed().toInt(&ok);
        e.line = ok && line > 0 ? line : 1;
        // Paths are compared as exact text. When the same path appears twice, the first entry and
        // its line are kept.
        const bool again = std::any_of(entries.cbegin(), entries.cend(),
                                       [&e](const Entry &o) { return o.path == e.path; });
        if (!again)
            entries << e;
    }
    return entries;
}

bool write(const QString &iniPath, const QList<Entry> &entries)
{
    // The old count has to be read before Count is overwritten, or the loop below would not know
    // how many old keys to clear.
    const int old = storedCount(iniPath);
    QList<Entry> kept;
    for (const Entry &e : entries) {
        // The settings file has one line per value.
        if (!e.path.contains(u'\n') && !e.path.contains(u'\r') && kept.size() < kMaxFiles)
            kept << e;
    }
    bool ok = Ini::write(iniPath, kSection, QStringLiteral("Count"), QString::number(kept.size()));
    // For example, with 5 old entries and 3 kept ones, File4/Line4 and File5/Line5 are written as
    // empty.
    for (int i = 0; i < std::max(old, int(kept.size())); ++i) {
        const bool used = i < kept.size();
        // The write comes first and "&& ok" second, so every key is still written after a failure,
        // and a single failure makes the result false.
        ok = Ini::write(iniPath, kSection, fileKey(i), used ? kept.at(i).path : QString()) && ok;
        ok = Ini::write(iniPath, kSection, lineKey(i), used ? QString::number(kept.at(i).line) : QString()) && ok;
    }
    return ok;
}

} // namespace SessionStore
