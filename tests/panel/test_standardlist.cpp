/*
 * Table-driven checks for the reference-list helpers: how an entry is inserted into a document,
 * how list bytes parse into entries, how option lines are built, which new file names the browser
 * refuses, how patterns become name filters, and how a folder is listed. Each test feeds literal
 * inputs, or files written into a QTemporaryDir, to static functions and compares the results
 * exactly.
 */
#include "panel/filebrowserrules.h"
#include "panel/folderlisting.h"
#include "panel/standardlist.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Wraps a byte literal unchanged, so bytes above 0x7F reach the parser as raw single bytes.
QByteArray cp(const char *latin1) { return QByteArray(latin1); }

// One insertion case: a label for failures, the list entry, the current selection, whether the
// entry comes from the HTML list, and the exact text expected.
struct InsertCase
{
    const char *name;
    const char *entry;
    const char *selection;
    bool html;
    const char *expected;
};

// In the HTML list, upper-case BR, SOURCE, WBR and !DOCTYPE replace the selection, while any other
// element wraps it; "br" and "Img" wrap because the empty-element match respects case. Outside the
// HTML list the entry goes in as it is, except an attribute, which drops its "- " and keeps the
// leading space. !-- puts the selection before a space and -->.
const InsertCase kInsertCases[] = {
    {"empty element replaces the selection", "BR", "x", true, "<BR>"},
    {"small letters are not an empty element", "br", "x", true, "<br>x</br>"},
    {"element wraps the selection", "TABLE", "x", true, "<TABLE>x</TABLE>"},
    {"element without a selection", "TABLE", "", true, "<TABLE></TABLE>"},
    {"document type counts as empty", "!DOCTYPE html", "x", true, "<!DOCTYPE html>"},
    {"comment keeps the selection inside", "!--", "note", true, "<!--note -->"},
    {"attribute in the HTML list", " - WIDTH", "x", true, " WIDTH"},
    {"attribute in another list", " - WIDTH", "x", false, " WIDTH"},
    {"element of another list as it is", "TABLE", "x", false, "TABLE"},
    {"CSS property as it is", "color", "", false, "color"},
    {"HTML5 empty element", "SOURCE", "x", true, "<SOURCE>"},
    {"every empty element of the list", "WBR", "", true, "<WBR>"},
    {"comparison respects case for empty", "Img", "", true, "<Img></Img>"},
};

} // namespace

TEST(StandardList, InsertionRules)
{
    for (const InsertCase &c : kInsertCases) {
        EXPECT_EQ(StandardList::insertText(QString::fromUtf8(c.entry), QString::fromUtf8(c.selection), c.html),
                  QString::fromUtf8(c.expected))
            << c.name;
    }
}

TEST(StandardList, ParsesLinesInOrder)
{
    // Six pieces give four entries: the empty line and the line without a bullet produce nothing,
    // a line splits only at its first bullet, and a last line without CR LF still counts. The
    // expected strings are the Czech text of the non-ASCII bytes.
    const QByteArray bytes = cp("IMG\x95Obr\xE1zek\r\n - SRC\x95" "Adresa\r\n\r\nbez odr\xE1\x9Eky\r\n"
                                "A\x95prvn\xED\x95" "druh\xE1\r\nlast\x95no line end");
    const QList<StandardEntry> e = StandardList::parse(bytes);
    ASSERT_EQ(e.size(), 4);
    EXPECT_EQ(e[0], (StandardEntry{QStringLiteral("IMG"), QStringLiteral("Obrázek"), StandardEntry::Element}));
    EXPECT_EQ(e[1], (StandardEntry{QStringLiteral(" - SRC"), QStringLiteral("Adresa"), StandardEntry::Attribute}));
    // A second bullet belongs to the description.
    EXPECT_EQ(e[2].description, QStringLiteral("první•druhá"));
    EXPECT_EQ(e[3].text, QStringLiteral("last"));
    EXPECT_EQ(e[3].description, QStringLiteral("no line end"));
}

TEST(StandardList, MissingFileGivesVoid)
{
    // A missing file gives one "void" element entry rather than an empty list.
    const QList<StandardEntry> e = StandardList::load(QStringLiteral("/nonexistent/HTML.TXT"));
    ASSERT_EQ(e.size(), 1);
    EXPECT_EQ(e[0], (StandardEntry{QStringLiteral("void"), QStringLiteral("void"), StandardEntry::Element}));
}

// Each case is written to disk and then loaded. A non-negative count must match exactly, while -1
// only requires at least one entry; the bullet count of the binary bytes is printed on failure but
// not predicted.
TEST(StandardList, HostileFilesLoad)
{
    QTemporaryDir dir;
    struct Case
    {
        const char *name;
        QByteArray bytes;
        qsizetype entries;
    };
    QByteArray many;
    for (int i = 0; i < 100000; ++i)
        many += "E" + QByteArray::number(i) + "\x95popis\r\n";
    QByteArray binary;
    // 300,000 bytes with no line structure.
    for (int i = 0; i < 300000; ++i)
        binary += char((i * 7919) & 0xFF);
    const QByteArray bulletCount = QByteArray::number(binary.count('\x95'));
    // Replacing each x turns 200,000 x's into 200,000 "line\r\n" lines, none with a bullet, so
    // none may become an entry.
    const QByteArray noBullets = QByteArray(200000, 'x').replace(QByteArray(1, 'x'), "line\r\n");
    // A description of 1 << 20 bytes, 1 MiB, must still load as one entry.
    const QByteArray longLine = "LONG\x95" + QByteArray(1 << 20, 'a') + "\r\n";
    const Case cases[] = {
        {"100,000 lines", many, 100000},
        {"lines without a bullet", noBullets, 0},
        {"1 MB line", longLine, 1},
        {"binary bytes", binary, -1},
    };
    for (const Case &c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        const QList<StandardEntry> e = StandardList::load(path);
        if (c.entries >= 0)
            EXPECT_EQ(e.size(), c.entries) << c.name;
        else
            EXPECT_GT(e.size(), 0) << c.name << bulletCount.constData();
    }
}

TEST(StandardList, OptionsLinesAreTheListFormat)
{
    // A blank description, whether empty or spaces, becomes one space after the bullet. A
    // non-blank one keeps its surrounding spaces, and attributeLine adds the " - " prefix.
    EXPECT_EQ(StandardList::elementLine(QStringLiteral("TABLE"), QString()), QStringLiteral("TABLE• "));
    EXPECT_EQ(StandardList::elementLine(QStringLiteral("TABLE"), QStringLiteral("   ")), QStringLiteral("TABLE• "));
    EXPECT_EQ(StandardList::attributeLine(QStringLiteral("WIDTH"), QStringLiteral(" šířka ")),
              QStringLiteral(" - WIDTH• šířka "));
    EXPECT_TRUE(StandardList::isBlank(QStringLiteral("   ")));
    EXPECT_FALSE(StandardList::isBlank(QStringLiteral(" a ")));
}

TEST(FileBrowserRules, NamesThatReachOutsideAreRefused)
{
    struct Case
    {
        const char *name;
        bool refused;
    };
    // Empty or blank names, . and .., and any name with a slash are refused, while ..x and names
    // with spaces pass; dots alone do not cause a refusal.
    const Case cases[] = {
        {"index.htm", false}, {"priklad", false}, {"..x", false}, {"a b.txt", false},
        {"", true},           {"   ", true},      {".", true},    {"..", true},
        {"../x", true},       {"a/b", true},      {"/etc/passwd", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(!FileBrowserRules::refusalFor(QString::fromUtf8(c.name)).isEmpty(), c.refused) << c.name;
}

TEST(FileBrowserRules, PatternsAndPaths)
{
    const QStringList p = FileBrowserRules::patterns();
    // Eleven patterns, from the ASP pair to the catch-all *.*.
    ASSERT_EQ(p.size(), 11);
    EXPECT_EQ(p.first(), QStringLiteral("*.asa;*.asp"));
    EXPECT_EQ(p.last(), QStringLiteral("*.*"));
    // nameFilters splits at semicolons, and *.* becomes *, so names without an extension also
    // match. join adds no second slash after the root /.
    EXPECT_EQ(FileBrowserRules::nameFilters(QStringLiteral("*.rtf;*.txt")),
              (QStringList{QStringLiteral("*.rtf"), QStringLiteral("*.txt")}));
    EXPECT_EQ(FileBrowserRules::nameFilters(QStringLiteral("*.*")), QStringList{QStringLiteral("*")});
    EXPECT_EQ(FileBrowserRules::join(QStringLiteral("/"), QStringLiteral("index.htm")), QStringLiteral("/index.htm"));
    EXPECT_EQ(FileBrowserRules::join(QStringLiteral("/home/a"), QStringLiteral("x")), QStringLiteral("/home/a/x"));
}

TEST(FolderListing, SeparatesFoldersAndMatchesMasksWithoutCase)
{
    QTemporaryDir dir;
    for (const char *name : {"b.HTM", "a.htm", "c.css", "noext", ".hidden.htm"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QDir(dir.path()).mkdir(QStringLiteral("sub.htm"));
    QDir(dir.path()).mkdir(QStringLiteral("Another"));
    struct Case
    {
        const char *pattern;
        QStringList files;
    };
    // Matching ignores case (b.HTM) and includes hidden files. The folders never appear among
    // files, even sub.htm, whose name fits *.htm. Both lists come back sorted, whatever the
    // pattern.
    const Case cases[] = {
        {"*.*", {".hidden.htm", "a.htm", "b.HTM", "c.css", "noext"}},
        {"*.htm;*.html;*.css", {".hidden.htm", "a.htm", "b.HTM", "c.css"}},
        {"*.rtf;*.txt", {}},
        {"noext", {"noext"}},
    };
    for (const Case &c : cases) {
        const FolderListing l = listFolder(dir.path(), FileBrowserRules::nameFilters(QString::fromLatin1(c.pattern)));
        EXPECT_TRUE(l.ok);
        EXPECT_EQ(l.files, c.files) << c.pattern;
        EXPECT_EQ(l.folders, (QStringList{"Another", "sub.htm"})) << c.pattern;
    }
    // A folder that does not exist gives ok false.
    EXPECT_FALSE(listFolder(dir.filePath(QStringLiteral("missing")), {QStringLiteral("*")}).ok);
}
