#pragma once

#include <QString>

// The folder of the program's own files (settings, data/, sablony/, napoveda/).
// Code takes it as a value so tests can run on a temporary folder.
class ProgramFolder
{
public:
    static QString root();
    static void setRoot(const QString &folder);
    // "\data\HTML.TXT" or "/data/HTML.TXT" -> <root>/data/HTML.TXT
    static QString path(const QString &relative);
};
