/*
 * Tests a highlighter that colours a QTextDocument's blocks on demand. prepare(first, last) lexes
 * down from the last stored line state and colours only the asked-for range, knownStates() counts
 * the stored line-end states, and the tests expect an edit to drop the states from the edited
 * block onwards. expectColoursAsFromScratch is the reference: it runs colourLine over the whole
 * document from an empty SourceState and compares each block's layout formats span by span.
 * Parametrised edits check that colours match that one-pass result whether shown top-down,
 * bottom-up or switched off. Other tests cover the time budget and statesReady, undo and change
 * signals, and a real view scrolled through pages.
 */
#include "colour/lazyhighlighter.h"
#include "colour/viewportcolouring.h"

#include <gtest/gtest.h>

#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <functional>

namespace {

// A document laid out the way a plain-text view lays it out.
struct PlainDocument
{
    // The layout is installed before setPlainText so the text is laid out by the plain-text layout
    // from the start; the layout is parented to the document, which owns it.
    explicit PlainDocument(const QString &text)
    {
        document.setDocumentLayout(new QPlainTextDocumentLayout(&document));
        document.setPlainText(text);
    }
    QTextDocument document;
};

// Each part is eight lines, and three of them end inside an open construct: the quoted title
// value, the script block comment and the style element. Line states therefore really carry across
// line breaks. Because the text ends in a newline there is a last empty block, so mixedPage(12)
// has 12 * 8 + 1 = 97 blocks and mixedPage(2000) has 16001.
QString mixedPage(int repeats)
{
    const QString part = QStringLiteral(
        "<p class=\"a\" title='b\n c'>x &amp; y</p>\n"
        "<!-- note -->\n"
        "<script>var s = \"</p>\"; /* c\n d */ f(1);</script>\n"
        "<style>a { color: red }\n</style>\n"
        "<a href=\"<?php echo $u; ?>\">z</a>\n");
    QString text;
    for (int i = 0; i < repeats; ++i)
        text += part;
    return text;
}

// The colours every block should have, lexed from the top in one pass.
void expectColoursAsFromScratch(const LazyHighlighter &h, const QTextDocument &doc, int fromBlock = 0)
{
    // Lexing always starts at block 0 from an empty state, even when fromBlock is larger, because
    // a line's colours depend on the end state of every line above it.
    SourceState state;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const LineColouring expected = colourLine(h.kind(), block.text(), state);
        state = expected.end;
        // Blocks above fromBlock are still lexed so that the state passed down is right; only
        // their formats go unchecked.
        if (block.blockNumber() < fromBlock)
            continue;
        // Spans of plain Text are never emitted by the lexer, so a block with no markup is
        // expected to have an empty format list.
        const QVector<QTextLayout::FormatRange> actual = block.layout()->formats();
        ASSERT_EQ(actual.size(), expected.spans.size()) << "block " << block.blockNumber() << ": " << block.text().toStdString();
        for (int i = 0; i < actual.size(); ++i) {
            const SourceSpan &span = expected.spans[i];
            EXPECT_EQ(actual[i].start, span.start) << "block " << block.blockNumber();
            EXPECT_EQ(actual[i].length, span.length) << "block " << block.blockNumber();
            // Only the foreground colour is compared, using the highlighter's own palette, so the
            // test does not depend on which colours that palette picks.
            EXPECT_EQ(actual[i].format.foreground().color(), h.palette().colour(span.token)) << "block " << block.blockNumber();
        }
    }
}

// A budget this large lets one prepare call reach the last block instead of stopping part way, as
// the time-budget test below shows happens with a budget of 1.
void prepareAll(LazyHighlighter &h)
{
    h.setTimeBudget(1000000);
    h.prepare(0, h.document()->blockCount() - 1);
}

TEST(LazyHighlighter, ColoursOnlyTheLinesAskedForAndWhatTheyNeed)
{
    PlainDocument page(mixedPage(2000));
    LazyHighlighter h(&page.document);
    h.setKind(SourceKind::Html);
    h.prepare(0, 20);
    EXPECT_LE(h.knownStates(), 22);
    EXPECT_FALSE(page.document.findBlockByNumber(0).layout()->formats().isEmpty());
    EXPECT_TRUE(page.document.findBlockByNumber(500).layout()->formats().isEmpty());

    h.prepare(600, 620);
    EXPECT_LE(h.knownStates(), 622);
    EXPECT_TRUE(page.document.findBlockByNumber(300).layout()->formats().isEmpty());
    EXPECT_FALSE(page.document.findBlockByNumber(610).layout()->formats().isEmpty());
}

TEST(LazyHighlighter, MinifiedLineStaysPlainAndTheLinesAfterItKeepTheirState)
{
    // A line of 40,000 characters that leaves a comment open, then an ordinary line.
    const QString longLine = QStringLiteral("<td class=\"c\">1</td>").repeated(2000) + QStringLiteral("<!-- open");
    PlainDocument page(longLine + QStringLiteral("\nstill comment --> <b>x</b>\n"));
    LazyHighlighter h(&page.document);
    h.setKind(SourceKind::Html);
    h.prepare(0, 1);
    EXPECT_TRUE(page.document.findBlockByNumber(0).layout()->formats().isEmpty());
    const LineColouring expected = colourLine(SourceKind::Html, QStringLiteral("still comment --> <b>x</b>"),
                                              colourLine(SourceKind::Html, longLine, SourceState{}).end);
    const auto actual = page.document.findBlockByNumber(1).layout()->formats();
    ASSERT_EQ(actual.size(), expected.spans.size());
    for (int i = 0; i < actual.size(); ++i)
        EXPECT_EQ(actual[i].format.foreground().color(), h.palette().colour(expected.spans[i].token));
}

// mixedPage(1000) gives 8001 blocks, so count / 2 = 4000, the first line of a part: `<p class="a"
// title='b`. Prefixing "x" leaves that line ending inside the quote, as before. The edit drops
// states from block 4000 on, and preparing just 31 lines brings knownStates back to all 8001, so
// the stored states below are kept once the edited line's end state matches.
TEST(LazyHighlighter, KeyThatChangesNothingBelowLexesOneLine)
{
    PlainDocument page(mixedPage(1000));
    LazyHighlighter h(&page.document);
    h.setKind(SourceKind::Html);
    prepareAll(h);
    const int count = page.document.blockCount();
    ASSERT_EQ(h.knownStates(), count);

    QTextCursor cursor(page.document.findBlockByNumber(count / 2));
    cursor.insertText(QStringLiteral("x"));
    EXPECT_EQ(h.knownStates(), count / 2);
    h.prepare(count / 2, count / 2 + 30);
    EXPECT_EQ(h.knownStates(), count);
}

TEST(LazyHighlighter, CommentOpenedAtTheTopRecoloursOnlyShownLines)
{
    PlainDocument page(mixedPage(1000));
    LazyHighlighter h(&page.document);
    h.setKind(SourceKind::Html);
    h.prepare(0, 40);
    QTextCursor(&page.document).insertText(QStringLiteral("<!--"));
    h.prepare(0, 40);
    EXPECT_LE(h.knownStates(), 42);
    const QTextBlock tenth = page.document.findBlockByNumber(10);
    const auto formats = tenth.layout()->formats();
    ASSERT_EQ(formats.size(), 1);
    // QTextBlock::length counts the block separator, so a span covering the whole visible text is
    // one shorter.
    EXPECT_EQ(formats[0].length, tenth.length() - 1);
    EXPECT_EQ(formats[0].format.foreground().color(), h.palette().colour(SourceToken::Comment));
}

// name becomes the test-name suffix; edit is applied to the already coloured document.
struct EditCase
{
    const char *name;
    std::function<void(QTextDocument &)> edit;
};

// The cursor starts at the block's first character, moves column characters right and then selects
// removeLength more. Right moves cross block boundaries, so a long removal spans several lines:
// from column 3 of block 5 (23 characters long), 60 characters reach into blocks 6 and 7.
// Inserting an empty text over an empty selection changes nothing.
void at(QTextDocument &doc, int block, int column, int removeLength, const QString &text)
{
    QTextCursor c(doc.findBlockByNumber(block));
    c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
    c.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, removeLength);
    c.insertText(text);
}

// The edits change line states far from where they happen: opening and closing comments, splitting
// and merging blocks, replacing several lines at once, and emptying or replacing the whole text.
const EditCase kEdits[] = {
    {"OpenCommentAtTop", [](QTextDocument &d) { at(d, 0, 0, 0, QStringLiteral("<!--")); }},
    {"OpenThenCloseComment", [](QTextDocument &d) { at(d, 0, 0, 0, QStringLiteral("<!--")); at(d, 30, 0, 0, QStringLiteral("-->")); }},
    {"SplitLineInsideScript", [](QTextDocument &d) { at(d, 14, 10, 0, QStringLiteral("\n")); }},
    {"JoinLines", [](QTextDocument &d) { at(d, 20, 0, 0, QString()); QTextCursor c(d.findBlockByNumber(20)); c.movePosition(QTextCursor::EndOfBlock); c.deleteChar(); }},
    {"ReplaceSeveralLines", [](QTextDocument &d) { at(d, 5, 3, 60, QStringLiteral("<b\nclass=\"q\n")); }},
    {"DeleteScriptClose", [](QTextDocument &d) { const int b = 3; QTextCursor c(d.findBlockByNumber(b)); const int i = d.findBlockByNumber(b).text().indexOf(QStringLiteral("</script>")); at(d, b, i, 9, QString()); }},
    {"EditInsideTheResumeWindowTwice", [](QTextDocument &d) { at(d, 2, 0, 0, QStringLiteral("<!--\n")); at(d, 40, 0, 0, QStringLiteral("x\n-->")); at(d, 8, 0, 0, QStringLiteral("\n\n")); }},
    {"RemoveEverything", [](QTextDocument &d) { QTextCursor c(&d); c.select(QTextCursor::Document); c.removeSelectedText(); }},
    {"ReplaceEverything", [](QTextDocument &d) { d.setPlainText(QStringLiteral("<?php\n$a = 1;\n?>\n<b>")); }},
};

// Holds no state of its own; it exists so the edit table can drive TEST_P.
class LazyHighlighterEdits : public ::testing::TestWithParam<EditCase>
{
};

// The page is 97 blocks in Php mode, fully coloured before the edit. The colouring is then shown
// again in windows of seven lines: 0–6, 7–13 and so on. The last window may reach past the final
// block.
TEST_P(LazyHighlighterEdits, ColoursMatchAWholeDocumentPassAfterTheEdit)
{
    PlainDocument page(mixedPage(12));
    LazyHighlighter h(&page.document);
    h.setKind(SourceKind::Php);
    prepareAll(h);
    GetParam().edit(page.document);
    // Shown in parts, as a view scrolling down would ask.
    h.setTimeBudget(1000000);
    for (int first = 0; first < page.document.blockCount(); first += 7)
        h.prepare(first, first + 6);
    expectColoursAsFromScratch(h, page.document);
}

TEST_P(LazyHighlighterEdits, ColoursMatchWhenShownFromTheBottomFirst)
{
    PlainDocument page(mixedPage(12));
    LazyHighlighter h(&page.document);
    h.setKind(SourceKind::Php);
    h.setTimeBudget(1000000);
    h.prepare(10, 30);
    GetParam().edit(page.document);
    h.prepare(page.document.blockCount() - 5, page.document.blockCount() - 1);
    prepareAll(h);
    expectColoursAsFromScratch(h, page.document);
}

// Only blocks that may hold colours are cleared (asking a block for its layout makes one):
// whatever an edit did to the coloured blocks, no colour may stay behind.
TEST_P(LazyHighlighterEdits, KindNoneTakesEveryColourOffAfterTheEdit)
{
    PlainDocument page(mixedPage(12));
    LazyHighlighter h(&page.document);
    h.setKind(SourceKind::Php);
    prepareAll(h);
    GetParam().edit(page.document);
    // No prepare follows setKind here: switching to None must clear the formats at once, on every
    // block the edit left behind.
    h.setKind(SourceKind::None);
    for (QTextBlock b = page.document.begin(); b.isValid(); b = b.next())
        EXPECT_TRUE(b.layout()->formats().isEmpty()) << "block " << b.blockNumber();
}

// Test names come from EditCase::name, so each name must be unique and usable as a gtest
// identifier.
INSTANTIATE_TEST_SUITE_P(Edits, LazyHighlighterEdits, ::testing::ValuesIn(kEdits),
                         [](const ::testing::TestParamInfo<EditCase> &info) { return std::string(info.param.name); });

// mixedPage(20000) has 160001 blocks. With a budget of 1 the first prepare stops well short of the
// last eleven lines, and the rest is finished later from the event loop, announced by statesReady.
// QSignalSpy::wait runs the event loop for up to 20000 ms. Asking again then finds every state
// stored.
TEST(LazyHighlighter, OverBudgetFinishesLaterAndSaysSo)
{
    PlainDocument page(mixedPage(20000));
    LazyHighlighter h(&page.document);
    h.setKind(SourceKind::Html);
    h.setTimeBudget(1);
    QSignalSpy ready(&h, &LazyHighlighter::statesReady);
    const int last = page.document.blockCount() - 1;
    h.prepare(last - 10, last);
    EXPECT_LT(h.knownStates(), last - 10);
    EXPECT_TRUE(ready.wait(20000));
    h.prepare(last - 10, last);
    EXPECT_EQ(h.knownStates(), last + 1);
    expectColoursAsFromScratch(h, page.document, last - 10);
}

// Unlike the edit version, this one prepares after switching to None, checking that a prepare call
// does not put colours back.
TEST(LazyHighlighter, KindNoneTakesTheColoursOff)
{
    PlainDocument page(mixedPage(3));
    LazyHighlighter h(&page.document);
    h.setKind(SourceKind::Html);
    prepareAll(h);
    EXPECT_FALSE(page.document.begin().layout()->formats().isEmpty());
    h.setKind(SourceKind::None);
    h.prepare(0, 100);
    for (QTextBlock b = page.document.begin(); b.isValid(); b = b.next())
        EXPECT_TRUE(b.layout()->formats().isEmpty());
}

// The spy is connected before colouring starts. Colours must raise no contentsChange, leave
// nothing to undo and leave the text as it was.
TEST(LazyHighlighter, ColoursAreNotPartOfTheTextOrItsUndo)
{
    PlainDocument page(QStringLiteral("<b>x</b>"));
    LazyHighlighter h(&page.document);
    QSignalSpy changes(&page.document, &QTextDocument::contentsChange);
    h.setKind(SourceKind::Html);
    prepareAll(h);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_FALSE(page.document.isUndoAvailable());
    EXPECT_EQ(page.document.toPlainText(), QStringLiteral("<b>x</b>"));
}

TEST(LazyHighlighter, NextEditReportsOnlyItself)
{
    // The text control builds its change events from contentsChange: colouring must not
    // widen the range the next edit reports.
    PlainDocument page(mixedPage(3));
    LazyHighlighter h(&page.document);
    h.setKind(SourceKind::Html);
    prepareAll(h);
    // Connected only after colouring, so the spy sees just the single-character insertion:
    // position `at`, 0 removed, 1 added.
    QSignalSpy changes(&page.document, &QTextDocument::contentsChange);
    const int at = page.document.findBlockByNumber(5).position() + 2;
    QTextCursor c(&page.document);
    c.setPosition(at);
    c.insertText(QStringLiteral("x"));
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes[0][0].toInt(), at);
    EXPECT_EQ(changes[0][1].toInt(), 0);
    EXPECT_EQ(changes[0][2].toInt(), 1);
}

} // namespace

// A page scrolled into view is coloured down to its last shown line, whatever the font.
TEST(ViewportColouring, EveryShownLineOfAPageScrolledIntoViewIsColoured)
{
    // There are 3000 one-line paragraphs with non-ASCII text. NoWrap keeps each block to one
    // visual line, so the blocks under the viewport's top and bottom pixels bound what is shown.
    QPlainTextEdit view;
    view.resize(400, 300);
    view.setLineWrapMode(QPlainTextEdit::NoWrap);
    QString text;
    for (int i = 0; i < 3000; ++i)
        text += QStringLiteral("<p class=\"c%1\">řádek %1</p>\n").arg(i);
    view.setPlainText(text);
    LazyHighlighter *h = ViewportColouring::attach(&view);
    h->setKind(SourceKind::Html);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QScrollBar *bar = view.verticalScrollBar();
    // Each font size changes how many lines fit in a page, so the range to be coloured differs for
    // each size and page.
    for (const int points : {9, 24}) {
        QFont font = view.font();
        font.setPointSize(points);
        view.setFont(font);
        for (const int page : {0, 7, 40}) {
            bar->setValue(page * bar->pageStep());
            // The synchronous repaint is what the test expects to trigger colouring of the visible
            // lines before the formats are read.
            view.viewport()->repaint();
            const int first = view.cursorForPosition(QPoint(0, 0)).blockNumber();
            const int last = view.cursorForPosition(QPoint(0, view.viewport()->height() - 1)).blockNumber();
            ASSERT_GT(last, first);
            for (int k = first; k <= last; ++k)
                EXPECT_FALSE(view.document()->findBlockByNumber(k).layout()->formats().isEmpty())
                    << points << " pt, page " << page << ", line " << k;
        }
    }
}
