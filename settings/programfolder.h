#pragma once

#include <QString>

// Decides where every file of the program itself lives; nothing else builds such paths.
//
// Portable (a build tree, a copied folder, or a root set by a test): everything lies beside
// the executable, as the settings file format expects. Installed (the shipped files are in
// <prefix>/share/lantora-web and not beside the executable): settings and history files go to
// the user's config folder, edited data files to the user's data folder (read before the
// shipped copy), preview files to the user's cache folder.
class ProgramFolder
{
public:
    // The executable's folder, or the folder a test set.
    static QString root();
    static void setRoot(const QString &folder);
    // "\data\HTML.TXT" or "/data/HTML.TXT" -> <root>/data/HTML.TXT
    static QString path(const QString &relative);

    static bool isPortable();
    // Where data/, sablony/, napoveda/ and the default history files were shipped.
    static QString shippedFolder();

    // Lantix.ini, http.txt, ftp.txt, mailto.txt and other per-user settings files. In an
    // installed program a history file missing from the user's folder is read from the
    // shipped defaults (settingsFileForReading).
    static QString settingsFile(const QString &name);
    static QString settingsFileForReading(const QString &name);
    // A shipped file such as "data/HTML.TXT" or "sablony/html/stranka.htm": the user's edited
    // copy when there is one, else the shipped one.
    static QString dataFile(const QString &relative);
    static QString dataFileForWriting(const QString &relative);
    // start.htm and temp.htm.
    static QString previewFile(const QString &name);
    // Files of the user's own decisions, such as the servers trusted by the FTP window:
    // always in the user's config folder (never beside a program others may share), or in
    // the root a test set. The folder is made by whoever writes there.
    static QString trustFile(const QString &name);
    // Where unsaved documents are kept for crash recovery (created on demand).
    static QString recoveryFolder();
    // Where a file's old content is kept while the file is overwritten in place (not made here).
    static QString safetyCopyFolder();

private:
    static QString userFolder(int standardLocation);
};
