/*
 * Tests RichTextBox, an editing control that presents its text with CR LF line breaks and counts
 * character offsets over that form. For each edit it raises Change with the position, removed and
 * inserted text, caret and length. The tests cover offset-to-line mapping, selections, typed keys,
 * a KeyDown whose code a handler can cancel, Find, the clipboard through fake services, and the
 * switch between a plain and a rich layout. They also cover batched edits in an EditBlock, loading
 * and reading long text in slices with cancellation, and when line layouts keep or drop their
 * cached glyphs. Most tests use a box with no window; those about painting and focus show one.
 */
#include "editor/richtextbox.h"
#include "editor/screenglyphs.h"
#include "support/hangguard.h"
#include "support/fakeservices.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

// Records every Change with the text at that moment. Construct it after any setup edits that
// should not be counted.
struct ChangeLog
{
    explicit ChangeLog(RichTextBox &box)
    {
        QObject::connect(&box, &RichTextBox::Change, [this, &box](const TextChange &c) {
            changes.push_back(c);
            textAtChange.push_back(box.Text()); // the control already holds the new text
        });
    }
    std::vector<TextChange> changes;
    QStringList textAtChange;
};

} // namespace

struct PositionCase
{
    const char *name;
    const char *text;
    qint64 position;
    int line;
    qint64 lineStart;
};

class PositionModel : public ::testing::TestWithParam<PositionCase> {};

TEST_P(PositionModel, LineAndLineStartFollowCrLfIndexes)
{
    const PositionCase &c = GetParam();
    RichTextBox box;
    box.setText(QString::fromUtf8(c.text));
    EXPECT_EQ(box.Text(), QString::fromUtf8(c.text));
    // The texts are ASCII, so strlen equals the offset count and each CR LF adds 2.
    EXPECT_EQ(box.textLength(), qint64(strlen(c.text)));
    EXPECT_EQ(box.GetLineFromChar(c.position), c.line);
    ASSERT_TRUE(box.setSelStart(c.position));
    EXPECT_EQ(box.SelStart(), c.position);
    EXPECT_EQ(box.lineFromChar(-1), c.line);
    EXPECT_EQ(box.lineIndex(-1), c.lineStart);
    EXPECT_EQ(box.lineIndex(c.line), c.lineStart);
}

// The name function gives each row a readable test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, PositionModel,
    ::testing::Values(PositionCase{"empty", "", 0, 0, 0},
                      PositionCase{"breakAtStart", "\r\nabc", 2, 1, 2},
                      PositionCase{"beforeBreak", "ab\r\ncd", 2, 0, 0},
                      PositionCase{"afterBreakInMiddle", "ab\r\ncd", 4, 1, 4},
                      PositionCase{"lastLineWithoutBreak", "ab\r\ncd\r\nef", 9, 2, 8},
                      PositionCase{"breakAtEnd", "ab\r\n", 4, 1, 4},
                      PositionCase{"thirdLineStart", "a\r\nb\r\nc", 6, 2, 6}),
    [](const ::testing::TestParamInfo<PositionCase> &info) { return info.param.name; });

TEST(RichTextBox, SelectionAcrossLinesCountsCrLf)
{
    RichTextBox box;
    box.setText(QStringLiteral("ab\r\ncd\r\nef"));
    box.setSelStart(1);
    box.setSelLength(5);
    EXPECT_EQ(box.SelText(), QStringLiteral("b\r\ncd"));
    EXPECT_EQ(box.SelStart(), 1);
    EXPECT_EQ(box.SelLength(), 5);
    EXPECT_EQ(box.lineCount(), 3);
    // Asking for the start of a line past the last (5 of 3) gives -1.
    EXPECT_EQ(box.lineIndex(5), -1);
}

TEST(RichTextBox, SuccessiveSelTextSetsAppendAndRaiseOneChangeEach)
{
    RichTextBox box;
    ChangeLog log(box);
    box.setText(QStringLiteral("xy"));
    box.setSelStart(1);
    // setSelText inserts at the empty selection and leaves the caret after the new text, so the
    // second call appends; its "\n" is stored as "\r\n".
    box.setSelText(QStringLiteral("<A"));
    box.setSelText(QStringLiteral(">\nB"));
    EXPECT_EQ(box.Text(), QStringLiteral("x<A>\r\nBy"));
    EXPECT_EQ(box.SelStart(), 7);
    EXPECT_EQ(box.SelLength(), 0);
    ASSERT_EQ(log.changes.size(), 3u);
    EXPECT_EQ(log.textAtChange.at(0), QStringLiteral("xy"));
    // The third change (the first is setText's) is at 3, after "x<A"; the caret is 3 + 4 inserted
    // = 7, and the length 8.
    EXPECT_EQ(log.changes[2].position, 3);
    EXPECT_EQ(log.changes[2].removed, QString());
    EXPECT_EQ(log.changes[2].inserted, QStringLiteral(">\r\nB"));
    EXPECT_EQ(log.changes[2].selStart, 7);
    EXPECT_EQ(log.changes[2].textLength, 8);
}

TEST(RichTextBox, TypedKeysRaiseOneChangeWithWhatChanged)
{
    RichTextBox box;
    box.setText(QStringLiteral("ab\r\ncd"));
    box.setSelStart(4);
    ChangeLog log(box);
    QTest::keyClick(&box, Qt::Key_X);
    // Return inserts CR LF as one change, and a Backspace after a break removes both CR and LF in
    // one change, as changes 2 and 4 show.
    QTest::keyClick(&box, Qt::Key_Return);
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.Text(), QStringLiteral("abcd"));
    ASSERT_EQ(log.changes.size(), 5u);
    const auto expect = [&](size_t i, qint64 pos, const char *removed, const char *inserted) {
        SCOPED_TRACE(i);
        EXPECT_EQ(log.changes[i].position, pos);
        EXPECT_EQ(log.changes[i].removed, QString::fromLatin1(removed));
        EXPECT_EQ(log.changes[i].inserted, QString::fromLatin1(inserted));
    };
    expect(0, 4, "", "x");
    expect(1, 5, "", "\r\n");
    expect(2, 5, "\r\n", "");
    expect(3, 4, "x", "");
    expect(4, 2, "\r\n", "");
    EXPECT_EQ(log.changes[4].selStart, 2);
}

TEST(RichTextBox, TypingOverSelectionAndIntoEmptyControl)
{
    RichTextBox box;
    ChangeLog log(box);
    QTest::keyClicks(&box, QStringLiteral("hi"));
    box.setSelStart(0);
    box.setSelLength(2);
    // keyClicks made two changes, "h" and "i"; typing over the selection is a single third one
    // that removes "hi" and inserts "z".
    QTest::keyClick(&box, Qt::Key_Z);
    EXPECT_EQ(box.Text(), QStringLiteral("z"));
    ASSERT_EQ(log.changes.size(), 3u);
    EXPECT_EQ(log.changes[0].inserted, QStringLiteral("h"));
    EXPECT_EQ(log.changes[2].removed, QStringLiteral("hi"));
    EXPECT_EQ(log.changes[2].inserted, QStringLiteral("z"));
}

TEST(RichTextBox, KeyDownCarriesVirtualKeyAndCanDropIt)
{
    RichTextBox box;
    std::vector<std::pair<int, int>> seen;
    // The code arrives by pointer: setting it to 0 keeps the key from acting. Every key but the
    // last, Delete (46), is cancelled here, and Delete on empty text removes nothing.
    QObject::connect(&box, &RichTextBox::KeyDown, [&](int *code, int shift) {
        if (*code == 16 || *code == 17)
            return; // the modifier keys themselves
        seen.emplace_back(*code, shift);
        if (*code != 46)
            *code = 0;
    });
    QTest::keyClick(&box, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(&box, Qt::Key_2, Qt::ControlModifier | Qt::KeypadModifier);
    QTest::keyClick(&box, Qt::Key_At, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(&box, Qt::Key_F5);
    QTest::keyClick(&box, Qt::Key_Delete);
    // Pairs follow the five clicks in order; the shift value is 3 with Control and Shift, 2 with
    // Control alone, 0 with none.
    const std::vector<std::pair<int, int>> expected{{66, 3}, {98, 2}, {50, 3}, {116, 0}, {46, 0}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(box.Text(), QString());
}

TEST(RichTextBox, FindSearchesSelectionOrWholeText)
{
    RichTextBox box;
    box.setText(QStringLiteral("Alpha beta\r\nalphabet ALPHA"));
    // With no selection the whole text is searched, ignoring case; the match gets selected and its
    // offset returned.
    EXPECT_EQ(box.Find(QStringLiteral("alpha")), 0);
    EXPECT_EQ(box.SelLength(), 5);
    // With a selection, only the selection is searched.
    box.setSelStart(6);
    // Offsets 6 to 19 cover "beta\r\nalphabet", so the first match inside is "alphabet" at 12. The
    // calls with a start of 1 reach "ALPHA" at 21, since MatchCase and WholeWord both rule out
    // "alphabet". A pattern may span a CR LF.
    box.setSelLength(14);
    EXPECT_EQ(box.Find(QStringLiteral("alpha")), 12);
    EXPECT_EQ(box.Find(QStringLiteral("ALPHA"), 1, -1, RichTextBox::MatchCase), 21);
    EXPECT_EQ(box.Find(QStringLiteral("alpha"), 1, -1, RichTextBox::WholeWord), 21);
    EXPECT_EQ(box.Find(QStringLiteral("beta\r\nal"), 0, -1, 0), 6);
    EXPECT_EQ(box.Find(QStringLiteral("gamma")), -1);
}

TEST(RichTextBox, ClipboardGoesThroughServices)
{
    ScopedFakeServices fake;
    RichTextBox box;
    box.setText(QStringLiteral("one two"));
    box.setSelStart(0);
    box.setSelLength(3);
    // Cut writes to the fake clipboard; paste turns the clipboard's LF into CR LF.
    box.cutSelection();
    EXPECT_EQ(fake->clipText, QStringLiteral("one"));
    EXPECT_EQ(box.Text(), QStringLiteral(" two"));
    fake->clipText = QStringLiteral("a\nb");
    box.pasteText();
    EXPECT_EQ(box.Text(), QStringLiteral("a\r\nb two"));
}

TEST(RichTextBox, PlainDocumentsUseThePlainLayoutUntilRichTextArrives)
{
    RichTextBox box;
    box.setText(QStringLiteral("ab\r\ncd"));
    EXPECT_FALSE(box.isRich());
    // Plain text is shown in a QPlainTextEdit; rich text moves it to a QTextEdit.
    EXPECT_NE(qobject_cast<QPlainTextEdit *>(box.view()), nullptr);

    box.setSelStart(4);
    ChangeLog log(box);
    ASSERT_TRUE(box.setSelRTF("{\\rtf1\\ansi {\\b tu\\'e8n\\'fd}}"));
    EXPECT_TRUE(box.isRich());
    EXPECT_NE(qobject_cast<QTextEdit *>(box.view()), nullptr);
    EXPECT_EQ(box.Text(), QStringLiteral("ab\r\ntučnýcd"));
    ASSERT_EQ(log.changes.size(), 1u) << "moving to the rich layout is no change of the text";
    EXPECT_EQ(log.changes[0].position, 4);
    EXPECT_EQ(log.changes[0].inserted, QStringLiteral("tučný"));

    // Keys and their Change work the same on the rich layout.
    QTest::keyClick(&box, Qt::Key_X);
    EXPECT_EQ(box.Text(), QStringLiteral("ab\r\ntučnýxcd"));
    ASSERT_EQ(log.changes.size(), 2u);
    EXPECT_EQ(log.changes[1].inserted, QStringLiteral("x"));

    // Plain text assigned as a whole leaves nothing rich: back on the plain layout.
    box.setText(QStringLiteral("plain"));
    EXPECT_FALSE(box.isRich());
    EXPECT_EQ(box.Text(), QStringLiteral("plain"));
    EXPECT_FALSE(box.setSelRTF("not rtf")) << "the control decodes no bytes";
    EXPECT_EQ(box.Text(), QStringLiteral("plain"));
}

TEST(RichTextBox, EditBlockRaisesEachChangeAndOneSelChange)
{
    RichTextBox box;
    box.setText(QStringLiteral("a-a-a\r\na"));
    ChangeLog log(box);
    int selChanges = 0;
    QObject::connect(&box, &RichTextBox::SelChange, [&] { ++selChanges; });
    {
        // Inside the block each replacement still raises Change, but SelChange waits for the
        // block's end and then comes once. Adding 2 skips the "bb" just inserted, so the last "a"
        // at 10 leaves the caret at 12.
        RichTextBox::EditBlock block(box);
        for (qint64 at = 0; (at = box.Find(QStringLiteral("a"), at, -1, 0)) >= 0; at += 2)
            box.replaceRange(at, 1, QStringLiteral("bb"));
        EXPECT_EQ(selChanges, 0);
        EXPECT_EQ(box.SelStart(), 12) << "the caret is known inside the block";
    }
    EXPECT_EQ(box.Text(), QStringLiteral("bb-bb-bb\r\nbb"));
    EXPECT_EQ(log.changes.size(), 4u);
    EXPECT_EQ(log.changes[3].position, 10);
    EXPECT_EQ(selChanges, 1);
    EXPECT_EQ(box.SelStart(), 12);
}

TEST(RichTextBox, KeysTheViewDoesNotTakeDoNotComeBack)
{
    // A key the view leaves alone travels up to the control; it must not be handed back.
    QWidget window;
    // With a parent window, a key the view ignores travels up to the box. F7 sent once to the view
    // and once to the box must give exactly two KeyDowns.
    auto *box = new RichTextBox(&window);
    int keyDowns = 0;
    QObject::connect(box, &RichTextBox::KeyDown, [&](int *, int) { ++keyDowns; });
    window.show();
    box->setFocus();
    QTest::keyClick(box->view(), Qt::Key_F7);
    QTest::keyClick(box, Qt::Key_F7);
    EXPECT_EQ(keyDowns, 2);
}

// A long text goes in and comes out by slices (the window stays responsive). A slice may end
// between the CR and the LF of a break; a cancel leaves the old text and selection.
TEST(RichTextBox, LongTextGoesInAndComesOutInSlices)
{
    RichTextBox box;
    const QString old = QStringLiteral("staré\r\nřádky");
    box.setText(old);
    box.setSelStart(2);
    box.setSelLength(5);
    ChangeLog log(box);

    ReadResult content;
    content.ok = true;
    // 600,000 times "\r\na" is 1,800,000 characters and, since it starts with a break, 600,001
    // lines.
    content.text = QStringLiteral("\r\na").repeated(600'000);
    // Cancels at the first call past `share` of the work, before its end.
    int calls = 0;
    const auto cancelPast = [&calls](double share) {
        calls = 0;
        return FileProgress([&calls, share](qint64 done, qint64 total) {
            ++calls;
            const double part = double(done) / double(total);
            // The callback returns false to cancel once the share done is past share but not yet
            // complete: share 1 never cancels, and share 0 cancels at the first call below
            // completion.
            return !(part > share && part < 1);
        });
    };

    EXPECT_FALSE(box.setDocument(content, cancelPast(0.2))) << "cancelled half way in";
    EXPECT_EQ(box.Text(), old);
    EXPECT_EQ(box.SelStart(), 2);
    EXPECT_EQ(box.SelLength(), 5);
    // A cancelled load restores the old text and selection and raises no Change.
    EXPECT_TRUE(log.changes.empty());

    ASSERT_TRUE(box.setDocument(content, cancelPast(1)));
    EXPECT_GE(calls, 2);
    EXPECT_EQ(box.textLength(), content.text.size());
    EXPECT_EQ(box.lineCount(), 600'001);
    EXPECT_EQ(box.Text(), content.text);
    EXPECT_EQ(box.SelStart(), 0);
    // A completed load is one Change that removes all the old text and inserts the new.
    ASSERT_EQ(log.changes.size(), 1u);
    EXPECT_EQ(log.changes[0].position, 0);
    EXPECT_EQ(log.changes[0].removed, old);
    EXPECT_EQ(log.changes[0].inserted, content.text);

    const std::optional<QString> out = box.Text(cancelPast(1));
    EXPECT_GE(calls, 2);
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, content.text);
    // Reading with progress returns an empty optional when cancelled.
    EXPECT_FALSE(box.Text(cancelPast(0)));
}

TEST(RichTextBox, LinesOfMegabytesKeepTheirGlyphsBetweenLayouts)
{
    RichTextBox box;
    // 5000 times 10 characters makes a single 50,000 character line.
    const QString minified = QStringLiteral("<td>1</td>").repeated(5000);
    box.setText(QStringLiteral("short\r\n") + minified);
    const auto cached = [&box](int line) {
        return box.document()->findBlockByNumber(line).layout()->cacheEnabled();
    };
    EXPECT_FALSE(cached(0));
    EXPECT_TRUE(cached(1)) << "without it every caret move lays the whole line out again";

    // A long line pasted later, and one typed into a long line, are kept as well.
    box.setSelStart(0);
    box.setSelText(minified + QStringLiteral("\r\n"));
    EXPECT_TRUE(cached(0));
    EXPECT_FALSE(cached(1));
    box.setSelStart(box.textLength());
    QTest::keyClick(box.view(), Qt::Key_Return);
    QTest::keyClicks(box.view(), QStringLiteral("ab"));
    EXPECT_TRUE(cached(2));
    EXPECT_FALSE(cached(3));
    EXPECT_EQ(box.lineCount(), 4);
}

TEST(RichTextBox, SlicesEndAtLineBreaksWhateverTheLineLengths)
{
    // Slices end after a break: a line longer than a slice goes in whole, CR LF stays one.
    for (const QString &text : {QString(QStringLiteral("x").repeated(1'500'000) + QStringLiteral("\r\nab")),
                                QString(QStringLiteral("a\r\n") + QStringLiteral("y").repeated(2'100'000)),
                                QString(QStringLiteral("abcdefg\r\n").repeated(300'000))}) {
        RichTextBox box;
        box.setText(QStringLiteral("old\r\ntext"));
        ReadResult content;
        content.ok = true;
        content.text = text;
        ASSERT_TRUE(box.setDocument(content, FileProgress([](qint64, qint64) { return true; })));
        EXPECT_EQ(box.Text(), text);
        EXPECT_EQ(box.lineCount(), text.count(QStringLiteral("\r\n")) + 1);
    }
}

TEST(RichTextBox, LinesScrolledPastGiveTheirGlyphsBack)
{
    // Lines on screen keep their glyphs for the next paint; scrolled far enough away, they
    // are laid out again without them, so paging through a large file holds a bounded few.
    RichTextBox box;
    // A shown, exposed window is needed so the repaints lay lines out.
    box.resize(500, 300);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    QString text;
    for (int i = 0; i < 6000; ++i)
        text += QStringLiteral("<tr><td>řádek %1</td></tr>\r\n").arg(i);
    box.setText(text);
    auto *view = qobject_cast<QPlainTextEdit *>(box.view());
    ASSERT_NE(view, nullptr);
    const auto kept = [&box] {
        int count = 0;
        for (QTextBlock b = box.document()->firstBlock(); b.isValid(); b = b.next())
            count += b.layout()->cacheEnabled() ? 1 : 0;
        return count;
    };
    const auto paintedAt = [view](int value) {
        view->verticalScrollBar()->setValue(value);
        view->viewport()->repaint();
    };
    paintedAt(0);
    EXPECT_TRUE(box.document()->firstBlock().layout()->cacheEnabled());
    const int page = view->verticalScrollBar()->pageStep();
    for (int top = 0; top < 6000; top += page)
        paintedAt(top);
    // Waits for the first line to give up its glyphs, since that may happen after the repaint
    // returns; kHangGuardMs bounds the wait.
    QTRY_VERIFY_WITH_TIMEOUT(!box.document()->firstBlock().layout()->cacheEnabled(), kHangGuardMs);
    // At most kKept lines plus three pages plus 6 may still hold glyphs.
    EXPECT_LE(kept(), int(ScreenGlyphs::kKept) + 3 * page + 6);
    EXPECT_TRUE(box.document()->lastBlock().layout()->cacheEnabled());

    // Back at the top, the first line is kept again and still drawn from the right text.
    paintedAt(0);
    EXPECT_TRUE(box.document()->firstBlock().layout()->cacheEnabled());
    // One layout line shows the first line was laid out again from its own text.
    EXPECT_EQ(box.document()->firstBlock().layout()->lineCount(), 1);
    EXPECT_EQ(box.Text(), text);

    // Kept lines removed, or moved by lines added above them, are followed: paging on after
    // such edits still holds the same few.
    for (int round = 0; round < 3; ++round) {
        const int middle = box.lineCount() / 2;
        paintedAt(middle);
        box.setSelStart(box.lineIndex(middle - 50));
        box.setSelLength(box.lineIndex(middle + 1500) - box.SelStart());
        box.setSelText(QString());
        box.setSelStart(0);
        box.setSelText(QStringLiteral("<p>nový</p>\r\n").repeated(700));
        for (int top = 0; top < box.lineCount(); top += page)
            paintedAt(top);
    }
    QTRY_VERIFY_WITH_TIMEOUT(kept() <= int(ScreenGlyphs::kKept) + 3 * page + 6, kHangGuardMs);
    // Each round removes lines middle-50 to middle+1500, that is 1550, and adds 700 at the top:
    // 6001 - 4650 + 2100 = 3451.
    EXPECT_EQ(box.lineCount(), 6001 - 3 * 1550 + 3 * 700);
}
