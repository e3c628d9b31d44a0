#pragma once

#include <QString>
#include <QStringList>

// Decisions of the file browser page that need no window.
namespace FileBrowserRules {

// The pattern box's list, in order.
QStringList patterns();

// "*.htm;*.html;*.css" -> {"*.htm", "*.html", "*.css"}; blanks around masks dropped.
QStringList nameFilters(const QString &pattern);

// Folder and name joined with exactly one "/" (a root folder already ends in one).
QString join(const QString &folder, const QString &name);

// Empty when the typed name may be created inside the listed folder; otherwise the
// message that refuses it. Names with a "/" or that are "." or ".." would reach outside.
QString refusalFor(const QString &name);

} // namespace FileBrowserRules
