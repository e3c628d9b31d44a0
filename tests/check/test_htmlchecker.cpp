/*
 * Tests checkHtml and columnToIndex. Each table case wraps a body in a fixed head and tail, runs
 * the checker at an accessibility level, and looks for findings by severity, line and part of the
 * message; clean cases must produce none. Further tests cover the order of findings, tidied output
 * with indentation and XHTML, errors that stop the tidied text, and charset declarations that must
 * survive tidying.
 */
#include "check/htmlchecker.h"
#include "platform/cp1250.h"

#include <gtest/gtest.h>

namespace {

const char kHead[] = "<!DOCTYPE html>\n<html lang=\"cs\"><head><meta charset=\"utf-8\"><title>t</title></head><body>\n";
const char kTail[] = "</body></html>\n";

QString page(const char *body)
{
    return QString::fromUtf8(kHead) + QString::fromUtf8(body) + QString::fromUtf8(kTail);
}

struct Expected
{
    FindingSeverity severity;
    int line;
    const char *messagePart;
};

struct CheckCase
{
    const char *name;
    QString text;
    int accessibility;
    std::vector<Expected> expected; // each must be among the findings
    bool clean;                      // no finding at all
};

std::vector<CheckCase> cases()
{
    return {
        {"DivNeverClosed", page("<div>text\n<p>x</p>\n"), 0, {{FindingSeverity::Warning, 3, "missing </div>"}}, false},
        {"UnknownAttribute", page("<p foo=\"1\">x</p>\n"), 0, {{FindingSeverity::Warning, 3, "proprietary attribute \"foo\""}}, false},
        {"ImageWithoutAltAtAccessibilityOne", page("<p><img src=\"a.png\"></p>\n"), 1,
         {{FindingSeverity::Accessibility, 3, "missing 'alt' text"}}, false},
        {"CleanHtml5Page", page("<p>Ahoj</p>\n"), 0, {}, true},
        {"CzechUtf8", page("<p>Žluťoučký kůň úpěl</p>\n<div>ďábelské ódy\n"), 0,
         {{FindingSeverity::Warning, 4, "missing </div>"}}, false},
        {"CzechFromWindows1250", Cp1250::decode(Cp1250::encode(page("<p>Žluťoučký kůň úpěl</p>\n<div>ďábelské ódy\n"))), 0,
         {{FindingSeverity::Warning, 4, "missing </div>"}}, false},
        {"CrLfLineEnds", page("<p>a</p>\n<p>b</p>\n<div>c\n").replace(QStringLiteral("\n"), QStringLiteral("\r\n")), 0,
         {{FindingSeverity::Warning, 5, "missing </div>"}}, false},
        {"UnknownElementIsAnError", page("<foo>x</foo>\n"), 0, {{FindingSeverity::Error, 3, "<foo> is not recognized"}}, false},
    };
}

class HtmlCheckerTable : public ::testing::TestWithParam<CheckCase>
{
};

TEST_P(HtmlCheckerTable, Findings)
{
    const CheckCase &c = GetParam();
    HtmlCheckOptions options;
    options.accessibility = c.accessibility;
    const HtmlCheckResult result = checkHtml(c.text, options);
    // value(0) returns a default finding on an empty list, so the message can be printed without
    // indexing past the end.
    if (c.clean)
        EXPECT_TRUE(result.findings.isEmpty()) << result.findings.value(0).message.toStdString();
    for (const Expected &e : c.expected) {
        // A case passes when some finding matches; extra findings are allowed unless the case is
        // marked clean.
        const bool found = std::any_of(result.findings.begin(), result.findings.end(), [&e](const HtmlFinding &f) {
            return f.severity == e.severity && f.line == e.line && f.message.contains(QString::fromUtf8(e.messagePart));
        });
        EXPECT_TRUE(found) << e.messagePart;
    }
    EXPECT_FALSE(result.produced); // only asked to check
}

// Each instance is named after its case's name.
INSTANTIATE_TEST_SUITE_P(Documents, HtmlCheckerTable, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<CheckCase> &info) { return std::string(info.param.name); });

TEST(HtmlChecker, FindingsComeInDocumentOrder)
{
    HtmlCheckOptions options;
    options.accessibility = 1;
    const HtmlCheckResult r = checkHtml(page("<div>x\n<p foo=\"1\"><img src=\"a.png\"></p>\n"), options);
    ASSERT_GE(r.findings.size(), 2);
    for (int i = 1; i < r.findings.size(); ++i) {
        const HtmlFinding &a = r.findings[i - 1];
        const HtmlFinding &b = r.findings[i];
        EXPECT_TRUE(a.line < b.line || (a.line == b.line && a.column <= b.column));
    }
}

TEST(HtmlChecker, TidyClosesAndIndents)
{
    HtmlCheckOptions options;
    options.indentSpaces = 3;
    // The third argument asks for the tidied text as well as the findings.
    const HtmlCheckResult r = checkHtml(page("<div><p>žluťoučký\n"), options, true);
    ASSERT_TRUE(r.produced);
    EXPECT_TRUE(r.tidied.contains(QStringLiteral("</div>")));
    // With three spaces per indent, the div's line starts with six spaces, which is two levels.
    EXPECT_TRUE(r.tidied.contains(QStringLiteral("\n      <div>\n")));
    EXPECT_TRUE(r.tidied.contains(QStringLiteral("žluťoučký")));
    // The tidied text contains no CR at all.
    EXPECT_FALSE(r.tidied.contains(u'\r'));
}

TEST(HtmlChecker, XhtmlOutputClosesEmptyElements)
{
    HtmlCheckOptions options;
    options.xhtml = true;
    const HtmlCheckResult r = checkHtml(page("<p>a<br>b</p>\n"), options, true);
    ASSERT_TRUE(r.produced);
    EXPECT_TRUE(r.tidied.contains(QStringLiteral("<br />")));
}

TEST(HtmlChecker, ErrorsStopTheTidiedText)
{
    // An unknown element is an error, so nothing is produced and the tidied text stays empty.
    const HtmlCheckResult r = checkHtml(page("<foo>x</foo>\n"), HtmlCheckOptions{}, true);
    EXPECT_FALSE(r.produced);
    EXPECT_TRUE(r.tidied.isEmpty());
    EXPECT_FALSE(r.findings.isEmpty());
}

TEST(HtmlChecker, ColumnCountsTabsToTheirStopAndLettersAsOne)
{
    // Indexes: 0 is the tab, 1 is ž, 2 to 4 are <b>, 5 and 6 are the emoji's surrogate pair, 7 is
    // x. Columns start at 1 and the tab reaches stop 9.
    const QString line = QStringLiteral("\tž<b>") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("x");
    EXPECT_EQ(columnToIndex(line, 1), 0);
    EXPECT_EQ(columnToIndex(line, 9), 1);  // after the tab
    EXPECT_EQ(columnToIndex(line, 10), 2); // after "ž"
    EXPECT_EQ(columnToIndex(line, 13), 5); // after "<b>"
    EXPECT_EQ(columnToIndex(line, 14), 7); // the emoji is one column, two UTF-16 units
    // Any column past the end gives the string's length, 8.
    EXPECT_EQ(columnToIndex(line, 99), line.size());
}

} // namespace

// The checker reads the text as UTF-8 and would say so in the page; each declaration keeps
// the name the author wrote, whichever form it takes.
TEST(HtmlChecker, TidyKeepsEachCharsetDeclarationAsWritten)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1250\">"),
         QStringLiteral("charset=windows-1250")},
        {QStringLiteral("<meta charset=\"iso-8859-2\">"), QStringLiteral("iso-8859-2")},
    };
    for (const auto &[meta, kept] : cases) {
        SCOPED_TRACE(meta.toStdString());
        // Each declared charset differs from the UTF-8 the checker reads, and tidy must keep the
        // name in the form it was written.
        const QString text = QStringLiteral("<!DOCTYPE html>\n<html lang=\"cs\"><head>") + meta
                             + QStringLiteral("<title>t</title></head><body>\n<div><p>žluťoučký\n");
        const HtmlCheckResult r = checkHtml(text, HtmlCheckOptions{}, true);
        ASSERT_TRUE(r.produced);
        EXPECT_TRUE(r.tidied.contains(kept)) << r.tidied.toStdString();
        EXPECT_FALSE(r.tidied.contains(QStringLiteral("utf-8"), Qt::CaseInsensitive)) << r.tidied.toStdString();
    }
}
