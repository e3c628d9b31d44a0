/*
 * These tests drive the MDI frame through FrameFixture. They create documents through its file
 * handler, type with QTest and trigger actions by object name, then check status-panel texts,
 * enabled states, the ini file and what the fake services object m_fake recorded. The fake hands
 * out queued answers for open and save dialogs and message boxes, so each answer must be enqueued
 * before the action that uses it. When no answer is queued the dialog counts as cancelled, as the
 * open test shows. Ini values are written before the first call to frame(), which is when the
 * stored layout shows up in these checks.
 */
#include "app/commandregistry.h"
#include "app/frmmdi.h"
#include "settings/inifile.h"
#include "settings/programfolder.h"
#include "settings/settingskeys.h"
#include "app/statuspanels.h"
#include "app/documentfiles.h"
#include "editor/frmdoc.h"
#include "editor/richtextbox.h"
#include "editor/searchstate.h"
#include "print/printsettings.h"
#include "support/framefixture.h"

#include <QAction>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

using Panel = StatusPanels::Panel;

// Turns on the fixture's m_activateOnShow for every test here; the helpers only shorten lookups
// into the frame and its status panels.
class FrameTest : public FrameFixture
{
protected:
    FrameTest() { m_activateOnShow = true; }

    QString file(const QString &name) const { return filePath(name); }
    QString panel(StatusPanels::Panel p) { return frame().statusPanels()->panelText(p); }
    bool panelEnabled(StatusPanels::Panel p) { return frame().statusPanels()->isPanelEnabled(p); }
    // The object name is "tbarMain_" plus the key; findChild returns null when no action carries
    // that name, so each key used must match an existing button.
    QAction *toolbarButton(const char *key)
    {
        return frame().findChild<QAction *>(QStringLiteral("tbarMain_") + QLatin1String(key));
    }
    void trigger(const char *name) { action(name)->trigger(); }
    // qobject_cast gives null when the document's parent is not a QMdiSubWindow, which is the case
    // once the window has been taken apart.
    static QMdiSubWindow *sub(frmDoc *doc) { return qobject_cast<QMdiSubWindow *>(doc->parentWidget()); }
};

} // namespace

// With no ini file, all five bars show and the side panel is 2595 twips wide.
TEST_F(FrameTest, StartsWithDefaultsWithoutSettingsFile)
{
    EXPECT_EQ(frame().windowTitle(), QStringLiteral("Lantora Web"));
    for (auto bar : {frmMDI::Bar::Main, frmMDI::Bar::Html, frmMDI::Bar::Attribute, frmMDI::Bar::Web,
                     frmMDI::Bar::Status})
        EXPECT_TRUE(frame().isBarVisible(bar));
    EXPECT_EQ(frame().sidePanelTwips(), 2595);
    // Only new, open, help and exit respond without a document.
    const char *const enabled[] = {"new", "open", "help", "exit"};
    // A button's data() holds its command key; each non-separator button must be enabled exactly
    // when its key is in the list above.
    for (QAction *a : frame().findChild<QToolBar *>(QStringLiteral("tbarMain"))->actions()) {
        if (a->isSeparator())
            continue;
        const bool expected = std::any_of(std::begin(enabled), std::end(enabled), [a](const char *k) {
            return a->data().toString() == QLatin1String(k);
        });
        EXPECT_EQ(a->isEnabled(), expected) << a->data().toString().toStdString();
    }
    // Starting alone writes no settings file; only closing the frame stores the layout.
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("Lantix.ini"))));
    EXPECT_EQ(printSettings().LeftMargin, 1);
    EXPECT_FALSE(printSettings().PrintRequested);
    EXPECT_EQ(searchState().FindDirection, 1);
}

// A value that is not a boolean ("maybe") or a number ("abc") is skipped and its default kept,
// while "FALSE" is accepted whatever its case: Html stays visible, Status hides, the width stays
// 2595.
TEST_F(FrameTest, AppliesStoredLayoutAndSkipsUnusableValues)
{
    const QString ini = file(QStringLiteral("Lantix.ini"));
    Ini::write(ini, QStringLiteral("Application"), QStringLiteral("ToolsMain"), QStringLiteral("false"));
    Ini::write(ini, QStringLiteral("Application"), QStringLiteral("ToolsHtml"), QStringLiteral("maybe"));
    Ini::write(ini, QStringLiteral("Application"), QStringLiteral("StatusBar"), QStringLiteral("FALSE"));
    Ini::write(ini, QStringLiteral("Application"), QStringLiteral("ToolsWeb_Width"), QStringLiteral("abc"));
    EXPECT_FALSE(frame().isBarVisible(frmMDI::Bar::Main));
    EXPECT_TRUE(frame().isBarVisible(frmMDI::Bar::Html));
    EXPECT_FALSE(frame().isBarVisible(frmMDI::Bar::Status));
    EXPECT_EQ(frame().sidePanelTwips(), 2595);

    // Closing writes the layout back; the next start restores it.
    frame().PlusBarFile();
    frame().setBarVisible(frmMDI::Bar::Web, false);
    // close() succeeds because no document can ask a question, and the layout is written during
    // close, so every read below must come after it.
    ASSERT_TRUE(frame().close());
    // One PlusBarFile step took 2595 to 2715, so a step is 120 twips.
    EXPECT_EQ(Ini::read(ini, QStringLiteral("Application"), QStringLiteral("ToolsWeb_Width"), {}),
              QStringLiteral("2715"));
    EXPECT_EQ(Ini::read(ini, QStringLiteral("Application"), QStringLiteral("ToolsWeb"), {}),
              QStringLiteral("False"));
    // Booleans are written back as "True"/"False", so the unusable "maybe" is replaced by the
    // bar's real state.
    EXPECT_EQ(Ini::read(ini, QStringLiteral("Application"), QStringLiteral("ToolsHtml"), {}),
              QStringLiteral("True"));
    // A second frame reads the same ini; Load() applies the stored width and the hidden web bar.
    frmMDI again;
    again.Load();
    EXPECT_EQ(again.sidePanelTwips(), 2715);
    EXPECT_FALSE(again.isBarVisible(frmMDI::Bar::Web));
}

// The position panel counts line and character from 1; after typing "abc" the caret sits before
// character 4.
TEST_F(FrameTest, StatusPanelsFollowCaretAndSelection)
{
    frmDoc *doc = frame().files().NewDocument();
    EXPECT_EQ(doc->caption(), QStringLiteral("Dokument 1"));
    EXPECT_EQ(panel(Panel::Position), QStringLiteral(" Řádek: 1 / Znak: 1 / Výběr: 0 "));
    EXPECT_EQ(panel(Panel::Lines), QStringLiteral(" 1 řádků"));
    EXPECT_FALSE(panelEnabled(Panel::Modified)) << "a new document is not modified";
    EXPECT_TRUE(toolbarButton("save")->isEnabled());

    QTest::keyClicks(doc->rtbText(), QStringLiteral("abc"));
    EXPECT_TRUE(panelEnabled(Panel::Modified));
    // A Tag of "*" is what marks the text as changed; saving clears it, as the save test shows.
    EXPECT_EQ(doc->rtbText()->Tag(), QStringLiteral("*"));
    EXPECT_EQ(panel(Panel::Position), QStringLiteral(" Řádek: 1 / Znak: 4 / Výběr: 0 "));

    doc->rtbText()->setText(QStringLiteral("0123456789"));
    // Select all leaves the caret shown at character 1 and reports the selection length, 10 here.
    trigger("mEselectAll");
    EXPECT_EQ(panel(Panel::Position), QStringLiteral(" Řádek: 1 / Znak: 1 / Výběr: 10 "));

    doc->rtbText()->setText(QStringLiteral("a\r\nb\r\nc"));
    doc->rtbText()->setSelStart(6);
    EXPECT_EQ(panel(Panel::Position), QStringLiteral(" Řádek: 3 / Znak: 1 / Výběr: 0 "));
    EXPECT_EQ(panel(Panel::Lines), QStringLiteral(" 3 řádků"));

    // Delete joins two lines without moving the caret: the line count follows.
    doc->rtbText()->setSelStart(1);
    // Offset 1 sits just after "a", so Delete removes the first line break and three lines become
    // two.
    QTest::keyClick(doc->rtbText(), Qt::Key_Delete);
    EXPECT_EQ(panel(Panel::Lines), QStringLiteral(" 2 řádků"));
}

TEST_F(FrameTest, EditMenuStatesFollowSelectionAndClipboard)
{
    frmDoc *doc = frame().files().NewDocument();
    doc->rtbText()->setText(QStringLiteral("word"));
    EXPECT_FALSE(action("mEcut")->isEnabled());
    EXPECT_FALSE(action("mEpaste")->isEnabled());
    // The fake clipboard gets text before the selection changes; the selection change is what
    // makes the edit states be worked out again.
    m_fake->clipText = QStringLiteral("x");
    doc->rtbText()->setSelStart(0);
    doc->rtbText()->setSelLength(2);
    EXPECT_TRUE(action("mEcut")->isEnabled());
    EXPECT_TRUE(action("mEcopy")->isEnabled());
    EXPECT_TRUE(action("mEpaste")->isEnabled());
    EXPECT_TRUE(toolbarButton("paste")->isEnabled());
    // Paste special stays off even with clipboard text and a selection.
    EXPECT_FALSE(action("mEpasteSpecial")->isEnabled());
}

// Each new window, including one that opens a file, takes a number: two new plus one opened makes
// the next name "Dokument 4".
TEST_F(FrameTest, DocumentCounterCountsEveryNewWindow)
{
    frame().files().NewDocument();
    frmDoc *second = frame().files().NewDocument();
    second->rtbText()->setText(QStringLiteral("text"));
    const QString path = file(QStringLiteral("a.htm"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("hello");
    f.close();
    m_fake->openAnswers.enqueue(path);
    frame().files().OpenDocument(); // the active window holds text: a third window opens
    EXPECT_EQ(frame().ActiveForm()->caption(), path);
    EXPECT_EQ(frame().files().NewDocument()->caption(), QStringLiteral("Dokument 4"));
    // Exactly one open dialog was asked for; the fake records its title and filter index.
    ASSERT_EQ(m_fake->openRequests.size(), 1);
    EXPECT_EQ(m_fake->openRequests[0].title, QStringLiteral("Otevřít..."));
    EXPECT_EQ(m_fake->openRequests[0].filterIndex, 6);
}

// An empty new window is reused for the opened file instead of adding another.
TEST_F(FrameTest, OpenReusesEmptyWindowAndCancelLeavesNewOne)
{
    frmDoc *empty = frame().files().NewDocument();
    const QString path = file(QStringLiteral("page.htm"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(2048, 'x'));
    f.close();
    m_fake->openAnswers.enqueue(path);
    frame().files().OpenDocument();
    EXPECT_EQ(frame().documents().size(), 1);
    EXPECT_EQ(empty->caption(), path);
    // 2048 bytes are shown as 2 kB.
    EXPECT_EQ(panel(Panel::FileSize), QStringLiteral(" 2 kB"));
    EXPECT_FALSE(panelEnabled(Panel::Modified));

    // Cancelling still leaves a new window, named "Dokument 2" because the counter already moved
    // past 1.
    frame().files().OpenDocument(); // cancelled
    EXPECT_EQ(frame().documents().size(), 2);
    EXPECT_EQ(frame().ActiveForm()->caption(), QStringLiteral("Dokument 2"));
}

TEST_F(FrameTest, SaveAsWritesTextAndClearsMarker)
{
    frmDoc *doc = frame().files().NewDocument();
    QTest::keyClicks(doc->rtbText(), QStringLiteral("ab"));
    QTest::keyClick(doc->rtbText(), Qt::Key_Return);
    QTest::keyClicks(doc->rtbText(), QStringLiteral("cd"));
    const QString path = file(QStringLiteral("out.htm"));
    m_fake->saveAnswers.enqueue(path);
    // Ctrl+S on a document that was never saved goes to the save-as dialog with an overwrite
    // prompt.
    QTest::keyClick(doc->rtbText(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(m_fake->saveRequests.size(), 1);
    EXPECT_TRUE(m_fake->saveRequests[0].promptOverwrite);
    EXPECT_EQ(m_fake->saveRequests[0].title, QStringLiteral("Uložit jako..."));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The Return key is stored as a single LF, giving the five bytes "ab\ncd".
    EXPECT_EQ(f.readAll(), QByteArray("ab\ncd")) << "a new document is UTF-8 with LF";
    EXPECT_EQ(doc->caption(), path);
    EXPECT_EQ(doc->rtbText()->Tag(), QString());
    EXPECT_FALSE(panelEnabled(Panel::Modified));
    EXPECT_EQ(panel(Panel::FileSize), QStringLiteral(" 0 kB")) << "5 bytes round to 0.00 kB";
}

TEST_F(FrameTest, FailedSaveIsReportedAndKeepsMarker)
{
    frmDoc *doc = frame().files().NewDocument();
    doc->rtbText()->setText(QStringLiteral("keep me"));
    // A path below a regular file can never be written, even by root.
    const QString blocker = file(QStringLiteral("blocker"));
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    m_fake->saveAnswers.enqueue(blocker + QStringLiteral("/x.htm"));
    // SaveDocument returns false, one message is shown, and the document keeps its changed marker.
    EXPECT_FALSE(frame().files().SaveDocument());
    ASSERT_EQ(m_fake->messages.size(), 1);
    EXPECT_FALSE(m_fake->messages[0].text.isEmpty());
    EXPECT_EQ(doc->rtbText()->Tag(), QStringLiteral("*"));
    EXPECT_TRUE(panelEnabled(Panel::Modified));
}

TEST_F(FrameTest, CloseQuestionAnsweredBothWays)
{
    // Closing an unmodified window asks nothing; the counter still moves, so the next document is
    // "Dokument 2".
    frmDoc *clean = frame().files().NewDocument();
    sub(clean)->close();
    EXPECT_TRUE(m_fake->messages.isEmpty()) << "an unmodified window closes without a question";

    frmDoc *doc = frame().files().NewHtml(true);
    // Yes, then the save dialog is cancelled: the window and its text stay.
    m_fake->messageAnswers.enqueue(Services::Answer::Yes);
    // Yes leads to the save dialog; with no save answer queued it is cancelled, so close() returns
    // false.
    EXPECT_FALSE(sub(doc)->close());
    ASSERT_EQ(m_fake->messages.size(), 1);
    EXPECT_EQ(m_fake->messages[0].text,
              QStringLiteral("Chcete uložit poslední změnu v dokumentu?\r\n [ Dokument 2 ] "));
    EXPECT_EQ(frame().documents().size(), 1);

    // The frame does not close past that window either.
    m_fake->messageAnswers.enqueue(Services::Answer::Yes);
    // Closing the frame asks about the same window again; Yes and a cancelled save keep the frame
    // open.
    EXPECT_FALSE(frame().close());

    m_fake->messageAnswers.enqueue(Services::Answer::No);
    EXPECT_TRUE(sub(doc)->close());
    // No discards the text; processEvents lets the closed window be removed before documents() is
    // checked.
    QApplication::processEvents();
    EXPECT_TRUE(frame().documents().isEmpty());
    EXPECT_FALSE(toolbarButton("save")->isEnabled());
    // With no document the position panel shows zeros and save is disabled.
    EXPECT_EQ(panel(Panel::Position), QStringLiteral(" Řádek: 0 / Znak: 0 / Výběr: 0 "));
    // The closed window's state is kept: maximised, as documents open until told otherwise.
    EXPECT_EQ(Ini::read(SettingsKeys::path(), QStringLiteral("Editor"), QStringLiteral("WindowState"), {}),
              QStringLiteral("2"));
}

TEST_F(FrameTest, ToolbarsStayEnabledWhileADocumentRemains)
{
    frame().files().NewDocument();
    frmDoc *second = frame().files().NewDocument();
    sub(second)->close();
    // Removal of the closed window is finished by the event loop, so the check waits for
    // processEvents.
    QApplication::processEvents();
    ASSERT_EQ(frame().documents().size(), 1);
    EXPECT_TRUE(toolbarButton("save")->isEnabled());
}

TEST_F(FrameTest, TagKeysUndoAndRedoThroughTheWindow)
{
    frmDoc *doc = frame().files().NewDocument();
    RichTextBox *box = doc->rtbText();
    QTest::keyClicks(box, QStringLiteral("a word"));
    box->setSelStart(2);
    box->setSelLength(4);
    // Ctrl+Shift+B wraps the selection (start 2, length 4, "word") in B tags.
    QTest::keyClick(box, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(box->Text(), QStringLiteral("a <B>word</B>"));
    // Ctrl+Z undoes the whole wrap as one step, and Ctrl+Y brings it back.
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->Text(), QStringLiteral("a word"));
    QTest::keyClick(box, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(box->Text(), QStringLiteral("a <B>word</B>"));
    EXPECT_TRUE(toolbarButton("undo")->isEnabled());
}

TEST_F(FrameTest, StatusPanelClicks)
{
    frmDoc *doc = frame().files().NewDocument();
    const auto click = [this](Panel p) {
        QTest::mouseClick(frame().statusPanels()->label(p), Qt::LeftButton);
    };
    // Status labels react to left clicks; on an unchanged document the modified panel does
    // nothing.
    click(Panel::Modified); // not modified: nothing happens
    EXPECT_TRUE(m_fake->saveRequests.isEmpty());
    QTest::keyClicks(doc->rtbText(), QStringLiteral("ab"));
    // The date click adds a space and the fake's fixed date in the system short format after the
    // typed text.
    click(Panel::Date);
    EXPECT_EQ(doc->rtbText()->Text(),
              QStringLiteral("ab ") + QLocale::system().toString(m_fake->fixedNow.date(), QLocale::ShortFormat));
    // No save answer is queued, so the dialog that opens here is cancelled.
    click(Panel::Modified); // modified and never saved: the save dialog
    EXPECT_EQ(m_fake->saveRequests.size(), 1);
    // The logo click asks the fake to open one link and shows no message.
    click(Panel::Logo);
    EXPECT_EQ(m_fake->opened, QStringList{QStringLiteral("https://lantora-web.example/")});
}

TEST_F(FrameTest, MissingHelpFileIsReportedButMissingManualIsNot)
{
    frmDoc *doc = frame().files().NewDocument();
    // mNhtml with its file missing neither opens anything nor shows a message.
    trigger("mNhtml");
    EXPECT_TRUE(m_fake->messages.isEmpty());
    EXPECT_TRUE(m_fake->opened.isEmpty());
    // mNprogram with its help file missing shows exactly one message.
    trigger("mNprogram");
    ASSERT_EQ(m_fake->messages.size(), 1);
    EXPECT_TRUE(m_fake->messages[0].text.startsWith(
        QStringLiteral("Bohužel soubor z nápovědou není na svém umístění nebo nebyla nainstalována!\r\n[ ")));
}

namespace {

// Every action whose shortcut is live in the frame: the shown menu bar, the toolbars and the
// document sub-windows' own menus.
void collectActions(const QList<QAction *> &actions, QList<QAction *> &into)
{
    // Submenus are walked recursively, so nested items are collected but the submenu entries
    // themselves are not; separators are skipped.
    for (QAction *a : actions) {
        if (a->menu())
            collectActions(a->menu()->actions(), into);
        else if (!a->isSeparator())
            into << a;
    }
}

} // namespace

TEST_F(FrameTest, NoShortcutIsClaimedTwiceWithADocumentOpen)
{
    // Two documents are opened so that the document menus and more than one sub-window system menu
    // are checked.
    frame().files().NewDocument();
    frame().files().NewDocument();
    QList<QAction *> live;
    collectActions(frame().menuBar()->actions(), live);
    for (QToolBar *bar : frame().findChildren<QToolBar *>())
        collectActions(bar->actions(), live);
    for (QMdiSubWindow *sub : frame().mdiArea()->subWindowList())
        collectActions(sub->systemMenu()->actions(), live);
    // More than 100 actions proves the document menus are on the menu bar, not just the two frame
    // menus.
    ASSERT_GT(live.size(), 100) << "the document menus are shown";
    QHash<QString, QString> owner;
    for (QAction *a : std::as_const(live)) {
        for (const QKeySequence &key : a->shortcuts()) {
            // Shortcuts are compared by their text form; a second action using the same text fails
            // the test and names both owners.
            const QString text = key.toString();
            EXPECT_FALSE(owner.contains(text)) << text.toStdString() << " is claimed by "
                << owner.value(text).toStdString() << " and " << a->objectName().toStdString();
            owner.insert(text, a->objectName());
        }
    }
    // Ctrl+W must belong to mFclose.
    EXPECT_EQ(owner.value(QStringLiteral("Ctrl+W")), QStringLiteral("mFclose"));
}

TEST_F(FrameTest, CtrlWClosesTheActiveDocument)
{
    frame().files().NewDocument();
    frmDoc *second = frame().files().NewDocument();
    // Ctrl+W typed in the second document closes it, and the first becomes active.
    QTest::keyClick(second->rtbText(), Qt::Key_W, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_EQ(frame().documents().size(), 1);
    EXPECT_EQ(frame().ActiveForm()->caption(), QStringLiteral("Dokument 1"));
}

TEST_F(FrameTest, CommandsNotYetBuiltStayVisiblyDisabled)
{
    frame().files().NewDocument();
    // A command that comes with a later part of the program: its menu item and its button agree.
    for (QAction *button : frame().findChild<QToolBar *>(QStringLiteral("tbarMain"))->actions()) {
        const QString id = button->data().toString();
        // Buttons with no command key, commands counted as built, and keys with no registered
        // action are all skipped.
        if (id.isEmpty() || frame().commands().isBuilt(id) || !frame().commands().action(id))
            continue;
        EXPECT_FALSE(button->isEnabled()) << id.toStdString();
        EXPECT_FALSE(frame().commands().action(id)->isEnabled()) << id.toStdString();
        // run() returns false for a command that is not built.
        EXPECT_FALSE(frame().commands().run(id)) << id.toStdString();
    }
    EXPECT_TRUE(action("mFsave")->isEnabled());
    EXPECT_TRUE(toolbarButton("save")->isEnabled());
}

TEST_F(FrameTest, FrameMenuShowsWithoutDocumentsAndRunsTheSameCommands)
{
    // Without a document the menu bar holds only two menus.
    EXPECT_EQ(frame().menuBar()->actions().size(), 2) << "Soubor and Nápověda";
    action("mFrameNewBlank")->trigger();
    ASSERT_EQ(frame().documents().size(), 1);
    EXPECT_GT(frame().menuBar()->actions().size(), 2) << "the document menus follow the window";
    // Toggling a bar ticks its item; the tick follows the bar to every window.
    action("mTweb")->trigger();
    // Triggering mTweb hides the web bar and clears the item's tick together.
    EXPECT_FALSE(frame().isBarVisible(frmMDI::Bar::Web));
    EXPECT_FALSE(action("mTweb")->isChecked());
    frame().files().NewDocument();
    // A window opened later shows the same cleared tick.
    EXPECT_FALSE(action("mTweb")->isChecked());
}

TEST_F(FrameTest, SenselessStoredSizesAreNeitherAppliedNorWrittenBack)
{
    const QString ini = file(QStringLiteral("Lantix.ini"));
    // A width of 999999 twips and a font size of "nan" are both rejected.
    Ini::write(ini, QStringLiteral("Application"), QStringLiteral("ToolsWeb_Width"), QStringLiteral("999999"));
    Ini::write(ini, QStringLiteral("Editor"), QStringLiteral("FontSize"), QStringLiteral("nan"));
    // The side panel falls back to 2595 twips and stays narrower than half the frame.
    EXPECT_EQ(frame().sidePanelTwips(), 2595);
    EXPECT_LT(frame().findChild<QWidget *>(QStringLiteral("tbarWeb"))->width(), frame().width() / 2);
    // The font size falls back to 10.
    EXPECT_EQ(frame().editorLook().fontSize, 10.0);
    // On close the default width is written, not the stored nonsense.
    ASSERT_TRUE(frame().close());
    EXPECT_EQ(Ini::read(ini, QStringLiteral("Application"), QStringLiteral("ToolsWeb_Width"), {}),
              QStringLiteral("2595"));
}

TEST_F(FrameTest, WidthStepsResizeTheSidePanelAtOnce)
{
    QWidget *panel = frame().findChild<QWidget *>(QStringLiteral("tbarWeb"));
    const int before = panel->width();
    // Each step resizes the panel widget at once, with no restart.
    frame().PlusBarFile();
    EXPECT_GT(panel->width(), before);
    // Two steps down after one up leave the panel narrower than at the start.
    frame().MinusBarFile();
    frame().MinusBarFile();
    EXPECT_LT(panel->width(), before);
}

TEST_F(FrameTest, WindowMenuTilesTheDocumentsSideBySide)
{
    frmDoc *first = frame().files().NewDocument();
    frmDoc *second = frame().files().NewDocument();
    trigger("mWtileVertical");
    const QRect a = sub(first)->geometry();
    const QRect b = sub(second)->geometry();
    const QSize area = frame().mdiArea()->viewport()->size();
    EXPECT_EQ(a.topLeft(), QPoint(0, 0));
    // QRect::right() is inclusive, so the second window starts one pixel past it; together the two
    // fill the viewport's width and height.
    EXPECT_EQ(b.left(), a.right() + 1);
    EXPECT_EQ(a.height(), area.height());
    EXPECT_EQ(a.width() + b.width(), area.width());
}
