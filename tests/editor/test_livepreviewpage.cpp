/*
 * Checks the static helpers of LivePreviewPage that prepare editor text for the preview, calling
 * them directly with no window. compose inserts a base element that points at the document's
 * folder and renames meta refresh so it does nothing; folderOf derives that folder URL from a file
 * path. elementAt and insideElement map in both directions between a caret offset and an element
 * given by tag name and occurrence number. followsSize decides whether a text is small enough to
 * follow.
 */
#include "editor/livepreviewpage.h"

#include <gtest/gtest.h>

namespace {

// The folder holds a space, so the base href in kBase carries it as %20: compose must encode the
// URL, not paste the raw path.
const QUrl kFolder = QUrl::fromLocalFile(QStringLiteral("/home/eva/web site/"));
const QString kBase = QStringLiteral("<base href=\"file:///home/eva/web%20site/\">");

TEST(LivePreviewPage, BaseGoesFirstButAfterTheDocumentType)
{
    struct Case
    {
        const char *text;
        // Each expected string is expanded before comparing, by replacing %B with kBase, so a row
        // only has to state where the base lands.
        const char *expected; // %B marks where the base goes
    };
    // Empty text still gets the base. A document type is matched in any letter case and after
    // leading spaces, and the base goes right after its closing '>', before any newline.
    const Case cases[] = {
        {"<h1>Ahoj</h1>", "%B<h1>Ahoj</h1>"},
        {"", "%B"},
        {"<!DOCTYPE html>\n<html><head>", "<!DOCTYPE html>%B\n<html><head>"},
        {"  <!doctype HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\"><p>",
         "  <!doctype HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">%B<p>"},
        // A document type further down is not the page's first thing.
        {"<p>x</p><!DOCTYPE html>", "%B<p>x</p><!DOCTYPE html>"},
    };
    for (const Case &c : cases) {
        QString expected = QString::fromUtf8(c.expected);
        expected.replace(QStringLiteral("%B"), kBase);
        EXPECT_EQ(LivePreviewPage::compose(QString::fromUtf8(c.text), kFolder), expected) << c.text;
    }
}

TEST(LivePreviewPage, PageOwnBaseAndNeverSavedDocumentsGetNone)
{
    const QString own = QStringLiteral("<head><BASE target=_top HREF=\"http://example.org/\"></head>");
    // A page whose own base carries an href comes back unchanged. An empty QUrl, as for a document
    // never saved, also adds nothing.
    EXPECT_EQ(LivePreviewPage::compose(own, kFolder), own);
    EXPECT_EQ(LivePreviewPage::compose(QStringLiteral("<p>"), QUrl()), QStringLiteral("<p>"));
    // A base without an address does not stop ours.
    EXPECT_TRUE(LivePreviewPage::compose(QStringLiteral("<base target=x>"), kFolder).startsWith(kBase));
}

TEST(LivePreviewPage, MetaRefreshIsMadeInertAndOtherMetaStay)
{
    struct Case
    {
        const char *text;
        const char *expected;
    };
    // Only the attribute name changes, to data-inert-http-equiv, and only when the value is
    // refresh. This holds in any letter case, quoted or not, with spaces around '=' and in any
    // attribute order. Other http-equiv values, and the same words in plain text, stay as they
    // are.
    const Case cases[] = {
        {"<meta http-equiv=\"refresh\" content=\"0\">", "<meta data-inert-http-equiv=\"refresh\" content=\"0\">"},
        {"<META content=0 HTTP-EQUIV=Refresh>", "<META content=0 data-inert-http-equiv=Refresh>"},
        {"<meta http-equiv = 'refresh' content='0;url=x.htm'>",
         "<meta data-inert-http-equiv = 'refresh' content='0;url=x.htm'>"},
        {"<meta http-equiv=\"Content-Type\" content=\"text/html\">",
         "<meta http-equiv=\"Content-Type\" content=\"text/html\">"},
        {"<p>http-equiv=refresh</p>", "<p>http-equiv=refresh</p>"},
    };
    // The folder passed is empty, so compose adds no base and the expected strings show only the
    // meta rewrite.
    for (const Case &c : cases)
        EXPECT_EQ(LivePreviewPage::compose(QString::fromUtf8(c.text), QUrl()), QString::fromUtf8(c.expected)) << c.text;
}

TEST(LivePreviewPage, FolderOfADocumentEndsInASlash)
{
    // folderOf drops the file name and keeps the trailing slash; for a file at the root the folder
    // is the root itself.
    EXPECT_EQ(LivePreviewPage::folderOf(QStringLiteral("/home/eva/web site/index.htm")), kFolder);
    EXPECT_EQ(LivePreviewPage::folderOf(QStringLiteral("/index.htm")), QUrl::fromLocalFile(QStringLiteral("/")));
}

TEST(LivePreviewPage, CaretFindsItsElementByNameAndNumber)
{
    // | marks the caret.
    struct Case
    {
        const char *text;
        const char *name;
        int index;
    };
    // index counts earlier start tags of the same name in document order, in any letter case,
    // nested ones included; a caret inside a name counts that tag. Tags in comments, script, style
    // or title contents and a '<' with no name after it are not counted. A caret before any tag
    // gives an empty name and 0.
    const Case cases[] = {
        {"|<p>a</p>", "", 0},
        {"<p>a</p><P>b|</P>", "p", 1},
        {"<p>a</p><div><p>b</p></div>|", "p", 1},
        {"<p>a</p><di|v>", "div", 0},
        {"<h1>x</h1><!-- <p> --><p>|", "p", 0},
        {"<script>if (a<b) x = '<p>';</script><p>|", "p", 0},
        {"<style>p<i{}</style><I>|", "i", 0},
        {"<title>a <b> c</title><b>|", "b", 0},
        {"a < b <3 <p>|", "p", 0},
        {"<p>a<!-- never closed <p>|", "p", 0},
    };
    for (const Case &c : cases) {
        QString text = QString::fromUtf8(c.text);
        // The '|' is removed, so caret is an offset into the clean text; e.g. "<p>a</p><P>b|</P>"
        // gives 12.
        const qsizetype caret = text.indexOf(QLatin1Char('|'));
        text.remove(caret, 1);
        const LivePreviewPage::ElementRef found = LivePreviewPage::elementAt(text, caret);
        EXPECT_EQ(found.name, QLatin1String(c.name)) << c.text;
        EXPECT_EQ(found.index, c.index) << c.text;
    }
}

TEST(LivePreviewPage, ClickedElementLeadsBackIntoItsStartTag)
{
    // The text holds two complete p start tags, a '<p>' inside script that must not count, and a
    // trailing '<p' with no '>'.
    const QString text = QStringLiteral("<P class=a>x</P><script>'<p>'</script><div><p id=\"b\">y</p></div><p");
    struct Case
    {
        const char *name;
        int index;
        qsizetype expected;
    };
    // insideElement returns the offset just past the start tag's '>'. For the first p that is
    // where 'x' stands, for an unclosed start tag it is the text's end, and for no such element it
    // is -1.
    const Case cases[] = {
        {"p", 0, text.indexOf(QLatin1Char('x'))},
        {"p", 1, text.indexOf(QLatin1Char('y'))},
        {"div", 0, text.indexOf(QLatin1String("<p id"))},
        {"p", 2, text.size()}, // a start tag not closed yet
        {"p", 3, -1},
        {"span", 0, -1},
    };
    for (const Case &c : cases) {
        const LivePreviewPage::ElementRef e{QLatin1String(c.name), c.index};
        const qsizetype at = LivePreviewPage::insideElement(text, e);
        EXPECT_EQ(at, c.expected) << c.name << c.index;
        // Round trip: elementAt at the returned offset must name the same element, so the two
        // functions agree.
        if (at >= 0)
            EXPECT_EQ(LivePreviewPage::elementAt(text, at), e) << c.name << c.index;
    }
}

TEST(LivePreviewPage, SizeLimit)
{
    // The limit is inclusive: 1 MiB and exactly kMaxChars are followed, 50 MiB is not.
    EXPECT_TRUE(LivePreviewPage::followsSize(1024 * 1024));
    EXPECT_TRUE(LivePreviewPage::followsSize(LivePreviewPage::kMaxChars));
    EXPECT_FALSE(LivePreviewPage::followsSize(50 * 1024 * 1024));
}

} // namespace
