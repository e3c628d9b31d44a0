// Line numbers, go to line, matching tags, recent files, sessions, drops and the comfort
// commands, driven in the real frame.
#include "app/commandregistry.h"
#include "app/documentfiles.h"
#include "app/frmmdi.h"
#include "settings/programfolder.h"
#include "app/recentfiles.h"
#include "app/session.h"
#include "settings/settingskeys.h"
#include "app/statuspanels.h"
#include "editor/frmdoc.h"
#include "editor/linenumbergutter.h"
#include "editor/richtextbox.h"
#include "options/frmoptions.h"
#include "panel/filebrowserpanel.h"
#include "panel/webpanel.h"
#include "support/framefixture.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using Panel = StatusPanels::Panel;

class EditorAidsTest : public FrameFixture
{
protected:
    EditorAidsTest() { m_activateOnShow = true; }

    // Writes the text as UTF-8 through writeFile and returns the path that writeFile gives back.
    QString file(const QString &name, const QString &text) { return writeFile(name, text.toUtf8()); }
    static QString lines(int count, const QString &pattern = QStringLiteral("line %1"))
    {
        QStringList list;
        for (int i = 1; i <= count; ++i)
            list << pattern.arg(i);
        return list.join(QLatin1Char('\n'));
    }
    frmDoc *open(const QString &path)
    {
        // A failed open is recorded, but the test goes on with whatever window is active.
        EXPECT_TRUE(frame().files().openPath(path));
        return frame().ActiveForm();
    }
    // Null if the view is not a QPlainTextEdit.
    static QPlainTextEdit *view(frmDoc *doc) { return qobject_cast<QPlainTextEdit *>(doc->rtbText()->view()); }
    // The gutter is looked up by object name, so this is null while line numbers are switched off.
    static QWidget *gutter(frmDoc *doc) { return doc->rtbText()->view()->findChild<QWidget *>(QStringLiteral("lineNumbers")); }
    // What a drag from the file manager delivers: the enter, then the drop on its target.
    static bool dropOn(QWidget *target, QMimeData *data)
    {
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        // A real drag would not deliver a drop whose enter was not accepted, so that case is
        // reported as refused.
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        return drop.isAccepted();
    }
};

TEST_F(EditorAidsTest, NumbersBesideAThreeLineFileAndAClickSelectsTheLine)
{
    frmDoc *doc = open(file(QStringLiteral("three.htm"), QStringLiteral("one\ntwo\nthree")));
    QWidget *numbers = gutter(doc);
    ASSERT_NE(numbers, nullptr);
    EXPECT_TRUE(numbers->isVisible());
    EXPECT_GT(numbers->width(), 0);
    // The text starts right of the numbers.
    EXPECT_GE(view(doc)->viewport()->geometry().left(), numbers->geometry().right());

    const QRect second = view(doc)->cursorRect(QTextCursor(view(doc)->document()->findBlockByNumber(1)));
    QTest::mouseClick(numbers, Qt::LeftButton, {}, QPoint(numbers->width() / 2, second.center().y()));
    EXPECT_EQ(doc->rtbText()->SelText(), QStringLiteral("two\r\n")) << "the line with its break";
}

TEST_F(EditorAidsTest, GutterWidthFollowsTheLastLineNumber)
{
    frmDoc *small = open(file(QStringLiteral("small.htm"), lines(3)));
    const int smallWidth = gutter(small)->width();
    frmDoc *big = open(file(QStringLiteral("big.htm"), lines(200000)));
    QWidget *numbers = gutter(big);
    const QFontMetrics metrics(numbers->font());
    // Six digits against two: four more digits' width.
    EXPECT_EQ(numbers->width() - smallWidth, 4 * metrics.horizontalAdvance(QLatin1Char('9')));
    // The viewport is pushed right by exactly the gutter width.
    EXPECT_EQ(view(big)->viewport()->x() - view(big)->contentsRect().left(), numbers->width());
    // Two million lines: seven digits.
    auto *g = qobject_cast<LineNumberGutter *>(numbers);
    ASSERT_NE(g, nullptr);
    // widthFor measures a line count without a file; 2000000 and 3 differ by five digits over the
    // two-digit minimum.
    EXPECT_EQ(g->widthFor(2000000) - g->widthFor(3), 5 * metrics.horizontalAdvance(QLatin1Char('9')));
}

TEST_F(EditorAidsTest, LineNumbersSwitchForAllWindowsAndAreRemembered)
{
    frmDoc *doc = open(file(QStringLiteral("a.htm"), lines(3)));
    ASSERT_NE(gutter(doc), nullptr);
    // mTlineNumbers switches the gutter of every open window and saves the choice, and a new
    // window follows the saved setting.
    action("mTlineNumbers")->trigger();
    EXPECT_EQ(gutter(doc), nullptr);
    EXPECT_FALSE(action("mTlineNumbers")->isChecked());
    // With the gutter gone, the viewport margin goes back to zero.
    EXPECT_EQ(view(doc)->viewport()->x(), view(doc)->contentsRect().left());
    EXPECT_FALSE(SettingsKeys::readBool(SettingsKeys::LineNumbers));
    frmDoc *second = frame().files().NewDocument();
    EXPECT_EQ(gutter(second), nullptr);
    action("mTlineNumbers")->trigger();
    EXPECT_NE(gutter(doc), nullptr);
    EXPECT_NE(gutter(second), nullptr);
}

TEST_F(EditorAidsTest, CtrlGGoesToLine412AndRefusesWords)
{
    frmDoc *doc = open(file(QStringLiteral("long.htm"), lines(500)));
    // The fake prompt answers each Ctrl+G dialog from this queue, one entry per prompt.
    m_fake->inputAnswers.enqueue(QStringLiteral("412"));
    QTest::keyClick(doc->rtbText()->view(), Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(doc->GetCurrentLine(), 412);
    // Lines and columns both count from 1.
    EXPECT_EQ(doc->GetColumnIndex(), 1);

    // An answer that is not a number leaves the caret where it is and gives a message quoting the
    // answer.
    m_fake->inputAnswers.enqueue(QStringLiteral("abc"));
    QTest::keyClick(doc->rtbText()->view(), Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(doc->GetCurrentLine(), 412);
    ASSERT_FALSE(m_fake->messages.isEmpty());
    EXPECT_TRUE(m_fake->messages.last().text.contains(QStringLiteral("abc")));

    // A line past the end, even one beyond a 32-bit int, lands on the last line, 500, and the part
    // after the colon sets column 3.
    m_fake->inputAnswers.enqueue(QStringLiteral("99999999999:3"));
    QTest::keyClick(doc->rtbText()->view(), Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(doc->GetCurrentLine(), 500);
    EXPECT_EQ(doc->GetColumnIndex(), 3);

    // The status bar's line panel leads there too.
    m_fake->inputAnswers.enqueue(QStringLiteral("7"));
    QTest::mouseDClick(frame().statusPanels()->label(Panel::Position), Qt::LeftButton);
    EXPECT_EQ(doc->GetCurrentLine(), 7);
}

TEST_F(EditorAidsTest, CaretOnDivHighlightsItsEndTagAndJumpsThere)
{
    const QString text = QStringLiteral("<div>\n") + lines(300, QStringLiteral("<p>%1</p>")) + QStringLiteral("\n</div>\n");
    frmDoc *doc = open(file(QStringLiteral("tags.htm"), text));
    RichTextBox *box = doc->rtbText();
    box->setSelStart(2); // inside "div"
    const int endTag = int(text.lastIndexOf(QStringLiteral("</div>")));
    // True once the extra selections hold one that covers exactly the six characters of "</div>".
    const auto partnerShown = [&] {
        for (const QTextEdit::ExtraSelection &s : view(doc)->extraSelections()) {
            if (s.cursor.selectionStart() == endTag && s.cursor.selectionEnd() == endTag + 6)
                return true;
        }
        return false;
    };
    // Waits up to kHangGuardMs for the highlight to appear.
    EXPECT_TRUE(QTest::qWaitFor(partnerShown, kHangGuardMs));
    QTest::keyClick(box->view(), Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(doc->GetCurrentLine(), 302);
    // A second Ctrl+M goes back to offset 2, where the caret started.
    QTest::keyClick(box->view(), Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(box->SelStart(), 2);
}

TEST_F(EditorAidsTest, DroppedFilesOpenEachInAWindowAndAFolderGoesToTheBrowser)
{
    const QString first = file(QStringLiteral("first.htm"), QStringLiteral("1"));
    const QString second = file(QStringLiteral("second.htm"), QStringLiteral("2"));
    const QString sub = m_folder.filePath(QStringLiteral("site"));
    ASSERT_TRUE(QDir().mkdir(sub));
    const QString pipe = m_folder.filePath(QStringLiteral("pipe.htm"));
    // A named pipe is a path that exists but is not a regular file, and opening it must be refused
    // with a message.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    QMimeData onFrame;
    // One drop mixes a file, a folder and the pipe, and each one is handled separately.
    onFrame.setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(sub), QUrl::fromLocalFile(pipe)});
    EXPECT_TRUE(dropOn(&frame(), &onFrame));
    // Handling may finish after the drop returns, so the window and message counts are waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame().documents().size() == 1; }, kHangGuardMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_fake->messages.size() == 1; }, kHangGuardMs));
    ASSERT_NE(frame().ActiveForm(), nullptr);
    EXPECT_EQ(frame().ActiveForm()->caption(), first);
    ASSERT_FALSE(m_fake->messages.isEmpty());
    EXPECT_TRUE(m_fake->messages.first().text.contains(QStringLiteral("pipe.htm"))) << "refused as Otevřít refuses";
    EXPECT_EQ(QDir(frame().webPanel()->fileBrowser()->folder()), QDir(sub));

    QMimeData onText;
    onText.setUrls({QUrl::fromLocalFile(second)});
    ASSERT_NE(frame().ActiveForm(), nullptr);
    // The same drop on the viewport of the text must open a window too.
    EXPECT_TRUE(dropOn(frame().ActiveForm()->rtbText()->viewport(), &onText));
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame().documents().size() == 2; }, kHangGuardMs));
    EXPECT_EQ(frame().ActiveForm()->caption(), second);
    EXPECT_EQ(frame().documents().first()->rtbText()->Text(), QStringLiteral("1")) << "no path typed into the text";
}

TEST_F(EditorAidsTest, SessionAndRecentListSurviveARestart)
{
    const QString path = file(QStringLiteral("kept.htm"), lines(40));
    const QString gone = file(QStringLiteral("gone.htm"), lines(3));
    frmDoc *doc = open(path);
    open(gone);
    // lineIndex(24) is the start of the 25th line, where the restored window must put the caret.
    doc->rtbText()->setSelStart(doc->rtbText()->lineIndex(24));
    frame().files().NewDocument(); // never saved: nothing to come back to
    ASSERT_TRUE(frame().close());
    restartFrame();
    // gone.htm is deleted after the close, so the restore meets a listed file that no longer
    // exists.
    ASSERT_TRUE(QFile::remove(gone));

    Session::restore(frame());
    ASSERT_EQ(frame().documents().size(), 1);
    EXPECT_EQ(frame().ActiveForm()->caption(), path);
    EXPECT_EQ(frame().ActiveForm()->GetCurrentLine(), 25);
    ASSERT_EQ(m_fake->messages.size(), 1) << "one message for the files that vanished";
    EXPECT_TRUE(m_fake->messages.first().text.contains(gone));

    QMenu *recent = frame().findChild<QMenu *>(QStringLiteral("mFrecent"));
    ASSERT_NE(recent, nullptr);
    // The menu fills itself when about to show, so the signal is emitted by hand before its
    // actions are read.
    emit recent->aboutToShow();
    QStringList shown;
    for (QAction *a : recent->actions())
        shown << a->text();
    ASSERT_GE(shown.size(), 2);
    EXPECT_TRUE(shown.at(0).endsWith(path)) << "newest first";
    EXPECT_TRUE(shown.at(1).endsWith(gone));

    // The vanished one leaves the list with a message when chosen.
    recent->actions().at(1)->trigger();
    // Choosing the missing file gives a second message and drops it from the stored list.
    EXPECT_EQ(m_fake->messages.size(), 2);
    EXPECT_EQ(RecentFiles::read(SettingsKeys::path()), QStringList{path});
    emit recent->aboutToShow();
    // The clear action empties the stored recent list.
    recent->findChild<QAction *>(QStringLiteral("mFrecent_clear"))->trigger();
    EXPECT_TRUE(RecentFiles::read(SettingsKeys::path()).isEmpty());
}

TEST_F(EditorAidsTest, RecoveredDocumentIsNotOpenedTwiceAndTheOptionSwitchesRestoringOff)
{
    const QString path = file(QStringLiteral("a.htm"), lines(5));
    // Stores a session naming a.htm, as if the last run had it open.
    SessionStore::write(SettingsKeys::path(), {{path, 2}});
    // What crash recovery leaves: a modified window named after the file.
    frmDoc *recovered = frame().files().NewDocument();
    recovered->rtbText()->setText(QStringLiteral("unsaved work"));
    // A window captioned with the file's path already stands for that file, so restoring must not
    // open a second copy and must keep its text.
    recovered->setCaption(path);
    Session::restore(frame());
    ASSERT_EQ(frame().documents().size(), 1);
    EXPECT_EQ(recovered->rtbText()->Text(), QStringLiteral("unsaved work"));

    SettingsKeys::write(SettingsKeys::RestoreSession, QStringLiteral("False"));
    recovered->setModified(false);
    qobject_cast<QMdiSubWindow *>(recovered->parentWidget())->close();
    // Waits until the frame lists no documents before restoring again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame().documents().isEmpty(); }, kHangGuardMs));
    Session::restore(frame());
    // With RestoreSession off, the stored session is ignored.
    EXPECT_TRUE(frame().documents().isEmpty());
}

TEST_F(EditorAidsTest, IndentAndUnindentSelectedLinesAsOneUndoStep)
{
    frmDoc *doc = open(file(QStringLiteral("i.htm"), QStringLiteral("a\nb\nc\nd")));
    RichTextBox *box = doc->rtbText();
    box->setSelStart(0);
    box->setSelLength(box->lineIndex(3)); // a, b, c and the start of d
    // Ctrl+] indents the three lines the selection touches; d stays, because the selection ends at
    // its start.
    QTest::keyClick(box->view(), Qt::Key_BracketRight, Qt::ControlModifier);
    EXPECT_EQ(box->Text(), QStringLiteral("\ta\r\n\tb\r\n\tc\r\nd"));
    QTest::keyClick(box->view(), Qt::Key_BracketRight, Qt::ControlModifier);
    // A second indent followed by an unindent leaves one tab per line.
    QTest::keyClick(box->view(), Qt::Key_BracketLeft, Qt::ControlModifier);
    EXPECT_EQ(box->Text(), QStringLiteral("\ta\r\n\tb\r\n\tc\r\nd"));
    // The first undo reverts the unindent and the second the second indent, so the text shows one
    // tab again. Each command is a single undo step, so the third undo removes the first indent
    // from all three lines at once.
    action("mEundo")->trigger();
    action("mEundo")->trigger();
    EXPECT_EQ(box->Text(), QStringLiteral("\ta\r\n\tb\r\n\tc\r\nd"));
    action("mEundo")->trigger();
    EXPECT_EQ(box->Text(), QStringLiteral("a\r\nb\r\nc\r\nd"));
}

TEST_F(EditorAidsTest, EnterKeepsIndentationOnlyWhenTheOptionSaysSo)
{
    frmDoc *doc = frame().files().NewDocument();
    RichTextBox *box = doc->rtbText();
    box->setText(QStringLiteral("  \tabc"));
    box->setSelStart(box->textLength());
    // KeepIndent is off by default, so Return adds only a break.
    QTest::keyClick(box->view(), Qt::Key_Return);
    EXPECT_EQ(box->Text(), QStringLiteral("  \tabc\r\n"));
    SettingsKeys::write(SettingsKeys::KeepIndent, QStringLiteral("True"));
    // The caret goes back to 6, the end of the first line, so the new break and the copied "  \t"
    // go in before the break already there.
    box->setSelStart(6);
    QTest::keyClick(box->view(), Qt::Key_Return);
    EXPECT_EQ(box->Text(), QStringLiteral("  \tabc\r\n  \t\r\n"));
}

TEST_F(EditorAidsTest, ZoomAndWrapBelongToTheWindow)
{
    frmDoc *doc = open(file(QStringLiteral("z.htm"), lines(3)));
    frmDoc *other = frame().files().NewDocument();
    const double size = view(doc)->font().pointSizeF();
    frame().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(doc->parentWidget()));
    // Ctrl+Plus adds one point to this window's font only.
    QTest::keyClick(view(doc), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(view(doc)->font().pointSizeF(), size + 1);
    // An angle delta of 240 is two wheel notches of 120, and each one adds a point while Ctrl is
    // held, taking the size to three points up.
    QWheelEvent wheel(QPointF(5, 5), view(doc)->viewport()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 240),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view(doc)->viewport(), &wheel);
    EXPECT_DOUBLE_EQ(view(doc)->font().pointSizeF(), size + 3);
    // The other window keeps its size.
    EXPECT_DOUBLE_EQ(view(other)->font().pointSizeF(), size);
    QTest::keyClick(view(doc), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(view(doc)->font().pointSizeF(), size + 2);

    // Wrapping starts off, and mTwordWrap changes only the window that is active when it is
    // triggered.
    EXPECT_EQ(view(doc)->lineWrapMode(), QPlainTextEdit::NoWrap);
    action("mTwordWrap")->trigger();
    EXPECT_EQ(view(doc)->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(view(other)->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_TRUE(action("mTwordWrap")->isChecked());
    frmDoc *next = frame().files().NewDocument();
    EXPECT_EQ(view(next)->lineWrapMode(), QPlainTextEdit::WidgetWidth) << "the last choice is the default";
}

TEST_F(EditorAidsTest, ProgramPageHoldsSessionAndIndentOptions)
{
    frmOptions window(frmOptions::Start{});
    auto *session = window.findChild<QCheckBox *>(QStringLiteral("chbSession"));
    auto *indent = window.findChild<QCheckBox *>(QStringLiteral("chbKeepIndent"));
    ASSERT_NE(session, nullptr);
    ASSERT_NE(indent, nullptr);
    // Session restoring starts ticked and keeping the indentation unticked.
    EXPECT_TRUE(session->isChecked());
    EXPECT_FALSE(indent->isChecked());
    session->setChecked(false);
    indent->setChecked(true);
    // OK writes both ticks to the settings, and a second options window reads them back.
    window.findChild<QPushButton *>(QStringLiteral("cbOK"))->click();
    EXPECT_FALSE(SettingsKeys::readBool(SettingsKeys::RestoreSession));
    EXPECT_TRUE(SettingsKeys::readBool(SettingsKeys::KeepIndent));
    frmOptions again(frmOptions::Start{});
    EXPECT_FALSE(again.findChild<QCheckBox *>(QStringLiteral("chbSession"))->isChecked());
    EXPECT_TRUE(again.findChild<QCheckBox *>(QStringLiteral("chbKeepIndent"))->isChecked());
}

} // namespace
