#include "app/commandregistry.h"
#include "app/documentfiles.h"
#include "app/frmmdi.h"
#include "app/statuspanels.h"
#include "settings/programfolder.h"
#include "check/htmlcheckpanel.h"
#include "check/htmlchecksettings.h"
#include "editor/frmdoc.h"
#include "editor/richtextbox.h"
#include "support/framefixture.h"

#include <QAbstractScrollArea>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

class HtmlCheckPanelTest : public FrameFixture
{
protected:
    frmDoc *open(const QByteArray &content) { return openFile(QStringLiteral("page.htm"), content); }
    // Runs a command and waits for the checker to answer.
    HtmlCheckPanel *run(frmDoc *doc, const char *command)
    {
        HtmlCheckPanel *panel = HtmlCheckPanel::of(doc);
        QSignalSpy done(panel, &HtmlCheckPanel::finished);
        EXPECT_TRUE(frame().commands().run(QString::fromLatin1(command)));
        EXPECT_TRUE(done.wait(kHangGuardMs));
        return panel;
    }
    // The list is found by object name. Its columns, as used below, are 0 severity, 1 line, 2
    // column and 3 message.
    static QTreeWidget *list(HtmlCheckPanel *panel) { return panel->findChild<QTreeWidget *>(QStringLiteral("lvFindings")); }

};

const QByteArray kBroken = "<!DOCTYPE html>\r\n<html lang=\"cs\"><head><meta charset=\"utf-8\"><title>t</title></head><body>\r\n"
                           "<p>Žluťoučký kůň</p>\r\n"
                           "\t<div>nikdy neuzavřený\r\n"
                           "<p><img src=\"a.png\"></p>\r\n"
                           "</body></html>\r\n";

} // namespace

TEST_F(HtmlCheckPanelTest, ListsFindingsAndActivatingOneMovesTheCaret)
{
    frmDoc *doc = open(kBroken);
    // The settings are written before the run so that the check uses them; the accessibility
    // finding below depends on them.
    HtmlCheckSettings::write(HtmlCheckOptions{false, 2, 1, 0});
    HtmlCheckPanel *panel = run(doc, "checkHtml");
    QTreeWidget *lv = list(panel);
    ASSERT_NE(lv, nullptr);
    EXPECT_TRUE(panel->isVisible());
    QTreeWidgetItem *div = nullptr;
    bool access = false;
    // The whole list is scanned, since its length and order are not fixed by this test.
    for (int i = 0; i < lv->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lv->topLevelItem(i);
        if (item->text(3).contains(QStringLiteral("missing </div>")))
            div = item;
        access = access || (item->text(0) == QStringLiteral("přístupnost") && item->text(3).contains(QStringLiteral("alt")));
    }
    ASSERT_NE(div, nullptr);
    EXPECT_EQ(div->text(0), QStringLiteral("varování"));
    EXPECT_EQ(div->text(1), QStringLiteral("4"));
    EXPECT_TRUE(access);
    EXPECT_FALSE(doc->isModified()); // checking changes nothing

    lv->setCurrentItem(div);
    lv->setFocus();
    // Return on the current row moves the caret to that finding.
    QTest::keyClick(lv, Qt::Key_Return);
    EXPECT_EQ(doc->GetCurrentLine(), 4);
    // The checker puts "<div" at its tab stop 9; the list counts as the status bar's "Znak"
    // does, the tab being one character.
    EXPECT_EQ(div->text(2), QStringLiteral("2"));
    EXPECT_EQ(doc->GetColumnIndex(), 2);
    EXPECT_TRUE(frame().statusPanels()->panelText(StatusPanels::Panel::Position).contains(QStringLiteral("Znak: 2 ")));
    // The selection starts at the finding, so the four characters from SelStart are the start of
    // the div tag.
    EXPECT_EQ(doc->rtbText()->Text().mid(doc->rtbText()->SelStart(), 4), QStringLiteral("<div"));

    // Esc in the list hides the panel.
    QTest::keyClick(lv, Qt::Key_Escape);
    EXPECT_FALSE(panel->isVisible());
}

// The list closes with its own button, and with Esc pressed in the text while it is shown.
TEST_F(HtmlCheckPanelTest, CloseButtonAndEscInTheTextCloseTheList)
{
    // The frame is activated so that the focus checks below can pass.
    activateFrame();
    frmDoc *doc = open(kBroken);
    HtmlCheckPanel *panel = run(doc, "checkHtml");
    ASSERT_TRUE(panel->isVisible());
    auto *close = panel->findChild<QToolButton *>(QStringLiteral("cmdCheckClose"));
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->isVisible());
    EXPECT_FALSE(close->accessibleName().isEmpty());
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(panel->isVisible());
    // Closing the panel gives focus back to the text view.
    EXPECT_TRUE(doc->rtbText()->view()->hasFocus());

    run(doc, "checkHtml");
    ASSERT_TRUE(panel->isVisible());
    doc->rtbText()->setFocus();
    const QString text = doc->rtbText()->Text();
    QTest::keyClick(doc->rtbText()->view(), Qt::Key_Escape);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(doc->rtbText()->Text(), text);
}

// Columns after tabs and wide characters agree with the editor's own count.
TEST(HtmlCheckColumns, CountAsTheEditorDoes)
{
    const QString text = QStringLiteral("a\r\n\t<div>\r\n\t\tx\t<p>\r\nend");
    QVector<HtmlFinding> findings{{FindingSeverity::Warning, 2, 9, {}},   // "<div" after one tab
                                  {FindingSeverity::Warning, 3, 25, {}},  // "<p" after tab, tab, x, tab
                                  {FindingSeverity::Warning, 4, 2, {}},   // no tab: unchanged
                                  {FindingSeverity::Warning, 9, 5, {}}};  // past the text: left alone
    // The columns are rewritten in place, using text to find each finding's line.
    toEditorColumns(findings, text);
    EXPECT_EQ(findings[0].column, 2);
    EXPECT_EQ(findings[1].column, 5);
    EXPECT_EQ(findings[2].column, 2);
    EXPECT_EQ(findings[3].column, 5);
}

TEST_F(HtmlCheckPanelTest, CleanPageSaysSo)
{
    // A clean page gives a single row carrying a message, not an empty list.
    frmDoc *doc = open("<!DOCTYPE html>\n<html lang=\"cs\"><head><meta charset=\"utf-8\"><title>t</title></head><body>\n<p>Ahoj</p>\n</body></html>\n");
    HtmlCheckPanel *panel = run(doc, "checkHtml");
    ASSERT_EQ(list(panel)->topLevelItemCount(), 1);
    EXPECT_EQ(list(panel)->topLevelItem(0)->text(3), QStringLiteral("Žádné chyby ani varování."));
}

TEST_F(HtmlCheckPanelTest, TidyIsOneUndoStep)
{
    frmDoc *doc = open(kBroken);
    const QString before = doc->rtbText()->Text();
    run(doc, "tidyHtml");
    const QString after = doc->rtbText()->Text();
    EXPECT_NE(after, before);
    EXPECT_TRUE(after.contains(QStringLiteral("</div>")));
    EXPECT_TRUE(after.contains(QStringLiteral("Žluťoučký kůň")));
    // The pattern finds any LF without a CR before it, so the CR LF page must keep CR LF after
    // tidy.
    EXPECT_FALSE(after.contains(QRegularExpression(QStringLiteral("[^\r]\n")))); // CR LF inside
    EXPECT_TRUE(doc->isModified());
    // A single Undo brings back the whole original, so the tidy went in as one step.
    doc->Undo();
    EXPECT_EQ(doc->rtbText()->Text(), before);
}

TEST_F(HtmlCheckPanelTest, TidyWithErrorsChangesNothingAndShowsThem)
{
    frmDoc *doc = open("<!DOCTYPE html>\n<html><head><title>t</title></head><body>\n<foo>x</foo>\n</body></html>\n");
    const QString before = doc->rtbText()->Text();
    HtmlCheckPanel *panel = run(doc, "tidyHtml");
    EXPECT_EQ(doc->rtbText()->Text(), before);
    // With errors, tidy leaves the text as it was and does not mark the document modified.
    EXPECT_FALSE(doc->isModified());
    ASSERT_GE(list(panel)->topLevelItemCount(), 1);
    // The first row is the error.
    EXPECT_EQ(list(panel)->topLevelItem(0)->text(0), QStringLiteral("chyba"));
}

// Typing while the checker tidies: the result would replace what was typed, so it is dropped
// and the status bar says so.
TEST_F(HtmlCheckPanelTest, TypingWhileTidyingKeepsTheTypedText)
{
    frmDoc *doc = open(kBroken);
    HtmlCheckPanel *panel = HtmlCheckPanel::of(doc);
    QSignalSpy done(panel, &HtmlCheckPanel::finished);
    // The command returns before the result arrives, which leaves room to type.
    ASSERT_TRUE(frame().commands().run(QStringLiteral("tidyHtml")));
    // The result comes through the event loop, so these keys are in before it.
    doc->rtbText()->setFocus();
    QTest::keyClicks(doc->rtbText(), QStringLiteral("psano"));
    const QString typed = doc->rtbText()->Text();
    ASSERT_TRUE(typed.contains(QStringLiteral("psano")));
    ASSERT_TRUE(done.wait(kHangGuardMs));
    // The result came from text that has changed since, so it is dropped, and its note is shown in
    // the status bar.
    EXPECT_EQ(doc->rtbText()->Text(), typed);
    EXPECT_FALSE(panel->note().isEmpty());
    EXPECT_EQ(frame().statusPanels()->currentMessage(), panel->note());

    // Left alone, the next run tidies.
    run(doc, "tidyHtml");
    EXPECT_TRUE(doc->rtbText()->Text().contains(QStringLiteral("</div>")));
    EXPECT_TRUE(doc->rtbText()->Text().contains(QStringLiteral("psano")));
}

// The checker reads the text as UTF-8; a Windows-1250 page keeps declaring windows-1250.
TEST_F(HtmlCheckPanelTest, TidyKeepsTheCharsetDeclarationAsWritten)
{
    // A single-byte page that declares windows-1250. The check for the Czech words after tidy
    // shows the text was opened as that text and came through the checker, which reads UTF-8,
    // unchanged.
    const QByteArray page = "<!DOCTYPE html>\r\n<html lang=\"cs\"><head>"
                            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1250\">"
                            "<title>t</title></head><body>\r\n<p>\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2</p>\r\n"
                            "\t<div>nikdy neuzav\xF8\x65n\xFD\r\n</body></html>\r\n";
    frmDoc *doc = open(page);
    run(doc, "tidyHtml");
    const QString after = doc->rtbText()->Text();
    EXPECT_TRUE(after.contains(QStringLiteral("</div>")));
    EXPECT_TRUE(after.contains(QStringLiteral("charset=windows-1250"))) << after.toStdString();
    EXPECT_FALSE(after.contains(QStringLiteral("utf-8"), Qt::CaseInsensitive));
    EXPECT_TRUE(after.contains(QStringLiteral("Žluťoučký kůň")));
}
