/*
 * Tests the recent-files list and the session store, each against its own `Lantix.ini` in a fresh
 * temporary folder. `RecentFiles::added` builds a newest-first list in memory without duplicates
 * and capped at `kMax`. `read`, `add`, `remove` and `write` keep that list in the file's
 * `[Recent]` section. `problem` returns a non-empty text for a path that cannot be opened as a
 * file. `SessionStore` writes and reads path and line pairs under `[Session]`, and the tests
 * hand-edit that section to check which broken values are dropped or given defaults.
 */
#include "settings/inifile.h"
#include "app/recentfiles.h"
#include "app/sessionstore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gives `/f/0.htm` up to `/f/(count-1).htm`, so the order of adding follows the numbers.
QStringList numbered(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QStringLiteral("/f/%1.htm").arg(i);
    return list;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A failed ASSERT here only returns from this helper; the calling test goes on and fails on
    // its own checks.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The QFile is closed when it goes out of scope, so the bytes are on disk before the caller
    // reads them.
    f.write(bytes);
}

TEST(RecentFiles, NewestFirstOnceAndTen)
{
    QStringList list;
    for (const QString &p : numbered(12))
        list = RecentFiles::added(list, p);
    // After adding 0 to 11, the list holds 11 down to 2, which is ten paths: 0 and 1 fell off the
    // end.
    ASSERT_EQ(list.size(), RecentFiles::kMax);
    EXPECT_EQ(list.first(), QStringLiteral("/f/11.htm"));
    EXPECT_EQ(list.last(), QStringLiteral("/f/2.htm"));
    // Adding a path that is already listed moves it to the front instead of adding it again, so
    // the size stays at the cap.
    list = RecentFiles::added(list, QStringLiteral("/f/5.htm"));
    EXPECT_EQ(list.first(), QStringLiteral("/f/5.htm"));
    EXPECT_EQ(list.count(QStringLiteral("/f/5.htm")), 1);
    EXPECT_EQ(list.size(), RecentFiles::kMax);
}

TEST(RecentFiles, GarbageInTheSectionReadsAsEmpty)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("Lantix.ini"));
    writeFile(ini, "[Recent]\r\nFile1=relative/path.htm\r\nFile2=\x01\x02garbage\r\nFile3=   \r\n"
                   "File4=C:\\okno.htm\r\nFile11=/too/far.htm\r\nnonsense line\r\n");
    // Each row here must be rejected: a relative path, control bytes, blanks, a drive-letter path,
    // a key past the numbered range and a line with no key.
    EXPECT_TRUE(RecentFiles::read(ini).isEmpty());

    writeFile(ini, "[Recent]\r\nFile1=/a.htm\r\nFile2=junk\r\nFile3=/a.htm\r\nFile4=/b.htm\r\n");
    // A repeated path keeps only its first place, and a junk row is skipped without leaving a gap.
    EXPECT_EQ(RecentFiles::read(ini), (QStringList{QStringLiteral("/a.htm"), QStringLiteral("/b.htm")}));
}

TEST(RecentFiles, StoredListRoundTripsAndShrinks)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("Lantix.ini"));
    for (const QString &p : numbered(10))
        RecentFiles::add(ini, p);
    EXPECT_EQ(RecentFiles::read(ini).size(), 10);
    RecentFiles::remove(ini, QStringLiteral("/f/9.htm"));
    const QStringList left = RecentFiles::read(ini);
    EXPECT_EQ(left.size(), 9);
    // `/f/9.htm` was added last and so was first; removing it leaves 8 at the front.
    EXPECT_EQ(left.first(), QStringLiteral("/f/8.htm"));
    RecentFiles::write(ini, {});
    EXPECT_TRUE(RecentFiles::read(ini).isEmpty());
    // A name with a line break would break the file's layout: never stored.
    RecentFiles::add(ini, QStringLiteral("/a\nb.htm"));
    EXPECT_TRUE(RecentFiles::read(ini).isEmpty());
}

TEST(RecentFiles, ProblemsOfRememberedPaths)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ok.htm"));
    writeFile(file, "x");
    EXPECT_TRUE(RecentFiles::problem(file).isEmpty());
    EXPECT_FALSE(RecentFiles::problem(dir.filePath(QStringLiteral("gone.htm"))).isEmpty());
    EXPECT_FALSE(RecentFiles::problem(dir.path()).isEmpty());
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(RecentFiles::problem(fifo).isEmpty());
    // A single name of 10000 characters is longer than a file name may be.
    EXPECT_FALSE(RecentFiles::problem(QStringLiteral("/") + QString(10000, u'a')).isEmpty());
    if (::geteuid() != 0) { // the superuser reads everything
        const QString locked = dir.filePath(QStringLiteral("locked.htm"));
        writeFile(locked, "x");
        // Only the owner's write bit is left, so the file cannot be opened for reading.
        QFile::setPermissions(locked, QFileDevice::WriteOwner);
        EXPECT_FALSE(RecentFiles::problem(locked).isEmpty());
    }
}

TEST(SessionStore, RoundTripAndShorterListClearsTheRest)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("Lantix.ini"));
    const QList<SessionStore::Entry> three{{QStringLiteral("/a.htm"), 3}, {QStringLiteral("/b c.htm"), 1},
                                           {QStringLiteral("/d.htm"), 412}};
    ASSERT_TRUE(SessionStore::write(ini, three));
    EXPECT_EQ(SessionStore::read(ini), three);
    ASSERT_TRUE(SessionStore::write(ini, {three.first()}));
    EXPECT_EQ(SessionStore::read(ini), QList<SessionStore::Entry>{three.first()});
    // The result is neither the default `-` nor the old `/d.htm`, which shows the shorter write
    // blanked the stale third entry.
    EXPECT_TRUE(Ini::read(ini, QStringLiteral("Session"), QStringLiteral("File3"), QStringLiteral("-")).isEmpty());
}

// `section` is raw text appended after the `[Session]` header, and `expected` is what `read` must
// return for it.
struct GarbageRow
{
    const char *name;
    const char *section;
    QList<SessionStore::Entry> expected;
};

TEST(SessionStore, HandEditedGarbage)
{
    // An unreadable count gives nothing at all, an unreadable line number becomes 1, and a count
    // past the entries stops at the last entry that exists.
    const GarbageRow rows[] = {
        {"no section", "", {}},
        {"count is no number", "Count=lots\r\nFile1=/a.htm\r\nLine1=2\r\n", {}},
        {"count overflows", "Count=99999999999999\r\nFile1=/a.htm\r\n", {}},
        {"negative count", "Count=-3\r\nFile1=/a.htm\r\n", {}},
        {"relative and empty paths dropped", "Count=3\r\nFile1=a.htm\r\nFile2=\r\nFile3=/c.htm\r\nLine3=9\r\n",
         {{QStringLiteral("/c.htm"), 9}}},
        {"bad lines read as line 1", "Count=3\r\nFile1=/a.htm\r\nLine1=x\r\nFile2=/b.htm\r\nLine2=-7\r\n"
                                     "File3=/c.htm\r\nLine3=99999999999999\r\n",
         {{QStringLiteral("/a.htm"), 1}, {QStringLiteral("/b.htm"), 1}, {QStringLiteral("/c.htm"), 1}}},
        {"count beyond the entries", "Count=50\r\nFile1=/a.htm\r\n", {{QStringLiteral("/a.htm"), 1}}},
        {"repeated file once", "Count=2\r\nFile1=/a.htm\r\nLine1=4\r\nFile2=/a.htm\r\nLine2=8\r\n",
         {{QStringLiteral("/a.htm"), 4}}},
    };
    for (const GarbageRow &row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("Lantix.ini"));
        // A `[Main]` section comes first so the reader has to find `[Session]` among other
        // sections.
        writeFile(ini, QByteArray("[Main]\r\nIntro=1\r\n[Session]\r\n") + row.section);
        EXPECT_EQ(SessionStore::read(ini), row.expected);
    }
}

} // namespace
