/*
 * Resolves program files under a root: the folder given to setRoot(), or else the executable's
 * folder once an application object exists. path() turns backslashes into slashes and drops
 * leading ones, so QDir keeps the root.
 */
#include "app/programfolder.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString g_root;
}

QString ProgramFolder::root()
{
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
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (rel.startsWith(QLatin1Char('/')))
        rel.remove(0, 1);
    return QDir(root()).filePath(rel);
}
