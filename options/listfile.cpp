/*
 * Reads and writes line files as Windows-1250 bytes. read splits the bytes on LF, drops one CR
 * before each LF and decodes every line on its own. write encodes every line before touching the
 * disk, so one unencodable character refuses the whole list, and only then replaces the file.
 */
#include "options/listfile.h"

#include "platform/fileaccess.h"
#include "platform/cp1250.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ListFile {

QStringList read(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives the same empty list as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    QStringList lines;
    qsizetype start = 0;
    // A final LF adds no empty line: "a\r\nb\n" gives "a" and "b", while "a\n\n" gives "a" and "".
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        qsizetype lineEnd = end;
        if (lineEnd > start && bytes.at(lineEnd - 1) == '\r')
            --lineEnd;
        lines << Cp1250::decode(bytes.mid(start, lineEnd - start));
        start = end + 1;
    }
    return lines;
}

WriteResult write(const QString &path, const QStringList &lines)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        bool lossy = false;
        const QByteArray line = Cp1250::encode(lines.at(i), &lossy);
        if (lossy) {
            return {false, QStringLiteral("Řádek %1 obsahuje znak, který nelze uložit v kódování "
                                          "Windows-1250. Soubor nebyl uložen:\r\n%2")
                               .arg(i + 1)
                               .arg(lines.at(i))};
        }
        bytes += line;
        bytes += "\r\n";
    }
    // With an empty path only the encoding check runs, and the result is the default one: ok false
    // with no refusal.
    if (path.isEmpty())
        return {};
    // The result of creating parent folders is not checked here; a failure shows up through
    // replaceFile.
    QDir().mkpath(QFileInfo(path).path());
    if (const FileProblem problem = replaceFile(path, bytes); !problem.ok())
        return {false, QStringLiteral("Soubor „%1“ nelze uložit: %2.").arg(path, problem.reason())};
    return {true, QString()};
}

} // namespace ListFile
