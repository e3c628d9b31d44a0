// Searching and replacing in a folder tree, next to grep -r and sed -i on the same tree in the
// same run (warm cache, wall time: both sides read the disk the same way).
// Run by hand: bench_findfiles [files] [megabytes]; the defaults make 20,000 files of 500 MB.
#include "findfiles/foldersearch.h"
#include "findfiles/replaceplan.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// Wall time covers starting the process, its whole run and its exit, with a wait that has no time
// limit; the exit code and output are never read.
double runMs(const QString &program, const QStringList &args, const QString &folder = QString())
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    if (!folder.isEmpty())
        p.setWorkingDirectory(folder);
    p.start(program, args);
    p.waitForFinished(-1);
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A missing or non-numeric argument gives 0 from atoi, and std::max lifts it to at least 1.
    const int files = argc > 1 ? std::max(1, atoi(argv[1])) : 20000;
    const qint64 megabytes = argc > 2 ? std::max(1, atoi(argv[2])) : 500;
    // Bytes each file aims at, e.g. 500 * 1024 * 1024 / 20000 = 26214; pages grow by whole lines,
    // so each ends up to one line longer than this.
    const qint64 perFile = megabytes * 1024 * 1024 / files;
    QTemporaryDir dir;
    const QString tree = dir.filePath(QStringLiteral("tree"));
    QByteArray line = "<tr><td class=\"c\">Položka</td><td><a href=\"stranka.htm\">odkaz</a></td></tr>\n";
    for (int i = 0; i < files; ++i) {
        QByteArray page;
        while (page.size() < perFile)
            page += line;
        // One file in twenty gets the searched link once, so the defaults give 1000 matching files
        // with one match each.
        if (i % 20 == 0)
            page += "<a href=\"hledany.htm\">x</a>\n";
        // i % 500 spreads the files over 500 subfolders d0..d499, e.g. 20000 files give 40 per
        // folder.
        write(QStringLiteral("%1/d%2/p%3.htm").arg(tree).arg(i % 500).arg(i), page);
    }
    // Warm the cache for both sides.
    runMs(QStringLiteral("grep"), {QStringLiteral("-r"), QStringLiteral("-c"), QStringLiteral("nic-takoveho"), tree});

    // Measured after the warm-up run, with -n so grep also reports line numbers.
    const double grepMs = runMs(QStringLiteral("grep"), {QStringLiteral("-r"), QStringLiteral("-n"), QStringLiteral("hledany.htm"), tree});
    QElapsedTimer t;
    t.start();
    // Never set, so the search always runs to the end.
    std::atomic_bool cancel{false};
    // The same matcher serves both the timed search and the replace plans made below.
    const LineMatcher m = *LineMatcher::make({QStringLiteral("hledany.htm"), true, false, false, QStringLiteral("novy.htm")}, nullptr);
    QList<FileHits> hits;
    // The timed figure includes copying each FileHits into the list as the callback receives it.
    const SearchTally tally = FolderSearch::run({tree, {}, true}, m, cancel, [&](const FileHits &h) { hits << h; });
    const double oursMs = t.nsecsElapsed() / 1e6;

    // Replace: 10 matches in each of 1,000 files (10,000 in all), closed files.
    const QString small = dir.filePath(QStringLiteral("small"));
    // A second identical tree for sed, so that each side changes its own files and neither finds
    // the other's work already done.
    const QString copy = dir.filePath(QStringLiteral("copy"));
    for (int i = 0; i < 1000; ++i) {
        QByteArray page;
        for (int k = 0; k < 10; ++k)
            page += line + "<a href=\"hledany.htm\">x</a>\n";
        write(QStringLiteral("%1/p%2.htm").arg(small).arg(i), page);
        write(QStringLiteral("%1/p%2.htm").arg(copy).arg(i), page);
    }
    // The dot is escaped because sed reads the pattern as a regular expression.
    QStringList sedArgs{QStringLiteral("-i"), QStringLiteral("s/hledany\\.htm/novy.htm/g")};
    for (int i = 0; i < 1000; ++i)
        sedArgs << QStringLiteral("%1/p%2.htm").arg(copy).arg(i);
    // One sed process edits all 1000 files in place.
    const double sedMs = runMs(QStringLiteral("sed"), sedArgs);
    t.start();
    QList<FilePlan> plans;
    // Plans are made per file as the search reports it, so the timed figure covers searching,
    // planning and writing, against sed's whole run.
    FolderSearch::run({small, {}, true}, m, cancel, [&](const FileHits &h) { plans << ReplacePlan::plan(h, m); });
    int changed = 0;
    for (const FilePlan &p : plans)
        changed += ReplacePlan::applyToFile(p) == ReplaceOutcome::Changed;
    const double replaceMs = t.nsecsElapsed() / 1e6;

    std::printf("tree: %d files, %lld MB; %lld matches in %lld files found\n", files, megabytes,
                tally.matches, qint64(hits.size()));
    std::printf("%-44s %10s %10s %8s\n", "figure (ms, wall)", "program", "beside", "ratio");
    // Ratios above 1 mean the program took longer than the outside tool.
    std::printf("%-44s %10.0f %10.0f %8.2f\n", "search the tree (beside: grep -r -n)", oursMs, grepMs, oursMs / grepMs);
    std::printf("%-44s %10.0f %10.0f %8.2f\n", "replace 10,000 in 1,000 files (sed -i)", replaceMs, sedMs, replaceMs / sedMs);
    std::printf("files changed: %d\n", changed);
    return 0;
}
