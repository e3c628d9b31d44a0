#pragma once

#include <QString>
#include <QStringList>

// The list "Soubor › Naposledy otevřené": the last files opened or saved, newest first, kept
// in the section [Recent] of the settings file (File1 .. File10). What a hand-edited section
// holds beyond usable absolute paths is ignored, so garbage reads as an empty list.
namespace RecentFiles {

inline constexpr int kMax = 10;

// The list with `path` at the front, once, cut to kMax.
QStringList added(QStringList list, const QString &path);
// Usable entries of a stored list, in order, without repeats.
QStringList cleaned(const QStringList &stored);
// Why a remembered path cannot be opened now (empty when it can): gone, a folder, a FIFO or
// another non-regular file, unreadable, or a name no file system holds.
QString problem(const QString &path);

// The settings file's list, read and written at once.
QStringList read(const QString &iniPath);
bool write(const QString &iniPath, const QStringList &list);
void add(const QString &iniPath, const QString &path);
void remove(const QString &iniPath, const QString &path);

} // namespace RecentFiles
