// Tag logic over plain documents, no window: closing, innermost element, element around the
// caret, partner renaming, and bad markup that must not hang.
#include "htmlassist/tagediting.h"

#include <QElapsedTimer>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace TagEditing;

// closingTagFor gives the name to write when ">" follows the text. It returns empty for void
// elements, "/", end tags, an open quote, comments and script content. A ">" inside a quoted value
// does not end the tag.
TEST(TagEditing, ClosingTagOnlyForAStartTagThatWantsOne)
{
    struct Row { const char *before; const char *name; };
    const Row rows[] = {
        {"<div", "div"},
        {"text <p class=\"a > b\"", "p"},
        {"<ul><li", "li"},
        {"<br", ""},
        {"<img src=x", ""},
        {"<div/", ""},
        {"</div", ""},
        {"<a href=\"x", ""},
        {"<!-- <div", ""},
        {"<script>if (a <b", ""},
        {"<script></script><b", "b"},
        {"a < b", ""},
        {"<div>", ""},
        {"", ""},
    };
    for (const Row &row : rows)
        EXPECT_EQ(closingTagFor(QString::fromUtf8(row.before)).toStdString(), std::string(row.name)) << row.before;
}

// A wrong end tag (span closed by div) leaves no answer. Style content is not read as tags, and a
// commented tag does not count.
TEST(TagEditing, InnermostOpenElement)
{
    struct Row { const char *before; const char *name; };
    const Row rows[] = {
        {"<div><p>a", "p"},
        {"<div><p>a</p>", "div"},
        {"<ul><li>a<br><img src=x/>", "li"},
        {"<div><!-- <span> -->", "div"},
        {"<div><span>x</div>", ""},
        {"<style>p>a{}", "style"},
        {"<div <p>", "div"}, // "<p" is an attribute of div
        {"<a href=\"x>", ""},
        {"", ""},
    };
    for (const Row &row : rows)
        EXPECT_EQ(innermostOpen(QString::fromUtf8(row.before)).toStdString(), std::string(row.name)) << row.before;
}

TEST(TagEditing, ElementAroundTheSelectionAndItsParents)
{
    QTextDocument doc;
    // The first start tag takes 12 characters, so the p starts at 12, its start tag ends at 15,
    // and "<p>ab<br>cd</p>" (15 characters) ends at 27. start is inclusive; startTagEnd and end
    // are exclusive.
    doc.setPlainText(QStringLiteral("<div id=\"a\"><p>ab<br>cd</p><!-- </div> --><p>x</p></div>"));
    auto e = around(&doc, 16, 16); // between "a" and "b"

    ASSERT_TRUE(e);
    EXPECT_EQ(e->start, 12);
    EXPECT_EQ(e->startTagEnd, 15);
    EXPECT_EQ(e->end, 27);
    // Passing an element's own span yields its parent. The div ends at characterCount() - 1, which
    // excludes the document's final separator, and the "</div>" inside the comment is skipped.
    e = around(&doc, e->start, e->end);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->start, 0);
    EXPECT_EQ(e->end, doc.characterCount() - 1);
    // Nothing encloses the whole text, so the result is empty.
    EXPECT_FALSE(around(&doc, 0, doc.characterCount() - 1));
    // A caret inside a start tag counts as inside its element.
    e = around(&doc, 5, 5); // in the start tag itself
    ASSERT_TRUE(e);
    EXPECT_EQ(e->start, 0);
}

TEST(TagEditing, RenamesThePartnerAMegabyteAway)
{
    QTextDocument doc;
    const QString filler = QString(1 << 20, u'x');
    doc.setPlainText(QStringLiteral("<div><div>a</div>") + filler + QStringLiteral("</div>"));
    RenameTracker tracker;
    // "div" of the first tag replaced by "s" (the document already holds it).
    QTextCursor c(&doc);
    c.setPosition(1);
    c.setPosition(4, QTextCursor::KeepAnchor);
    c.insertText(QStringLiteral("s"));
    QElapsedTimer t;
    t.start();
    // follow runs after the edit, given its position, the replaced name and the inserted text.
    // With L as the text length, the end tag "</div>" ends at L, so its name starts at L-4 with
    // length 3.
    auto edit = tracker.follow(&doc, 1, QStringLiteral("div"), QStringLiteral("s"));
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->name, QStringLiteral("s"));
    EXPECT_EQ(edit->position, doc.characterCount() - 1 - 4);
    EXPECT_EQ(edit->length, 3);
    QTextCursor p(&doc);
    p.setPosition(edit->position);
    p.setPosition(edit->position + edit->length, QTextCursor::KeepAnchor);
    p.insertText(edit->name);
    // applied records the change so the tracker keeps the pair. After it the end tag is "</s>", so
    // its name now starts at L-2.
    tracker.applied(*edit);
    // The next key goes on from the tracked pair.
    c.setPosition(2);
    c.insertText(QStringLiteral("e"));
    // With no replaced text, the tracker takes the name from the tracked pair and offers the full
    // new name "se".
    edit = tracker.follow(&doc, 2, QString(), QStringLiteral("e"));
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->name, QStringLiteral("se"));
    EXPECT_EQ(edit->position, doc.characterCount() - 1 - 2);
    EXPECT_LT(t.elapsed(), 5000) << "a hang guard, not a speed figure";
    // Text, not a name: no partner.
    tracker.reset();
    EXPECT_FALSE(tracker.follow(&doc, 12, QString(), QStringLiteral("a b")));
}

TEST(TagEditing, BadMarkupEndsInBoundedTimeAndFindsLess)
{
    const QString nested = QStringLiteral("<div>").repeated(100000) + QStringLiteral("x");
    // 5 << 20 is 5,242,880 letters on one line.
    const QString longLine = QStringLiteral("<p>") + QString(5 << 20, u'a');
    const QString rows[] = {
        QStringLiteral("<div <p>x</p>"),
        QStringLiteral("<a href=\"x>y</a>"),
        QStringLiteral("<!-- <div> x"),
        nested,
        longLine,
        QString(200000, u'<'),
    };
    for (const QString &text : rows) {
        QTextDocument doc;
        doc.setPlainText(text);
        const int caret = doc.characterCount() - 1;
        QElapsedTimer t;
        t.start();
        around(&doc, caret, caret, 200000);
        // Only the tail of the text goes to closingTagFor and innermostOpen: 16384 and 65536
        // characters.
        closingTagFor(QStringView(text).right(16384));
        innermostOpen(QStringView(text).right(65536));
        RenameTracker tracker;
        tracker.follow(&doc, 2, QString(), QStringLiteral("i"), 200000);
        EXPECT_LT(t.elapsed(), 10000) << text.left(20).toStdString();
    }
}
