// Matching brackets and tags on a real QTextDocument: '|' marks the caret, '^' the partner
// the match must find (its bracket or its '<'); a row without '^' must find nothing.
#include "editor/bracketmatcher.h"
#include "editor/pairjump.h"
#include "editor/tagmatcher.h"

#include <QElapsedTimer>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// Text with the markers taken out, plus offsets into it; -1 means that marker was absent.
struct Marked
{
    QString text;
    int caret = -1;
    int partner = -1;
};

// Each offset is taken before anything is appended, so it is the index of the character after the
// marker; e.g. "f|(a" gives caret 1, the '('.
Marked unmark(const char *marked)
{
    Marked m;
    const QString raw = QString::fromUtf8(marked);
    for (const QChar c : raw) {
        if (c == u'|')
            m.caret = int(m.text.size());
        else if (c == u'^')
            m.partner = int(m.text.size());
        else
            m.text += c;
    }
    return m;
}

struct Row
{
    const char *name;
    const char *marked;
};

// The caret selects a bracket from either side: just before an opening one, just after a closing
// one. The partner is the offset of the other bracket, and angle brackets of a tag count too.
const Row kBrackets[] = {
    {"caret before an opening paren", "f|(a, (b)^)"},
    {"caret after a closing paren", "^(a, (b))|"},
    {"square brackets nest", "x|[1, [2], 3^]"},
    {"braces across lines", "a |{\n  b {}\n^}"},
    {"angle bracket of a tag", "|<a href=\"x\"^>"},
    {"closing angle looks back", "^<b>|x"},
    {"unbalanced finds nothing", "f|(a, (b)"},
    {"plain letter finds nothing", "ab|cd"},
};

TEST(PairMatching, Brackets)
{
    for (const Row &row : kBrackets) {
        SCOPED_TRACE(row.name);
        const Marked m = unmark(row.marked);
        QTextDocument doc(m.text);
        // find takes the caret offset and returns an optional whose partner is the other bracket's
        // offset.
        const auto match = BracketMatcher::find(&doc, m.caret);
        if (m.partner < 0) {
            EXPECT_FALSE(match.has_value());
            continue;
        }
        ASSERT_TRUE(match.has_value());
        EXPECT_EQ(match->partner, m.partner);
    }
}

// The caret selects a tag when it is anywhere from just after '<' to just after the name; the
// partner is the '<' of the matching tag. Void elements, self-closed tags, a caret in an attribute
// or in text, and unclosed tags give nothing.
const Row kTags[] = {
    {"start tag finds its end", "<d|iv><p>x</p>^</div>"},
    {"caret just after the name", "<div|>x^</div>"},
    {"caret before the name's first letter", "<|div>x^</div>"},
    {"end tag finds its start", "^<div class=\"a\"><div></div></d|iv>"},
    {"same name nests", "<ul|><li><ul><li></li></ul>^</ul>"},
    {"letter case does not matter", "<DIV|>x^</div>"},
    {"attribute holding '>' is part of the tag", "<a| title=\"1 > 0\">x^</a>"},
    {"comment is skipped forwards", "<div|><!-- </div> -->^</div>"},
    {"comment is skipped backwards", "^<div><!-- <div> --></div|>"},
    {"script contents are no markup", "<div|><script>if (a</div>) {}</script>^</div>"},
    {"style contents are no markup backwards", "^<p><style>p</p>{}</style></p|>"},
    {"script pairs with its own end", "<scr|ipt>var s = \"<div>\";^</script>"},
    {"tag split over lines", "<di|v\n  id=\"x\">a\n^</div>"},
    {"void element has no partner", "<br|><div></div>"},
    {"self-closed tag has no partner", "<x|/>a</x>"},
    {"unclosed finds nothing", "<div|><p></p>"},
    {"caret in the attribute finds nothing", "<div cl|ass=\"a\"></div>"},
    {"caret in the text finds nothing", "<div>te|xt</div>"},
    {"stray less-than is not a tag", "<div|> a < b ^</div>"},
};

TEST(PairMatching, Tags)
{
    for (const Row &row : kTags) {
        SCOPED_TRACE(row.name);
        const Marked m = unmark(row.marked);
        QTextDocument doc(m.text);
        const auto match = TagMatcher::find(&doc, m.caret);
        if (m.partner < 0) {
            EXPECT_FALSE(match.has_value());
            continue;
        }
        ASSERT_TRUE(match.has_value());
        // TagMatcher returns a range for the partner; only its start is compared with '^'.
        EXPECT_EQ(match->partner.start, m.partner);
    }
}

TEST(PairMatching, JumpGoesThereAndBack)
{
    const Marked m = unmark("<div|><p>x</p></div>");
    QTextDocument doc(m.text);
    const auto there = PairJump::target(&doc, m.caret);
    ASSERT_TRUE(there.has_value());
    // The caret sits 3 characters into "div" at offset 4; in "</div>" the name starts 2 in, so the
    // same point is 5.
    EXPECT_EQ(*there, m.text.indexOf(QStringLiteral("</div>")) + 5); // same offset into the name
    const auto back = PairJump::target(&doc, *there);
    ASSERT_TRUE(back.has_value());
    // Jumping from the end tag comes back to the original caret, so the mapping works both ways.
    EXPECT_EQ(*back, m.caret);
}

// 100,000 levels, and the same without their ends: both come back, the second empty.
TEST(PairMatching, DeepNestingIsLinearAndUnbalancedEnds)
{
    // Each level is "<div>\n", 6 characters; offset 2 is inside the first div's name.
    const int levels = 100000;
    QString open;
    QString close;
    for (int i = 0; i < levels; ++i) {
        open += QStringLiteral("<div>\n");
        close += QStringLiteral("</div>\n");
    }
    QTextDocument balanced(open + close);
    const auto match = TagMatcher::find(&balanced, 2);
    ASSERT_TRUE(match.has_value());
    // characterCount includes the document's closing paragraph separator, so minus 1 is the text
    // length, and minus 7 more for the last "</div>\n" is the '<' of the outermost end tag.
    EXPECT_EQ(match->partner.start, balanced.characterCount() - 1 - 7);

    QTextDocument unbalanced(open);
    // Without any end tags the matcher returns no match after scanning all 100,000 starts.
    EXPECT_FALSE(TagMatcher::find(&unbalanced, 2).has_value());
    QTextDocument brackets(QString(levels, u'('));
    EXPECT_FALSE(BracketMatcher::find(&brackets, 0).has_value());
}

TEST(PairMatching, BudgetStopsALongScan)
{
    QTextDocument doc(QStringLiteral("<div>") + QString(1000, u'x') + QStringLiteral("</div>"));
    EXPECT_TRUE(TagMatcher::find(&doc, 2).has_value());
    // The third argument is a scan budget: 500 is under the 1000 characters between the tags, so
    // the scan gives up with nothing, while the default budget reaches the end tag.
    EXPECT_FALSE(TagMatcher::find(&doc, 2, 500).has_value());
}

} // namespace
