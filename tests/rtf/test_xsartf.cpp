/*
 * Drives the XSARTF reader through its two callbacks and checks the exact sequence of token and
 * section events it raises. In section mode, groups are split into brace, control-word, hex-escape
 * and text tokens. In document mode, each group is reported as one section when it closes, with
 * its inner groups and singly reported tokens taken out. Further tests check that failures return
 * false with one message box, that events raised before a failure remain, that a handler can stop
 * the reading, and how token boundaries are found.
 */
#include "rtf/xsartf.h"

#include "support/fakeservices.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// One raised callback; the cases use kind 0 for an opening brace, 1 for a closing brace, 2 for a
// control word, 3 for a hex escape and 4 for text.
struct Event
{
    QString text;
    int kind; // token kind, or -1 for a section
    bool operator==(const Event &o) const { return text == o.text && kind == o.kind; }
};

std::ostream &operator<<(std::ostream &os, const Event &e)
{
    return os << "(" << e.text.toStdString() << ", " << e.kind << ")";
}

struct ReadResult
{
    bool result = false;
    std::vector<Event> events;
};

// Wires both callbacks to append to one list, so tokens and sections interleave in the order they
// are raised; OpenRTF is called before Start.
ReadResult read(const QString &rtf, bool sectionMode)
{
    ReadResult run;
    XSARTF reader;
    reader.setSection(sectionMode);
    reader.OnNextToken = [&](const QString &t, qint32 k) { run.events.push_back({t, k}); };
    reader.OnNextSection = [&](const QString &s) { run.events.push_back({s, -1}); };
    reader.OpenRTF(rtf);
    run.result = reader.Start();
    return run;
}

const int Section = -1;

struct Case
{
    const char *name;
    QString rtf;
    bool sectionMode;
    std::vector<Event> expected;
};

class XsartfTokens : public ::testing::TestWithParam<Case> {};

TEST_P(XsartfTokens, ReportsTokensAndSectionsInTextOrder)
{
    ScopedFakeServices fake;
    const Case &c = GetParam();
    const ReadResult run = read(c.rtf, c.sectionMode);
    EXPECT_TRUE(run.result);
    EXPECT_EQ(run.events, c.expected);
    EXPECT_TRUE(fake->messages.isEmpty());
}

// In document mode an inner group is reported before the group that encloses it, and tokens after
// an inner group are reported singly. Control words are lower-cased and keep a trailing semicolon,
// and the blanks after an opening brace stay in its token. A backslash before a brace does not
// escape it. In BulletNormalised, the \'b7\tab after \pard raises nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, XsartfTokens,
    ::testing::Values(
        Case{"ParThenText", "\\par Hello", true, {{"\\par", 2}, {"Hello", 4}}},
        Case{"HexEscape", "\\'e9", true, {{"\\'e9", 3}}},
        Case{"ApostropheInText", "don't", true, {{"don't", 4}}},
        Case{"GroupInDocumentMode", "{\\b bold}", false, {{"{\\b bold}", Section}}},
        Case{"GroupInSectionMode", "{\\b bold}", true,
             {{"{", 0}, {"\\b", 2}, {"bold", 4}, {"}", 1}}},
        Case{"TextAcrossLineBreak", "ab\r\ncd", true, {{"ab\r\ncd", 4}}},
        Case{"EscapedBrace", "\\{", true, {{"\\", 2}, {"{", 0}}},
        Case{"TextBeforeAnyBrace", "abc{\\x}", false, {{"abc", 4}, {"{\\x}", Section}}},
        Case{"UpperCaseWord", "\\PAR x", true, {{"\\par", 2}, {"x", 4}}},
        Case{"BraceWithBlanks", "{ \r\n\\b}", true, {{"{ \r\n", 0}, {"\\b", 2}, {"}", 1}}},
        Case{"ColourTableWordKeepsSemicolon", "\\red1\\green2\\blue3;", true,
             {{"\\red1", 2}, {"\\green2", 2}, {"\\blue3;", 2}}},
        Case{"FontTableInnerGroupsFirst",
             "{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times;}}", false,
             {{"{\\f0\\fswiss Arial;}", Section},
              {"{\\f1\\froman Times;}", Section},
              {"{\\fonttbl}", Section}}},
        Case{"TokensAfterInnerGroupReportedSingly", "{\\rtf1{\\x}\\pard Hi}", false,
             {{"{\\x}", Section}, {"\\pard", 2}, {"Hi", 4}, {"{\\rtf1}", Section}}},
        Case{"BulletNormalised", "\\par {\\pntext\\f3\\'B7\\tab}\\pard\\'b7\\tab x", true,
             {{"\\par", 2}, {"{", 0}, {"\\pntext", 2}, {"\\f3", 2}, {"\\'B7", 3}, {"\\tab", 2},
              {"}", 1}, {"\\pard", 2}, {"x", 4}}},
        Case{"TruncatedHexEscapeAtEnd", "a\\'e", true, {{"a", 4}, {"\\'e", 3}}},
        Case{"BackslashSpaceNotEnded", "\\ ab c", true, {{"\\ ab", 2}, {"c", 4}}}),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

// Without OpenRTF there is nothing to read, so Start returns false without showing a message.
TEST(Xsartf, StartBeforeOpenReturnsFalseAndRaisesNothing)
{
    ScopedFakeServices fake;
    XSARTF reader;
    int events = 0;
    reader.OnNextToken = [&](const QString &, qint32) { ++events; };
    EXPECT_FALSE(reader.Start());
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(fake->messages.isEmpty());
}

TEST(Xsartf, FailuresShowTheMessageAndReturnFalse)
{
    const QString message = QStringLiteral(
        "Soubor je:  velký, nestandardní RTF nebo došlo k jiné chybě!!!\r\n"
        "Omlouvámse tento soubor nelze převést na HTML kód.");
    // One level deeper than XSARTF::MaxGroupDepth but balanced, so only the depth limit can make
    // it fail; the other two inputs close one brace too many and one too few.
    const QString deep = QString(XSARTF::MaxGroupDepth + 1, u'{') + QString(XSARTF::MaxGroupDepth + 1, u'}');
    for (const QString &rtf : {QStringLiteral("{a}}"), QStringLiteral("{\\rtf1 {\\b x}"), deep}) {
        ScopedFakeServices fake;
        const ReadResult run = read(rtf, false);
        EXPECT_FALSE(run.result) << rtf.left(20).toStdString();
        ASSERT_EQ(fake->messages.size(), 1);
        EXPECT_EQ(fake->messages[0].text, message);
        EXPECT_EQ(fake->messages[0].title, QStringLiteral("Lantora Web"));
        EXPECT_EQ(fake->messages[0].buttons, Services::Buttons::Ok);
    }
}

// The stray closing brace after y fails the reading, yet the section and text raised before it are
// not withdrawn, and z is never reported.
TEST(Xsartf, EventsBeforeTheFailureStayRaised)
{
    ScopedFakeServices fake;
    const ReadResult run = read("{\\x}y}z", false);
    EXPECT_FALSE(run.result);
    EXPECT_EQ(run.events, (std::vector<Event>{{"{\\x}", Section}, {"y", 4}}));
}

// RaiseError called from inside a handler stops the reading at once, so \c is never seen, and the
// same single message is shown.
TEST(Xsartf, HandlerErrorEndsTheReading)
{
    ScopedFakeServices fake;
    XSARTF reader;
    reader.setSection(true);
    QStringList seen;
    reader.OnNextToken = [&](const QString &t, qint32) {
        seen << t;
        if (t == "\\stop")
            reader.RaiseError();
    };
    reader.OpenRTF("\\a\\stop\\c");
    EXPECT_FALSE(reader.Start());
    EXPECT_EQ(seen, (QStringList{"\\a", "\\stop"}));
    EXPECT_EQ(fake->messages.size(), 1);
}

// A section's text, read again in section mode, splits into its tokens; the font name keeps its
// inner space and its semicolon.
TEST(Xsartf, SectionReadAgainSplitsIntoTheSameTokens)
{
    ScopedFakeServices fake;
    const ReadResult doc = read("{\\f0\\fcharset238 Arial CE;}", false);
    ASSERT_EQ(doc.events.size(), 1u);
    const ReadResult again = read(doc.events[0].text, true);
    EXPECT_EQ(again.events, (std::vector<Event>{{"{", 0}, {"\\f0", 2}, {"\\fcharset238", 2},
                                                {"Arial CE;", 4}, {"}", 1}}));
}

// Positions passed and returned are 1-based, and the end is the token's last character, inclusive.
TEST(Xsartf, GetTokenEndFollowsTheRules)
{
    XSARTF reader;
    reader.OpenRTF("\\b bold\\'e9}x");
    EXPECT_EQ(reader.GetTokenEnd(1), 3);  // "\b " with its delimiter
    EXPECT_EQ(reader.GetTokenEnd(4), 7);  // "bold"
    EXPECT_EQ(reader.GetTokenEnd(8), 11); // "\'e9"
    EXPECT_EQ(reader.GetTokenEnd(12), 12); // "}"
    // CleanToken strips the blanks and line break around a token.
    EXPECT_EQ(XSARTF::CleanToken(u" \\par\r\n"), QStringLiteral("\\par"));
}

} // namespace
