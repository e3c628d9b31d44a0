/*
 * Tests small text helpers on their own. LineBreaks turns every break spelling into CR LF and
 * back. commonEnds measures the shared head and tail of two texts. CrLfPositions converts between
 * model positions, where CR and LF are two characters, and document positions, where a break is
 * one. TextMatch::find applies the whole-word and case rules. StringLines builds the line starts
 * and lengths a document would hold from a CR LF string, so CrLfPositions can work over plain
 * strings.
 */
#include "editor/crlfpositions.h"
#include "editor/linebreaks.h"
#include "editor/textdiff.h"
#include "editor/textmatch.h"

#include <QStringList>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

QString u(const char *utf8)
{
    // Reads the literal as UTF-8 so the Czech and other non-ASCII test text keeps its letters.
    return QString::fromUtf8(utf8);
}

} // namespace

TEST(LineBreaks, EverySpellingBecomesCrLf)
{
    struct Case
    {
        const char *name;
        QString in;
        QString out;
        qsizetype crlf;
        qsizetype other;
        bool firstIsCrlf;
    };
    // crlf counts breaks that were already CR LF, and other counts those rewritten. CR CR LF is a
    // lone CR plus a CR LF, and LF CR is two lone breaks, not a reversed pair. U+2029 and the
    // frame marks U+FDD0 and U+FDD1 count as breaks, but U+2028 does not. firstIsCrlf is true only
    // when the first break was CR LF.
    const Case cases[] = {
        {"empty", QString(), QString(), 0, 0, false},
        {"no break", u("abc"), u("abc"), 0, 0, false},
        {"CR LF stays", u("a\r\nb\r\n"), u("a\r\nb\r\n"), 2, 0, true},
        {"lone LF", u("a\nb"), u("a\r\nb"), 0, 1, false},
        {"lone CR", u("a\rb\r"), u("a\r\nb\r\n"), 0, 2, false},
        {"CR CR LF is two breaks", u("a\r\r\nb"), u("a\r\n\r\nb"), 1, 1, false},
        {"LF CR is two breaks", u("a\n\rb"), u("a\r\n\r\nb"), 0, 2, false},
        {"mixed, first CR LF", u("a\r\nb\nc"), u("a\r\nb\r\nc"), 1, 1, true},
        {"paragraph separator", QStringLiteral("a\u2029b"), u("a\r\nb"), 0, 1, false},
        {"frame marks", QStringLiteral("a\uFDD0b\uFDD1"), u("a\r\nb\r\n"), 0, 2, false},
        {"line separator is no break", QStringLiteral("a\u2028b"), QStringLiteral("a\u2028b"), 0, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LineBreaks::Counts counts;
        EXPECT_EQ(LineBreaks::toCrLf(c.in, &counts), c.out);
        EXPECT_EQ(counts.crlf, c.crlf);
        EXPECT_EQ(counts.other, c.other);
        EXPECT_EQ(counts.firstIsCrlf, c.firstIsCrlf);
        // isCrLfOnly must agree with whether toCrLf changed anything.
        EXPECT_EQ(LineBreaks::isCrLfOnly(c.in), c.in == c.out);
    }
}

TEST(LineBreaks, AlreadyCrLfTextIsNotCopied)
{
    const QString text = u("a\r\nb");
    // When nothing needs rewriting, toCrLf returns the same shared string, so the data pointer is
    // unchanged; a copy would fail this check.
    EXPECT_EQ(LineBreaks::toCrLf(text).constData(), text.constData());
}

TEST(LineBreaks, DocumentFormAndWrittenForm)
{
    EXPECT_EQ(LineBreaks::crLfToLf(u("a\r\nb\r\n\r\nc")), u("a\nb\n\nc"));
    EXPECT_EQ(LineBreaks::crLfToLf(u("\r\n")), u("\n"));
    EXPECT_EQ(LineBreaks::crLfToLf(u("a\rb")), u("a\rb")) << "only CR LF pairs are folded";
    // crLfToLf folds only CR LF pairs, leaving a lone CR, while withEol rewrites CR LF, lone LF
    // and lone CR alike to the given end of line.
    EXPECT_EQ(LineBreaks::withEol(u("a\r\nb\nc\rd"), u"\n"), u("a\nb\nc\nd"));
    EXPECT_EQ(LineBreaks::withEol(u("a\r\nb\nc\rd\r\n"), u"\r\n"), u("a\r\nb\r\nc\r\nd\r\n"));
    EXPECT_EQ(LineBreaks::withEol(u("abc"), u"\r\n"), u("abc"));
}

TEST(TextDiff, CommonEnds)
{
    struct Case
    {
        const char *before;
        const char *after;
        qsizetype head;
        qsizetype tail;
    };
    // head is the common prefix, and tail the common suffix of what remains after it, so the two
    // never overlap. "aaa" against "aaaa" gives head 3 and tail 0, since the prefix already used
    // all of "aaa". "ab\r\ncd" against "abcd" gives 2 and 2.
    const Case cases[] = {
        {"", "", 0, 0},
        {"abc", "abc", 3, 0},
        {"abc", "abxc", 2, 1},
        {"abxc", "abc", 2, 1},
        {"aaa", "aaaa", 3, 0},   // the head takes what both ends could claim
        {"abc", "xyz", 0, 0},
        {"ab\r\ncd", "abcd", 2, 2},
        {"xab", "yab", 0, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.before) + " -> " + c.after);
        const CommonEnds ends = commonEnds(u(c.before), u(c.after));
        EXPECT_EQ(ends.head, c.head);
        EXPECT_EQ(ends.tail, c.tail);
    }
}

namespace {

// Lines of a CR LF text as a document would hold them: one character per break.
struct StringLines
{
    // Splits on CR LF and gives each break a single position. "ab\r\ncd" gives starts 0 and 3,
    // lengths 2 and 2, and document length 5. Empty text still yields one empty line, so back()
    // has an element.
    explicit StringLines(const QString &crlfText)
    {
        qint64 at = 0;
        for (const QString &line : crlfText.split(QStringLiteral("\r\n"))) {
            starts.push_back(at);
            lengths.push_back(line.size());
            at += line.size() + 1;
        }
    }
    int count() const { return int(starts.size()); }
    qint64 start(int line) const { return starts[line]; }
    qint64 length(int line) const { return lengths[line]; }
    qint64 documentLength() const { return starts.back() + lengths.back(); }
    int lineOf(qint64 position) const
    {
        return int(std::upper_bound(starts.begin(), starts.end(), position) - starts.begin()) - 1;
    }
    std::vector<qint64> starts;
    std::vector<qint64> lengths;
};

} // namespace

TEST(CrLfPositions, ModelAndDocumentPositions)
{
    struct Case
    {
        const char *name;
        const char *text;
        qint64 model;
        qint64 document;      // roundUp false
        qint64 documentUp;    // roundUp true
        int line;
    };
    const Case cases[] = {
        {"empty", "", 0, 0, 0, 0},
        {"negative clamps to start", "ab", -3, 0, 0, 0},
        {"past the end clamps", "ab\r\ncd", 99, 5, 5, 1},
        {"line start", "ab\r\ncd", 4, 3, 3, 1},
        {"before CR", "ab\r\ncd", 2, 2, 2, 0},
        {"between CR and LF", "ab\r\ncd", 3, 2, 3, 0},
        {"empty lines", "\r\n\r\nx", 4, 2, 2, 2},
        {"between CR and LF of an empty line", "\r\n\r\nx", 3, 1, 2, 1},
        {"break at the end", "ab\r\n", 4, 3, 3, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const StringLines lines(u(c.text));
        // The model length must equal the raw string length, with CR and LF each counted.
        EXPECT_EQ(CrLfPositions::modelLength(lines), qint64(strlen(c.text)));
        EXPECT_EQ(CrLfPositions::toDocument(lines, c.model), c.document);
        EXPECT_EQ(CrLfPositions::toDocument(lines, c.model, true), c.documentUp);
        // The model is clamped first, so lineOfModel is only asked about positions inside the
        // text.
        EXPECT_EQ(CrLfPositions::lineOfModel(lines, std::clamp<qint64>(c.model, 0, strlen(c.text))), c.line);
    }
}

TEST(CrLfPositions, EveryModelIndexOfALineRoundTrips)
{
    const QString text = u("one\r\n\r\ntwo words\r\n\r\n");
    const StringLines lines(text);
    for (int line = 0; line < lines.count(); ++line) {
        for (qint64 d = lines.start(line); d <= lines.start(line) + lines.length(line); ++d) {
            const qint64 model = CrLfPositions::toModel(d, line);
            EXPECT_EQ(CrLfPositions::toDocument(lines, model), d) << "line " << line << " doc " << d;
            EXPECT_EQ(CrLfPositions::lineOfModel(lines, model), line);
        }
    }
}

TEST(CrLfPositions, LineOfModelOnAnyShapeOfLines)
{
    // Empty lines, long lines and a mix: the guessing search must agree with a plain scan.
    const QString shapes[] = {
        QString(200, QLatin1Char('\n')).replace(QLatin1String("\n"), QLatin1String("\r\n")),
        QString(5000, QLatin1Char('x')) + QStringLiteral("\r\n\r\ny\r\n") + QString(3000, QLatin1Char('z')),
        [] {
            QString t;
            for (int i = 0; i < 300; ++i)
                t += QString(i % 7 == 0 ? 0 : i % 50, QLatin1Char('a')) + QStringLiteral("\r\n");
            return t;
        }(),
    };
    for (const QString &text : shapes) {
        const StringLines lines(text);
        int expected = 0;
        for (qint64 model = 0; model <= text.size(); ++model) {
            // Advances expected to the last line whose model start is at or below model. This
            // linear scan must agree with lineOfModel at every model position, the end included.
            while (expected + 1 < lines.count() && CrLfPositions::lineModelStart(lines, expected + 1) <= model)
                ++expected;
            ASSERT_EQ(CrLfPositions::lineOfModel(lines, model), expected) << "model " << model;
        }
    }
}

TEST(TextMatch, OneRuleForWholeWordsAndCase)
{
    struct Case
    {
        const char *name;
        const char *text;
        const char *needle;
        qsizetype from;
        bool matchCase;
        bool wholeWord;
        qsizetype found;
    };
    // A whole-word match needs a non-word character or the text edge on both sides. Letters, Czech
    // ones too, and digits are word characters; underscore, punctuation and line breaks are
    // boundaries. An empty needle or a from past the end gives -1.
    const Case cases[] = {
        {"plain", "alphabet alpha", "alpha", 0, false, false, 0},
        {"whole word skips a word part", "alphabet alpha", "alpha", 0, false, true, 9},
        {"digits make a word", "alpha1 alpha", "alpha", 0, false, true, 7},
        {"underscore is a boundary", "_alpha_", "alpha", 0, false, true, 1},
        {"line break is a boundary", "x\r\nalpha\r\n", "alpha", 0, false, true, 3},
        {"punctuation is a boundary", "<alpha>", "alpha", 0, false, true, 1},
        {"Czech letters are word characters", "žalpha alpha", "alpha", 0, false, true, 7},
        {"case-insensitive for Czech too", "ŽLUŤOUČKÝ kůň", "žluťoučký", 0, false, false, 0},
        {"match case", "Alpha alpha", "alpha", 0, true, false, 6},
        {"from", "aXa", "a", 1, false, false, 2},
        {"not found", "abc", "d", 0, false, false, -1},
        {"empty needle", "abc", "", 0, false, false, -1},
        {"from past the end", "abc", "a", 5, false, false, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextMatch::find(u(c.text), u(c.needle), c.from,
                                  c.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive, c.wholeWord),
                  c.found);
    }
}
