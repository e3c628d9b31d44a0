/*
 * Table tests for HtmlCompression. compress joins CR LF lines and shrinks whitespace, decompress
 * adds a CR LF after each ">" and turns "; " into a break, and replaceAll is checked not to rescan
 * its own output.
 */
#include "editor/htmlcompression.h"

#include <gtest/gtest.h>

namespace {

// One table row: a name for reports, the input, and the expected output as UTF-16.
struct Case
{
    const char *name;
    const char16_t *input;
    const char16_t *expected;
};

// Lets gtest print a failing case by its name instead of its pointers.
void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

// Two parameterised suites, each fed by one of the tables below.
class Compress : public ::testing::TestWithParam<Case> {};
class Decompress : public ::testing::TestWithParam<Case> {};

// The whitespace rows fix the counts: five spaces become one, eleven leave two, and a lone CR or
// LF is not treated as a line break.
const Case kCompressCases[] = {
    {"LinesJoinWithoutSpace", u"a\r\nb", u"ab"},
    {"SemicolonAtLineEndKeepsOneSpace", u"x;\r\ny", u"x; y"},
    {"FiveSpacesBecomeOne", u"a     b", u"a b"},
    {"ElevenSpacesLeaveTwo", u"a           b", u"a  b"},
    {"LoneCrStays", u"a\rb", u"a\rb"},
    {"LoneLfStays", u"a\nb", u"a\nb"},
    {"TabAndThreeSpacesBecomeOne", u"a\t   b", u"a b"},
    {"IndentedLinesJoin", u"<TR>\r\n\t<TD>x</TD>\r\n</TR>", u"<TR> <TD>x</TD></TR>"},
    {"Empty", u"", u""},
    {"CaseAndOtherTextUntouched", u"Žluťoučký kůň", u"Žluťoučký kůň"},
};

// A break follows every ">", even one in plain text, and a break already present after a tag is
// doubled.
const Case kDecompressCases[] = {
    {"BreakAfterEveryTag", u"<a><b>", u"<a>\r\n<b>\r\n"},
    {"SemicolonSpaceBecomesBreak", u"a; b", u"a;\r\nb"},
    {"GreaterThanInTextBreaksToo", u"x > y", u"x >\r\n y"},
    {"ExistingBreakAfterTagIsDoubled", u"<a>\r\nb", u"<a>\r\n\r\nb"},
    {"Empty", u"", u""},
};

} // namespace

TEST_P(Compress, Row)
{
    EXPECT_EQ(HtmlCompression::compress(QString::fromUtf16(GetParam().input)),
              QString::fromUtf16(GetParam().expected));
}
INSTANTIATE_TEST_SUITE_P(Table, Compress, ::testing::ValuesIn(kCompressCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_P(Decompress, Row)
{
    EXPECT_EQ(HtmlCompression::decompress(QString::fromUtf16(GetParam().input)),
              QString::fromUtf16(GetParam().expected));
}
INSTANTIATE_TEST_SUITE_P(Table, Decompress, ::testing::ValuesIn(kDecompressCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(HtmlCompression, DecompressingTwiceAddsASecondBreak)
{
    const QString once = HtmlCompression::decompress(QStringLiteral("<p>a; b</p>"));
    EXPECT_EQ(once, QStringLiteral("<p>\r\na;\r\nb</p>\r\n"));
    // Decompression is not idempotent: every run adds another break after each tag.
    EXPECT_EQ(HtmlCompression::decompress(once), QStringLiteral("<p>\r\n\r\na;\r\nb</p>\r\n\r\n"));
}

TEST(HtmlCompression, CompressThenDecompressDoesNotRestoreTheText)
{
    const QString page = QStringLiteral("<p>\r\n  a\r\n</p>\r\n");
    // The round trip loses the original layout, so decompressing does not reverse a compression.
    EXPECT_NE(HtmlCompression::decompress(HtmlCompression::compress(page)), page);
}

TEST(HtmlCompression, ReplacementIsNotSearchedAgainInTheSamePass)
{
    // Each pass scans the input once and never rescans inserted text: "aaa" with a→aa gives six
    // a's, and "aaaa" with aa→a gives two, not one.
    EXPECT_EQ(HtmlCompression::replaceAll(QStringLiteral("aaa"), u"a", u"aa"), QStringLiteral("aaaaaa"));
    EXPECT_EQ(HtmlCompression::replaceAll(QStringLiteral("aaaa"), u"aa", u"a"), QStringLiteral("aa"));
}
