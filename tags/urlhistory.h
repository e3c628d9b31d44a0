#pragma once

#include <QString>
#include <QStringList>

// The URL history lists http.txt, ftp.txt and mailto.txt: Windows-1250 text, one entry per
// line. Dialogs only read them; the options window writes them.
namespace UrlHistory {

// Reading stops after this many entries: a history list is a handful of addresses, and a
// damaged or foreign file must not freeze the dialog that reads it.
constexpr int kMaxEntries = 10000;
constexpr qint64 kMaxBytes = 4 * 1024 * 1024;

// The file for a prefix ("http://" -> http.txt, "ftp://", "mailto:"); empty for any other
// text, exact comparison.
QString fileName(const QString &prefix);
// The file in the program folder, or empty for a prefix without one.
QString path(const QString &prefix);

// The entries of a file's content. A line ends at CR LF, at a lone CR, and (for files
// edited on this system) at a lone LF; the end of the last line needs no line break.
QStringList parse(const QByteArray &bytes, int maxEntries = kMaxEntries);
// The entries of the file at path: one empty entry when it is missing or not an ordinary
// file. What can be read of an unreadable file stays.
QStringList read(const QString &path);
// The address list for a prefix chosen in a dialog.
QStringList forPrefix(const QString &prefix);

// Completion of an address field: the index of the entry the typed text completes to, or
// -1. Every entry that begins with the typed text (case counts) is taken in turn, so the
// last matching entry wins.
int completion(const QStringList &entries, const QString &typed);

} // namespace UrlHistory
