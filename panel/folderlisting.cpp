/*
 * Reads one folder into sorted lists of subfolders and matching files. listFolder does this on the
 * caller's thread; FolderScan does it on a thread of its own that deletes itself. The thread emits
 * its result with the generation it was given, so the receiver can tell which request the result
 * answers.
 */
#include "panel/folderlisting.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

FolderListing listFolder(const QString &folder, const QStringList &masks)
{
    FolderListing listing;
    // A missing path or one that is not a folder gives an empty listing with ok left false.
    if (!QFileInfo(folder).isDir())
        return listing;
    QList<QRegularExpression> patterns;
    for (const QString &mask : masks) {
        patterns << QRegularExpression(QRegularExpression::wildcardToRegularExpression(mask),
                                       QRegularExpression::CaseInsensitiveOption);
    }
    // Hidden and system entries are included. Subfolders are listed whatever the masks, and only
    // files are tested against them.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        const QString name = info.fileName();
        if (info.isDir()) {
            listing.folders << name;
            continue;
        }
        const bool matches = std::any_of(patterns.cbegin(), patterns.cend(), [&name](const QRegularExpression &re) {
            return re.match(name).hasMatch();
        });
        if (matches)
            listing.files << name;
    }
    // Names are ordered without regard to case, and ties are broken by exact comparison so the
    // order is fixed: {"b", "a", "A"} sorts to {"A", "a", "b"}.
    const auto byName = [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    };
    std::sort(listing.folders.begin(), listing.folders.end(), byName);
    std::sort(listing.files.begin(), listing.files.end(), byName);
    listing.ok = true;
    return listing;
}

FolderScan::FolderScan(const QString &folder, const QStringList &masks, quint64 generation)
    : m_folder(folder), m_masks(masks), m_generation(generation)
{
    // Registering the type lets FolderListing be passed as an argument across a queued connection.
    qRegisterMetaType<FolderListing>();
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

void FolderScan::run()
{
    emit scanned(m_generation, listFolder(m_folder, m_masks));
}
