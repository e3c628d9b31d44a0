/*
 * Tests the frameless progress window shown while RTF is converted to HTML. The checks cover its
 * texts and flags and, through runConversionWithProgress, the window's state while the reader
 * reports a failure: visible, on top, with a wait cursor. The tests also check that the window and
 * the cursor are both gone afterwards. A FakeServices subclass samples the screen when the message
 * is shown, the only moment inside the conversion where test code runs.
 */
#include "rtf/frmconvert.h"

#include "support/fakeservices.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

// Returns the visible top-level widget whose object name is frmConvert, or null when none is
// shown; the tests use null as proof that the window was closed.
frmConvert *shownConvertWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("frmConvert") && w->isVisible())
            return qobject_cast<frmConvert *>(w);
    }
    return nullptr;
}

// Looks at the screen at the moment the reader reports a failure.
class WatchingServices : public FakeServices
{
public:
    QRect geometrySeen;
    bool onTop = false;
    bool busyCursor = false;
    // Reached when the reader reports its failure during the conversion. It samples the window's
    // geometry, its stay-on-top flag and the override cursor, then records the message through the
    // base class, so messages still counts it.
    Answer message(const QString &text, Buttons buttons, Icon icon, const QString &title) override
    {
        if (frmConvert *w = shownConvertWindow()) {
            geometrySeen = w->geometry();
            onTop = w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        }
        busyCursor = QApplication::overrideCursor()
                     && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        return FakeServices::message(text, buttons, icon, title);
    }
};

TEST(frmConvert, ShowsItsTexts)
{
    frmConvert w;
    EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("lblWorking"))->text(), QStringLiteral("Pracuji..."));
    EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("lblWait"))->text(), QStringLiteral("Prosím vyčkejte."));
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::FramelessWindowHint));
}

TEST(frmConvert, ShownOnTopWhileTheConversionRunsAndGoneAfter)
{
    WatchingServices fake;
    // Installed before the conversion so the report reaches the watcher. It is removed straight
    // after, before any ASSERT can leave the test, so later tests never reach this stack object.
    Services::install(&fake);
    QString html = QStringLiteral("old");
    // An unbalanced brace makes the reader report while the window is up.
    EXPECT_FALSE(runConversionWithProgress(nullptr, QStringLiteral("{\\rtf1{\\fonttbl}\\pard x\\par}}"), &html));
    Services::install(nullptr);
    ASSERT_EQ(fake.messages.size(), 1);
    EXPECT_EQ(fake.geometrySeen, QRect(100, 150, 367, 222));
    EXPECT_TRUE(fake.onTop);
    EXPECT_TRUE(fake.busyCursor);
    // A failed conversion leaves the output string exactly as it was.
    EXPECT_EQ(html, QStringLiteral("old"));
    EXPECT_EQ(shownConvertWindow(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(frmConvert, SuccessfulConversionGivesTheHtml)
{
    ScopedFakeServices fake;
    QString html;
    ASSERT_TRUE(runConversionWithProgress(nullptr, QStringLiteral("{\\rtf1{\\fonttbl}\\pard\\b x\\b0\\par}"), &html));
    EXPECT_EQ(html, QStringLiteral("<p align=\"left\"><strong>x</strong></p>"));
    // Nothing to show: the document stays as it is.
    EXPECT_FALSE(runConversionWithProgress(nullptr, QStringLiteral("{\\rtf1 x}"), &html));
    EXPECT_TRUE(fake->messages.isEmpty());
}

} // namespace
