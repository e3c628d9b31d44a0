/*
 * Table-driven tests for Abbreviation. expand turns a short tag expression into HTML plus a caret
 * position, optionally wrapping selected lines. before extracts the expression that ends at the
 * caret in a line. Expected texts mark the caret with '|', which withoutCaret removes and turns
 * into an index. Bad input must fail with empty text and one of a fixed set of messages, covering
 * element-count, nesting and length limits as well as syntax errors.
 */
#include "htmlassist/abbreviation.h"

#include <gtest/gtest.h>

namespace {

struct Row
{
    const char *abbreviation;
    const char *expected; // UTF-8; "|" marks the caret
};

// Nested blocks indent with tabs, while inline elements such as a, span and img stay on one line.
// The caret lands in the first empty spot, or after the output when everything is filled, as with
// a{Domů} or option{Volba $}. $ numbers repeats and $$ pads to two digits, ^ climbs one level, a
// bare .x under ul becomes li, and ! gives a page skeleton.
const Row kRows[] = {
    {"ul>li*3", "<ul>\n\t<li>|</li>\n\t<li></li>\n\t<li></li>\n</ul>"},
    {"div#main.box", "<div id=\"main\" class=\"box\">|</div>"},
    {"a[href=index.htm]{Domů}", "<a href=\"index.htm\">Domů</a>|"},
    {"table>tr*2>td*3",
     "<table>\n\t<tr>\n\t\t<td>|</td>\n\t\t<td></td>\n\t\t<td></td>\n\t</tr>\n"
     "\t<tr>\n\t\t<td></td>\n\t\t<td></td>\n\t\t<td></td>\n\t</tr>\n</table>"},
    {"h$*3", "<h1>|</h1>\n<h2></h2>\n<h3></h3>"},
    {"p+p", "<p>|</p>\n<p></p>"},
    {"ul>li*2^p", "<ul>\n\t<li>|</li>\n\t<li></li>\n</ul>\n<p></p>"},
    {"!", "<!DOCTYPE html>\n<html lang=\"cs\">\n<head>\n\t<meta charset=\"UTF-8\">\n"
          "\t<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\">\n"
          "\t<title>Dokument</title>\n</head>\n<body>\n\t|\n</body>\n</html>"},
    // Beyond the everyday forms.
    {"ul>li.item$$*2", "<ul>\n\t<li class=\"item01\">|</li>\n\t<li class=\"item02\"></li>\n</ul>"},
    {"ul>.x", "<ul>\n\t<li class=\"x\">|</li>\n</ul>"},
    {"(dt+dd)*2", "<dt>|</dt>\n<dd></dd>\n<dt></dt>\n<dd></dd>"},
    {"div>(header>h1)+main", "<div>\n\t<header>\n\t\t<h1>|</h1>\n\t</header>\n\t<main></main>\n</div>"},
    {"a+a", "<a href=\"|\"></a><a href=\"\"></a>"},
    {"p>a", "<p><a href=\"|\"></a></p>"},
    {"img", "<img src=\"|\" alt=\"\">"},
    {"input[type=checkbox name=x disabled]", "<input type=\"checkbox\" name=\"x\" disabled=\"|\">"},
    {"a[title='Řekl \"ano\"']", "<a href=\"|\" title=\"Řekl &quot;ano&quot;\"></a>"},
    {"div>p>span^^h2", "<div>\n\t<p><span>|</span></p>\n</div>\n<h2></h2>"},
    {"select>option[value=$]{Volba $}*2",
     "<select>\n\t<option value=\"1\">Volba 1</option>\n\t<option value=\"2\">Volba 2</option>\n</select>|"},
};

// Uses the first '|' only, e.g. "<p>|</p>" yields caret 3 and "<p></p>".
QString withoutCaret(const QString &s, int *caret)
{
    *caret = int(s.indexOf(u'|'));
    QString t = s;
    t.remove(*caret, 1);
    return t;
}

} // namespace

TEST(Abbreviation, ExpandsEveryFormToExactHtml)
{
    for (const Row &row : kRows) {
        const Abbreviation::Expansion e = Abbreviation::expand(QString::fromUtf8(row.abbreviation));
        int caret = 0;
        const QString expected = withoutCaret(QString::fromUtf8(row.expected), &caret);
        ASSERT_TRUE(e.ok) << row.abbreviation << ": " << e.message.toStdString();
        EXPECT_EQ(e.text.toStdString(), expected.toStdString()) << row.abbreviation;
        EXPECT_EQ(e.caret, caret) << row.abbreviation;
    }
}

TEST(Abbreviation, WrapsTheSelection)
{
    struct WrapRow
    {
        const char *abbreviation;
        QStringList lines;
        const char *expected;
    };
    // A * without a count repeats once per selected line. A single line into div stays inline.
    // Several lines into a block element go one per line, indented one level deeper.
    const WrapRow rows[] = {
        {"ul>li*", {QStringLiteral("Jedna"), QStringLiteral("Dva"), QStringLiteral("Tři")},
         "<ul>\n\t<li>Jedna</li>\n\t<li>Dva</li>\n\t<li>Tři</li>\n</ul>"},
        {"ol>li.p$*", {QStringLiteral("a"), QStringLiteral("b")},
         "<ol>\n\t<li class=\"p1\">a</li>\n\t<li class=\"p2\">b</li>\n</ol>"},
        {"div", {QStringLiteral("abc")}, "<div>abc</div>"},
        {"div.box>p", {QStringLiteral("a"), QStringLiteral("b")},
         "<div class=\"box\">\n\t<p>\n\t\ta\n\t\tb\n\t</p>\n</div>"},
        {"a[href=x]", {QStringLiteral("odkaz")}, "<a href=\"x\">odkaz</a>"},
    };
    for (const WrapRow &row : rows) {
        const Abbreviation::Expansion e = Abbreviation::expand(QString::fromUtf8(row.abbreviation), row.lines);
        ASSERT_TRUE(e.ok) << row.abbreviation << ": " << e.message.toStdString();
        EXPECT_EQ(e.text.toStdString(), std::string(row.expected)) << row.abbreviation;
    }
}

TEST(Abbreviation, RefusesWhatWouldFreezeOrFloodAndSaysWhy)
{
    struct BadRow
    {
        QString abbreviation;
        const char *message;
    };
    // Counts are checked before output is built: div*100>p*100>span*100 asks for 1010100 elements,
    // the nested group 9^6 = 531441 in its innermost repeat, and the 27-digit count would not fit
    // an int yet gets the same message. 100 parentheses are too deep. The chain row becomes 10005
    // characters once each c turns into "c>", so it is refused as too long like the
    // 10000-character row. Empty input has its own message.
    const BadRow rows[] = {
        {QStringLiteral("li*100000"), "Zkratku nelze rozvinout: vytvořila by příliš mnoho prvků."},
        {QStringLiteral("a*99999999"), "Zkratku nelze rozvinout: vytvořila by příliš mnoho prvků."},
        {QStringLiteral("a*99999999999999999999999999"), "Zkratku nelze rozvinout: vytvořila by příliš mnoho prvků."},
        {QStringLiteral("div*100>p*100>span*100"), "Zkratku nelze rozvinout: vytvořila by příliš mnoho prvků."},
        {QStringLiteral("(((((div*9)*9)*9)*9)*9)*9"), "Zkratku nelze rozvinout: vytvořila by příliš mnoho prvků."},
        {QStringLiteral("((((("), "Zkratku nelze rozvinout: není zapsána správně."},
        {QString(100, u'(') + QStringLiteral("a") + QString(100, u')'), "Zkratku nelze rozvinout: je příliš hluboko vnořená."},
        {QString(10000, u'a'), "Zkratku nelze rozvinout: je příliš dlouhá."},
        {QStringLiteral("a>b>") + QString(5000, u'c').replace(QStringLiteral("c"), QStringLiteral("c>")) + QStringLiteral("d"),
         "Zkratku nelze rozvinout: je příliš dlouhá."},
        {QStringLiteral("ul>"), "Zkratku nelze rozvinout: není zapsána správně."},
        {QStringLiteral("a[href"), "Zkratku nelze rozvinout: není zapsána správně."},
        {QStringLiteral("p{text"), "Zkratku nelze rozvinout: není zapsána správně."},
        {QStringLiteral("a)"), "Zkratku nelze rozvinout: není zapsána správně."},
        {QStringLiteral("#"), "Zkratku nelze rozvinout: není zapsána správně."},
        {QStringLiteral("a++b"), "Zkratku nelze rozvinout: není zapsána správně."},
        {QString(), "Před kurzorem není žádná zkratka."},
    };
    for (const BadRow &row : rows) {
        const Abbreviation::Expansion e = Abbreviation::expand(row.abbreviation);
        EXPECT_FALSE(e.ok) << row.abbreviation.left(40).toStdString();
        EXPECT_TRUE(e.text.isEmpty());
        EXPECT_EQ(e.message.toStdString(), std::string(row.message)) << row.abbreviation.left(40).toStdString();
    }
    // A bare repeat over many selected lines is refused the same way.
    const QStringList many(Abbreviation::kMaxElements + 1, QStringLiteral("x"));
    EXPECT_FALSE(Abbreviation::expand(QStringLiteral("ul>li*"), many).ok);
}

TEST(Abbreviation, FindsTheAbbreviationBeforeTheCaret)
{
    struct FindRow
    {
        const char *line; // "|" is the caret
        const char *abbreviation;
    };
    // The search stops at whitespace or at the '>' closing a tag, and ends at the caret, so "*3"
    // after it is ignored. Spaces inside brackets, quotes and braces belong to the abbreviation.
    // Unbalanced brackets give an empty result, and leading operators such as ">+" are dropped.
    const FindRow rows[] = {
        {"ul>li*3|", "ul>li*3"},
        {"    div#main.box|", "div#main.box"},
        {"<p>ul>li*3|</p>", "ul>li*3"},
        {"<p class=\"x\">div>p|", "div>p"},
        {"Text a[href=index.htm title=\"a b\"]{Jdi domů}|", "a[href=index.htm title=\"a b\"]{Jdi domů}"},
        {"abc ul>li|*3", "ul>li"},
        {"slovo |", ""},
        {"{neúplné} x]|", ""},
        {"!|", "!"},
        {">+p|", "p"},
    };
    for (const FindRow &row : rows) {
        const QString line = QString::fromUtf8(row.line);
        const int caret = int(line.indexOf(u'|'));
        QString text = line;
        text.remove(caret, 1);
        EXPECT_EQ(Abbreviation::before(text, caret).toStdString(), std::string(row.abbreviation)) << row.line;
    }
    // The bound shows the backward scan gives up after kMaxLength + 1 characters instead of
    // returning the whole 20000-character word.
    const QString longLine = QString(20000, u'a');
    EXPECT_LE(Abbreviation::before(longLine, int(longLine.size())).size(), Abbreviation::kMaxLength + 1);
}
