/*
 * Searches the files of a folder line by line. files lists the matching files, sorted by path; run
 * hands them to up to eight threads that each take the next index from an atomic counter and store
 * a FileOutcome in that file's slot, while the calling thread takes slot 0, 1, 2 and so on in
 * turn, tallies each and passes files with hits to onFile. searchFile skips unreadable, too large
 * and binary files, may reject a file by its raw bytes before decoding, and searchText splits the
 * decoded text into lines under a time limit.
 */
#include "findfiles/foldersearch.h"

#include "editor/documentfile.h"
#include "platform/fileaccess.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>

#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

// Bytes a text file does not hold; the first ones decide, as grep does.
bool looksBinary(const QByteArray &bytes)
{
    // Only the first 8000 bytes are looked at: a NUL byte there marks the file binary.
    return bytes.left(8000).contains('\0');
}

bool isAscii(const QString &text)
{
    // True when every UTF-16 unit is below 128, and for an empty text.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; });
}

// A literal ASCII text absent from the bytes is absent from the decoded text in every
// encoding offered (all keep ASCII where it is), so the file need not be decoded.
bool mayHold(const QByteArray &bytes, const QByteArray &needle, bool matchCase)
{
    if (matchCase)
        return bytes.contains(needle);
    // Folds only A to Z in the file's bytes; the needle is ASCII whenever this runs, so lowering
    // it matches the same way.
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
    // Splits on semicolons, commas and whitespace with empty pieces dropped: "*.cpp; *.h" gives
    // "*.cpp" and "*.h".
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
    // The flag is checked for each entry, so a cancel stops a long listing early.
    while (it.hasNext() && !cancel) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // A link to a file is searched through; the file itself only once, by its own name.
        if (info.isSymLink())
            continue;
        out << info.filePath();
    }
    // Sorting by path gives run a fixed order, whatever order the directory returned.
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
        // CR LF counts as one break; a lone CR or LF each ends a line.
        start = end + ((text.at(end) == u'\r' && end + 1 < n && text.at(end + 1) == u'\n') ? 2 : 1);
        ++line;
        // The clock is read only every 256 lines; on timeout the hits found so far stay in the
        // list.
        if (deadlineMs >= 0 && (line & 255) == 0 && clock.elapsed() > deadlineMs)
            return false;
    }
    // A file finished after its deadline also reports a timeout; a negative deadline means no
    // limit.
    return deadlineMs < 0 || clock.elapsed() <= deadlineMs;
}

namespace {

// What searching one file gave, before it is counted in order.
struct FileOutcome
{
    enum Kind { Searched, Binary, TooLarge, Unreadable } kind = Searched;
    FileHits hits;
    qint64 count = 0;
    bool timedOut = false;
};

FileOutcome searchFile(const QString &path, const LineMatcher &matcher, bool prefilter, const QByteArray &needle,
                       int perFileMilliseconds)
{
    FileOutcome out;
    const FileBytes read = readRegularFile(path);
    if (!read.problem.ok()) {
        out.kind = read.problem.kind == FileProblem::Kind::TooLarge ? FileOutcome::TooLarge : FileOutcome::Unreadable;
        return out;
    }
    if (looksBinary(read.bytes) || read.bytes.startsWith("{\\rtf")) {
        out.kind = FileOutcome::Binary;
        return out;
    }
    // A rejected file keeps the Searched kind with no hits, so it still counts as searched.
    if (prefilter && !mayHold(read.bytes, needle, matcher.query().matchCase))
        return out;
    const ReadResult decoded = decodeDocumentBytes(read.bytes);
    out.hits.path = path;
    out.timedOut = !searchText(decoded.text, matcher, &out.hits.lines, &out.count, perFileMilliseconds);
    // Size and modification time are read only for files with hits.
    if (!out.hits.lines.isEmpty()) {
        const QFileInfo info(path);
        out.hits.size = info.size();
        out.hits.modified = info.lastModified();
    }
    return out;
}

} // namespace

SearchTally run(const FolderScope &scope, const LineMatcher &matcher, const std::atomic_bool &cancel,
                const std::function<void(const FileHits &)> &onFile, int perFileMilliseconds)
{
    SearchTally tally;
    const LineQuery &query = matcher.query();
    // Only a literal ASCII query may skip decoding; toLatin1 keeps such a text byte for byte.
    const bool prefilter = !query.regex && isAscii(query.text);
    const QByteArray needle = query.text.toLatin1();
    const QStringList all = files(scope, cancel);
    const qsizetype n = all.size();

    // Files are read and searched on every core; the results are counted and handed on in
    // the files' order, so a run always lists the same way.
    std::vector<std::optional<FileOutcome>> done(static_cast<size_t>(n));
    std::mutex mutex;
    std::condition_variable ready;
    std::atomic<qsizetype> next{0};
    const auto work = [&] {
        for (;;) {
            // An index once taken is always searched, so the counting below never waits for
            // one that nobody will deliver.
            if (cancel)
                break;
            // Indices past n are taken too, so next may exceed n; only an index below n is
            // searched.
            const qsizetype i = next++;
            if (i >= n)
                break;
            FileOutcome outcome = searchFile(all.at(i), matcher, prefilter, needle, perFileMilliseconds);
            {
                std::lock_guard<std::mutex> lock(mutex);
                done[size_t(i)] = std::move(outcome);
            }
            ready.notify_all();
        }
        // Wakes the counting loop once more when a worker stops, so that it can recheck the cancel
        // flag.
        ready.notify_all();
    };
    std::vector<std::thread> pool;
    // Between 1 and 8 threads, whatever the core count.
    const int workers = std::clamp(QThread::idealThreadCount(), 1, 8);
    for (int w = 0; w < workers; ++w)
        pool.emplace_back(work);

    for (qsizetype i = 0; i < n; ++i) {
        std::optional<FileOutcome> outcome;
        {
            std::unique_lock<std::mutex> lock(mutex);
            // Waits for this file's slot, or for a cancel that came before any worker took this
            // index; a taken index is always filled, so the wait ends either way.
            ready.wait(lock, [&] { return done[size_t(i)].has_value() || (cancel && i >= next); });
            // Cancelled before this file was taken: it and all later files go uncounted.
            if (!done[size_t(i)])
                break;
            // Swapping empties the slot, freeing each file's hits once counted.
            outcome.swap(done[size_t(i)]);
        }
        switch (outcome->kind) {
        case FileOutcome::Binary: ++tally.binary; continue;
        case FileOutcome::TooLarge: ++tally.tooLarge; continue;
        case FileOutcome::Unreadable: ++tally.unreadable; continue;
        case FileOutcome::Searched: break;
        }
        ++tally.searched;
        // A timed-out file still hands on the hits found before its deadline.
        if (outcome->timedOut)
            tally.timedOut << all.at(i);
        if (outcome->hits.lines.isEmpty())
            continue;
        tally.matches += outcome->count;
        if (tally.capped)
            continue;
        // The file whose matches push the total past kMaxMatches is still handed on; after it,
        // files only add to the match count.
        if (tally.matches > kMaxMatches)
            tally.capped = true;
        onFile(outcome->hits);
    }
    // After a cancel, each worker first finishes the file it holds.
    for (std::thread &t : pool)
        t.join();
    // Read at the end, so a cancel after the last file also marks the tally cancelled.
    tally.cancelled = cancel;
    return tally;
}

} // namespace FolderSearch
