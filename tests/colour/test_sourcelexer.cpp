/*
 * Tests the line lexer colourLine, which takes a kind, one line and the state left by the line
 * above, and returns coloured spans plus the state at the line's end. A table of cases splits each
 * text on newlines and lexes the lines in order, carrying the state. Probes then require every
 * character of a substring's first occurrence to carry a given token, with uncovered columns
 * counting as Text. The same lexing also checks span ordering and that lineEndState computes the
 * same end state. Further tests cover SourceState packing, kinds from file names, and
 * SourcePalette contrast and distinctness.
 */
#include "colour/sourcekind.h"
#include "colour/sourcelexer.h"
#include "colour/sourcepalette.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

using T = SourceToken;

// line is the zero-based index among the text's lines.
struct Probe
{
    int line;
    const char *text; // its first occurrence in the line; every character has the token
    SourceToken token;
};

// One table row: the kind to lex with, the text, and the tokens expected at chosen places.
struct LexCase
{
    const char *name;
    SourceKind kind;
    const char *text; // lines separated by \n
    std::vector<Probe> probes;
};

// The cases lean on state carried across lines and on differences between kinds. For example, in
// HTML "--!>" closes a comment, so " b" is Text; in XML the same text leaves " b" inside the
// comment until "-->" on the next line.
const LexCase kCases[] = {
    {"TagAttributeValueEntity", SourceKind::Html, "<a href=\"x.htm\">Go &amp; see</a>",
     {{0, "<a", T::Tag}, {0, "href", T::AttributeName}, {0, "\"x.htm\"", T::AttributeValue},
      {0, "Go", T::Text}, {0, "&amp;", T::Entity}, {0, "see", T::Text}, {0, "</a>", T::Tag}}},
    {"UnquotedAndSingleQuotedValues", SourceKind::Html, "<td width=50 align='left' nowrap>",
     {{0, "width", T::AttributeName}, {0, "50", T::AttributeValue}, {0, "'left'", T::AttributeValue},
      {0, "nowrap", T::AttributeName}, {0, ">", T::Tag}}},
    {"EntityForms", SourceKind::Html, "&#233; &#xE9; &nbsp &copy; a&b",
     {{0, "&#233;", T::Entity}, {0, "&#xE9;", T::Entity}, {0, "&nbsp", T::Text}, {0, "&copy;", T::Entity},
      {0, "a&b", T::Text}}},
    {"EntityInsideValue", SourceKind::Html, "<a title=\"a&amp;b\">",
     {{0, "\"a", T::AttributeValue}, {0, "&amp;", T::Entity}, {0, "b\"", T::AttributeValue}}},
    {"AttributesSpanningLines", SourceKind::Html, "<img src=\"a.png\"\n     alt=\"long\ntext\" width=3>after",
     {{1, "alt", T::AttributeName}, {1, "\"long", T::AttributeValue}, {2, "text\"", T::AttributeValue},
      {2, "width", T::AttributeName}, {2, "3", T::AttributeValue}, {2, ">", T::Tag}, {2, "after", T::Text}}},
    {"TagNameThenAttributesOnNextLine", SourceKind::Html, "<div\nclass=\"x\">y",
     {{0, "<div", T::Tag}, {1, "class", T::AttributeName}, {1, "y", T::Text}}},
    {"UnterminatedCommentRunsOn", SourceKind::Html, "<!-- open\nstill <b>comment</b>\n-->after",
     {{0, "<!-- open", T::Comment}, {1, "still <b>comment</b>", T::Comment}, {2, "-->", T::Comment},
      {2, "after", T::Text}}},
    {"CommentEndsAtBangVariant", SourceKind::Html, "<!-- a --!> b", {{0, "--!>", T::Comment}, {0, " b", T::Text}}},
    {"EmptyCommentShortForms", SourceKind::Html, "<!--> x <!---> y",
     {{0, "<!-->", T::Comment}, {0, "x", T::Text}, {0, "<!--->", T::Comment}, {0, "y", T::Text}}},
    {"DoubleDashInsideCommentDoesNotEndIt", SourceKind::Html, "<!-- -- still -->z <!-- a --->w",
     {{0, "still", T::Comment}, {0, "z", T::Text}, {0, "--->", T::Comment}, {0, "w", T::Text}}},
    {"XmlCommentEndsOnlyAtArrow", SourceKind::Xml, "<!-- a --!> b\n--><r/>",
     {{0, " b", T::Comment}, {1, "<r", T::Tag}, {1, "/>", T::Tag}}},
    {"Doctype", SourceKind::Html, "<!DOCTYPE html><html lang=cs>",
     {{0, "<!DOCTYPE html>", T::Doctype}, {0, "<html", T::Tag}, {0, "lang", T::AttributeName}}},
    {"DoctypeWithInternalSubset", SourceKind::Xml, "<!DOCTYPE note [\n<!ENTITY x \"y>\">\n]>\n<note/>",
     {{1, "<!ENTITY x \"y>\">", T::Doctype}, {2, "]>", T::Doctype}, {3, "<note", T::Tag}}},
    {"CDataAcrossLines", SourceKind::Xml, "<a><![CDATA[ <b> & x\n]]></a>",
     {{0, "<![CDATA[", T::CData}, {0, "<b> & x", T::CData}, {1, "]]>", T::CData}, {1, "</a>", T::Tag}}},
    {"XmlInstruction", SourceKind::Xml, "<?xml version=\"1.0\"?><r>",
     {{0, "<?xml version=\"1.0\"?>", T::Doctype}, {0, "<r>", T::Tag}}},
    {"EmbeddedScript", SourceKind::Html, "<script>var s = \"x\"; // note\nif (a < b) f(1);</script><p>",
     {{0, "var", T::Keyword}, {0, "\"x\"", T::String}, {0, "// note", T::Comment}, {1, "if", T::Keyword},
      {1, "< b", T::Text}, {1, "1", T::Number}, {1, "</script>", T::Tag}, {1, "<p>", T::Tag}}},
    {"ClosingScriptInsideStringEndsScriptAsBrowsersDo", SourceKind::Html, "<script>var s = \"</script>\";",
     {{0, "\"", T::String}, {0, "</script>", T::Tag}, {0, "\";", T::Text}}},
    {"ScriptWithAttributesAndRegex", SourceKind::Html,
     "<script type=\"text/javascript\">\nfunction f() { return /a+\\/[/]/g; }\n</script>",
     {{0, "type", T::AttributeName}, {1, "function", T::Keyword}, {1, "return", T::Keyword},
      {1, "/a+\\/[/]/g", T::String}, {2, "</script>", T::Tag}}},
    {"ScriptBlockCommentAcrossLines", SourceKind::Html, "<script>/* a\nb */ x = 2;</script>",
     {{0, "/* a", T::Comment}, {1, "b */", T::Comment}, {1, "x", T::Text}, {1, "2", T::Number}}},
    {"ScriptEndsInLineCommentToo", SourceKind::Html, "<script>// a </script>b",
     {{0, "// a ", T::Comment}, {0, "</script>", T::Tag}, {0, "b", T::Text}}},
    {"TemplateLiteralAcrossLines", SourceKind::JavaScript, "`a\nb` + 1", {{0, "`a", T::String}, {1, "b`", T::String}, {1, "1", T::Number}}},
    {"UnterminatedStringEndsAtLineEnd", SourceKind::JavaScript, "s = \"abc\nx = 1",
     {{0, "\"abc", T::String}, {1, "x", T::Text}, {1, "1", T::Number}}},
    {"StringContinuedByBackslash", SourceKind::JavaScript, "s = 'abc\\\ndef'; y", {{1, "def'", T::String}, {1, "y", T::Text}}},
    {"DivisionIsNotRegex", SourceKind::JavaScript, "a = (b) / c / d;", {{0, "/ c /", T::Text}}},
    {"EmbeddedStyle", SourceKind::Html, "<style>\np.note { color: #f00; margin: 0 }\n</style>",
     {{1, "p.note", T::Selector}, {1, "color", T::Property}, {1, "#f00", T::Number}, {1, "margin", T::Property},
      {1, "0", T::Number}, {2, "</style>", T::Tag}}},
    {"StyleTagNameAnyCase", SourceKind::Html, "<STYLE>b{}</Style>x", {{0, "b", T::Selector}, {0, "</Style>", T::Tag}, {0, "x", T::Text}}},
    {"CssMediaHoldsRules", SourceKind::Css, "@media screen {\n  a:hover { color: red !important }\n}\nb { }",
     {{0, "@media", T::AtRule}, {0, "screen", T::Text}, {1, "a:hover", T::Selector}, {1, "color", T::Property},
      {1, "red", T::Text}, {1, "!important", T::Keyword}, {3, "b", T::Selector}}},
    {"CssFontFaceHoldsDeclarations", SourceKind::Css, "@font-face { font-family: 'X'; }",
     {{0, "@font-face", T::AtRule}, {0, "font-family", T::Property}, {0, "'X'", T::String}}},
    {"CssCommentAcrossLines", SourceKind::Css, "a { /* x\ny */ color: red }", {{1, "y */", T::Comment}, {1, "color", T::Property}}},
    {"PhpInsideAttribute", SourceKind::Html, "<a href=\"<?php echo $url; ?>/x\">x</a>",
     {{0, "\"", T::AttributeValue}, {0, "<?php", T::PhpDelimiter}, {0, "echo", T::Keyword}, {0, "$url", T::Variable},
      {0, "?>", T::PhpDelimiter}, {0, "/x\"", T::AttributeValue}, {0, "</a>", T::Tag}}},
    {"PhpStringAndLineComment", SourceKind::Php, "<?php\n$a = 'q?>'; // c ?> <b>",
     {{0, "<?php", T::PhpDelimiter}, {1, "$a", T::Variable}, {1, "'q?>'", T::String}, {1, "// c", T::Comment},
      {1, "<b>", T::Tag}}},
    {"PhpBlockAcrossLines", SourceKind::Php, "<p><?php /* a ?>\nb */ if ($x) { ?>\n<b>",
     {{0, "/* a ?>", T::Comment}, {1, "b */", T::Comment}, {1, "if", T::Keyword}, {1, "?>", T::PhpDelimiter},
      {2, "<b>", T::Tag}}},
    {"PhpInsideScriptStringKeepsString", SourceKind::Html, "<script>var u = \"<?= $x ?>/y\";</script>",
     {{0, "<?=", T::PhpDelimiter}, {0, "$x", T::Variable}, {0, "/y\"", T::String}, {0, "</script>", T::Tag}}},
    {"PhpInsideHtmlComment", SourceKind::Html, "<!-- <?php echo 1 ?> -->done",
     {{0, "echo", T::Keyword}, {0, "-->", T::Comment}, {0, "done", T::Text}}},
    {"PhpOpenInXmlIsInstruction", SourceKind::Xml, "<?php echo 1 ?><r>", {{0, "echo", T::Doctype}, {0, "<r>", T::Tag}}},
    {"LoneLessThanIsText", SourceKind::Html, "a < b and a<3 </ x", {{0, "< b", T::Text}, {0, "<3", T::Text}, {0, "</ x", T::Text}}},
    {"ScriptInXmlIsNotRaw", SourceKind::Xml, "<script>a &lt; b</script>", {{0, "&lt;", T::Entity}, {0, "</script>", T::Tag}}},
    {"NoneIsPlain", SourceKind::None, "<b>x</b>", {{0, "<b>x</b>", T::Text}}},
};

// lines and colourings are index-aligned: colourings[i] is the result for lines[i].
struct Lexed
{
    QStringList lines;
    std::vector<LineColouring> colourings;
};

Lexed lexAll(SourceKind kind, const char *text)
{
    Lexed result;
    // A trailing newline would add a last empty line, lexed like any other.
    result.lines = QString::fromUtf8(text).split(u'\n');
    SourceState state;
    for (const QString &line : std::as_const(result.lines)) {
        result.colourings.push_back(colourLine(kind, line, state));
        state = result.colourings.back().end;
    }
    return result;
}

// Spans are half-open, so a span starting at 2 with length 3 covers columns 2, 3 and 4. Columns in
// no span are reported as Text, since the lexer emits no Text spans.
SourceToken tokenAt(const LineColouring &colouring, int column)
{
    for (const SourceSpan &span : colouring.spans) {
        if (column >= span.start && column < span.start + span.length)
            return span.token;
    }
    return SourceToken::Text;
}

class SourceLexerTable : public ::testing::TestWithParam<LexCase>
{
};

TEST_P(SourceLexerTable, TokensAtProbes)
{
    const LexCase &c = GetParam();
    const Lexed lexed = lexAll(c.kind, c.text);
    for (const Probe &p : c.probes) {
        ASSERT_LT(p.line, lexed.lines.size());
        const QString &line = lexed.lines[p.line];
        // Only the first occurrence is checked, so each probe text is chosen to appear first where
        // the expected token is.
        const int at = int(line.indexOf(QString::fromUtf8(p.text)));
        ASSERT_GE(at, 0) << p.text;
        // qstrlen counts bytes, which equals the QString length for the ASCII probe texts in the
        // table.
        for (int i = at; i < at + int(qstrlen(p.text)); ++i) {
            EXPECT_EQ(int(tokenAt(lexed.colourings[size_t(p.line)], i)), int(p.token))
                << "line " << p.line << " \"" << p.text << "\" column " << i;
        }
    }
}

// Within a line, spans must be in order, non-overlapping, non-empty, never Text, and must end
// inside the line. The state-only pass must also give the same packed end state as full colouring.
TEST_P(SourceLexerTable, SpansOrderedInsideLineAndStateOnlyPassAgrees)
{
    const LexCase &c = GetParam();
    const Lexed lexed = lexAll(c.kind, c.text);
    SourceState state;
    for (int l = 0; l < lexed.lines.size(); ++l) {
        const LineColouring &lc = lexed.colourings[size_t(l)];
        int previousEnd = 0;
        for (const SourceSpan &span : lc.spans) {
            EXPECT_GE(span.start, previousEnd);
            EXPECT_GT(span.length, 0);
            EXPECT_NE(int(span.token), int(SourceToken::Text));
            previousEnd = span.start + span.length;
        }
        EXPECT_LE(previousEnd, lexed.lines[l].size());
        EXPECT_EQ(lineEndState(c.kind, lexed.lines[l], state).packed(), lc.end.packed());
        state = lc.end;
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, SourceLexerTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LexCase> &info) { return std::string(info.param.name); });

TEST(SourceState, PackedRoundTrip)
{
    // The packed form must keep every field, so a round trip returns an equal state.
    const SourceState s{3, 0x15, 2, 4};
    EXPECT_EQ(SourceState::unpacked(s.packed()), s);
}

TEST(SourceState, PlainLinesKeepTheState)
{
    // A line that opens and closes nothing ends as it started, which lets an editor stop
    // recolouring right after an edit.
    const SourceState inScript = colourLine(SourceKind::Html, u"<script>", {}).end;
    // Once inside a script, a line of ordinary statements and a line comment leaves the script
    // state unchanged.
    EXPECT_EQ(colourLine(SourceKind::Html, u"var x = 1; // y", inScript).end, inScript);
    const SourceState inComment = colourLine(SourceKind::Html, u"<!--", {}).end;
    // Inside an open comment, tags are comment text and do not change the state.
    EXPECT_EQ(colourLine(SourceKind::Html, u"<p>not a tag</p>", inComment).end, inComment);
    EXPECT_EQ(colourLine(SourceKind::Html, u"<p class=x>text</p>", {}).end, SourceState{});
}

struct KindCase
{
    const char *fileName;
    SourceKind kind;
    const char *name;
};

// The cases show that the ending is matched regardless of case (INDEX.HTML), that only the last
// ending counts (archive.htm.bak is None), that a name with no ending or an empty name is None,
// and that None has an empty display name.
TEST(SourceKind, FromFileNameEnding)
{
    const KindCase cases[] = {
        {"/home/a/index.htm", SourceKind::Html, "HTML"}, {"INDEX.HTML", SourceKind::Html, "HTML"},
        {"a.css", SourceKind::Css, "CSS"},               {"b.js", SourceKind::JavaScript, "JavaScript"},
        {"c.php", SourceKind::Php, "PHP"},               {"d.xml", SourceKind::Xml, "XML"},
        {"e.xsl", SourceKind::Xml, "XML"},               {"notes.txt", SourceKind::None, ""},
        {"Dokument 1", SourceKind::None, ""},           {"letter.rtf", SourceKind::None, ""},
        {"", SourceKind::None, ""},                      {"archive.htm.bak", SourceKind::None, ""},
    };
    for (const KindCase &c : cases) {
        EXPECT_EQ(int(sourceKindForFileName(QString::fromUtf8(c.fileName))), int(c.kind)) << c.fileName;
        EXPECT_EQ(sourceKindName(sourceKindForFileName(QString::fromUtf8(c.fileName))), QString::fromUtf8(c.name));
    }
}

// For every background, Text has no colour of its own, which is an invalid QColor. Every other
// token value from 1 to kSourceTokenCount - 1 must have a valid colour whose contrast with the
// palette's background is at least 4.5.
TEST(SourcePalette, ReadableOnLightDarkAndOddBackgrounds)
{
    const char *backgrounds[] = {"#ffffff", "#000000", "#000080", "#ffffe0", "#202020", "#c0c0c0", "#808080", "#008080"};
    for (const char *bg : backgrounds) {
        const SourcePalette palette{QColor(QString::fromLatin1(bg))};
        EXPECT_FALSE(palette.colour(SourceToken::Text).isValid());
        for (int t = 1; t < kSourceTokenCount; ++t) {
            const QColor c = palette.colour(SourceToken(t));
            ASSERT_TRUE(c.isValid()) << bg << " token " << t;
            EXPECT_GE(SourcePalette::contrast(c, palette.background()), 4.5) << bg << " token " << t;
        }
    }
}

// On white, each of the six markup tokens must differ in colour from all five others.
TEST(SourcePalette, MarkupTokensTellApart)
{
    const SourcePalette palette{QColor(Qt::white)};
    const SourceToken markup[] = {T::Tag, T::AttributeName, T::AttributeValue, T::Comment, T::Entity, T::Doctype};
    for (SourceToken a : markup) {
        for (SourceToken b : markup) {
            if (a != b)
                EXPECT_NE(palette.colour(a), palette.colour(b));
        }
    }
}

} // namespace
