/*
 * Checks DocumentSearch against an in-memory SearchTarget whose text, selection and change
 * counters the tests read back after each call. Table-driven suites feed plain, regular-expression
 * and replace-all cases, and each row names its text, its caret or selection and the results of
 * successive searches. Plain searches go through a SearchState whose find() or replace() view
 * carries the text, case flag, direction and restart flag. The state must record where each search
 * landed and clear the restart flag. Separate tests cover replacing the selection before the next
 * search, the regexFor factory and the failure messages SearchState builds.
 */
#include "editor/documentsearch.h"
#include "editor/searchtarget.h"
#include "editor/textsearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A text with a selection, split into lines at CR LF the way the document's control is.
class StringTarget : public SearchTarget
{
public:
    // The selection starts at selStart and covers selLength characters; a plain caret has length
    // 0.
    explicit StringTarget(const QString &text, qint64 selStart = 0, qint64 selLength = 0)
        : m_text(text), m_selStart(selStart), m_selLength(selLength)
    {
    }

    // There is one more line than there are CR LF pairs, so text without a break, empty text
    // included, has one line.
    int lineCount() const override { return int(m_text.count(QStringLiteral("\r\n"))) + 1; }
    int lineOf(qint64 position) const override
    {
        return int(QStringView(m_text).left(std::min<qint64>(position, m_text.size()))
                       .count(QStringLiteral("\r\n")));
    }
    qint64 lineStart(int line) const override
    {
        qint64 at = 0;
        for (int i = 0; i < line; ++i)
            at = m_text.indexOf(QStringLiteral("\r\n"), at) + 2;
        return at;
    }
    QString lineText(int line) const override
    {
        const qint64 start = lineStart(line);
        // A negative index means the line is the last, so mid takes the rest of the text.
        const qint64 end = m_text.indexOf(QStringLiteral("\r\n"), start);
        return m_text.mid(start, end < 0 ? -1 : end - start);
    }
    qint64 textLength() const override { return m_text.size(); }
    qint64 selStart() const override { return m_selStart; }
    qint64 selLength() const override { return m_selLength; }
    void select(qint64 start, qint64 length) override
    {
        m_selStart = start;
        m_selLength = length;
    }
    void replace(qint64 position, qint64 length, const QString &text) override
    {
        // A replacement leaves a caret right after the inserted text and counts as one change, and
        // the replace tests compare that count with their expected number of replacements.
        m_text.replace(position, length, text);
        select(position + text.size(), 0);
        ++changes;
    }
    // Counted so the replace-all tests can check that the work is wrapped in exactly one batch and
    // that the batch is also ended.
    void beginBatch() override { ++batches; }
    void endBatch() override { ++batchesEnded; }

    const QString &text() const { return m_text; }
    int changes = 0;
    int batches = 0;
    int batchesEnded = 0;

private:
    QString m_text;
    qint64 m_selStart;
    qint64 m_selLength;
};

// A window opened over the text (a fresh search), then the searches F3 repeats.
struct SearchRow
{
    // Used both to print a failing row and, through the suite's name generator, as the test name.
    const char *name;
    QString text;
    // Becomes selStart, with a zero-length selection.
    qint64 caret;
    QString needle;
    // Nonzero asks for case to match.
    int matchCase;
    // 1 searches towards the end of the text, 0 towards the start.
    int direction;
    std::vector<qint64> found; // start selected by each search in turn, -1: not found
};

// gtest calls this to print a failing row by its name instead of its bytes.
void PrintTo(const SearchRow &r, std::ostream *os) { *os << r.name; }

class Search : public ::testing::TestWithParam<SearchRow> {};

// Puts the needle at position 40000, beyond 32767, the largest signed 16-bit value.
const QString kLong = QString(40000, QLatin1Char('x')) + QStringLiteral("jehla");

// In ForwardThenRepeatThenNothingMore the first search from 0 finds 0, the repeat starts past it
// and finds 3, and the third reports nothing rather than starting over at the top.
const SearchRow kSearchRows[] = {
    {"ForwardThenRepeatThenNothingMore", "abcabc", 0, "abc", 0, 1, {0, 3, -1}},
    {"WithoutCaseUpperFindsLower", "xabc", 0, "ABC", 0, 1, {1}},
    {"MatchCaseUpperMissesLower", "xabc", 0, "ABC", 1, 1, {-1}},
    {"CzechLettersIgnoreCase", QStringLiteral("Příliš žluťoučký kůň"), 0, QStringLiteral("ŽLUŤOUČKÝ"), 0, 1, {7}},
    {"CzechLettersWithCase", QStringLiteral("Příliš žluťoučký kůň"), 0, QStringLiteral("ŽLUŤOUČKÝ"), 1, 1, {-1}},
    {"FreshBackwardFindsOneBeforeCaret", "ab", 2, "b", 0, 0, {1}},
    {"BackwardRepeatsTowardsStart", "abab", 4, "ab", 0, 0, {2, 0, -1}},
    {"BackwardFromStartFindsNothing", "ab", 0, "a", 0, 0, {-1}},
    {"FreshForwardIncludesCaret", "foo bar foo", 8, "foo", 0, 1, {8, -1}},
    {"BreakInNeedleSpansLines", "a\r\nb\r\nc", 0, "a\r\nb", 0, 1, {0, -1}},
    {"LoneLfInNeedleIsALineBreak", "a\r\nb\r\nc", 0, "b\nc", 0, 1, {3}},
    {"BareBreaksOneByOne", "a\r\nb\r\nc", 0, "\r\n", 0, 1, {1, 4, -1}},
    {"BreaksBackward", "a\r\nb\r\nc", 7, "\r\n", 0, 0, {4, 1, -1}},
    {"ThreeLineNeedleCaseless", "x\r\nAb\r\nCD\r\nef", 0, "b\r\ncd\r\nE", 0, 1, {4}},
    {"NeedleLongerThanText", "ab", 0, "abc", 0, 1, {-1}},
    {"PastShortIntegers", kLong, 0, "jehla", 0, 1, {40000, -1}},
    {"PastShortIntegersBackward", kLong, kLong.size(), "jehla", 0, 0, {40000, -1}},
};

} // namespace

TEST_P(Search, Row)
{
    const SearchRow &row = GetParam();
    StringTarget target(row.text, row.caret);
    SearchState state;
    state.FindString = row.needle;
    state.FindMatchCase = row.matchCase;
    state.FindDirection = row.direction;
    // The restart flag marks the first search of a window, which may match at the caret itself, as
    // FreshForwardIncludesCaret expects at 8.
    state.FindRestart = true;
    DocumentSearch search(target);
    for (size_t i = 0; i < row.found.size(); ++i) {
        // Kept so a failed search can be checked to leave both the start and the length untouched.
        const qint64 before = target.selStart();
        const qint64 beforeLength = target.selLength();
        const bool found = search.search(state.find());
        SCOPED_TRACE(i);
        EXPECT_EQ(found, row.found[i] >= 0);
        if (row.found[i] >= 0) {
            EXPECT_EQ(target.selStart(), row.found[i]);
            // The needle's breaks are normalized before measuring, so the lone LF in "b\nc" counts
            // as the two characters of the CR LF it matched, giving length 4.
            EXPECT_EQ(target.selLength(), TextSearch::normalizedBreaks(row.needle).size());
        } else {
            EXPECT_EQ(target.selStart(), before) << "a failed search leaves the selection";
            EXPECT_EQ(target.selLength(), beforeLength);
        }
        // After each search, hit or miss, the state records the selection start and drops the
        // restart flag, so later searches count as repeats.
        EXPECT_EQ(state.FindLastStart, target.selStart());
        EXPECT_FALSE(state.FindRestart);
    }
}
INSTANTIATE_TEST_SUITE_P(Table, Search, ::testing::ValuesIn(kSearchRows),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(DocumentSearch, MovedCaretStartsAtTheCaretItself)
{
    StringTarget target(QStringLiteral("aXaXa"));
    SearchState state;
    state.FindString = QStringLiteral("a");
    state.FindDirection = 1;
    state.FindRestart = true;
    DocumentSearch search(target);
    ASSERT_TRUE(search.search(state.find()));
    EXPECT_EQ(target.selStart(), 0);
    // After the first hit the caret is moved by hand to 4, and the next search must accept the
    // occurrence starting right there.
    target.select(4, 0);
    ASSERT_TRUE(search.search(state.find()));
    EXPECT_EQ(target.selStart(), 4) << "an occurrence at the new caret is found";
}

TEST(DocumentSearch, FindAndReplaceKeepTheirOwnState)
{
    StringTarget target(QStringLiteral("ab ab"));
    SearchState state;
    state.FindString = QStringLiteral("ab");
    state.FindDirection = 1;
    state.ReplaceString = QStringLiteral("b");
    state.ReplaceDirection = 1;
    DocumentSearch search(target);
    // find() and replace() read separate fields, so a replace search for "b" that lands on 1 sets
    // ReplaceLastStart and leaves FindLastStart at 0.
    ASSERT_TRUE(search.search(state.replace()));
    EXPECT_EQ(target.selStart(), 1);
    EXPECT_EQ(state.ReplaceLastStart, 1);
    EXPECT_EQ(state.FindLastStart, 0);
}

TEST(DocumentSearch, ReplaceSelectionThenFindNext)
{
    // F8 replaces whatever is selected, then selects the next occurrence.
    StringTarget target(QStringLiteral("zz ab ab"), 0, 2);
    SearchState state;
    state.ReplaceString = QStringLiteral("ab");
    state.ReplaceWith = QStringLiteral("xy");
    state.ReplaceDirection = 1;
    state.ReplaceLastStart = 0;
    DocumentSearch search(target);
    // The selected "zz" is replaced although it is not "ab", giving "xy ab ab" with the caret at
    // 2; the search then finds 3, and after the second replacement the caret at 5 leads to 6.
    search.replaceSelection(state.ReplaceWith, state.ReplaceDirection);
    EXPECT_EQ(target.text(), QStringLiteral("xy ab ab"));
    ASSERT_TRUE(search.search(state.replace()));
    EXPECT_EQ(target.selStart(), 3);
    search.replaceSelection(state.ReplaceWith, state.ReplaceDirection);
    ASSERT_TRUE(search.search(state.replace()));
    EXPECT_EQ(target.selStart(), 6);
    EXPECT_EQ(target.changes, 2) << "each replacement is one change";
}

TEST(DocumentSearch, ReplacingTowardsTheStartSkipsTheNewText)
{
    StringTarget target(QStringLiteral("a a a"), 4, 1);
    SearchState state;
    state.ReplaceString = QStringLiteral("a");
    state.ReplaceWith = QStringLiteral("aa");
    state.ReplaceDirection = 0;
    DocumentSearch search(target);
    // Replacing the a at 4 gives "a a aa" with the caret after the new text at 6. The backward
    // search must skip the two a characters just inserted and find 2, then 0, which leaves the
    // first a unreplaced.
    search.replaceSelection(state.ReplaceWith, state.ReplaceDirection);
    ASSERT_TRUE(search.search(state.replace()));
    EXPECT_EQ(target.selStart(), 2);
    search.replaceSelection(state.ReplaceWith, state.ReplaceDirection);
    ASSERT_TRUE(search.search(state.replace()));
    EXPECT_EQ(target.selStart(), 0);
    EXPECT_EQ(target.text(), QStringLiteral("a aa aa"));
}

TEST(DocumentSearch, EmptySearchTextFindsNothing)
{
    StringTarget target(QStringLiteral("abc"), 1, 1);
    SearchState state;
    state.FindDirection = 1;
    DocumentSearch search(target);
    // An empty needle fails without moving the selection at 1.
    EXPECT_FALSE(search.search(state.find()));
    EXPECT_EQ(target.selStart(), 1);
    // With an empty needle, replaceAll reports zero replacements.
    EXPECT_EQ(search.replaceAll(QString(), QStringLiteral("x"), false), 0);
    EXPECT_EQ(target.text(), QStringLiteral("abc")) << "not even the selection is replaced";
}

namespace {

struct ReplaceAllRow
{
    const char *name;
    QString text;
    qint64 selStart;
    qint64 selLength;
    QString find;
    QString with;
    // Passed straight to the case argument of replaceAll.
    bool matchCase;
    QString expected;
    // The expected replacement count, which is also the expected number of changes on the target.
    qint64 count;
};

void PrintTo(const ReplaceAllRow &r, std::ostream *os) { *os << r.name; }

class ReplaceAll : public ::testing::TestWithParam<ReplaceAllRow> {};

// ReplacementHoldingTheSearchEnds counts 3 because a replacement's own text is not searched again,
// so "aaa" becomes six a characters. SelectionReplacedFirstWhateverItHolds turns the selected "-"
// into "z" before the single y is replaced, for a count of 2.
const ReplaceAllRow kReplaceAllRows[] = {
    {"EveryOccurrence", "xaxa", 0, 0, "a", "b", false, "xbxb", 2},
    {"OccurrenceAtTheVeryStart", "axa", 0, 0, "a", "b", false, "bxb", 2},
    {"ReplacementHoldingTheSearchEnds", "aaa", 0, 0, "a", "aa", false, "aaaaaa", 3},
    {"ReplacementHoldingItLater", "ab", 0, 0, "b", "bb", false, "abb", 1},
    {"CzechCaseless", QStringLiteral("ŽLUŤOUČKÝ kůň, žluťoučký"), 0, 0, QStringLiteral("žluťoučký"), "x", false, QStringLiteral("x kůň, x"), 2},
    {"MatchCase", "Aa", 0, 0, "a", "b", true, "Ab", 1},
    {"SelectionReplacedFirstWhateverItHolds", "x-y", 1, 1, "y", "z", false, "xzz", 2},
    {"ReplacedSelectionNotReplacedAgain", "aaa", 0, 1, "a", "aa", false, "aaaaaa", 3},
    {"AcrossLines", "a\r\nb\r\na\r\nb", 0, 0, "a\nb", "c", false, "c\r\nc", 2},
    {"Removing", "a-b-c", 0, 0, "-", "", false, "abc", 2},
    {"NothingFound", "abc", 0, 0, "x", "y", false, "abc", 0},
};

} // namespace

TEST_P(ReplaceAll, Row)
{
    const ReplaceAllRow &row = GetParam();
    StringTarget target(row.text, row.selStart, row.selLength);
    DocumentSearch search(target);
    EXPECT_EQ(search.replaceAll(row.find, row.with, row.matchCase), row.count);
    EXPECT_EQ(target.text(), row.expected);
    EXPECT_EQ(target.changes, row.count) << "each replacement is one change";
    // Every row, NothingFound included, opens and closes exactly one batch.
    EXPECT_EQ(target.batches, 1);
    EXPECT_EQ(target.batchesEnded, 1);
}
INSTANTIATE_TEST_SUITE_P(Table, ReplaceAll, ::testing::ValuesIn(kReplaceAllRows),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(SearchState, MessagesQuoteTheSearchedText)
{
    // Each message ends with the searched text in double quotes; the rest is fixed wording,
    // compared exactly.
    EXPECT_EQ(SearchState::findFailedText(QStringLiteral("abc")), QStringLiteral("Nelze dále najít \"abc\""));
    EXPECT_EQ(SearchState::replaceFailedText(QStringLiteral("abc")), QStringLiteral("Nelze dále nahrazovat \"abc\""));
    EXPECT_EQ(SearchState::replaceAllDoneText(QStringLiteral("abc")), QStringLiteral("Nelze dále nahradit vše \"abc\""));
}

namespace {

// Regular expressions match within a line; each search in turn selects start and length.
struct RegexRow
{
    const char *name;
    QString text;
    qint64 caret;
    QString pattern;
    int matchCase;
    int direction;
    std::vector<std::pair<qint64, qint64>> found; // {start, length}, {-1, 0}: not found
};

void PrintTo(const RegexRow &r, std::ostream *os) { *os << r.name; }

class RegexSearch : public ::testing::TestWithParam<RegexRow> {};

// In HeadingsInTurn the first line "<h1>a</h1>" is 10 characters and its break 2 more, so the
// second heading starts at 12, and each match selects its 4-character tag. In
// AnchorsAreLineAnchors ^ and $ match at each line, at 3 and 7. In
// BackwardFindsTheLastBeforeTheCaret caret 9 is the text end, and going back finds 7, 3 and 0.
const RegexRow kRegexRows[] = {
    {"HeadingsInTurn", "<h1>a</h1>\r\n<h2>b</h2>", 0, "<h([1-6])>", 0, 1, {{0, 4}, {12, 4}, {-1, 0}}},
    {"LengthFollowsTheMatch", "id=12 id=345", 0, "id=\\d+", 0, 1, {{0, 5}, {6, 6}, {-1, 0}}},
    {"CaselessByDefault", "ABC", 0, "b", 0, 1, {{1, 1}}},
    {"CaseWhenTicked", "ABC", 0, "b", 1, 1, {{-1, 0}}},
    {"BackwardFindsTheLastBeforeTheCaret", "a1 a2\r\na3", 9, "a\\d", 0, 0, {{7, 2}, {3, 2}, {0, 2}, {-1, 0}}},
    {"AnchorsAreLineAnchors", "x\r\nab\r\nab", 0, "^ab$", 0, 1, {{3, 2}, {7, 2}, {-1, 0}}},
    {"LookBehindSeesWhatPrecedesTheCaret", "xa ya", 2, "(?<=y)a", 0, 1, {{4, 1}}},
    {"InvalidFindsNothing", "((", 0, "((", 0, 1, {{-1, 0}}},
};

} // namespace

TEST_P(RegexSearch, Row)
{
    const RegexRow &row = GetParam();
    StringTarget target(row.text, row.caret);
    SearchState state;
    state.FindString = row.pattern;
    state.FindMatchCase = row.matchCase;
    state.FindDirection = row.direction;
    // Nonzero makes the find text a regular expression.
    state.FindRegex = 1;
    state.FindRestart = true;
    DocumentSearch search(target);
    for (size_t i = 0; i < row.found.size(); ++i) {
        SCOPED_TRACE(i);
        const qint64 before = target.selStart();
        EXPECT_EQ(search.search(state.find()), row.found[i].first >= 0);
        // A miss leaves the start where it was; the length is checked only on a hit.
        EXPECT_EQ(target.selStart(), row.found[i].first >= 0 ? row.found[i].first : before);
        if (row.found[i].first >= 0)
            EXPECT_EQ(target.selLength(), row.found[i].second);
    }
}
INSTANTIATE_TEST_SUITE_P(Table, RegexSearch, ::testing::ValuesIn(kRegexRows),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(DocumentSearch, RegexReplaceAllFillsInGroupsAndEndsOnEmptyMatches)
{
    // Each row ends with the count replaceAll must return. In "$$$1" the pair $$ gives a literal $
    // and $1 gives the digit, so "$5" is rebuilt unchanged yet counts once. "x*" matches the empty
    // string before a, before b and at the end, three matches in all, and the sweep still ends.
    struct Row
    {
        QString text, pattern, with, expected;
        qint64 count;
    } rows[] = {
        {"<h1>a</h1>\r\n<h3>b</h3>", "<h([1-6])>", "<h$1 class=\"t\">", "<h1 class=\"t\">a</h1>\r\n<h3 class=\"t\">b</h3>", 2},
        {"stary.htm STARY.htm", "stary\\.htm", "novy.htm", "novy.htm novy.htm", 2},
        {"a-b c-d", "(\\w)-(\\w)", "\\2-\\1", "b-a d-c", 2},
        {"ab\r\ncd", "^", "> ", "> ab\r\n> cd", 2},
        {"ab", "x*", "-", "-a-b-", 3},
        {"$5 a", "\\$(\\d)", "$$$1", "$5 a", 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.pattern.toStdString());
        StringTarget target(row.text);
        QString error;
        // The replacement text is given to regexFor together with the pattern. The result tests
        // false when the pattern does not compile, and the reason is written to error.
        const auto regex = DocumentSearch::regexFor(row.pattern, false, row.with, &error);
        ASSERT_TRUE(regex) << error.toStdString();
        EXPECT_EQ(DocumentSearch(target).replaceAll(*regex), row.count);
        EXPECT_EQ(target.text(), row.expected);
        EXPECT_EQ(target.batches, 1);
    }
}

TEST(DocumentSearch, RegexReplaceSelectionFillsInOnlyWhatTheExpressionFound)
{
    const auto regex = DocumentSearch::regexFor(QStringLiteral("h(\\d)"), false, QStringLiteral("x$1"), nullptr);
    ASSERT_TRUE(regex);
    // The selected "h2" is a match, so $1 is filled in with 2.
    StringTarget found(QStringLiteral("<h2>"), 1, 2);
    DocumentSearch(found).replaceSelection(QStringLiteral("x$1"), 1, &*regex);
    EXPECT_EQ(found.text(), QStringLiteral("<x2>"));

    StringTarget other(QStringLiteral("<h2>"), 0, 1);
    DocumentSearch(other).replaceSelection(QStringLiteral("x$1"), 1, &*regex);
    EXPECT_EQ(other.text(), QStringLiteral("x$1h2>")) << "a selection the expression did not find is replaced as written";

    // Replace all: a selected match is filled in once and not swept again; any other
    // selection stays as it is.
    const auto swap = DocumentSearch::regexFor(QStringLiteral("h(\\d)"), false, QStringLiteral("h$1h$1"), nullptr);
    ASSERT_TRUE(swap);
    // Selection 5 to 7 is the second "h2", which is expanded once to "h2h2"; the sweep then
    // handles only h1, for two replacements in all.
    StringTarget selectedMatch(QStringLiteral("<h1><h2>"), 5, 2);
    EXPECT_EQ(DocumentSearch(selectedMatch).replaceAll(*swap), 2);
    EXPECT_EQ(selectedMatch.text(), QStringLiteral("<h1h1><h2h2>"));
    // The selected x is no match and stays, so only h1 is replaced, one replacement in all.
    StringTarget selectedOther(QStringLiteral("<h1> x"), 5, 1);
    EXPECT_EQ(DocumentSearch(selectedOther).replaceAll(*swap), 1);
    EXPECT_EQ(selectedOther.text(), QStringLiteral("<h1h1> x"));

    QString error;
    // "(a" lacks its closing parenthesis, so no expression is returned and error is filled in.
    EXPECT_FALSE(DocumentSearch::regexFor(QStringLiteral("(a"), false, {}, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Regulární výraz není platný"))) << error.toStdString();
}
