/*
 * Drives the editor's find and replace commands end to end through the main frame. Each test
 * presses a shortcut or triggers a toolbar or menu action, and onModal answers the modal find or
 * replace window from inside that window's event loop, before the blocking press returns. The
 * fixture resets the shared search state and opens a fresh document before each test, so find
 * text, replacement and option boxes never carry over from one test to the next. Assertions then
 * read the text box's selection and text, the search state that outlives the window, and the
 * messages collected by the fixture's fake. onModal must be armed before the press, because the
 * press blocks until the window closes.
 */
#include "app/frmmdi.h"
#include "settings/programfolder.h"
#include "app/documentfiles.h"
#include "editor/frmdoc.h"
#include "editor/richtextbox.h"
#include "editor/searchstate.h"
#include "support/framefixture.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs `act` on the modal window as soon as it is shown, from inside its own event loop.
// A window still open five seconds later is closed, so a fault fails the test, not hangs it.
void onModal(std::function<void(QWidget *)> act)
{
    // The timer is created without a parent so it survives this function's return. It polls every
    // 5 ms until the press that opens the window has entered the modal loop, then deletes itself
    // with deleteLater.
    auto *poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        // This is null until the window is actually shown modally, so ticks that come before the
        // key press simply return and wait.
        QWidget *w = QApplication::activeModalWidget();
        if (!w)
            return;
        // Stopping first means act runs for this one window only, even if act closes it and
        // another modal window appears later.
        poll->stop();
        poll->deleteLater();
        // The QPointer turns null once the window is destroyed, so the five-second guard never
        // touches a deleted widget after act has already closed it.
        QPointer<QWidget> window(w);
        QTimer::singleShot(5000, [window] {
            if (window && window->isVisible())
                window->close();
        });
        // act runs from the timer slot inside the window's own modal loop. Key clicks it sends are
        // handled at once, and closing the window ends the loop that the test's press is blocked
        // in.
        act(w);
    });
    poll->start();
}

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros can only be used in functions
// returning void. A missing child records a failure naming the object, and the caller receives
// null.
template <typename T>
T *child(QWidget *window, const char *name)
{
    T *c = window->findChild<T *>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Gives each test a new empty document in the active frame, with its text box focused; m_box is
// the target of every shortcut the tests press.
class FindReplaceTest : public FrameFixture
{
protected:
    void SetUp() override
    {
        // Clears the remembered find text, replacement and option flags. Without this, F3 or F8
        // would pick up what an earlier test searched, and the test below that expects F3 to find
        // nothing searched would not hold.
        searchState() = SearchState{};
        activateFrame();
        m_doc = frame().files().NewDocument();
        m_box = m_doc->rtbText();
        m_box->setFocus();
    }

    // A key as the person presses it: once a closed window has handed the focus back.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        activateFrame();
        // When the shortcut opens a modal window, this call returns only after that window is
        // closed, which is why onModal is armed beforehand.
        QTest::keyClick(m_box, key, modifiers);
    }
    // Positions are character offsets in which CR and LF each count as one. For example, select(5,
    // 4) on "alfa beta gama beta" covers the first "beta".
    void select(qint64 start, qint64 length)
    {
        m_box->setSelStart(start);
        m_box->setSelLength(length);
    }
    // Returns the texts of the message boxes recorded by the fake so far, in order, so a test can
    // compare the exact list after several commands.
    QStringList messages()
    {
        QStringList texts;
        for (const auto &shown : m_fake.get().messages)
            texts << shown.text;
        return texts;
    }

    // Set in SetUp from the newly opened document.
    frmDoc *m_doc = nullptr;
    // The document's rich text box, which receives every press.
    RichTextBox *m_box = nullptr;
};

} // namespace

// A selected word fills the find field; Enter finds it and closes the window, and each F3
// continues from the end of the last match without wrapping.
TEST_F(FindReplaceTest, SelectedWordCtrlFEnterThenF3)
{
    m_box->setText(QStringLiteral("alfa beta gama beta"));
    select(5, 4);
    // Both values are captured by reference because they are checked only after the press returns.
    QString caption;
    bool findEnabled = false;
    onModal([&](QWidget *w) {
        caption = w->windowTitle();
        EXPECT_EQ(child<QLineEdit>(w, "txtFind")->text(), QStringLiteral("beta"));
        findEnabled = child<QPushButton>(w, "cbFind")->isEnabled();
        EXPECT_TRUE(child<QRadioButton>(w, "optDirection(1)")->isChecked());
        QTest::keyClick(child<QLineEdit>(w, "txtFind"), Qt::Key_Return);
    });
    press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(caption, QStringLiteral("Hledání..."));
    EXPECT_TRUE(findEnabled);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a found word closes the window";
    EXPECT_EQ(m_box->SelStart(), 5) << "a fresh search begins at the selection itself";
    EXPECT_EQ(m_box->SelLength(), 4);

    press(Qt::Key_F3);
    // 15 is the start of the second "beta": "alfa ", "beta " and "gama " are five characters each.
    EXPECT_EQ(m_box->SelStart(), 15);
    EXPECT_EQ(m_box->SelText(), QStringLiteral("beta"));

    press(Qt::Key_F3);
    // The message quotes the searched text, and it is the only message because the earlier finds
    // succeeded silently.
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Nelze dále najít \"beta\"")});
    EXPECT_EQ(m_box->SelStart(), 15) << "no wrapping: the selection stays";
    EXPECT_EQ(m_box->SelLength(), 4);
}

// With an empty search state, F3 opens the find window instead of searching, and while the Find
// button is disabled Enter in the field is ignored.
TEST_F(FindReplaceTest, F3WithNothingSearchedOpensTheWindowWithItsButtonOff)
{
    m_box->setText(QStringLiteral("abc"));
    bool opened = false;
    onModal([&](QWidget *w) {
        opened = w->objectName() == QLatin1String("frmFind");
        auto *find = child<QPushButton>(w, "cbFind");
        EXPECT_FALSE(find->isEnabled()) << "nothing to search for";
        QTest::keyClick(child<QLineEdit>(w, "txtFind"), Qt::Key_Return);
        EXPECT_TRUE(w->isVisible()) << "Enter on an empty field does nothing";
        // Escape closes the window without searching, so no message appears and the text is
        // unchanged.
        QTest::keyClick(w, Qt::Key_Escape);
    });
    press(Qt::Key_F3);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(m_box->Text(), QStringLiteral("abc"));
}

TEST_F(FindReplaceTest, SelectionOverLinesFindsAcrossLines)
{
    // Lines are joined by CR LF, so "a\r\nb" is 4 characters long. The second copy starts at 9,
    // after "a\r\nb\r\n" (6 characters) and "x\r\n" (3 characters).
    m_box->setText(QStringLiteral("a\r\nb\r\nx\r\na\r\nb"));
    select(0, 4); // "a", the line break, "b"
    onModal([](QWidget *w) {
        QTest::keyClick(child<QLineEdit>(w, "txtFind"), Qt::Key_Return);
    });
    press(Qt::Key_F, Qt::ControlModifier);
    // As in the single-line case, the first find matches the selection where it is.
    EXPECT_EQ(m_box->SelStart(), 0);
    press(Qt::Key_F3);
    EXPECT_EQ(m_box->SelStart(), 9);
    EXPECT_EQ(m_box->SelText(), QStringLiteral("a\r\nb"));
}

TEST_F(FindReplaceTest, CtrlHReplaceAllThenCtrlZTakesBackOneReplacement)
{
    m_box->setText(QStringLiteral("a x a x a"));
    // Cleared so that isModified afterwards can only come from the replacements.
    m_doc->setModified(false);
    QString caption;
    QString afterAll;
    onModal([&](QWidget *w) {
        caption = w->windowTitle();
        auto *all = child<QPushButton>(w, "cbReAll");
        // Disabled while the fields are empty, and enabled once both have text.
        EXPECT_FALSE(all->isEnabled());
        child<QLineEdit>(w, "txtFind")->setText(QStringLiteral("a"));
        child<QLineEdit>(w, "txtReply")->setText(QStringLiteral("bb"));
        EXPECT_TRUE(all->isEnabled());
        QTest::mouseClick(all, Qt::LeftButton);
        // Read inside the callback, while the window is still open, to show that replace-all
        // rewrites the text before the window closes.
        afterAll = m_box->Text();
        EXPECT_TRUE(w->isVisible()) << "the window stays open after replacing all";
        QTest::keyClick(w, Qt::Key_Escape);
    });
    press(Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(caption, QStringLiteral("Nahrazování..."));
    EXPECT_EQ(afterAll, QStringLiteral("bb x bb x bb"));
    // Replace-all ends with this message naming the find text, even after it has replaced matches.
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Nelze dále nahradit vše \"a\"")});
    EXPECT_TRUE(m_doc->isModified());
    // The replacement text stays in the search state after the window closes.
    EXPECT_EQ(searchState().ReplaceWith, QStringLiteral("bb"));

    // There is one undo step per replacement, newest first: the first Ctrl+Z restores the last
    // "a", and three restore all of them.
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(m_box->Text(), QStringLiteral("bb x bb x a")) << "one undo takes back one replacement";
    press(Qt::Key_Z, Qt::ControlModifier);
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(m_box->Text(), QStringLiteral("a x a x a"));
}

TEST_F(FindReplaceTest, ReplaceButtonOnlyFindsAndF8Replaces)
{
    // Search ignores case by default, so "kůň" matches both "Kůň" and "KŮŇ".
    m_box->setText(QStringLiteral("Kůň a KŮŇ"));
    onModal([](QWidget *w) {
        child<QLineEdit>(w, "txtFind")->setText(QStringLiteral("kůň"));
        child<QLineEdit>(w, "txtReply")->setText(QStringLiteral("pes"));
        // This button only selects the first match and closes the window; it leaves the text
        // unchanged.
        QTest::mouseClick(child<QPushButton>(w, "cbReplace"), Qt::LeftButton);
    });
    press(Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(m_box->Text(), QStringLiteral("Kůň a KŮŇ")) << "Nahradit only selects";
    EXPECT_EQ(m_box->SelText(), QStringLiteral("Kůň"));

    // F8 replaces the current selection and selects the next match. The second F8 replaces the
    // last match and, finding no more, shows the message.
    press(Qt::Key_F8);
    EXPECT_EQ(m_box->Text(), QStringLiteral("pes a KŮŇ"));
    EXPECT_EQ(m_box->SelText(), QStringLiteral("KŮŇ")) << "the next one is selected";
    press(Qt::Key_F8);
    EXPECT_EQ(m_box->Text(), QStringLiteral("pes a pes"));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Nelze dále nahrazovat \"kůň\"")});
}

TEST_F(FindReplaceTest, ToolbarButtonsRunTheSameCommands)
{
    m_box->setText(QStringLiteral("xyz xyz"));
    QString opened;
    onModal([&](QWidget *w) {
        opened = w->objectName();
        child<QLineEdit>(w, "txtFind")->setText(QStringLiteral("xyz"));
        QTest::mouseClick(child<QPushButton>(w, "cbFind"), Qt::LeftButton);
    });
    // Toolbar actions are found by object name. trigger runs the command synchronously, so the
    // modal window opens inside this call.
    frame().findChild<QAction *>(QStringLiteral("tbarMain_find"))->trigger();
    EXPECT_EQ(opened, QStringLiteral("frmFind"));
    EXPECT_EQ(m_box->SelStart(), 0);
    frame().findChild<QAction *>(QStringLiteral("tbarMain_findnext"))->trigger();
    // Find next moves from the match at 0 to the second "xyz" at 4.
    EXPECT_EQ(m_box->SelStart(), 4);

    onModal([&](QWidget *w) {
        opened = w->objectName();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    // With only a find text remembered and no replacement, replace next opens the replace window
    // instead of replacing.
    frame().findChild<QAction *>(QStringLiteral("tbarMain_replacenext"))->trigger();
    EXPECT_EQ(opened, QStringLiteral("frmReplace")) << "nothing to replace yet: the window opens";
}

TEST_F(FindReplaceTest, DocumentStartAndEnd)
{
    m_box->setText(QStringLiteral("ab\r\ncd"));
    select(1, 2);
    // "ab\r\ncd" is 6 characters long, so the caret lands at 6 and the selection collapses to
    // length 0.
    frame().findChild<QAction *>(QStringLiteral("mSend"))->trigger();
    EXPECT_EQ(m_box->SelStart(), 6);
    EXPECT_EQ(m_box->SelLength(), 0);
    frame().findChild<QAction *>(QStringLiteral("mSstart"))->trigger();
    EXPECT_EQ(m_box->SelStart(), 0);
}

TEST_F(FindReplaceTest, CompressionRewritesTheTextAndOneUndoTakesItBack)
{
    const QString page = QStringLiteral("<p>\r\n\tx;\r\n   y</p>");
    m_box->setText(page);
    m_doc->setModified(false);
    // The result "<p> x; y</p>" shows the line breaks removed and each run of whitespace reduced
    // to one space.
    frame().findChild<QAction *>(QStringLiteral("mDcompress"))->trigger();
    EXPECT_EQ(m_box->Text(), QStringLiteral("<p> x; y</p>"));
    EXPECT_TRUE(m_doc->isModified());
    frame().findChild<QAction *>(QStringLiteral("mDdecompress"))->trigger();
    // Decompression breaks after each ">" and turns "; " into a break, so it does not bring back
    // the original layout.
    EXPECT_EQ(m_box->Text(), QStringLiteral("<p>\r\n x;\r\ny</p>\r\n"));
    // Each rewrite is a single undo step: two Undo calls walk back through decompression and then
    // compression.
    m_doc->Undo();
    EXPECT_EQ(m_box->Text(), QStringLiteral("<p> x; y</p>"));
    m_doc->Undo();
    EXPECT_EQ(m_box->Text(), page);
}

TEST_F(FindReplaceTest, ReplaceAllShowsTheBusyCursorAndWorksFromTheKeyboard)
{
    m_box->setText(QStringLiteral("ab ab"));
    QList<Qt::CursorShape> shapes;
    // Records the override cursor each time the text changes. The two replacements give two
    // entries, both of which must be the busy cursor.
    QObject::connect(m_box, &RichTextBox::Change, m_box, [&shapes] {
        shapes << (QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor);
    });
    onModal([](QWidget *w) {
        child<QLineEdit>(w, "txtFind")->setText(QStringLiteral("b"));
        child<QLineEdit>(w, "txtReply")->setText(QStringLiteral("c"));
        auto *all = child<QPushButton>(w, "cbReAll");
        all->setFocus();
        // Space on the focused button presses it, which is the keyboard route to replace all.
        QTest::keyClick(all, Qt::Key_Space);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    press(Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(m_box->Text(), QStringLiteral("ac ac"));
    EXPECT_EQ(shapes, (QList<Qt::CursorShape>{Qt::WaitCursor, Qt::WaitCursor}));
    // The override cursor is removed once replace-all finishes.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(FindReplaceTest, EscapeKeepsTheTextAndCaseForF3)
{
    m_box->setText(QStringLiteral("Abc abc"));
    onModal([](QWidget *w) {
        child<QLineEdit>(w, "txtFind")->setText(QStringLiteral("abc"));
        child<QCheckBox>(w, "chbCase")->click();
        child<QRadioButton>(w, "optDirection(1)")->click();
        // Escape closes the window without searching, yet the typed text and the case box are
        // still saved to the search state.
        QTest::keyClick(w, Qt::Key_Escape);
    });
    press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(searchState().FindString, QStringLiteral("abc"));
    // The match-case flag is stored as an int, 1 when ticked.
    EXPECT_EQ(searchState().FindMatchCase, 1);
    press(Qt::Key_F3);
    EXPECT_EQ(m_box->SelStart(), 4) << "with match case the first Abc is passed over";

    bool ticked = false;
    onModal([&](QWidget *w) {
        ticked = child<QCheckBox>(w, "chbCase")->isChecked();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(ticked) << "the window opens with the remembered case box";
}

TEST_F(FindReplaceTest, BoxesTickedWithoutAClickCountWhenTheCommandRuns)
{
    // A screen reader ticks through the accessibility interface: no click, no mouse.
    m_box->setText(QStringLiteral("Abc abc ABC"));
    onModal([](QWidget *w) {
        child<QLineEdit>(w, "txtFind")->setText(QStringLiteral("abc"));
        child<QLineEdit>(w, "txtReply")->setText(QStringLiteral("-"));
        QAccessibleInterface *box = QAccessible::queryAccessibleInterface(child<QCheckBox>(w, "chbCase"));
        ASSERT_NE(box, nullptr);
        ASSERT_NE(box->actionInterface(), nullptr);
        // The toggle action changes the box's checked state without any click, so the command has
        // to read the box's state at the moment it runs.
        box->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        EXPECT_TRUE(child<QCheckBox>(w, "chbCase")->isChecked());
        auto *all = child<QPushButton>(w, "cbReAll");
        all->setFocus();
        QTest::keyClick(all, Qt::Key_Space);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    press(Qt::Key_H, Qt::ControlModifier);
    // Only the lowercase "abc" is replaced, because match case is on.
    EXPECT_EQ(m_box->Text(), QStringLiteral("Abc - ABC"));
}

TEST_F(FindReplaceTest, RegularExpressionBoxFillsInGroupsAndSaysWhenItDoesNotCompile)
{
    m_box->setText(QStringLiteral("<h1>Nadpis</h1>\r\n<h2>Další</h2>\r\n<p>text</p>"));
    bool offAtFirst = false;
    onModal([&](QWidget *w) {
        offAtFirst = !child<QCheckBox>(w, "chbRegex")->isChecked();
        child<QLineEdit>(w, "txtFind")->setText(QStringLiteral("<h([1-6])>"));
        // $1 in the replacement inserts the first capture group, the heading digit.
        child<QLineEdit>(w, "txtReply")->setText(QStringLiteral("<h$1 class=\"t\">"));
        auto *regex = child<QCheckBox>(w, "chbRegex");
        EXPECT_EQ(regex->text(), QStringLiteral("Regulární &výraz"));
        regex->setFocus();
        // Space toggles the focused check box, ticking the regex option before replace all runs.
        QTest::keyClick(regex, Qt::Key_Space);
        auto *all = child<QPushButton>(w, "cbReAll");
        all->setFocus();
        QTest::keyClick(all, Qt::Key_Space);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    press(Qt::Key_H, Qt::ControlModifier);
    EXPECT_TRUE(offAtFirst) << "the box is off until ticked";
    // Both headings gain the class, while the <p> line has no match and is left as it is.
    EXPECT_EQ(m_box->Text(),
              QStringLiteral("<h1 class=\"t\">Nadpis</h1>\r\n<h2 class=\"t\">Další</h2>\r\n<p>text</p>"));
    // The regex flag is kept as 1 after the window closes.
    EXPECT_EQ(searchState().ReplaceRegex, 1);

    // F3 with an expression in the find window, then one that does not compile.
    m_box->setSelStart(0);
    onModal([](QWidget *w) {
        child<QLineEdit>(w, "txtFind")->setText(QStringLiteral("<p>\\w+"));
        // Setting the box programmatically, without a click, is enough for the find to use the
        // expression.
        child<QCheckBox>(w, "chbRegex")->setChecked(true);
        QTest::keyClick(w, Qt::Key_Return);
    });
    press(Qt::Key_F, Qt::ControlModifier);
    // \w+ stops at "<", so the match is "<p>text".
    EXPECT_EQ(m_box->SelText(), QStringLiteral("<p>text"));
    // An unbalanced parenthesis is put straight into the search state, so that F3 reaches the
    // compile error without opening the window.
    searchState().FindString = QStringLiteral("(<p");
    const int before = int(m_box->SelStart());
    press(Qt::Key_F3);
    // A failed compile leaves the selection where it was and shows a message that begins with the
    // regex error text.
    EXPECT_EQ(m_box->SelStart(), before);
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_TRUE(messages().last().startsWith(QStringLiteral("Regulární výraz není platný"))) << messages().last().toStdString();
}
