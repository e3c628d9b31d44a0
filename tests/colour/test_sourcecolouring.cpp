/*
 * Tests source colouring inside the application's main window, using the FrameFixture's frame,
 * file opening, actions and fake clipboard. A file's kind follows its name, appears as text in the
 * Ccode status panel, and is checked through the distinct colours of the first line after a
 * repaint. Further tests cover plain-text and unnamed documents, new-document commands, and the
 * mTcolour menu item that switches every window and stores "True" or "False" under
 * SettingsKeys::SourceColouring. They also check that this setting is honoured at open and that a
 * rich-text paste turns colouring off.
 */
#include "app/commandregistry.h"
#include "app/documentfiles.h"
#include "app/frmmdi.h"
#include "settings/inifile.h"
#include "settings/programfolder.h"
#include "settings/settingskeys.h"
#include "app/statuspanels.h"
#include "colour/sourcecolouring.h"
#include "editor/frmdoc.h"
#include "editor/richtextbox.h"
#include "support/framefixture.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

using Panel = StatusPanels::Panel;

class SourceColouringTest : public FrameFixture
{
protected:
    frmDoc *open(const char *name, const QByteArray &content) { return openFile(QString::fromLatin1(name), content); }
    // Paints the window's text and returns the distinct colours of its first line.
    static QSet<QRgb> firstLineColours(frmDoc *doc)
    {
        // Only shown lines get coloured, so the viewport is painted before the formats are read.
        doc->rtbText()->viewport()->repaint();
        QSet<QRgb> colours;
        // Colours go into a set, so five spans of one token count as one colour; the size is the
        // number of different tokens seen.
        for (const QTextLayout::FormatRange &r : doc->rtbText()->document()->begin().layout()->formats())
            colours.insert(r.format.foreground().color().rgb());
        return colours;
    }
    // Holds the kind name of the active window, or an empty string when it is not coloured.
    QString panel2() { return frame().statusPanels()->panelText(Panel::Ccode); }
    QAction *item() { return action("mTcolour"); }
};

// The first line holds a tag, an attribute, quoted and unquoted values, a comment and an entity,
// enough for the five-colour checks below.
const QByteArray kPage = "<a href=\"x.htm\">odkaz</a><!-- c --><b class=x>&amp;</b>\n<p>text</p>\n";

} // namespace

TEST_F(SourceColouringTest, HtmlFileIsColouredAndNamedInPanelTwo)
{
    frmDoc *doc = open("page.htm", kPage);
    ASSERT_NE(doc, nullptr);
    EXPECT_GE(firstLineColours(doc).size(), 5); // tag, attribute, value, comment, entity
    EXPECT_EQ(panel2(), QStringLiteral("HTML"));
    EXPECT_EQ(doc->rtbText()->Text().left(8), QStringLiteral("<a href=")); // the text is untouched
    // Colouring must not mark the document as modified.
    EXPECT_FALSE(doc->isModified());
}

// The same HTML text stays plain in a .txt file and in an unnamed new document, because the kind
// follows the file name, not the content.
TEST_F(SourceColouringTest, TextFileAndBlankDocumentStayPlain)
{
    frmDoc *txt = open("notes.txt", kPage);
    EXPECT_TRUE(firstLineColours(txt).isEmpty());
    EXPECT_EQ(panel2(), QString());
    frmDoc *blank = frame().files().NewDocument();
    blank->rtbText()->setText(QString::fromLatin1(kPage));
    EXPECT_TRUE(firstLineColours(blank).isEmpty());
    EXPECT_EQ(panel2(), QString());
}

// Each new-document command gives its window a kind, and the panel follows the newly active
// window.
TEST_F(SourceColouringTest, NewDocumentTakesTheKindOfItsMenu)
{
    ASSERT_TRUE(frame().commands().run(QStringLiteral("newHtml")));
    EXPECT_EQ(panel2(), QStringLiteral("HTML"));
    EXPECT_FALSE(firstLineColours(frame().ActiveForm()).isEmpty());
    ASSERT_TRUE(frame().commands().run(QStringLiteral("newXml")));
    EXPECT_EQ(panel2(), QStringLiteral("XML"));
    EXPECT_FALSE(firstLineColours(frame().ActiveForm()).isEmpty());
}

TEST_F(SourceColouringTest, MenuItemSwitchesEveryWindowAndIsRemembered)
{
    // Normal windows, so that both are on screen (only shown lines are coloured).
    SettingsKeys::write(SettingsKeys::EditorWindowState, QStringLiteral("0"));
    frmDoc *html = open("a.htm", kPage);
    frmDoc *css = open("b.css", "p { color: red }\n");
    ASSERT_TRUE(item()->isCheckable());
    EXPECT_TRUE(item()->isChecked());
    // b.css was opened last, so its window is active and the panel names CSS.
    EXPECT_EQ(panel2(), QStringLiteral("CSS"));

    // Turning the item off clears every window, not just the active one, and saves the choice;
    // turning it on again restores colours and the panel.
    item()->trigger();
    EXPECT_FALSE(item()->isChecked());
    EXPECT_TRUE(firstLineColours(html).isEmpty());
    EXPECT_TRUE(firstLineColours(css).isEmpty());
    EXPECT_EQ(panel2(), QString());
    EXPECT_EQ(SettingsKeys::read(SettingsKeys::SourceColouring), QStringLiteral("False"));

    item()->trigger();
    EXPECT_TRUE(item()->isChecked());
    EXPECT_FALSE(firstLineColours(html).isEmpty());
    EXPECT_EQ(panel2(), QStringLiteral("CSS"));
    EXPECT_EQ(SettingsKeys::read(SettingsKeys::SourceColouring), QStringLiteral("True"));
}

TEST_F(SourceColouringTest, SwitchedOffInTheSettingsStartsPlain)
{
    SettingsKeys::write(SettingsKeys::SourceColouring, QStringLiteral("False"));
    frmDoc *doc = open("a.htm", kPage);
    EXPECT_TRUE(firstLineColours(doc).isEmpty());
    EXPECT_FALSE(item()->isChecked());
    EXPECT_EQ(panel2(), QString());
}

// Rich text makes a rich document, which is never coloured; plain text assigned over all of
// it makes the page plain and coloured again.
TEST_F(SourceColouringTest, RichTextPastedIntoAPageIsNotColoured)
{
    frmDoc *doc = open("page.htm", kPage);
    ASSERT_FALSE(firstLineColours(doc).isEmpty());
    // RTF on the fake clipboard makes pasteSpecial insert rich text, which turns the document
    // rich.
    m_fake->clipRtf = QStringLiteral("{\\rtf1\\ansi{\\b <b>tu\\'e8n\\'e9</b>} <i>a</i>\\par}");
    doc->onSelChange(); // as a caret move does: the command sees the clipboard
    ASSERT_TRUE(frame().commands().run(QStringLiteral("pasteSpecial")));
    ASSERT_TRUE(doc->rtbText()->isRich());
    // Pending events are processed before the colours are read, here and after setText below.
    QApplication::processEvents();
    EXPECT_TRUE(firstLineColours(doc).isEmpty());
    EXPECT_EQ(panel2(), QString());

    // Plain text assigned over the whole document makes it plain again, so the HTML kind and its
    // colours return.
    doc->rtbText()->setText(QString::fromLatin1(kPage));
    ASSERT_FALSE(doc->rtbText()->isRich());
    QApplication::processEvents();
    EXPECT_GE(firstLineColours(doc).size(), 5);
    EXPECT_EQ(panel2(), QStringLiteral("HTML"));
}
