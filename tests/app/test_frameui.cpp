// The frame as a first-time user meets it: its size and panels, questions that can be
// taken back, the focus after opening, and what the desktop could not do.
#include "app/commandregistry.h"
#include "app/documentfiles.h"
#include "app/frmmdi.h"
#include "app/statuspanels.h"
#include "colour/sourcecolouring.h"
#include "editor/frmdoc.h"
#include "editor/richtextbox.h"
#include "panel/webpanel.h"
#include "panel/webstandardpage.h"
#include "settings/inifile.h"
#include "settings/settingskeys.h"
#include "support/framefixture.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPaintEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Panel = StatusPanels::Panel;

class FrameUiTest : public FrameFixture
{
protected:
    FrameUiTest() { m_activateOnShow = true; }

    static QMdiSubWindow *sub(frmDoc *doc) { return qobject_cast<QMdiSubWindow *>(doc->parentWidget()); }
    frmDoc *typedDocument(const QString &text)
    {
        frmDoc *doc = frame().files().NewDocument();
        QTest::keyClicks(doc->rtbText(), text);
        EXPECT_TRUE(doc->isModified());
        return doc;
    }
    QSplitter *splitter() { return frame().findChild<QSplitter *>(QStringLiteral("splitWeb")); }
    QWidget *sidePanel() { return frame().findChild<QWidget *>(QStringLiteral("tbarWeb")); }
    // Drags the handle between the side panel and the documents by dx pixels.
    void dragHandle(int dx)
    {
        QSplitterHandle *handle = splitter()->handle(1);
        const QPoint middle = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, middle);
        QTest::mouseMove(handle, middle + QPoint(dx, 0));
        QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, middle + QPoint(dx, 0));
    }
    QString storedTwips() const
    {
        return Ini::read(SettingsKeys::path(), QStringLiteral("Application"), QStringLiteral("ToolsWeb_Width"), {});
    }
};

} // namespace

// "Zrušit" (Esc) in the closing question stops the close, "Zavřít vše" and the exit;
// nothing typed is lost.
TEST_F(FrameUiTest, CancelInTheClosingQuestionKeepsEverything)
{
    frmDoc *first = typedDocument(QStringLiteral("first"));
    frmDoc *second = typedDocument(QStringLiteral("second"));

    m_fake->messageAnswers.enqueue(Services::Answer::Cancel);
    EXPECT_FALSE(sub(second)->close());
    ASSERT_EQ(m_fake->messages.size(), 1);
    EXPECT_EQ(m_fake->messages[0].buttons, Services::Buttons::YesNoCancel);
    EXPECT_EQ(frame().documents().size(), 2);

    // "Zavřít vše": No for the first window closes it, Cancel for the second stops there.
    m_fake->messageAnswers.enqueue(Services::Answer::No);
    m_fake->messageAnswers.enqueue(Services::Answer::Cancel);
    action("mFcloseAll")->trigger();
    QApplication::processEvents();
    ASSERT_EQ(frame().documents(), QList<frmDoc *>{second});
    EXPECT_EQ(second->rtbText()->Text(), QStringLiteral("second"));
    EXPECT_TRUE(second->isModified());
    (void)first;

    // The exit (F4) stops too: the frame stays, no end is asked for.
    QSignalSpy ended(&frame(), &frmMDI::endRequested);
    m_fake->messageAnswers.enqueue(Services::Answer::Cancel);
    EXPECT_FALSE(frame().exitProgram());
    EXPECT_TRUE(ended.isEmpty());
    EXPECT_TRUE(frame().isVisible());
    EXPECT_EQ(second->rtbText()->Text(), QStringLiteral("second"));
    EXPECT_TRUE(second->isModified());
    EXPECT_EQ(m_fake->messages.size(), 4);
}

TEST_F(FrameUiTest, FirstStartFitsTheScreenAndDocumentsOpenMaximised)
{
    const QRect room = frame().screen()->availableGeometry();
    const QRect placed = frame().geometry();
    EXPECT_GE(placed.width(), room.width() * 3 / 4) << placed.width() << " of " << room.width();
    EXPECT_GE(placed.height(), room.height() * 3 / 4) << placed.height() << " of " << room.height();
    // Centred; a screen narrower than the bars need (the offscreen one) gets its left edge.
    if (placed.width() <= room.width())
        EXPECT_LE(std::abs(placed.center().x() - room.center().x()), 2);
    else
        EXPECT_LE(std::abs(placed.left() - room.left()), 2);
    EXPECT_LE(std::abs(placed.center().y() - room.center().y()), 2);

    frmDoc *doc = frame().files().NewDocument();
    EXPECT_TRUE(sub(doc)->isMaximized());
    EXPECT_EQ(doc->windowState(), 2);
}

TEST_F(FrameUiTest, StoredWindowStatesStillWin)
{
    SettingsKeys::write(SettingsKeys::AppWindowState, QStringLiteral("2"));
    SettingsKeys::write(SettingsKeys::EditorWindowState, QStringLiteral("0"));
    EXPECT_TRUE(frame().isMaximized());
    frmDoc *doc = frame().files().NewDocument();
    EXPECT_FALSE(sub(doc)->isMaximized());
    EXPECT_EQ(doc->windowState(), 0);
}

// Every panel is at least as wide as the text it shows ("HTML" was cut to "HTI").
TEST_F(FrameUiTest, StatusPanelsAreWideEnoughForTheirTexts)
{
    openFile(QStringLiteral("page.htm"), "<p>a</p>\n");
    QApplication::processEvents();
    StatusPanels *panels = frame().statusPanels();
    EXPECT_EQ(panels->panelText(Panel::Ccode), QStringLiteral("HTML"));
    for (Panel p : {Panel::Logo, Panel::Ccode, Panel::Position, Panel::Lines, Panel::Modified, Panel::FileSize,
                    Panel::Date, Panel::Time}) {
        QLabel *label = panels->label(p);
        EXPECT_GE(label->width(), label->sizeHint().width())
            << label->objectName().toStdString() << " \"" << label->text().toStdString() << "\"";
    }
    // The longest kind fits from the start.
    QLabel *kind = panels->label(Panel::Ccode);
    EXPECT_GE(kind->minimumWidth(), kind->fontMetrics().horizontalAdvance(QStringLiteral("JavaScript")));
}

// Each key changes the position panel: the status bar must not repaint itself and every
// panel for it (that alone cost a tenth of a key's time).
TEST_F(FrameUiTest, AKeyRepaintsOnlyThePositionPanel)
{
    frmDoc *doc = openFile(QStringLiteral("page.htm"), "<p>a</p>\n");
    StatusPanels *panels = frame().statusPanels();
    QWidget *view = doc->rtbText()->view();
    QApplication::processEvents();

    struct Painted : QObject
    {
        QRegion region;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                region += static_cast<QPaintEvent *>(e)->region();
            return false;
        }
    } painted;
    // The layout request and the repaints it causes are posted events, a round each.
    const auto settle = [] {
        for (int round = 0; round < 4; ++round) {
            QCoreApplication::sendPostedEvents();
            QApplication::processEvents();
        }
    };
    // The first key also changes the modified panel.
    QTest::keyClick(view, Qt::Key_X);
    QTRY_VERIFY_WITH_TIMEOUT(doc->isModified(), kHangGuardMs);
    settle();
    QLabel *position = panels->label(Panel::Position);
    for (const Qt::Key key : {Qt::Key_Y, Qt::Key_Z, Qt::Key_Left}) {
        panels->installEventFilter(&painted);
        QTest::keyClick(view, key);
        settle();
        panels->removeEventFilter(&painted);
        const QRect where(position->mapTo(panels, QPoint(0, 0)), position->size());
        EXPECT_TRUE(where.contains(painted.region.boundingRect()))
            << painted.region.boundingRect().x() << "," << painted.region.boundingRect().width()
            << " outside " << where.x() << "," << where.width();
        painted.region = QRegion();
    }
}

// The handle between the side panel and the documents resizes the panel within the steps'
// limits; the width is kept for the next start.
TEST_F(FrameUiTest, SplitterHandleResizesTheSidePanelWithinItsLimits)
{
    ASSERT_NE(splitter(), nullptr);
    QSplitterHandle *handle = splitter()->handle(1);
    ASSERT_TRUE(handle->isVisible());
    const double dpi = frame().logicalDpiX();
    const int before = sidePanel()->width();
    EXPECT_EQ(frame().sidePanelTwips(), 2595);

    dragHandle(60);
    EXPECT_EQ(sidePanel()->width(), before + 60);
    EXPECT_NEAR(frame().sidePanelTwips(), (before + 60) * 1440.0 / dpi, 1440.0 / dpi);

    // Alt+arrow steps still apply to the dragged width.
    const double dragged = frame().sidePanelTwips();
    frame().PlusBarFile();
    EXPECT_EQ(frame().sidePanelTwips(), dragged + 120);

    dragHandle(-5000);
    EXPECT_EQ(frame().sidePanelTwips(), 915);
    dragHandle(5000);
    EXPECT_EQ(frame().sidePanelTwips(), 6195);

    dragHandle(-300);
    const QString kept = QString::number(frame().sidePanelTwips(), 'g', 7);
    ASSERT_TRUE(frame().close());
    EXPECT_EQ(storedTwips(), kept);
    restartFrame();
    EXPECT_EQ(QString::number(frame().sidePanelTwips(), 'g', 7), kept);

    // A hidden side panel leaves no handle.
    frame().setBarVisible(frmMDI::Bar::Web, false);
    QTRY_VERIFY_WITH_TIMEOUT(!splitter()->handle(1)->isVisible(), kHangGuardMs);
}

// At the default width every tab of the side panel can be reached: by the scroll buttons,
// and each one chosen is shown whole.
TEST_F(FrameUiTest, EverySidePanelTabIsReachable)
{
    auto *tabs = frame().findChild<QTabWidget *>(QStringLiteral("tsWeb"));
    ASSERT_NE(tabs, nullptr);
    QTabBar *bar = tabs->tabBar();
    ASSERT_EQ(tabs->count(), 8);
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        QApplication::processEvents();
        const QRect shown = bar->tabRect(i);
        EXPECT_TRUE(bar->rect().contains(shown)) << tabs->tabText(i).toStdString();
    }
}

// Opening a file puts the focus in its text, rich text included, and from the side panel.
TEST_F(FrameUiTest, EveryOpenedDocumentHasTheFocusInItsText)
{
    const struct
    {
        const char *name;
        QByteArray content;
    } files[] = {
        {"plain.htm", "<p>a</p>\n"},
        {"rich.rtf", "{\\rtf1\\ansi {\\b tu\\'e8n\\'e9} text\\par}"},
    };
    for (const auto &f : files) {
        // Another window (the open dialog, the progress window) is active while the file opens.
        QWidget dialog;
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, kHangGuardMs));
        frmDoc *doc = openFile(QString::fromLatin1(f.name), f.content);
        ASSERT_NE(doc, nullptr);
        // The frame's own focus, which it gets back when it is active again, is in the text
        // (for rich text: the new view, not the plain one it replaced).
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(frame().focusWidget(), static_cast<QWidget *>(doc->rtbText()->view())) << f.name;
        dialog.close();
        activateFrame();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget *>(doc->rtbText()->view()),
                                  kHangGuardMs);
        // Typing goes into the text at once.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("X"));
        EXPECT_TRUE(doc->rtbText()->Text().contains(QLatin1Char('X'))) << f.name;
    }
}

// A document made from a template takes the template's kind.
TEST_F(FrameUiTest, TemplateDocumentIsColouredByTheTemplatesKind)
{
    writeFile(QStringLiteral("sablony/html/stranka.htm"), "<html><body><p>šablona</p></body></html>\r\n");
    writeFile(QStringLiteral("sablony/css/zaklad.css"), "body { margin: 0 }\r\n");
    WebStandardPage *html = frame().webPanel()->page(QStringLiteral("fHtml"));
    html->insertTemplate(QStringLiteral("stranka.htm"));
    ASSERT_EQ(frame().documents().size(), 1);
    frmDoc *doc = frame().ActiveForm();
    EXPECT_EQ(frame().colouring().statusText(doc), QStringLiteral("HTML"));
    EXPECT_EQ(frame().statusPanels()->panelText(Panel::Ccode), QStringLiteral("HTML"));

    // An empty new document the template goes into is of its kind as well...
    frmDoc *empty = frame().files().NewDocument();
    frame().webPanel()->page(QStringLiteral("fCss"))->insertTemplate(QStringLiteral("zaklad.css"));
    EXPECT_EQ(frame().colouring().statusText(empty), QStringLiteral("CSS"));
    // ...but a template inserted into a written document does not change its kind.
    frmDoc *written = frame().files().NewHtml(true);
    frame().webPanel()->page(QStringLiteral("fCss"))->insertTemplate(QStringLiteral("zaklad.css"));
    EXPECT_EQ(frame().colouring().statusText(written), QStringLiteral("HTML"));
}

// F1, Ctrl+F12 and "Poslat jako E-mail..." say so when the desktop has no program for them.
TEST_F(FrameUiTest, NoDesktopHandlerIsToldInCzech)
{
    m_fake->hasDesktopHandler = false;
    writeFile(QStringLiteral("napoveda/index.htm"), "<p>nápověda</p>");
    openFile(QStringLiteral("page.htm"), "<p>a</p>\n");
    const struct
    {
        const char *action;
        const char *says;
    } rows[] = {
        {"mNprogram", "pro otevření souboru"},
        {"mDbrowser", "pro otevření souboru"},
        {"mFmail", "pro psaní e-mailu"},
    };
    for (const auto &row : rows) {
        m_fake->messages.clear();
        m_fake->opened.clear();
        action(row.action)->trigger();
        EXPECT_EQ(m_fake->opened.size(), 1) << row.action;
        ASSERT_EQ(m_fake->messages.size(), 1) << row.action;
        EXPECT_TRUE(m_fake->messages[0].text.startsWith(QStringLiteral("V systému není nastaven žádný program")))
            << row.action;
        EXPECT_TRUE(m_fake->messages[0].text.contains(QString::fromUtf8(row.says))) << row.action;
    }
    // With a handler nothing is said.
    m_fake->hasDesktopHandler = true;
    m_fake->messages.clear();
    action("mFmail")->trigger();
    EXPECT_TRUE(m_fake->messages.isEmpty());
}
