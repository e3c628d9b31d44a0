// Declarations, rules and the three ways out of the CSS style builder.
#include "fakedocument.h"

#include "tags/cssbuilder.h"

#include <gtest/gtest.h>

namespace {

// Turns UTF-8 literals into QString, so expected texts with non-ASCII letters compare correctly.
QString q(const char *s) { return QString::fromUtf8(s); }

// Every declaration line ends in "; \r\n". With the second argument true, "!important" follows the
// value with no space between them.
TEST(CssDeclarations, OneRowPerCase)
{
    CssFont font;
    font.color = q("#FF0000");
    font.family = q("serif");
    EXPECT_EQ(Css::declarations(font, true),
              q("color: #FF0000!important; \r\nfont-family: serif!important; \r\n"));

    CssBorder border;
    border.part = q("-width");
    border.value = q("2px");
    EXPECT_EQ(Css::declarations(border, false), q("border-width: 2px; \r\n"));
    // Width and colour can name different sides. The output is ordered colour, style, width, not
    // the order in which the fields are set.
    border = {};
    border.widthSide = q("-top");
    border.width = q("3");
    border.widthUnit = q("px");
    border.colorSide = q("-left");
    border.color = q("#000000");
    border.style = q("dotted");
    EXPECT_EQ(Css::declarations(border, false),
              q("border-left-color: #000000; \r\nborder-style: dotted; \r\nborder-top-width: 3px; \r\n"));

    CssBackground background;
    background.position = q("center");
    // A position alone writes nothing here. It appears only once an image is set.
    EXPECT_EQ(Css::declarations(background, false), QString());
    background.image = q("a.gif");
    background.imagePrefix = q("http://");
    background.fixed = true;
    EXPECT_EQ(Css::declarations(background, false),
              q("background-image: url('http://a.gif'); \r\nbackground-position: center; \r\n"
                "background-attachment: fixed; \r\n"));
    background = {};
    background.color = q("#00FF00");
    EXPECT_EQ(Css::declarations(background, false), q("background-color: #00FF00; \r\n"));

    CssSpace space;
    space.marginAuto = true;
    // marginAuto without a margin value writes nothing. With a value, it writes "auto" in place of
    // the number and unit.
    EXPECT_EQ(Css::declarations(space, false), QString());
    space.margin = q("1");
    space.marginSide = q("-left");
    EXPECT_EQ(Css::declarations(space, false), q("margin-left: auto; \r\n"));
    space.marginAuto = false;
    space.marginUnit = q("em");
    space.padding = q("2");
    // A padding without a unit is written bare, as "padding: 2".
    EXPECT_EQ(Css::declarations(space, false), q("margin-left: 1em; \r\npadding: 2; \r\n"));

    CssText text;
    text.lineHeight = q("1.5");
    text.lineHeightUnit = q("em");
    text.letterSpacingUnit = q("px"); // a unit without its number writes nothing
    text.verticalAlign = q("sub");
    EXPECT_EQ(Css::declarations(text, false), q("line-height: 1.5em; \r\nvertical-align: sub; \r\n"));

    CssOther other;
    // The location text carries its own colon, so "left:" with "10" and "px" gives "left: 10px".
    other.location = q("left:");
    other.locationValue = q("10");
    other.locationUnit = q("px");
    other.zIndex = q("3");
    EXPECT_EQ(Css::declarations(other, false), q("left: 10px; \r\nz-index: 3; \r\n"));

    CssList list;
    list.type = q("square");
    list.image = q("b.png");
    EXPECT_EQ(Css::declarations(list, false), q("list-style-image: url('b.png'); \r\nlist-style-type: square; \r\n"));
}

TEST(CssRules, ToTheStyleSheet)
{
    // The first field holds the element "p", and the last holds the declarations. The class and
    // pseudo fields start empty.
    CssRule rule{q("p"), QString(), QString(), q("color: red; \r\n")};
    EXPECT_EQ(Css::ruleForFile(rule), q("p { \r\ncolor: red; \r\n }\r\n"));
    rule.cssClass = q("x");
    EXPECT_EQ(Css::ruleForFile(rule), q("p.x { \r\ncolor: red; \r\n }\r\n"));
    rule.pseudo = q(":hover");
    // ruleForClass differs from ruleForFile by the space before the final line break: " } \r\n"
    // against " }\r\n".
    EXPECT_EQ(Css::ruleForClass(rule), q("p.x:hover { \r\ncolor: red; \r\n } \r\n"));
}

TEST(CssRules, PseudoClassesSetTheSelector)
{
    const struct
    {
        const char *pseudo;
        const char *selector;
    } rows[] = {{":hover", "a"},        {":visited", "a"}, {":first", "@page "}, {":right", "@page "},
                {":first-line", "p"},   {":after", ""},    {":lang", ""},        {"", ""}};
    for (const auto &r : rows)
        EXPECT_EQ(Css::selectorFor(q(r.pseudo)), q(r.selector)) << r.pseudo;
}

TEST(CssRules, DirectStyleJoinsTheLines)
{
    // Each "\r\n" becomes a space, so "; \r\n" turns into ";  " with two spaces. The attribute
    // opens with a space.
    EXPECT_EQ(Css::styleAttribute(q("color: red; \r\nfont-size: 2em; \r\n")),
              q(" STYLE=\"color: red;  font-size: 2em;  \""));
}

TEST(CssRules, ClassCreatesTheStyleBlockThenAddsToIt)
{
    // The caret after "<P" is where the class attribute goes.
    FakeDocument doc(q("<HTML><HEAD></HEAD><BODY><P|>x</P>"));
    CssRule rule{QString(), q("c"), QString(), q("color: red; \r\n")};
    Css::writeClass(doc, rule);
    // A document with no STYLE block gets one right before </HEAD>, and CLASS="c" is written at
    // the caret. That takes two assignments.
    EXPECT_EQ(doc.text(), q("<HTML><HEAD><STYLE TYPE=\"text/css\"><!--\r\n.c { \r\ncolor: red; \r\n } \r\n\r\n"
                            "--></STYLE>\r\n</HEAD><BODY><P CLASS=\"c\">x</P>"));
    EXPECT_EQ(doc.assignments.size(), 2);
    rule.cssClass = q("d");
    Css::writeClass(doc, rule);
    // A second class joins the existing block, just before "-->", and no new block is made.
    EXPECT_TRUE(doc.text().contains(q(".c { \r\ncolor: red; \r\n } \r\n\r\n.d { \r\ncolor: red; \r\n } \r\n\r\n--></STYLE>")));
    FakeDocument bare(q("x|"));
    Css::writeClass(bare, rule);
    // Without a HEAD element only the class attribute is written, at the caret.
    EXPECT_EQ(bare.text(), q("x CLASS=\"d\""));
}

} // namespace
