/*
 * Drives spelling through the real main window built by FrameFixture: documents are opened, their
 * views are repainted, and the words that the view's SpellingOverlay shows are read back. Marks
 * can lag behind a paint, so tests poll with the QTRY macros, bounded by kHangGuardMs, until the
 * expected words appear. Right-clicks go through QTest to the view's viewport, and the menu that
 * opens is found as the application's active popup. Add and Ignore act on SpellChecker::shared(),
 * so their effect is checked in a window other than the one clicked. The on/off switch is the
 * mTspelling action, backed by the SpellingEnabled setting.
 */
#include "app/commandregistry.h"
#include "app/frmmdi.h"
#include "app/statuspanels.h"
#include "editor/frmdoc.h"
#include "editor/richtextbox.h"
#include "settings/settingskeys.h"
#include "spell/spellchecker.h"
#include "spell/spellingoverlay.h"
#include "support/framefixture.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class SpellingTest : public FrameFixture
{
protected:
    frmDoc *open(const char *name, const QByteArray &content)
    {
        frmDoc *doc = openFile(QString::fromLatin1(name), content);
        if (doc)
            doc->rtbText()->viewport()->repaint();
        return doc;
    }

    // Null when spelling is off, as the switch test below expects after turning it off.
    static SpellingOverlay *overlay(frmDoc *doc) { return SpellingOverlay::of(doc->rtbText()->view()); }

    // The misspelt words the window shows, once checking has caught up.
    static QStringList shownWords(frmDoc *doc)
    {
        QStringList words;
        SpellingOverlay *o = overlay(doc);
        if (!o)
            return words;
        // Marks come back in document order, and the joined comparisons below depend on that.
        for (const SpellingOverlay::Misspelt &m : o->shownMisspelt())
            words << m.word;
        return words;
    }

    // Right-clicks the text at a document position; the menu that opened.
    static QMenu *rightClick(frmDoc *doc, int position)
    {
        auto *view = qobject_cast<QPlainTextEdit *>(doc->rtbText()->view());
        QTextCursor c(view->document());
        c.setPosition(position);
        // One pixel right of the cursor's centre lands inside the character after the position
        // rather than on the boundary between two.
        const QPoint at = view->cursorRect(c).center() + QPoint(1, 0);
        QTest::mouseClick(view->viewport(), Qt::RightButton, {}, at);
        QMenu *menu = nullptr;
        // QTRY macros return from the enclosing function on failure, so they run inside a lambda
        // returning void; menu stays null if no popup opens in time.
        [&] { QTRY_VERIFY_WITH_TIMEOUT((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())), kHangGuardMs); }();
        return menu;
    }

    static QStringList captions(const QMenu *menu)
    {
        QStringList out;
        for (const QAction *a : menu->actions())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    }
};

// Czech and English paragraphs, plus an image alt and a link: alt text is checked, while href and
// class values never are.
const char kPage[] = "<p lang=\"cs\">Dobrý den, tohle je chyba: přílyš</p>\n"
                     "<img alt=\"obrásek\"> <a href=\"obrasek.htm\" class=\"navbar\">odkaz</a>\n"
                     "<p lang=\"en\">This is a mistaek, not a chyba</p>\n";

} // namespace

TEST_F(SpellingTest, OnlyMisspeltHumanWordsAreUnderlinedInTheirLanguage)
{
    frmDoc *doc = open("page.htm", kPage);
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(action("mTspelling")->isChecked());
    // "chyba" is correct Czech but marked in the English paragraph, and the words follow their
    // order in the text.
    QTRY_COMPARE_WITH_TIMEOUT(shownWords(doc).join(u' '), QStringLiteral("přílyš obrásek mistaek chyba"),
                              kHangGuardMs);
    // Marking words must not count as a change to the document.
    EXPECT_FALSE(doc->isModified());
}

TEST_F(SpellingTest, SuggestionReplacesTheWordAsOneUndoStepKeepingTheEntity)
{
    const QString text = QStringLiteral("<p>Je to přílyš&nbsp;dlouhé</p>");
    frmDoc *doc = open("entity.htm", text.toUtf8());
    ASSERT_NE(doc, nullptr);
    QTRY_COMPARE_WITH_TIMEOUT(shownWords(doc), QStringList{QStringLiteral("přílyš")}, kHangGuardMs);

    // Offset 2 puts the click inside the word, not at its edge.
    QMenu *menu = rightClick(doc, int(text.indexOf(u"přílyš")) + 2);
    ASSERT_NE(menu, nullptr);
    const QStringList items = captions(menu);
    ASSERT_TRUE(items.contains(QStringLiteral("příliš"))) << items.join(u'|').toStdString();
    const int add = int(items.indexOf(QStringLiteral("Přidat do slovníku")));
    ASSERT_GT(add, 0);
    // Up to seven suggestions plus their separator put "Přidat do slovníku" at index 8 at most.
    EXPECT_LE(add, 8); // at most 7 suggestions and their separator come first
    EXPECT_EQ(items.value(add + 1), QStringLiteral("Ignorovat vše"));
    // The Edit menu's items follow.
    const QList<QAction *> edit = frame().commands().editMenu()->actions();
    ASSERT_FALSE(edit.isEmpty());
    EXPECT_TRUE(menu->actions().contains(edit.first()));
    // The Edit menu's own actions come after the spelling items, not before.
    EXPECT_TRUE(menu->actions().indexOf(edit.first()) > add + 1);

    for (QAction *a : menu->actions()) {
        if (a->text() == QStringLiteral("příliš")) {
            a->trigger();
            break;
        }
    }
    menu->close();
    // Only the word is replaced; the &nbsp; entity next to it stays as written.
    EXPECT_EQ(doc->rtbText()->Text(), QStringLiteral("<p>Je to příliš&nbsp;dlouhé</p>"));
    QTRY_VERIFY_WITH_TIMEOUT((doc->rtbText()->viewport()->repaint(), shownWords(doc).isEmpty()), kHangGuardMs);
    action("mEundo")->trigger();
    // A single undo brings back the whole original text, so the replacement was one step.
    EXPECT_EQ(doc->rtbText()->Text(), text);
}

TEST_F(SpellingTest, RightClickOffAMisspeltWordOpensTheEditMenuAsBefore)
{
    const QString text = QStringLiteral("<p>Dobrý den přílyš</p>");
    frmDoc *doc = open("plain.htm", text.toUtf8());
    QTRY_COMPARE_WITH_TIMEOUT(shownWords(doc).size(), 1, kHangGuardMs);
    QMenu *menu = rightClick(doc, int(text.indexOf(u"Dobrý")) + 1);
    ASSERT_NE(menu, nullptr);
    // Off a marked word, the very same Edit menu object opens, not a copy.
    EXPECT_EQ(menu, frame().commands().editMenu());
    menu->close();
}

TEST_F(SpellingTest, AddAndIgnoreTakeTheMarkOffInEveryWindow)
{
    const QString text = QStringLiteral("<p>slovooo a jinééé</p>");
    frmDoc *first = open("a.htm", text.toUtf8());
    frmDoc *second = open("b.htm", text.toUtf8());
    // Polls only the second window; the first is checked once both changes are made.
    QTRY_COMPARE_WITH_TIMEOUT(shownWords(second).size(), 2, kHangGuardMs);

    QMenu *menu = rightClick(second, int(text.indexOf(u"slovooo")) + 1);
    ASSERT_NE(menu, nullptr);
    // Actions are found by object name, so caption wording does not matter here.
    menu->findChild<QAction *>(QStringLiteral("mSpellAdd"))->trigger();
    menu->close();
    QTRY_COMPARE_WITH_TIMEOUT((second->rtbText()->viewport()->repaint(), shownWords(second)),
                              QStringList{QStringLiteral("jinééé")}, kHangGuardMs);
    menu = rightClick(second, int(text.indexOf(u"jinééé")) + 1);
    ASSERT_NE(menu, nullptr);
    menu->findChild<QAction *>(QStringLiteral("mSpellIgnore"))->trigger();
    menu->close();
    QTRY_VERIFY_WITH_TIMEOUT((second->rtbText()->viewport()->repaint(), shownWords(second).isEmpty()), kHangGuardMs);
    // The first window was never clicked; one paint must show no marks, because the word sets are
    // shared.
    first->rtbText()->viewport()->repaint();
    EXPECT_TRUE(shownWords(first).isEmpty());
    EXPECT_TRUE(SpellChecker::shared().isCorrect(QStringLiteral("slovooo"), QStringLiteral("cs")));
}

TEST_F(SpellingTest, MenuItemSwitchesEveryWindowAndIsRemembered)
{
    frmDoc *doc = open("page.htm", kPage);
    QTRY_VERIFY_WITH_TIMEOUT(!shownWords(doc).isEmpty(), kHangGuardMs);
    QAction *item = action("mTspelling");
    item->trigger();
    EXPECT_FALSE(item->isChecked());
    // Turning spelling off removes the overlay from windows already open.
    EXPECT_EQ(overlay(doc), nullptr);
    EXPECT_FALSE(SettingsKeys::readBool(SettingsKeys::SpellingEnabled));

    // After the rebuild, the off state comes back from the saved setting.
    restartFrame();
    EXPECT_FALSE(action("mTspelling")->isChecked());
    frmDoc *again = open("page2.htm", kPage);
    EXPECT_EQ(overlay(again), nullptr);
    action("mTspelling")->trigger();
    EXPECT_TRUE(SettingsKeys::readBool(SettingsKeys::SpellingEnabled));
    QTRY_VERIFY_WITH_TIMEOUT((again->rtbText()->viewport()->repaint(), !shownWords(again).isEmpty()), kHangGuardMs);
}

TEST_F(SpellingTest, TextFilesAreCheckedWholeAndScriptsNot)
{
    // Markup in a text file gets no special treatment; "b" is not shown because single letters are
    // never checked.
    frmDoc *txt = open("notes.txt", "<b>přílyš</b>\n");
    QTRY_COMPARE_WITH_TIMEOUT(shownWords(txt), QStringList{QStringLiteral("přílyš")}, kHangGuardMs);
    frmDoc *js = open("code.js", "var přílyš = 'přílyš';\n");
    js->rtbText()->viewport()->repaint();
    // Script files are not checked at all, even their string literals.
    EXPECT_TRUE(shownWords(js).isEmpty());
}

TEST_F(SpellingTest, RichDocumentIsCheckedAsItsVisibleText)
{
    frmDoc *doc = open("letter.rtf", "{\\rtf1\\ansi {\\b Toto} je chybaa a slovoo}");
    ASSERT_NE(doc, nullptr);
    // RTF opens as rich text, and only its visible words are checked, not its control words.
    ASSERT_TRUE(doc->rtbText()->isRich());
    QTRY_COMPARE_WITH_TIMEOUT((doc->rtbText()->viewport()->repaint(), shownWords(doc).join(u' ')),
                              QStringLiteral("chybaa slovoo"), kHangGuardMs);
}

TEST_F(SpellingTest, LongLineIsSkippedAndNamedOnceWhileOtherLinesAreChecked)
{
    // A first line of more than 300 000 characters must be skipped and named once in the status
    // bar, while the next line is still checked.
    QByteArray page = "<p>" + QByteArray(300000, 'x') + "</p>\n<p>Tady je chybaa</p>\n";
    frmDoc *doc = open("minified.htm", page);
    ASSERT_NE(doc, nullptr);
    QTRY_COMPARE_WITH_TIMEOUT(shownWords(doc), QStringList{QStringLiteral("chybaa")}, kHangGuardMs);
    EXPECT_TRUE(frame().statusPanels()->currentMessage().contains(QStringLiteral("20 000")))
        << frame().statusPanels()->currentMessage().toStdString();
    // Typing in the long line keeps its words unchecked and the other marks in place.
    QTextCursor c = doc->rtbText()->textCursor();
    c.setPosition(10);
    doc->rtbText()->setTextCursor(c);
    // Types at position 10, which is inside the long line.
    QTest::keyClicks(doc->rtbText()->view(), QStringLiteral("ab cd"));
    doc->rtbText()->viewport()->repaint();
    // After a single paint, the typed words stay unchecked and the mark on the other line is still
    // there.
    EXPECT_EQ(shownWords(doc), QStringList{QStringLiteral("chybaa")});
}
