/*
 * Builds every path to the program's own files from one root: the folder a test set with setRoot,
 * or else the executable's folder. isPortable picks the layout again on each call, since nothing
 * is cached. A set root, a data folder beside the executable, or no ../share/lantora-web beside it
 * means portable, and then each lookup goes through path(). Otherwise settings, data and preview
 * files go under the user's standard config, data and cache locations, and inMadeFolder creates
 * their folders before the path is returned. The reading lookups fall back to the shipped copy
 * when the user has none.
 */
#include "settings/programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
// Empty until setRoot. While it is empty, root() asks the running application, and the recovery,
// safety-copy and trust files use the user's folders.
QString g_root;

// Turns "\data\HTML.TXT" into "data/HTML.TXT": backslashes become slashes, then leading slashes
// are dropped, so QDir::filePath joins the result below the folder instead of treating it as
// absolute.
QString normalised(const QString &relative)
{
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (rel.startsWith(QLatin1Char('/')))
        rel.remove(0, 1);
    return rel;
}

// The user's folders may not exist yet on a fresh account.
QString inMadeFolder(const QString &file)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    return file;
}

// Empty when no QCoreApplication exists; QFileInfo of an empty path is no folder, so isPortable
// then counts the program as portable.
QString installedShareFolder()
{
    if (!QCoreApplication::instance())
        return {};
    return QDir::cleanPath(QCoreApplication::applicationDirPath()
                           + QStringLiteral("/../share/lantora-web"));
}
} // namespace

QString ProgramFolder::root()
{
    // With no root set and no application object, the result is empty.
    if (g_root.isEmpty() && QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return g_root;
}

void ProgramFolder::setRoot(const QString &folder)
{
    g_root = folder;
}

QString ProgramFolder::path(const QString &relative)
{
    return QDir(root()).filePath(normalised(relative));
}

bool ProgramFolder::isPortable()
{
    if (!g_root.isEmpty())
        return true;
    // Files beside the executable win, so a build tree or a copied folder stays self-contained.
    if (QFileInfo(path(QStringLiteral("data"))).isDir())
        return true;
    return !QFileInfo(installedShareFolder()).isDir();
}

QString ProgramFolder::shippedFolder()
{
    return isPortable() ? root() : installedShareFolder();
}

QString ProgramFolder::userFolder(int standardLocation)
{
    const auto location = static_cast<QStandardPaths::StandardLocation>(standardLocation);
    return QStandardPaths::writableLocation(location) + QStringLiteral("/lantora-web");
}

QString ProgramFolder::settingsFile(const QString &name)
{
    if (isPortable())
        return path(name);
    return inMadeFolder(
        QDir(userFolder(QStandardPaths::GenericConfigLocation)).filePath(normalised(name)));
}

// Example: installed, with "http.txt" missing from the user's config folder but shipped, the
// shipped path is returned. When neither exists, the user's path is returned, so a later write
// lands there.
QString ProgramFolder::settingsFileForReading(const QString &name)
{
    const QString own = settingsFile(name);
    if (isPortable() || QFileInfo::exists(own))
        return own;
    const QString shipped = QDir(shippedFolder()).filePath(normalised(name));
    return QFileInfo::exists(shipped) ? shipped : own;
}

// Calling this also creates the user's folder for the file, because dataFileForWriting makes it in
// the installed layout.
QString ProgramFolder::dataFile(const QString &relative)
{
    const QString edited = dataFileForWriting(relative);
    if (isPortable() || QFileInfo::exists(edited))
        return edited;
    return QDir(shippedFolder()).filePath(normalised(relative));
}

QString ProgramFolder::dataFileForWriting(const QString &relative)
{
    if (isPortable())
        return path(relative);
    return inMadeFolder(
        QDir(userFolder(QStandardPaths::GenericDataLocation)).filePath(normalised(relative)));
}

QString ProgramFolder::previewFile(const QString &name)
{
    if (isPortable())
        return path(name);
    return inMadeFolder(
        QDir(userFolder(QStandardPaths::GenericCacheLocation)).filePath(normalised(name)));
}

QString ProgramFolder::recoveryFolder()
{
    // A test that set its own root keeps its recovery files there too.
    const QString folder = g_root.isEmpty()
                               ? userFolder(QStandardPaths::GenericDataLocation)
                                     + QStringLiteral("/recovery")
                               : path(QStringLiteral("recovery"));
    QDir().mkpath(folder);
    return folder;
}

QString ProgramFolder::safetyCopyFolder()
{
    return g_root.isEmpty()
               ? userFolder(QStandardPaths::GenericDataLocation) + QStringLiteral("/safety-copies")
               : path(QStringLiteral("safety-copies"));
}

// Only a root set by setRoot keeps this beside the root; a data folder beside the executable does
// not. No folder is made here.
QString ProgramFolder::trustFile(const QString &name)
{
    if (!g_root.isEmpty())
        return path(name);
    return QDir(userFolder(QStandardPaths::GenericConfigLocation)).filePath(normalised(name));
}
