/*
 * Tests the search layers beneath the dialogs without any window. LineMatcher turns a LineQuery
 * into per-line hits and replaced text; ReplacePlan turns hits into per-line changes and applies
 * only the ticked ones; FolderSearch walks a folder and reports hits file by file. The last test
 * chains all three as a replace does: it searches a temporary tree, plans each file, unticks one
 * change, alters one file behind the plan's back, then applies the plans and compares bytes on
 * disk.
 */
#include "findfiles/foldersearch.h"
#include "editor/linematcher.h"
#include "findfiles/replaceplan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// On a bad query this records a failure with the matcher's error but still returns a working
// matcher for "x". That way a table loop keeps running and reports its other rows.
LineMatcher matcher(LineQuery q)
{
    QString error;
    const std::optional<LineMatcher> m = LineMatcher::make(q, &error);
    EXPECT_TRUE(m.has_value()) << qPrintable(error);
    return m.value_or(*LineMatcher::make({QStringLiteral("x")}, nullptr));
}

void put(const QString &path, const QByteArray &bytes)
{
    // Parent folders are made first because pages go into nested folders such as web/obr.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray disk(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(LineMatcher, FindsAndReplacesAsAsked)
{
    struct Row
    {
        const char *name;
        LineQuery query;
        const char *line;
        int matches;
        const char *replaced;
    };
    // Judging by the rows, a LineQuery lists pattern, match case, whole word, regular expression
    // and replacement. matches counts hits on the line, and replaced is the whole line with every
    // hit swapped. For example, whole-word div hits <div but not divider, giving 1.
    const Row rows[] = {
        {"plain, any case, Czech letters", {QStringLiteral("ŠKODA"), false, false, false, QStringLiteral("x")},
         "škoda a Škoda", 2, "x a x"},
        {"plain, case kept", {QStringLiteral("Škoda"), true, false, false, QStringLiteral("x")}, "škoda a Škoda", 1,
         "škoda a x"},
        {"whole word", {QStringLiteral("div"), false, true, false, QStringLiteral("p")}, "<div class=divider>", 1,
         "<p class=divider>"},
        {"regex with $1", {QStringLiteral("<h([1-6])>"), false, false, true, QStringLiteral("<h$1 class=\"t\">")},
         "<h2>A</h2><h7>", 1, "<h2 class=\"t\">A</h2><h7>"},
        {"regex with \\1 and $$", {QStringLiteral("(\\d+) Kč"), true, false, true, QStringLiteral("\\1 $$")},
         "24 Kč, 5 Kč", 2, "24 $, 5 $"},
        {"regex whole word, as the editor's rule: letters and digits join words", {QStringLiteral("a.c"), false, true, true, QStringLiteral("-")},
         "abc xabc a_c", 2, "- xabc -"},
        {"regex $0 is the match", {QStringLiteral("\\w+\\.htm"), false, false, true, QStringLiteral("[$0]")},
         "a.htm b.htm", 2, "[a.htm] [b.htm]"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const LineMatcher m = matcher(row.query);
        const QString line = QString::fromUtf8(row.line);
        EXPECT_EQ(m.matches(line).size(), row.matches);
        EXPECT_EQ(m.replaced(line), QString::fromUtf8(row.replaced));
    }
    QString error;
    // A missing closing parenthesis fails to build and fills error; an empty pattern is refused as
    // well.
    EXPECT_FALSE(LineMatcher::make({QStringLiteral("<h([1-6]>"), false, false, true}, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Regulární výraz není platný"))) << qPrintable(error);
    EXPECT_FALSE(LineMatcher::make({QString()}, &error));
}

TEST(LineMatcher, BacktrackingWithoutEndStopsOnALongLine)
{
    // (a+)+ can split 30000 a's in exponentially many ways before $ fails at the b, so the test
    // only ends quickly if the matcher stops early.
    const LineMatcher m = matcher({QStringLiteral("(a+)+$"), true, false, true});
    const QString line = QString(30000, u'a') + QStringLiteral("b");
    EXPECT_TRUE(m.matches(line).isEmpty()); // ends: the engine gives up instead of running for ages
}

TEST(ReplacePlan, OnlyTickedLinesChangeAndEveryBreakStays)
{
    // The breaks are CR LF, LF, CR and none at the end, and the result must keep each one as it
    // was.
    const QString text = QStringLiteral("a stary\r\nb\nc stary\rd stary");
    QList<PlannedChange> changes = {{0, QStringLiteral("a stary"), QStringLiteral("a novy")},
                                    {2, QStringLiteral("c stary"), QStringLiteral("c novy"), false},
                                    {3, QStringLiteral("d stary"), QStringLiteral("d novy")}};
    EXPECT_EQ(ReplacePlan::apply(text, changes), QStringLiteral("a novy\r\nb\nc stary\rd novy"));
    // If any planned old line no longer matches the text, apply returns nullopt rather than
    // changing part of it.
    changes[0].oldLine = QStringLiteral("changed meanwhile");
    EXPECT_EQ(ReplacePlan::apply(text, changes), std::nullopt);
}

TEST(FolderSearch, ThirtyPagesReplacedExceptTheOneUntickedByteForByte)
{
    QTemporaryDir dir;
    QByteArray expected[30];
    for (int i = 0; i < 30; ++i) {
        // Windows-1250 and UTF-8, CR LF and LF, bytes Windows-1250 does not define.
        QByteArray page = (i % 2) ? QByteArray("<p>\x9A" "koda \x81</p>\r\n<a href=\"stary.htm\">Star\xE1</a>\r\n")
                                  : QByteArray("<p>\xC5\xA1koda</p>\n<a href=\"obr/stary.htm#x\">stará</a>\nstary.html\n");
        // Odd pages hold Windows-1250 text with CR LF breaks; even pages hold UTF-8 text with LF
        // breaks.
        put(dir.filePath(QStringLiteral("web/p%1.htm").arg(i, 2, 10, QLatin1Char('0'))), page);
        // QByteArray::replace edits page in place and returns it, so expected holds the page with
        // every occurrence swapped, including the stary.htm inside stary.html.
        expected[i] = page.replace("stary.htm", "novy.htm");
    }
    // The explicit length of 15 keeps the NUL bytes. The file matches *.png and contains the text,
    // yet it must be counted as binary and skipped.
    put(dir.filePath(QStringLiteral("web/obr/logo.png")), QByteArray("\x89PNG\0\0stary.htm", 15));
    put(dir.filePath(QStringLiteral("web/styl.css")), "a { background: url(stary.htm) }");
    // A link back to web from inside web/obr makes a loop that the walk must not descend into.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("web")), dir.filePath(QStringLiteral("web/obr/smycka"))));

    const FolderScope scope{dir.filePath(QStringLiteral("web")), FolderScope::patternsFrom(QStringLiteral("*.htm;*.png")), true};
    const LineMatcher m = matcher({QStringLiteral("stary.htm"), false, false, false, QStringLiteral("novy.htm")});
    std::atomic_bool cancel{false};
    QList<FilePlan> plans;
    // The callback runs once per file with hits and turns each into a plan; cancel stays false
    // throughout.
    const SearchTally tally = FolderSearch::run(scope, m, cancel, [&](const FileHits &h) { plans << ReplacePlan::plan(h, m); });
    EXPECT_EQ(tally.binary, 1);
    EXPECT_EQ(tally.searched, 30) << "the link loop is not followed and the style sheet is not a pattern";
    EXPECT_EQ(plans.size(), 30);
    // Even pages hold stary.htm twice (in obr/stary.htm#x and in stary.html) and odd pages once,
    // so 15×2 + 15×1 = 45.
    EXPECT_EQ(tally.matches, 45);

    // The indices assume plans arrive in file-name order, p00 to p29.
    plans[7].changes.first().ticked = false; // page 7 has one link: untouched
    put(plans[12].path, "someone else's change\n");  // changed on disk since the search
    int changed = 0;
    QList<ReplaceOutcome> outcomes;
    for (const FilePlan &p : plans) {
        const ReplaceOutcome o = ReplacePlan::applyToFile(p);
        changed += o == ReplaceOutcome::Changed;
        outcomes << o;
    }
    // 28 = 30 pages minus the unticked page 7 and page 12, whose newer content is left as written.
    EXPECT_EQ(changed, 28);
    EXPECT_EQ(outcomes[7], ReplaceOutcome::NothingTicked);
    EXPECT_EQ(outcomes[12], ReplaceOutcome::ChangedOnDisk);
    for (int i = 0; i < 30; ++i) {
        const QString path = dir.filePath(QStringLiteral("web/p%1.htm").arg(i, 2, 10, QLatin1Char('0')));
        if (i == 12)
            EXPECT_EQ(disk(path), QByteArray("someone else's change\n"));
        else if (i == 7)
            EXPECT_TRUE(disk(path).contains("stary.htm"));
        else
            EXPECT_EQ(disk(path), expected[i]) << i;
    }
}
