/*
 * Checks how go-to-line text becomes a line and column clamped to the document, and how the indent
 * helpers shift whole lines by one level.
 */
#include "editor/gotoline.h"
#include "editor/lineindent.h"

#include <gtest/gtest.h>

namespace {

// One parse row: the typed text, the expected ok flag, line and column, and whether a refusal
// comes with a message.
struct ParseRow
{
    const char *typed;
    bool ok;
    int line;
    int column;
    bool message; // a refusal is explained
};

// A document of 500 lines.
const ParseRow kRows[] = {
    {"412", true, 412, 1, false},
    {"  412  ", true, 412, 1, false},
    {"412:7", true, 412, 7, false},
    {"1", true, 1, 1, false},
    {"500", true, 500, 1, false},
    {"501", true, 500, 1, false},
    {"99999999999", true, 500, 1, false},
    {"99999999999999999999999999", true, 500, 1, false},
    {"0", true, 1, 1, false},
    {"-5", true, 1, 1, false},
    {"+3", true, 3, 1, false},
    {"12:0", true, 12, 1, false},
    {"12:-4", true, 12, 1, false},
    {"", false, 1, 1, false},
    {"   ", false, 1, 1, false},
    {"abc", false, 1, 1, true},
    {"12abc", false, 1, 1, true},
    {"12:x", false, 1, 1, true},
    {":5", false, 1, 1, true},
    {"1 2", false, 1, 1, true},
    {"-", false, 1, 1, true},
};

// Line and column are compared only for accepted rows. For example, "501" and an overflowing
// number clamp to 500, "0" and "-5" clamp to 1, and blank text is refused without a message.
TEST(GoToLine, ParseTable)
{
    for (const ParseRow &row : kRows) {
        SCOPED_TRACE(row.typed);
        const GoToLine::Target t = GoToLine::parse(QString::fromUtf8(row.typed), 500);
        EXPECT_EQ(t.ok, row.ok);
        EXPECT_EQ(!t.message.isEmpty(), row.message);
        if (row.ok) {
            EXPECT_EQ(t.line, row.line);
            EXPECT_EQ(t.column, row.column);
        }
    }
}

TEST(GoToLine, EmptyDocumentStillHasLineOne)
{
    const GoToLine::Target t = GoToLine::parse(QStringLiteral("7"), 0);
    EXPECT_TRUE(t.ok);
    EXPECT_EQ(t.line, 1);
}

TEST(LineIndent, LeadingWhitespaceAndShifts)
{
    // Mixed spaces and tabs are kept up to the first other character.
    EXPECT_EQ(LineIndent::leadingWhitespace(QStringLiteral(" \t  x  y")), QStringLiteral(" \t  "));
    EXPECT_EQ(LineIndent::leadingWhitespace(QStringLiteral("x")), QString());
    const QStringList lines{QStringLiteral("a"), QString(), QStringLiteral("\tb"), QStringLiteral("      c")};
    EXPECT_EQ(LineIndent::indented(lines),
              (QStringList{QStringLiteral("\ta"), QString(), QStringLiteral("\t\tb"), QStringLiteral("\t      c")}));
    // Unindent removes one leading tab, or four spaces, so six spaces leave two; empty lines stay
    // empty both ways.
    EXPECT_EQ(LineIndent::unindented(lines),
              (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b"), QStringLiteral("  c")}));
}

TEST(LineIndent, SelectionEndingAtALineStartLeavesThatLine)
{
    // With the fourth argument true and the third 0, the last line drops by one, from 5 to 4. A
    // nonzero third argument, or false, keeps it.
    const auto r = LineIndent::selectedLines(2, 5, 0, true);
    EXPECT_EQ(r.first, 2);
    EXPECT_EQ(r.last, 4);
    const auto caretOnly = LineIndent::selectedLines(3, 3, 0, false);
    EXPECT_EQ(caretOnly.first, 3);
    EXPECT_EQ(caretOnly.last, 3);
    const auto midLine = LineIndent::selectedLines(2, 5, 3, true);
    EXPECT_EQ(midLine.last, 5);
}

} // namespace
