#include "findfiles/foldersearch.h"

#include "editor/documentfile.h"
#include "platform/fileaccess.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Bytes a text file does not hold; the first ones decide, as grep does.
bool looksBinary(const QByteArray &bytes)
{
    return bytes.left(8000).contains('\0');
}

bool isAscii(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; });
}

// A literal ASCII text absent from the bytes is absent from the decoded text in every
// encoding offered (all keep ASCII where it is), so the file need not be decoded.
bool mayHold(const QByteArray &bytes, const QByteArray &needle, bool matchCase)
{
    if (matchCase)
        return bytes.contains(needle);
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; };
    const QByteArray folded = needle.toLower();
    const auto it = std::search(bytes.begin(), bytes.end(), folded.begin(), folded.end(),
                                [&](char a, char b) { return lower(a) == b; });
    return it != bytes.end();
}

} // namespace

QStringList FolderScope::patternsFrom(const QString &text)
{
    QStringList out;
    for (const QString &p : text.split(QRegularExpression(QStringLiteral("[;,\\s]+")), Qt::SkipEmptyParts))
        out << p;
    return out;
}

namespace FolderSearch {

QStringList files(const FolderScope &scope, const std::atomic_bool &cancel)
{
    QStringList out;
    QDirIterator::IteratorFlags flags = scope.subfolders ? QDirIterator::Subdirectories
                                                         : QDirIterator::NoIteratorFlags;
    QDirIterator it(scope.folder, scope.patterns, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, flags);
    while (it.hasNext() && !cancel) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // A link to a file is searched through; the file itself only once, by its own name.
        if (info.isSymLink())
            continue;
        out << info.filePath();
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool searchText(const QString &text, const LineMatcher &matcher, QList<LineHit> *hits, qint64 *matchCount,
                qint64 deadlineMs)
{
    QElapsedTimer clock;
    clock.start();
    const qsizetype n = text.size();
    qsizetype start = 0;
    qsizetype line = 0;
    while (start <= n) {
        qsizetype end = start;
        while (end < n && text.at(end) != u'\r' && text.at(end) != u'\n')
            ++end;
        const QStringView view = QStringView(text).mid(start, end - start);
        const QList<LineMatch> found = matcher.matches(view);
        if (!found.isEmpty()) {
            *matchCount += found.size();
            hits->append({line, view.toString(), found});
        }
        if (end >= n)
            break;
        start = end + ((text.at(end) == u'\r' && end + 1 < n && text.at(end + 1) == u'\n') ? 2 : 1);
        ++line;
        if (deadlineMs >= 0 && (line & 255) == 0 && clock.elapsed() > deadlineMs)
            return false;
    }
    return deadlineMs < 0 || clock.elapsed() <= deadlineMs;
}

SearchTally run(const FolderScope &scope, const LineMatcher &matcher, const std::atomic_bool &cancel,
                const std::function<void(const FileHits &)> &onFile, int perFileMilliseconds)
{
    SearchTally tally;
    const LineQuery &query = matcher.query();
    const bool prefilter = !query.regex && isAscii(query.text);
    const QByteArray needle = query.text.toLatin1();
    for (const QString &path : files(scope, cancel)) {
        if (cancel)
            break;
        const FileBytes read = readRegularFile(path);
        if (!read.problem.ok()) {
            if (read.problem.kind == FileProblem::Kind::TooLarge)
                ++tally.tooLarge;
            else
                ++tally.unreadable;
            continue;
        }
        if (looksBinary(read.bytes) || read.bytes.startsWith("{\\rtf")) {
            ++tally.binary;
            continue;
        }
        ++tally.searched;
        if (prefilter && !mayHold(read.bytes, needle, query.matchCase))
            continue;
        const ReadResult decoded = decodeDocumentBytes(read.bytes);
        FileHits hits;
        hits.path = path;
        const QFileInfo info(path);
        hits.size = info.size();
        hits.modified = info.lastModified();
        qint64 count = 0;
        if (!searchText(decoded.text, matcher, &hits.lines, &count, perFileMilliseconds))
            tally.timedOut << path;
        if (hits.lines.isEmpty())
            continue;
        tally.matches += count;
        if (tally.capped)
            continue;
        if (tally.matches > kMaxMatches)
            tally.capped = true;
        onFile(hits);
    }
    tally.cancelled = cancel;
    return tally;
}

} // namespace FolderSearch
