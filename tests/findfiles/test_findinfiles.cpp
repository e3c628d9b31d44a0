/*
 * Drives the find-in-files feature end to end through its real windows. whenShown polls for a
 * named top-level window and then fills or clicks it; search arms that for the find dialog and
 * calls run(); waitForEnd blocks until the results panel stops working. Each test writes pages
 * under the fixture's folder, acts as a person would in the find dialog and the replace preview,
 * then checks the panel, the open editor window and the bytes on disk. Each window's callback is
 * armed before the action that shows that window.
 */
#include "app/documentfiles.h"
#include "app/framefindinfiles.h"
#include "app/frmmdi.h"
#include "editor/frmdoc.h"
#include "editor/richtextbox.h"
#include "editor/undohistory.h"
#include "findfiles/findinfilespanel.h"
#include "support/framefixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace {

// Returns a marker instead of empty bytes when the file can't be read, so a vanished file never
// equals expected empty content and the failure shows why.
QByteArray disk(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Runs `person` on the top-level window named `name` as soon as it shows.
void whenShown(const char *name, std::function<void(QWidget *)> person)
{
    // The timer has no parent and deletes itself once the window is found. Until then it polls
    // every 20 ms through whichever event loop is running.
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, name, person] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->objectName() == QLatin1String(name)) {
                timer->stop();
                // deleteLater defers destruction to the event loop, so the lambda's captures,
                // person included, stay alive while person runs. Stopping first means later
                // timeouts can't enter person again, even if person spins an event loop.
                timer->deleteLater();
                person(w);
                return;
            }
        }
    });
    timer->start();
}

class FindInFilesTest : public FrameFixture
{
protected:
    // Fills the dialog as a person would and presses the button.
    void search(const QString &text, const QString &replacement, bool regex, const char *button)
    {
        // Every search targets the web subfolder of the fixture's folder, which is where each test
        // writes its pages.
        const QString folder = m_folder.filePath(QStringLiteral("web"));
        whenShown("frmFindInFiles", [=](QWidget *dialog) {
            dialog->findChild<QLineEdit *>(QStringLiteral("txtFindInFiles"))->setText(text);
            dialog->findChild<QLineEdit *>(QStringLiteral("txtReplaceInFiles"))->setText(replacement);
            dialog->findChild<QLineEdit *>(QStringLiteral("txtFindFolder"))->setText(folder);
            dialog->findChild<QCheckBox *>(QStringLiteral("chkFindRegex"))->setChecked(regex);
            // The caller's button name chooses between a plain search and a search that leads to
            // the replace preview.
            QTest::mouseClick(dialog->findChild<QPushButton *>(QLatin1String(button)), Qt::LeftButton);
        });
        frame().findInFiles().run();
    }
    FindInFilesPanel *panel() { return frame().findInFiles().panel(); }
    void waitForEnd()
    {
        ASSERT_NE(panel(), nullptr);
        // Polls until the search finishes, failing instead of hanging once kHangGuardMs passes.
        QTRY_VERIFY_WITH_TIMEOUT(!panel()->isRunning(), kHangGuardMs);
    }
};

} // namespace

TEST_F(FindInFilesTest, ReplaceShowsTheChangesFirstAndMakesOnlyTheTickedOnes)
{
    // a.htm ends in CR LF and holds non-ASCII text, so the later byte comparison proves its file
    // was left exactly as written.
    const QByteArray page = "<a href=\"stary.htm\">Stará stránka</a>\r\n";
    writeFile(QStringLiteral("web/a.htm"), page);
    writeFile(QStringLiteral("web/b.htm"), "<p>x</p>\n<a href=\"stary.htm\">b</a>\n");
    writeFile(QStringLiteral("web/c.htm"), "<a href=\"stary.htm\">c</a>\n");
    ASSERT_TRUE(frame().files().openPath(filePath(QStringLiteral("web/a.htm"))));
    frmDoc *open = frame().ActiveForm();

    whenShown("frmReplacePreview", [](QWidget *preview) {
        auto *list = preview->findChild<QTreeWidget *>(QStringLiteral("lvChanges"));
        ASSERT_EQ(list->topLevelItemCount(), 3);
        // There is one top-level item per file, and c.htm is taken to be the third. Unticking its
        // only change leaves a.htm (in its window) and b.htm to change, which gives the summary's
        // 2 and 2.
        list->topLevelItem(2)->child(0)->setCheckState(0, Qt::Unchecked); // c.htm stays
        QTest::mouseClick(preview->findChild<QPushButton *>(QStringLiteral("cmdApplyReplace")), Qt::LeftButton);
    });
    search(QStringLiteral("stary.htm"), QStringLiteral("novy.htm"), false, "cmdReplaceInFiles");
    waitForEnd();

    EXPECT_EQ(panel()->findChild<QTreeWidget *>(QStringLiteral("lvFindInFiles"))->topLevelItemCount(), 3);
    EXPECT_EQ(panel()->replaceSummary(), QStringLiteral("Nahrazeno 2 výskytů v 2 souborech."));
    // a.htm is open, so its replacement goes into the editor buffer rather than to disk.
    EXPECT_EQ(open->rtbText()->Text(), QStringLiteral("<a href=\"novy.htm\">Stará stránka</a>\r\n"));
    EXPECT_EQ(disk(filePath(QStringLiteral("web/a.htm"))), page) << "the open window changes, not its file";
    EXPECT_EQ(disk(filePath(QStringLiteral("web/b.htm"))), QByteArray("<p>x</p>\n<a href=\"novy.htm\">b</a>\n"));
    EXPECT_EQ(disk(filePath(QStringLiteral("web/c.htm"))), QByteArray("<a href=\"stary.htm\">c</a>\n"));
    // The whole replace in the window reverts as one undo step, back to the exact text read, CR LF
    // included.
    open->Undo();
    EXPECT_EQ(open->rtbText()->Text(), QString::fromUtf8(page)) << "one Ctrl+Z takes the window's change back";
}

TEST_F(FindInFilesTest, RegularExpressionGroupsAndEnterOpensTheMatch)
{
    writeFile(QStringLiteral("web/index.htm"), "<html>\n<body>\n<h2>Nadpis</h2>\n</body>\n");
    whenShown("frmReplacePreview", [](QWidget *preview) {
        QTest::mouseClick(preview->findChild<QPushButton *>(QStringLiteral("cmdApplyReplace")), Qt::LeftButton);
    });
    // $1 copies the captured digit, so <h2> becomes <h2 class="t">. The closing </h2> has a slash
    // after the <, so it does not match.
    search(QStringLiteral("<h([1-6])>"), QStringLiteral("<h$1 class=\"t\">"), true, "cmdReplaceInFiles");
    waitForEnd();
    EXPECT_EQ(disk(filePath(QStringLiteral("web/index.htm"))),
              QByteArray("<html>\n<body>\n<h2 class=\"t\">Nadpis</h2>\n</body>\n"));

    // With an empty replacement and the find button, the rewritten file is only searched.
    search(QStringLiteral("Nadpis"), QString(), false, "cmdFindInFiles");
    waitForEnd();
    auto *list = panel()->findChild<QTreeWidget *>(QStringLiteral("lvFindInFiles"));
    ASSERT_EQ(list->topLevelItemCount(), 1);
    // Column 1 holds the line number: Nadpis sits on the third line, counting from 1.
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("3"));
    list->setFocus();
    list->setCurrentItem(list->topLevelItem(0));
    // Enter on the current row opens the file and selects the match, making that window the active
    // form.
    QTest::keyClick(list, Qt::Key_Return);
    frmDoc *doc = frame().ActiveForm();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->rtbText()->SelText(), QStringLiteral("Nadpis"));
}

TEST_F(FindInFilesTest, AnInvalidExpressionIsToldBeforeAnySearch)
{
    writeFile(QStringLiteral("web/index.htm"), "<p>\n");
    // Both clicks happen in one callback: the invalid pattern must be reported on the find click,
    // and close then ends the dialog without any search having started.
    whenShown("frmFindInFiles", [](QWidget *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("txtFindInFiles"))->setText(QStringLiteral("(a"));
        dialog->findChild<QCheckBox *>(QStringLiteral("chkFindRegex"))->setChecked(true);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdFindInFiles")), Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdFindInFilesClose")), Qt::LeftButton);
    });
    // Once the dialog is closed, the error should be recorded in m_fake's messages, and no results
    // panel should exist.
    frame().findInFiles().run();
    ASSERT_FALSE(m_fake->messages.isEmpty());
    EXPECT_TRUE(m_fake->messages.first().text.startsWith(QStringLiteral("Regulární výraz není platný")));
    EXPECT_EQ(frame().findInFiles().panel(), nullptr);
}
