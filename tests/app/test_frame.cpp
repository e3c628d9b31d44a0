#include "app/frmmdi.h"
#include "app/inifile.h"
#include "app/programfolder.h"
#include "app/settingskeys.h"
#include "app/statuspanels.h"
#include "editor/documentfiles.h"
#include "editor/frmdoc.h"
#include "editor/richtextbox.h"
#include "editor/searchstate.h"
#include "print/printsettings.h"
#include "support/fakeservices.h"

#include <QAction>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QLabel>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

// A frame on a temporary program folder with scripted dialogs.
class FrameTest : public ::testing::Test
{
protected:
    void SetUp() override { ProgramFolder::setRoot(m_folder.path()); }
    void TearDown() override { ProgramFolder::setRoot(QString()); }

    frmMDI &frame()
    {
        if (!m_frame) {
            m_frame = std::make_unique<frmMDI>();
            m_frame->Load();
            m_frame->show();
            // Menu shortcuts only reach an active window.
            m_frame->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
        }
        return *m_frame;
    }
    QString file(const QString &name) const { return m_folder.filePath(name); }
    QString panel(int i) { return frame().statusPanels()->panelText(i); }
    bool panelEnabled(int i) { return frame().statusPanels()->isPanelEnabled(i); }
    QAction *toolbarButton(const char *key)
    {
        return frame().findChild<QAction *>(QStringLiteral("tbarMain_") + QLatin1String(key));
    }
    static void trigger(frmDoc *doc, const char *name) { doc->action(QLatin1String(name))->trigger(); }
    static QMdiSubWindow *sub(frmDoc *doc) { return qobject_cast<QMdiSubWindow *>(doc->parentWidget()); }

    ScopedFakeServices m_fake;
    QTemporaryDir m_folder;
    std::unique_ptr<frmMDI> m_frame;
};

} // namespace

TEST_F(FrameTest, StartsWithDefaultsWithoutSettingsFile)
{
    EXPECT_EQ(frame().windowTitle(), QStringLiteral("Lantora Web"));
    for (auto bar : {frmMDI::Bar::Main, frmMDI::Bar::Html, frmMDI::Bar::Attribute, frmMDI::Bar::Web,
                     frmMDI::Bar::Status})
        EXPECT_TRUE(frame().isBarVisible(bar));
    EXPECT_EQ(frame().sidePanelTwips(), 2595);
    // Only new, open, help and exit respond without a document.
    const char *const enabled[] = {"new", "open", "help", "exit"};
    for (QAction *a : frame().findChild<QToolBar *>(QStringLiteral("tbarMain"))->actions()) {
        if (a->isSeparator())
            continue;
        const bool expected = std::any_of(std::begin(enabled), std::end(enabled), [a](const char *k) {
            return a->data().toString() == QLatin1String(k);
        });
        EXPECT_EQ(a->isEnabled(), expected) << a->data().toString().toStdString();
    }
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("Lantix.ini"))));
    EXPECT_EQ(printSettings().LeftMargin, 1);
    EXPECT_FALSE(printSettings().PrintRequested);
    EXPECT_EQ(searchState().FindDirection, 1);
}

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
    ASSERT_TRUE(frame().close());
    EXPECT_EQ(Ini::read(ini, QStringLiteral("Application"), QStringLiteral("ToolsWeb_Width"), {}),
              QStringLiteral("2715"));
    EXPECT_EQ(Ini::read(ini, QStringLiteral("Application"), QStringLiteral("ToolsWeb"), {}),
              QStringLiteral("False"));
    EXPECT_EQ(Ini::read(ini, QStringLiteral("Application"), QStringLiteral("ToolsHtml"), {}),
              QStringLiteral("True"));
    frmMDI again;
    again.Load();
    EXPECT_EQ(again.sidePanelTwips(), 2715);
    EXPECT_FALSE(again.isBarVisible(frmMDI::Bar::Web));
}

TEST_F(FrameTest, StatusPanelsFollowCaretAndSelection)
{
    frmDoc *doc = frame().files().NewDocument();
    EXPECT_EQ(doc->caption(), QStringLiteral("Dokument 1"));
    EXPECT_EQ(panel(3), QStringLiteral(" Řádek: 1 / Znak: 1 / Výběr: 0 "));
    EXPECT_EQ(panel(4), QStringLiteral(" 1 řádků"));
    EXPECT_FALSE(panelEnabled(5)) << "a new document is not modified";
    EXPECT_TRUE(toolbarButton("save")->isEnabled());

    QTest::keyClicks(doc->rtbText(), QStringLiteral("abc"));
    EXPECT_TRUE(panelEnabled(5));
    EXPECT_EQ(doc->rtbText()->Tag(), QStringLiteral("*"));
    EXPECT_EQ(panel(3), QStringLiteral(" Řádek: 1 / Znak: 4 / Výběr: 0 "));

    doc->rtbText()->setText(QStringLiteral("0123456789"));
    trigger(doc, "mEselectAll");
    EXPECT_EQ(panel(3), QStringLiteral(" Řádek: 1 / Znak: 1 / Výběr: 10 "));

    doc->rtbText()->setText(QStringLiteral("a\r\nb\r\nc"));
    doc->rtbText()->setSelStart(6);
    EXPECT_EQ(panel(3), QStringLiteral(" Řádek: 3 / Znak: 1 / Výběr: 0 "));
    EXPECT_EQ(panel(4), QStringLiteral(" 3 řádků"));

    // Delete joins two lines without moving the caret: the line count follows.
    doc->rtbText()->setSelStart(1);
    QTest::keyClick(doc->rtbText(), Qt::Key_Delete);
    EXPECT_EQ(panel(4), QStringLiteral(" 2 řádků"));
}

TEST_F(FrameTest, EditMenuStatesFollowSelectionAndClipboard)
{
    frmDoc *doc = frame().files().NewDocument();
    doc->rtbText()->setText(QStringLiteral("word"));
    EXPECT_FALSE(doc->action(QStringLiteral("mEcut"))->isEnabled());
    EXPECT_FALSE(doc->action(QStringLiteral("mEpaste"))->isEnabled());
    m_fake->clipText = QStringLiteral("x");
    doc->rtbText()->setSelStart(0);
    doc->rtbText()->setSelLength(2);
    EXPECT_TRUE(doc->action(QStringLiteral("mEcut"))->isEnabled());
    EXPECT_TRUE(doc->action(QStringLiteral("mEcopy"))->isEnabled());
    EXPECT_TRUE(doc->action(QStringLiteral("mEpaste"))->isEnabled());
    EXPECT_TRUE(toolbarButton("paste")->isEnabled());
    EXPECT_FALSE(doc->action(QStringLiteral("mEpasteSpecial"))->isEnabled());
}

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
    ASSERT_EQ(m_fake->openRequests.size(), 1);
    EXPECT_EQ(m_fake->openRequests[0].title, QStringLiteral("Otevřít..."));
    EXPECT_EQ(m_fake->openRequests[0].filterIndex, 6);
}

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
    EXPECT_EQ(panel(6), QStringLiteral(" 2 kB"));
    EXPECT_FALSE(panelEnabled(5));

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
    QTest::keyClick(doc->rtbText(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(m_fake->saveRequests.size(), 1);
    EXPECT_TRUE(m_fake->saveRequests[0].promptOverwrite);
    EXPECT_EQ(m_fake->saveRequests[0].title, QStringLiteral("Uložit jako..."));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("ab\ncd")) << "a new document is UTF-8 with LF";
    EXPECT_EQ(doc->caption(), path);
    EXPECT_EQ(doc->rtbText()->Tag(), QString());
    EXPECT_FALSE(panelEnabled(5));
    EXPECT_EQ(panel(6), QStringLiteral(" 0 kB")) << "5 bytes round to 0.00 kB";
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
    EXPECT_FALSE(frame().files().SaveDocument());
    ASSERT_EQ(m_fake->messages.size(), 1);
    EXPECT_FALSE(m_fake->messages[0].text.isEmpty());
    EXPECT_EQ(doc->rtbText()->Tag(), QStringLiteral("*"));
    EXPECT_TRUE(panelEnabled(5));
}

TEST_F(FrameTest, CloseQuestionAnsweredBothWays)
{
    frmDoc *clean = frame().files().NewDocument();
    sub(clean)->close();
    EXPECT_TRUE(m_fake->messages.isEmpty()) << "an unmodified window closes without a question";

    frmDoc *doc = frame().files().NewHtml(true);
    // Yes, then the save dialog is cancelled: the window and its text stay.
    m_fake->messageAnswers.enqueue(Services::Answer::Yes);
    EXPECT_FALSE(sub(doc)->close());
    ASSERT_EQ(m_fake->messages.size(), 1);
    EXPECT_EQ(m_fake->messages[0].text,
              QStringLiteral("Chcete uložit poslední změnu v dokumentu?\r\n [ Dokument 2 ] "));
    EXPECT_EQ(frame().documents().size(), 1);

    // The frame does not close past that window either.
    m_fake->messageAnswers.enqueue(Services::Answer::Yes);
    EXPECT_FALSE(frame().close());

    m_fake->messageAnswers.enqueue(Services::Answer::No);
    EXPECT_TRUE(sub(doc)->close());
    QApplication::processEvents();
    EXPECT_TRUE(frame().documents().isEmpty());
    EXPECT_FALSE(toolbarButton("save")->isEnabled());
    EXPECT_EQ(panel(3), QStringLiteral(" Řádek: 0 / Znak: 0 / Výběr: 0 "));
    EXPECT_EQ(Ini::read(SettingsKeys::path(), QStringLiteral("Editor"), QStringLiteral("WindowState"), {}),
              QStringLiteral("0"));
}

TEST_F(FrameTest, ToolbarsStayEnabledWhileADocumentRemains)
{
    frame().files().NewDocument();
    frmDoc *second = frame().files().NewDocument();
    sub(second)->close();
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
    QTest::keyClick(box, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(box->Text(), QStringLiteral("a <B>word</B>"));
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->Text(), QStringLiteral("a word"));
    QTest::keyClick(box, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(box->Text(), QStringLiteral("a <B>word</B>"));
    EXPECT_TRUE(toolbarButton("undo")->isEnabled());
}

TEST_F(FrameTest, StatusPanelClicks)
{
    frmDoc *doc = frame().files().NewDocument();
    const auto click = [this](int index) {
        QTest::mouseClick(frame().statusPanels()->panel(index), Qt::LeftButton);
    };
    click(5); // not modified: nothing happens
    EXPECT_TRUE(m_fake->saveRequests.isEmpty());
    QTest::keyClicks(doc->rtbText(), QStringLiteral("ab"));
    click(7);
    EXPECT_EQ(doc->rtbText()->Text(),
              QStringLiteral("ab ") + QLocale::system().toString(m_fake->fixedNow.date(), QLocale::ShortFormat));
    click(5); // modified and never saved: the save dialog
    EXPECT_EQ(m_fake->saveRequests.size(), 1);
    click(1);
    EXPECT_EQ(m_fake->opened, QStringList{QStringLiteral("https://lantora-web.example/")});
}

TEST_F(FrameTest, MissingHelpFileIsReportedButMissingManualIsNot)
{
    frmDoc *doc = frame().files().NewDocument();
    trigger(doc, "mNhtml");
    EXPECT_TRUE(m_fake->messages.isEmpty());
    EXPECT_TRUE(m_fake->opened.isEmpty());
    trigger(doc, "mNprogram");
    ASSERT_EQ(m_fake->messages.size(), 1);
    EXPECT_TRUE(m_fake->messages[0].text.startsWith(
        QStringLiteral("Bohužel soubor z nápovědou není na svém umístění nebo nebyla nainstalována!\r\n[ ")));
}
