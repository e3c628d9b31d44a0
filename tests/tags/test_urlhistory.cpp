// The URL history lists and the completion of address fields.
#include "settings/programfolder.h"
#include "tags/urlhistory.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString q(const char *s) { return QString::fromUtf8(s); }

class HistoryFolder : public ::testing::Test
{
protected:
    // Each test points the program folder at its own temporary directory, so forPrefix reads only
    // the files that test wrote; TearDown clears the root again so it does not outlive that
    // directory.
    void SetUp() override { ProgramFolder::setRoot(m_dir.path()); }
    void TearDown() override { ProgramFolder::setRoot(QString()); }
    // Writes the bytes unchanged, with no encoding or line-end conversion, so the file holds
    // exactly the input under test; a failed ASSERT here ends only this helper, not the calling
    // test.
    void write(const char *name, const QByteArray &bytes)
    {
        QFile f(m_dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QTemporaryDir m_dir;
};

// CRLF, a lone CR and a lone LF each end an entry, and a final break adds no empty entry. A blank
// line between two breaks is still an entry, and NUL bytes stay inside the text.
TEST(UrlHistoryParse, LineEnds)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
        QStringList entries;
    } rows[] = {
        {"crlf", "a\r\nb\r\n", {q("a"), q("b")}},
        {"lone_cr", "a\rb", {q("a"), q("b")}},
        {"lone_lf", "a\nb\n", {q("a"), q("b")}},
        {"empty_line_is_an_entry", "a\r\n\r\nb", {q("a"), QString(), q("b")}},
        {"no_final_break", "www.x.cz/a", {q("www.x.cz/a")}},
        {"empty_file", "", {}},
        {"cp1250", "\xe8\x9a\r\n", {q("čš")}},
        {"nul_bytes_kept", QByteArray("a\0b\r\n", 5), {QString::fromUtf16(u"a\u0000b", 3)}},
    };
    for (const auto &r : rows)
        EXPECT_EQ(UrlHistory::parse(r.bytes), r.entries) << r.name;
}

// The test expects exactly kMaxEntries entries back, so it relies on kMaxEntries being below the
// 20000 lines written.
TEST(UrlHistoryParse, StopsAtTheEntryLimit)
{
    QByteArray many;
    for (int i = 0; i < 20000; ++i)
        many += "x\r\n";
    EXPECT_EQ(UrlHistory::parse(many).size(), UrlHistory::kMaxEntries);
}

TEST_F(HistoryFolder, PrefixChoosesTheFile)
{
    write("http.txt", "www.a.cz\r\nwww.b.cz\r\n");
    write("ftp.txt", "ftp.a.cz\r\n");
    write("mailto.txt", "a@b.cz\r\n");
    EXPECT_EQ(UrlHistory::forPrefix(q("http://")), (QStringList{q("www.a.cz"), q("www.b.cz")}));
    EXPECT_EQ(UrlHistory::forPrefix(q("ftp://")), QStringList{q("ftp.a.cz")});
    EXPECT_EQ(UrlHistory::forPrefix(q("mailto:")), QStringList{q("a@b.cz")});
    // Any other prefix, and a near miss, give one empty entry.
    EXPECT_EQ(UrlHistory::forPrefix(QString()), QStringList{QString()});
    EXPECT_EQ(UrlHistory::forPrefix(q("HTTP://")), QStringList{QString()});
    EXPECT_EQ(UrlHistory::forPrefix(q("https://")), QStringList{QString()});
}

TEST_F(HistoryFolder, MissingFileOrFolderGivesOneEmptyEntry)
{
    EXPECT_EQ(UrlHistory::forPrefix(q("http://")), QStringList{QString()});
    // A folder named ftp.txt cannot be read as a file, yet forPrefix still returns one empty entry
    // rather than an empty list.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(q("ftp.txt")));
    EXPECT_EQ(UrlHistory::forPrefix(q("ftp://")), QStringList{QString()});
}

// A 1 MiB first line must come back whole, followed by about 10 MiB of short lines, of which at
// most kMaxEntries are kept.
TEST_F(HistoryFolder, HugeFilesAreReadUpToTheLimit)
{
    QByteArray oneLine(1024 * 1024, 'a');
    QByteArray big;
    big.reserve(10 * 1024 * 1024 + 2);
    while (big.size() < 10 * 1024 * 1024)
        big += "www.example.cz/some/path/x.htm\r\n";
    write("http.txt", oneLine + "\r\n" + big);
    const QStringList entries = UrlHistory::forPrefix(q("http://"));
    EXPECT_LE(entries.size(), UrlHistory::kMaxEntries);
    EXPECT_EQ(entries.first().size(), 1024 * 1024);
    EXPECT_EQ(entries.at(1), q("www.example.cz/some/path/x.htm"));
}

// completion gives the index of the last entry that begins with the typed text, case-sensitive, or
// -1. For example, with "abc", "abd" and "ab", all three begin with "ab", so the result is 2.
// Empty typed text matches nothing.
TEST(UrlCompletion, LastMatchWins)
{
    const struct
    {
        QStringList entries;
        const char *typed;
        int index;
    } rows[] = {
        {{q("ab"), q("abc"), q("abd")}, "ab", 2},
        {{q("abc"), q("abd"), q("ab")}, "ab", 2},
        {{q("abc"), q("Abd")}, "ab", 0}, // case counts
        {{q("abc")}, "x", -1},
        {{q("abc")}, "", -1},
        {{QString()}, "a", -1},
    };
    for (const auto &r : rows)
        EXPECT_EQ(UrlHistory::completion(r.entries, q(r.typed)), r.index) << r.typed;
}

} // namespace
