/*
 * Feeds CompletionContext::at the text before the caret, plus a flag that marks the text as a
 * plain style sheet, and checks three things: the kind of place it reports, the prefix already
 * typed, and which labels Completion::items then offers. One table covers element and attribute
 * names and values, end tags, CSS properties and values, and places that must offer nothing.
 * Further tests check the order of end-tag entries, the text and caret offset an accepted
 * attribute writes, the descriptions, and that broken or huge input still returns.
 */
#include "htmlassist/completioncontext.h"
#include "htmlassist/htmldata.h"

#include <gtest/gtest.h>

namespace {

using Kind = CompletionContext::Kind;

// Passes two link targets with every context, so an href value can offer "index.htm" while other
// kinds simply ignore the list.
QStringList labels(const CompletionContext &c)
{
    QStringList out;
    for (const CompletionItem &i : Completion::items(c, {QStringLiteral("img/"), QStringLiteral("index.htm")}))
        out << i.label;
    return out;
}

} // namespace

TEST(CompletionContext, TellsWhereTheCaretStandsAndOffersWhatFits)
{
    struct Row
    {
        // Text up to the caret; for a CSS row it is the whole style sheet, so "a { dis" needs no
        // style element.
        const char *before;
        bool css;
        Kind kind;
        const char *prefix;
        const char *offered;    // among the entries ("" none required)
        const char *notOffered; // not among them
    };
    // Rows show that values depend on the element (button type offers reset, not checkbox) and
    // that attributes already written are not offered again. Script, comment and plain text all
    // give None.
    const Row rows[] = {
        {"<ta", false, Kind::ElementName, "ta", "table", ""},
        {"<p>Text <", false, Kind::ElementName, "", "section", ""},
        {"<input ty", false, Kind::AttributeName, "ty", "type", ""},
        {"<input type=\"", false, Kind::AttributeValue, "", "checkbox", ""},
        {"<input type=\"che", false, Kind::AttributeValue, "che", "checkbox", "_blank"},
        {"<button type='", false, Kind::AttributeValue, "", "reset", "checkbox"},
        {"<a target=\"", false, Kind::AttributeValue, "", "_blank", ""},
        {"<form method=\"", false, Kind::AttributeValue, "", "post", ""},
        {"<a href=\"", false, Kind::AttributeValue, "", "index.htm", ""},
        {"<a href=\"x\" ", false, Kind::AttributeName, "", "title", "href"},
        {"<a href=\"x\" class=\"b\" t", false, Kind::AttributeName, "t", "target", "class"},
        {"<div><p>x</", false, Kind::EndTagName, "", "p", ""},
        {"<style>p { col", false, Kind::CssProperty, "col", "color", ""},
        {"<style>p { color: re", false, Kind::CssValue, "re", "inherit", ""},
        {"<style>p { display:", false, Kind::CssValue, "", "flex", ""},
        {"a { dis", true, Kind::CssProperty, "dis", "display", ""},
        {"a { margin: 0; float: ", true, Kind::CssValue, "", "left", ""},
        {"a ", true, Kind::None, "", "", ""},
        {"<script>if (a <b", false, Kind::None, "", "", ""},
        {"<!-- <d", false, Kind::None, "", "", ""},
        {"<p>text", false, Kind::None, "", "", ""},
        {"a < b", false, Kind::None, "", "", ""},
        {"<div class=\"x\">", false, Kind::None, "", "", ""},
        {"", false, Kind::None, "", "", ""},
    };
    for (const Row &row : rows) {
        // The single-argument calls in later tests rely on a default for the CSS flag.
        const CompletionContext c = CompletionContext::at(QString::fromUtf8(row.before), row.css);
        // Comparing as int keeps the failure output readable for an enum class with no printer.
        EXPECT_EQ(int(c.kind), int(row.kind)) << row.before;
        EXPECT_EQ(c.prefix.toStdString(), std::string(row.prefix)) << row.before;
        const QStringList offered = labels(c);
        // Dereferencing tests the first character, so "" skips the check.
        if (*row.offered)
            EXPECT_TRUE(offered.contains(QString::fromUtf8(row.offered))) << row.before;
        if (*row.notOffered)
            EXPECT_FALSE(offered.contains(QString::fromUtf8(row.notOffered))) << row.before;
    }
}

TEST(CompletionContext, EndTagOffersTheInnermostOpenElementFirst)
{
    // The b is already closed and the first td too, so the second td is innermost. Accepting it
    // writes "td>", name and bracket together.
    const CompletionContext c = CompletionContext::at(QStringLiteral("<table><tr><td>x</td><td><b>y</b></"));
    const QList<CompletionItem> items = Completion::items(c);
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items.first().label, QStringLiteral("td"));
    EXPECT_EQ(items.first().insert, QStringLiteral("td>"));
}

TEST(CompletionContext, AcceptedAttributeLeavesTheCaretBetweenQuotesAndEveryEntryIsDescribed)
{
    // After "<img " attributes are offered. Accepting alt writes both quotes, and caretBack 1 puts
    // the caret back between them.
    const QList<CompletionItem> items = Completion::items(CompletionContext::at(QStringLiteral("<img ")));
    bool found = false;
    for (const CompletionItem &i : items) {
        if (i.label == u"alt") {
            found = true;
            EXPECT_EQ(i.insert, QStringLiteral("alt=\"\""));
            EXPECT_EQ(i.caretBack, 1);
        }
        EXPECT_FALSE(i.description.isEmpty()) << i.label.toStdString();
    }
    EXPECT_TRUE(found);
    // Every element and property in HtmlData must carry a description, not only those the contexts
    // above happened to offer.
    for (const HtmlData::Item &e : HtmlData::elements())
        EXPECT_FALSE(e.description.isEmpty()) << e.name.toStdString();
    for (const HtmlData::Item &p : HtmlData::cssProperties())
        EXPECT_FALSE(p.description.isEmpty()) << p.name.toStdString();
}

TEST(CompletionContext, MalformedTextOffersLessButNeverHangs)
{
    // Unclosed tags, an open quote and an open comment, 20000 nested divs, and 64K runs of one
    // character. The results are ignored, so the test only needs every call to return.
    const QString rows[] = {
        QStringLiteral("<div <p>"), QStringLiteral("<a href=\"x>"), QStringLiteral("<!-- x"),
        QStringLiteral("<div>").repeated(20000), QString(65536, u'a'), QString(65536, u'<'),
        QStringLiteral("<a ") + QString(65536, u'"'), QStringLiteral("<style>") + QString(65536, u'{'),
    };
    for (const QString &before : rows) {
        const CompletionContext c = CompletionContext::at(before);
        Completion::items(c);
    }
}
