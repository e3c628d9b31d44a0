// Closing tags, paired renaming, element commands and abbreviations, typed in the real frame.
#include "app/frmmdi.h"
#include "app/documentfiles.h"
#include "app/statuspanels.h"
#include "editor/frmdoc.h"
#include "editor/richtextbox.h"
#include "htmlassist/completionpopup.h"
#include "htmlassist/documentassist.h"
#include "options/frmoptions.h"
#include "settings/settingskeys.h"
#include "support/framefixture.h"

#include <QAbstractScrollArea>
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Fixture for tests that type into a real document frame. It turns on m_activateOnShow for each of
// them, since they drive the editor with key presses.
class HtmlAssistFrameTest : public FrameFixture
{
protected:
    HtmlAssistFrameTest() { m_activateOnShow = true; }

    // The popup belongs to the active form's assist, so after newBox it is the new document's
    // list.
    QAbstractItemView *completionList() { return DocumentAssist::of(frame().ActiveForm())->completion()->list(); }
    QString current()
    {
        const QModelIndex i = completionList()->currentIndex();
        // Reads column 0 of the current row, where the label is, whatever column the current index
        // sits in.
        return i.sibling(i.row(), 0).data().toString();
    }
    RichTextBox *newBox()
    {
        frmDoc *doc = frame().files().NewDocument();
        // Focus goes to the new view so key clicks reach it.
        doc->rtbText()->view()->setFocus();
        return doc->rtbText();
    }
    // Key clicks pass through the view's key handling, so closing tags, renaming and completion
    // react; setText bypasses all of them.
    static void type(RichTextBox *box, const QString &text) { QTest::keyClicks(box->view(), text); }
    static void ctrl(RichTextBox *box, Qt::Key key) { QTest::keyClick(box->view(), key, Qt::ControlModifier); }
    QString statusText() { return frame().statusPanels()->currentMessage(); }
};

TEST_F(HtmlAssistFrameTest, GreaterThanWritesTheEndTagAsOneUndoStepUnlessSwitchedOff)
{
    RichTextBox *box = newBox();
    type(box, QStringLiteral("<div>"));
    EXPECT_EQ(box->Text(), QStringLiteral("<div></div>"));
    // 5 is just after "<div>", so the caret sits between the start tag and the written end tag.
    EXPECT_EQ(box->SelStart(), 5);
    type(box, QStringLiteral("<br>"));
    EXPECT_EQ(box->Text(), QStringLiteral("<div><br></div>")) << "void elements have no end tag";
    for (int key = 0; key < 4; ++key) // one step a key
        ctrl(box, Qt::Key_Z);
    EXPECT_EQ(box->Text(), QStringLiteral("<div></div>"));
    // Undoing the "<br>" keys one by one leaves "<div></div>". The next undo takes the ">" and the
    // end tag it wrote as a single step.
    ctrl(box, Qt::Key_Z);
    EXPECT_EQ(box->Text(), QStringLiteral("<div")) << "the '>' and its end tag went together";

    {
        // The dialog lives only in this block; OK stores the unticked box before the settings are
        // read below.
        frmOptions window(frmOptions::Start{});
        auto *autoClose = window.findChild<QCheckBox *>(QStringLiteral("chbAutoClose"));
        ASSERT_NE(autoClose, nullptr);
        EXPECT_TRUE(autoClose->isChecked());
        autoClose->setChecked(false);
        window.findChild<QPushButton *>(QStringLiteral("cbOK"))->click();
    }
    EXPECT_FALSE(SettingsKeys::readBool(SettingsKeys::AutoCloseTags));
    RichTextBox *other = newBox();
    // With the switch off, ">" writes nothing extra, and "</" only offers a name because
    // WriteEndTags is off.
    type(other, QStringLiteral("<p>"));
    EXPECT_EQ(other->Text(), QStringLiteral("<p>"));
    type(other, QStringLiteral("x</"));
    EXPECT_EQ(other->Text(), QStringLiteral("<p>x</")) << "offered, not written, by default";

    // With WriteEndTags on, each "</" is finished with the innermost open name. The b is closed,
    // so li comes first, then ul.
    SettingsKeys::write(SettingsKeys::WriteEndTags, QStringLiteral("True"));
    other->setText(QStringLiteral("<ul><li>a</li><li><b>b</b>"));
    other->setSelStart(other->textLength());
    type(other, QStringLiteral("</"));
    EXPECT_EQ(other->Text(), QStringLiteral("<ul><li>a</li><li><b>b</b></li>"));
    type(other, QStringLiteral("</"));
    EXPECT_EQ(other->Text(), QStringLiteral("<ul><li>a</li><li><b>b</b></li></ul>"));
    // One undo removes the "/" together with the name written after it; the "<" typed before it
    // stays.
    ctrl(other, Qt::Key_Z);
    EXPECT_EQ(other->Text(), QStringLiteral("<ul><li>a</li><li><b>b</b></li><")) << "one step";
}

TEST_F(HtmlAssistFrameTest, RenamingAStartTagRenamesItsEndTagInTheSameUndoStep)
{
    RichTextBox *box = newBox();
    box->setText(QStringLiteral("<div class=\"a\">\r\n<div>x</div>\r\n</div>"));
    // The selection covers "div" of the first start tag, positions 1 to 4.
    box->setSelStart(1);
    box->setSelLength(3);
    // The first key replaces the selection; each key also renames the matching end tag. The caret
    // ends at 8, one past "<section".
    type(box, QStringLiteral("section"));
    EXPECT_EQ(box->Text(), QStringLiteral("<section class=\"a\">\r\n<div>x</div>\r\n</section>"));
    EXPECT_EQ(box->SelStart(), 8);
    // Each key is its own undo step, shared by both tags, so one undo drops the last "n" from
    // both.
    ctrl(box, Qt::Key_Z);
    EXPECT_EQ(box->Text(), QStringLiteral("<sectio class=\"a\">\r\n<div>x</div>\r\n</sectio>"));

    // From the end tag, with a paste: one change, one step.
    m_fake->clipText = QStringLiteral("main");
    // The last "sectio" is the end tag's name, so this time the rename starts from the end tag and
    // reaches back to the start tag.
    const qint64 end = box->Text().lastIndexOf(QStringLiteral("sectio"));
    box->setSelStart(end);
    box->setSelLength(6);
    ctrl(box, Qt::Key_V);
    EXPECT_EQ(box->Text(), QStringLiteral("<main class=\"a\">\r\n<div>x</div>\r\n</main>"));
    ctrl(box, Qt::Key_Z);
    EXPECT_EQ(box->Text(), QStringLiteral("<sectio class=\"a\">\r\n<div>x</div>\r\n</sectio>"));
    // Redo restores both tags at once, just as undo removed both.
    ctrl(box, Qt::Key_Y);
    EXPECT_EQ(box->Text(), QStringLiteral("<main class=\"a\">\r\n<div>x</div>\r\n</main>"));
}

TEST_F(HtmlAssistFrameTest, CtrlEExpandsTheAbbreviationOrSaysWhyNot)
{
    RichTextBox *box = newBox();
    // The leading tab sets the base indent: children get one more tab and lines end in CRLF. Caret
    // 13 counts "\t<ul>\r\n\t\t<li>", 1+4+2+2+4, placing it inside the first li.
    type(box, QStringLiteral("\tul>li*3"));
    ctrl(box, Qt::Key_E);
    EXPECT_EQ(box->Text(), QStringLiteral("\t<ul>\r\n\t\t<li></li>\r\n\t\t<li></li>\r\n\t\t<li></li>\r\n\t</ul>"));
    EXPECT_EQ(box->SelStart(), 13);
    type(box, QStringLiteral("x"));
    ctrl(box, Qt::Key_Z);
    // The first undo removes the "x", the second the whole expansion.
    ctrl(box, Qt::Key_Z);
    EXPECT_EQ(box->Text(), QStringLiteral("\tul>li*3")) << "the expansion is one undo step";

    // The expansion is refused: the text stays as it was and the reason goes to the status bar.
    box->setText(QStringLiteral("li*100000"));
    box->setSelStart(9);
    ctrl(box, Qt::Key_E);
    EXPECT_EQ(box->Text(), QStringLiteral("li*100000"));
    EXPECT_EQ(statusText(), QStringLiteral("Zkratku nelze rozvinout: vytvořila by příliš mnoho prvků."));

    // With a selection, Ctrl+E asks for the abbreviation, answered from the fake's queue. "li*"
    // with no count repeats once per selected line and wraps each line's text.
    box->setText(QStringLiteral("Jedna\r\nDva"));
    box->setSelStart(0);
    box->setSelLength(box->textLength());
    m_fake->inputAnswers.enqueue(QStringLiteral("ul>li*"));
    ctrl(box, Qt::Key_E);
    EXPECT_EQ(box->Text(), QStringLiteral("<ul>\r\n\t<li>Jedna</li>\r\n\t<li>Dva</li>\r\n</ul>"));
}

TEST_F(HtmlAssistFrameTest, SelectElementGrowsAndRemoveTagsKeepsTheContent)
{
    RichTextBox *box = newBox();
    box->setText(QStringLiteral("<div>\r\n<p>ab</p>\r\n</div>"));
    // Position 11 is between "a" and "b", after "<div>", CRLF and "<p>" (5+2+3 characters).
    box->setSelStart(11);
    action("mEselectElement")->trigger();
    EXPECT_EQ(box->SelText(), QStringLiteral("<p>ab</p>"));
    // The second trigger grows from the p to its parent, here the whole text.
    action("mEselectElement")->trigger();
    EXPECT_EQ(box->SelText(), box->Text());
    box->setSelStart(11);
    // Removing tags keeps the content and is undone in one step.
    action("mEremoveTags")->trigger();
    EXPECT_EQ(box->Text(), QStringLiteral("<div>\r\nab\r\n</div>"));
    ctrl(box, Qt::Key_Z);
    EXPECT_EQ(box->Text(), QStringLiteral("<div>\r\n<p>ab</p>\r\n</div>"));
}

TEST_F(HtmlAssistFrameTest, CompletionOffersElementsAttributesAndValuesAndEnterWritesThem)
{
    RichTextBox *box = newBox();
    type(box, QStringLiteral("<ta"));
    ASSERT_NE(completionList(), nullptr);
    // The list opens after a delay, so the check polls up to the hang guard.
    QTRY_VERIFY_WITH_TIMEOUT(completionList()->isVisible(), kHangGuardMs);
    EXPECT_EQ(current(), QStringLiteral("table"));
    // Keys that reach the shown list go on to the text and its aids.
    QTest::keyClicks(completionList(), QStringLiteral("ble>"));
    EXPECT_EQ(box->Text(), QStringLiteral("<table></table>"));
    EXPECT_FALSE(completionList()->isVisible());

    box->setText(QString());
    type(box, QStringLiteral("<sec"));
    QTRY_VERIFY_WITH_TIMEOUT(completionList()->isVisible(), kHangGuardMs);
    // Return writes only the chosen name; with no ">" typed, no end tag appears.
    QTest::keyClick(box->view(), Qt::Key_Return);
    EXPECT_FALSE(completionList()->isVisible());
    EXPECT_EQ(box->Text(), QStringLiteral("<section"));

    box->setText(QString());
    type(box, QStringLiteral("<input ty"));
    QTRY_VERIFY_WITH_TIMEOUT(completionList()->isVisible(), kHangGuardMs);
    EXPECT_EQ(current(), QStringLiteral("type"));
    // Tab accepts the attribute with empty quotes; 13 is the length of "<input type=\"". The list
    // reopens, offering values.
    QTest::keyClick(completionList(), Qt::Key_Tab);
    EXPECT_EQ(box->Text(), QStringLiteral("<input type=\"\""));
    EXPECT_EQ(box->SelStart(), 13) << "between the quotes";
    QTRY_VERIFY_WITH_TIMEOUT(completionList()->isVisible(), kHangGuardMs);
    type(box, QStringLiteral("che"));
    EXPECT_EQ(current(), QStringLiteral("checkbox"));
    QTest::keyClick(box->view(), Qt::Key_Return);
    EXPECT_EQ(box->Text(), QStringLiteral("<input type=\"checkbox\""));

    // Esc closes; Ctrl+Space opens again; plain text offers nothing.
    box->setText(QStringLiteral("<div><p>x</"));
    box->setSelStart(box->textLength());
    // setText opens no list, so Ctrl+Space asks for one.
    QTest::keyClick(box->view(), Qt::Key_Space, Qt::ControlModifier);
    QTRY_VERIFY_WITH_TIMEOUT(completionList()->isVisible(), kHangGuardMs);
    EXPECT_EQ(current(), QStringLiteral("p")) << "the innermost open element first";
    QTest::keyClick(box->view(), Qt::Key_Escape);
    EXPECT_FALSE(completionList()->isVisible());
    EXPECT_EQ(box->Text(), QStringLiteral("<div><p>x</"));
    box->setText(QString());
    // Plain text never opens the list.
    type(box, QStringLiteral("Plain text "));
    EXPECT_FALSE(completionList()->isVisible());
}

} // namespace
