/*
 * Tests LinkingPage, which finds the spans in an HTML page that address a given style sheet or
 * script, picks a page to preview it through, rewrites those spans to point at a copy, and anchors
 * a sheet's own relative addresses. Addresses are resolved against the page's folder, so relative,
 * absolute, file URL and percent-escaped forms of the same file all count. Other files, other
 * schemes, comments and attributes that are not links do not count. folderPages and mayLink limit
 * the work: a capped, newest-first list of pages, and a byte check before any decoding.
 */
#include "editor/linkingpage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Fixed page and sheet paths; every relative address in the cases below resolves against the
// page's folder.
const QString kPage = QStringLiteral("/home/eva/web/index.htm");
const QString kSheet = QStringLiteral("/home/eva/web/css/styl.css");

TEST(LinkingPage, WhichAddressesLeadToTheFile)
{
    struct Case
    {
        const char *page;
        int links; // how many addresses lead to the sheet
    };
    // Query strings and fragments are ignored and ".." segments collapse, so
    // "./css/../css/styl.css?v=2" still counts. A link needs a stylesheet rel, which may be one
    // word among others.
    const Case cases[] = {
        {"<link rel=\"stylesheet\" href=\"css/styl.css\">", 1},
        {"<LINK HREF='css/styl.css' REL='Alternate StyleSheet'>", 1},
        {"<link rel=stylesheet href=./css/../css/styl.css?v=2>", 1},
        {"<link rel=\"stylesheet\" href=\"/home/eva/web/css/styl.css\">", 1},
        {"<link rel=\"stylesheet\" href=\"file:///home/eva/web/css/styl.css#x\">", 1},
        {"<style>@import url(\"css/styl.css\");</style>", 1},
        {"<style>@import 'css/styl.css' screen;</style>", 1},
        {"<link rel=\"stylesheet\" href=\"css/styl.css\"><link rel=stylesheet href=css/styl.css>", 2},
        // Not a style sheet, another file, another folder, another scheme, a comment.
        {"<link rel=\"icon\" href=\"css/styl.css\">", 0},
        {"<link rel=\"stylesheet\" href=\"css/styl2.css\">", 0},
        {"<link rel=\"stylesheet\" href=\"styl.css\">", 0},
        {"<link rel=\"stylesheet\" href=\"http://example.org/css/styl.css\">", 0},
        {"<link rel=\"stylesheet\" href=\"//example.org/css/styl.css\">", 0},
        {"<!-- <link rel=\"stylesheet\" href=\"css/styl.css\"> -->", 0},
        {"<p>css/styl.css</p><a href=\"css/styl.css\">", 0},
        {"<link rel=\"stylesheet\" data-href=\"css/styl.css\">", 0},
    };
    for (const Case &c : cases) {
        const QString page = QString::fromUtf8(c.page);
        // Each returned span must lie over the address itself.
        const QList<LinkingPage::Span> spans = LinkingPage::linksTo(page, kPage, kSheet);
        EXPECT_EQ(spans.size(), c.links) << c.page;
        for (const LinkingPage::Span &s : spans)
            EXPECT_TRUE(page.mid(s.start, s.length).contains(QLatin1String("styl.css"))) << c.page;
    }
    // Scripts by their src, the name written with an escape.
    const QString script = QStringLiteral("/home/eva/web/js/můj skript.js");
    // Percent escapes are decoded before comparing, so the escaped and plain spellings of the
    // script name both match; a src written inside script text does not.
    EXPECT_EQ(LinkingPage::linksTo(QStringLiteral("<script src=\"js/m%C5%AFj%20skript.js\"></script>"), kPage, script).size(), 1);
    EXPECT_EQ(LinkingPage::linksTo(QStringLiteral("<script type=module src='js/můj skript.js' defer></script>"), kPage, script).size(), 1);
    EXPECT_EQ(LinkingPage::linksTo(QStringLiteral("<script>var src='js/můj skript.js'</script>"), kPage, script).size(), 0);
}

TEST(LinkingPage, LastPreviewedLinkingPageIsPreferred)
{
    const QString link = QStringLiteral("<link rel=stylesheet href=\"css/styl.css\">");
    const QString sub = QStringLiteral("<link rel=stylesheet href=\"../css/styl.css\">");
    // find returns an index into this list; d.htm reaches the sheet through "../".
    const QList<LinkingPage::Page> pages = {
        {QStringLiteral("/home/eva/web/a.htm"), QStringLiteral("<p>no link</p>")},
        {QStringLiteral("/home/eva/web/b.htm"), link},
        {QStringLiteral("/home/eva/web/c.htm"), link},
        {QStringLiteral("/home/eva/web/sub/d.htm"), sub},
    };
    struct Case
    {
        QStringList recent;
        qsizetype expected;
    };
    // The first recent page that still links wins, even when its path contains "..". A recent page
    // that does not link, or is not in the list, is passed over, and with no recent pages the
    // first linking page, index 1, is chosen.
    const Case cases[] = {
        {{}, 1},
        {{QStringLiteral("/home/eva/web/c.htm")}, 2},
        {{QStringLiteral("/home/eva/web/sub/../sub/d.htm"), QStringLiteral("/home/eva/web/c.htm")}, 3},
        // A recent page that no longer links gives way.
        {{QStringLiteral("/home/eva/web/a.htm"), QStringLiteral("/home/eva/web/c.htm")}, 2},
        {{QStringLiteral("/elsewhere/x.htm")}, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LinkingPage::find(kSheet, pages, c.recent), c.expected) << c.recent.join(QLatin1Char(' ')).toStdString();
    // Returns -1 when no page links to the file or the list is empty.
    EXPECT_EQ(LinkingPage::find(QStringLiteral("/home/eva/web/other.css"), pages, {}), -1);
    EXPECT_EQ(LinkingPage::find(kSheet, {}, {}), -1);
}

TEST(LinkingPage, CopyReplacesOnlyTheLinksToTheFile)
{
    const QUrl copy = QUrl::fromLocalFile(QStringLiteral("/tmp/cache/live 1.css"));
    const QString page = QStringLiteral("<link rel=stylesheet href=\"css/jiny.css\"><link rel=stylesheet href=css/styl.css>"
                                        "<style>@import 'css/styl.css';</style><p>css/styl.css</p>");
    // Only link and @import addresses change, while the same name in paragraph text stays. The
    // space in the copy's path is written as %20.
    EXPECT_EQ(LinkingPage::substitute(page, kPage, kSheet, copy),
              QStringLiteral("<link rel=stylesheet href=\"css/jiny.css\"><link rel=stylesheet href=file:///tmp/cache/live%201.css>"
                             "<style>@import 'file:///tmp/cache/live%201.css';</style><p>css/styl.css</p>"));
}

TEST(LinkingPage, SheetCopyKeepsItsPicturesAndImports)
{
    const QUrl folder = QUrl::fromLocalFile(QStringLiteral("/home/eva/web/css/"));
    struct Case
    {
        const char *css;
        const char *expected;
    };
    // Relative url() and @import addresses resolve against the sheet's folder. data:, http and
    // fragment addresses stay as they are, and a root-relative path becomes a file URL from the
    // filesystem root.
    const Case cases[] = {
        {"body{background:url(../obr/pozadi.png)}", "body{background:url(file:///home/eva/web/obr/pozadi.png)}"},
        {"a{background:URL( 'i.gif' )}", "a{background:URL( 'file:///home/eva/web/css/i.gif' )}"},
        {"@import \"zaklad.css\";", "@import \"file:///home/eva/web/css/zaklad.css\";"},
        {"@import url(zaklad.css);", "@import url(file:///home/eva/web/css/zaklad.css);"},
        {"a{b:url(data:image/png;base64,AAA=)}", "a{b:url(data:image/png;base64,AAA=)}"},
        {"a{b:url(http://example.org/x.png)}", "a{b:url(http://example.org/x.png)}"},
        {"a{b:url(#filtr)}", "a{b:url(#filtr)}"},
        {"a{b:url(/abs.png)}", "a{b:url(file:///abs.png)}"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LinkingPage::anchorStyleSheet(QString::fromUtf8(c.css), folder), QString::fromUtf8(c.expected)) << c.css;
}

TEST(LinkingPage, FolderPagesAreBoundedNewestFirst)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Writes a file and backdates its modification time, so the test controls the newest-first
    // order.
    const auto write = [&](const char *name, const QByteArray &bytes, int minutesAgo) {
        QFile f(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutesAgo), QFileDevice::FileModificationTime));
    };
    write("stara.htm", "<p>", 30);
    write("nova.HTML", "<p>", 1);
    write("styl.css", "p{}", 0);
    // One byte over kMaxPageBytes, so this page is left out even though it is the newest.
    write("velka.htm", QByteArray(LinkingPage::kMaxPageBytes + 1, 'x'), 0);
    // A folder with a page-like name is left out, as is the .css file.
    QDir(dir.path()).mkdir(QStringLiteral("slozka.htm"));
    // nova.HTML, written 1 minute ago, comes before stara.htm from 30 minutes ago, and the
    // upper-case extension is accepted.
    EXPECT_EQ(LinkingPage::folderPages(dir.path()),
              (QStringList{dir.filePath(QStringLiteral("nova.HTML")), dir.filePath(QStringLiteral("stara.htm"))}));
    // Writing more pages than the cap checks that the list is cut to kMaxFolderPages.
    for (int i = 0; i < LinkingPage::kMaxFolderPages + 5; ++i)
        write(QStringLiteral("p%1.htm").arg(i).toUtf8().constData(), "<p>", 10);
    EXPECT_EQ(LinkingPage::folderPages(dir.path()).size(), LinkingPage::kMaxFolderPages);
}

TEST(LinkingPage, PagesThatCannotNameTheFileNeedNoDecoding)
{
    // mayLink works on raw bytes, so a page whose bytes cannot contain the name can be skipped
    // without decoding it.
    EXPECT_TRUE(LinkingPage::mayLink("<link href=css/styl.css>", kSheet));
    EXPECT_FALSE(LinkingPage::mayLink("<link href=css/jiny.css>", kSheet));
    EXPECT_FALSE(LinkingPage::mayLink("", kSheet));
    // UTF-16 holds the name with zero bytes between its letters; a name with other letters
    // may be written escaped.
    EXPECT_TRUE(LinkingPage::mayLink(QByteArray("\xFF\xFEs\0t\0", 6), kSheet));
    // The escaped spelling of a non-ASCII name still counts as possibly naming the file.
    EXPECT_TRUE(LinkingPage::mayLink("<script src=m%C5%AFj.js>", QStringLiteral("/w/můj.js")));
}

TEST(LinkingPage, StyleSheetsAndScriptsByName)
{
    // The test goes by extension, ignoring case: .mjs counts as a script, while a bare "css" or a
    // name ending in .bak does not.
    for (const char *name : {"a.css", "B.CSS", "c.js", "d.mjs"})
        EXPECT_TRUE(LinkingPage::isStyleOrScript(QLatin1String(name))) << name;
    for (const char *name : {"a.htm", "css", "a.css.bak", "Dokument1"})
        EXPECT_FALSE(LinkingPage::isStyleOrScript(QLatin1String(name))) << name;
    EXPECT_TRUE(LinkingPage::isStyleSheet(QStringLiteral("x.Css")));
    EXPECT_FALSE(LinkingPage::isStyleSheet(QStringLiteral("x.js")));
}

} // namespace
