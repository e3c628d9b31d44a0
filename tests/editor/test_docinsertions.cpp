// Every key binding and every tag command, run through the real document window:
// with "abc" selected and with nothing selected, the text, the caret and one undo step.
#include "app/commandregistry.h"
#include "app/frmmdi.h"
#include "settings/programfolder.h"
#include "app/documentfiles.h"
#include "editor/frmdoc.h"
#include "editor/keytables.h"
#include "editor/richtextbox.h"
#include "support/framefixture.h"
#include "tags/tagcommands.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Builds the text a command should leave where the selection was. Wrap puts A before the selection
// and B after it, After appends A, Put replaces the selection with A alone, and Dialog or any
// unmatched kind leaves the selection as it was. A null a or b counts as empty. For example, Wrap
// with "<b>" and "</b>" gives "<b>abc</b>" for "abc", and "<b></b>" with no selection.
QString expectedInsertion(InsertKind kind, const char *a, const char *b, const QString &selection)
{
    const QString A = QString::fromUtf8(a ? a : "");
    const QString B = QString::fromUtf8(b ? b : "");
    switch (kind) {
    case InsertKind::Wrap: return A + selection + B;
    case InsertKind::After: return selection + A;
    case InsertKind::Put: return A;
    case InsertKind::Dialog: break;
    }
    return selection;
}

// Sends the key whose Windows code the binding names.
void pressBinding(QWidget *target, int keyCode, int shift)
{
    // Bit 1 of shift adds Shift and bit 2 adds Control, so a shift of 3 sends Ctrl+Shift.
    Qt::KeyboardModifiers mods;
    if (shift & 1)
        mods |= Qt::ShiftModifier;
    if (shift & 2)
        mods |= Qt::ControlModifier;
    Qt::Key key = Qt::Key_unknown;
    // Codes 65 to 90 map onto Qt's letters and 48 to 57 onto its digits (67 becomes Key_C). Codes
    // 96 to 105 become the same digits with KeypadModifier, so 98 is a keypad 2.
    if (keyCode >= 65 && keyCode <= 90)
        key = Qt::Key(Qt::Key_A + keyCode - 65);
    else if (keyCode >= 48 && keyCode <= 57)
        key = Qt::Key(Qt::Key_0 + keyCode - 48);
    else if (keyCode >= 96 && keyCode <= 105) {
        key = Qt::Key(Qt::Key_0 + keyCode - 96);
        mods |= Qt::KeypadModifier;
    } else if (keyCode == 13)
        key = Qt::Key_Return;
    else if (keyCode == 32)
        key = Qt::Key_Space;
    else if (keyCode == 9)
        key = Qt::Key_Tab;
    // A code outside the mapped ranges fails the test rather than sending a wrong key; the ASSERT
    // only returns from this helper.
    ASSERT_NE(key, Qt::Key_unknown) << keyCode;
    QTest::keyClick(target, key, mods);
}

// Uses the frame that FrameFixture provides, so bindings, menus and toolbars run against the real
// main window.
class InsertionTest : public FrameFixture
{
protected:
    // Each test opens a fresh document, and every check works on m_doc.
    void SetUp() override { m_doc = frame().files().NewDocument(); }

    // Runs one command from "xabcy" with "abc" selected, or with the caret after "x".
    template<typename Run>
    void check(const QString &what, bool withSelection, const QString &inserted, Run run)
    {
        SCOPED_TRACE(what.toStdString() + (withSelection ? " / abc selected" : " / no selection"));
        RichTextBox *box = m_doc->rtbText();
        // The caret or selection starts at index 1, just after "x", and a length of 3 covers
        // exactly "abc".
        box->setText(QStringLiteral("xabcy"));
        box->setSelStart(1);
        box->setSelLength(withSelection ? 3 : 0);
        // The undo count is taken before the command so the test can require exactly one new undo
        // step, not merely some change.
        const int undoBefore = m_doc->history().undoCount();
        run();
        // With a selection, the command replaces "abc", so only "y" follows the insertion; without
        // one, all of "abcy" follows it.
        const QString rest = withSelection ? QStringLiteral("y") : QStringLiteral("abcy");
        EXPECT_EQ(box->Text(), QStringLiteral("x") + inserted + rest);
        // The caret must land right after the insertion. For example, "<b>abc</b>" has 10
        // characters, so SelStart becomes 11.
        EXPECT_EQ(box->SelStart(), 1 + inserted.size());
        EXPECT_EQ(box->SelLength(), 0);
        EXPECT_EQ(m_doc->history().undoCount(), undoBefore + 1) << "one undo step";
        // One Undo has to restore the original text, which shows that the whole insertion was a
        // single step.
        m_doc->Undo();
        EXPECT_EQ(box->Text(), QStringLiteral("xabcy"));
    }

    frmDoc *m_doc = nullptr;
};

} // namespace

TEST_F(InsertionTest, EveryKeyBindingThatWritesText)
{
    int tables = 0;
    // keyTables reports its table count through the pointer. Each table carries one shift value
    // shared by all its rows.
    const KeyTable *all = keyTables(&tables);
    QStringList checked;
    for (int t = 0; t < tables; ++t) {
        for (int r = 0; r < all[t].count; ++r) {
            const KeyBinding &row = all[t].rows[r];
            // Only Put and Wrap bindings write text; every other action is skipped and not
            // counted.
            if (row.action != KeyAction::Put && row.action != KeyAction::Wrap)
                continue;
            const InsertKind kind = row.action == KeyAction::Put ? InsertKind::Put : InsertKind::Wrap;
            for (bool selected : {true, false}) {
                const QString sel = selected ? QStringLiteral("abc") : QString();
                // The lambda captures row and t by reference. That is safe because check calls it
                // at once, within this iteration.
                check(QStringLiteral("key %1 shift %2").arg(row.keyCode).arg(all[t].shift), selected,
                      expectedInsertion(kind, row.a, row.b, sel),
                      [&] { pressBinding(m_doc->rtbText(), row.keyCode, all[t].shift); });
            }
            checked << QStringLiteral("%1/%2").arg(row.keyCode).arg(all[t].shift);
        }
    }
    // Tab, Ctrl with the keypad's 2 and 8, and 23 Ctrl+Shift keys.
    EXPECT_EQ(checked.size(), 26) << "key/shift checked: " << checked.join(QLatin1Char(' ')).toStdString();
}

TEST_F(InsertionTest, EveryHtmlMenuItemThatWritesText)
{
    int count = 0;
    const HtmlMenuRow *rows = htmlMenuRows(&count);
    QStringList checked;
    for (int i = 0; i < count; ++i) {
        const HtmlMenuRow &row = rows[i];
        // Only Item rows are commands; rows whose command opens a dialog are left to the dialog
        // test below.
        if (row.row != MenuRow::Item || row.command.isDialog())
            continue;
        // The menu row's objectName is how its QAction is found among the frame's children.
        QAction *action = frame().findChild<QAction *>(QString::fromLatin1(row.objectName));
        ASSERT_NE(action, nullptr) << row.objectName;
        for (bool selected : {true, false}) {
            const QString sel = selected ? QStringLiteral("abc") : QString();
            check(QString::fromLatin1(row.objectName), selected,
                  expectedInsertion(row.command.kind, row.command.a, row.command.b, sel),
                  [&] { action->trigger(); });
        }
        checked << QString::fromLatin1(row.objectName);
    }
    EXPECT_GT(checked.size(), 50) << "only " << checked.join(QLatin1Char(' ')).toStdString();
}

TEST_F(InsertionTest, EveryToolbarButtonThatWritesText)
{
    int count = 0;
    const TagToolbar *bars = tagToolbars(&count);
    std::vector<const TagToolbar *> all;
    for (int i = 0; i < count; ++i)
        all.push_back(&bars[i]);
    // The attribute toolbar comes from a separate function and is appended so its buttons are
    // checked with the tag toolbars.
    all.push_back(&attributeToolbar());
    QStringList checked;
    for (const TagToolbar *bar : all) {
        for (int b = 0; b < bar->count; ++b) {
            const TagButton &button = bar->buttons[b];
            if (button.command.isDialog())
                continue;
            // A toolbar action's object name is the toolbar's objectName, an underscore, then the
            // button's key.
            const QString name = QString::fromLatin1(bar->objectName) + QLatin1Char('_')
                + QString::fromLatin1(button.key);
            QAction *action = frame().findChild<QAction *>(name);
            ASSERT_NE(action, nullptr) << name.toStdString();
            ASSERT_TRUE(action->isEnabled()) << name.toStdString();
            for (bool selected : {true, false}) {
                const QString sel = selected ? QStringLiteral("abc") : QString();
                check(name, selected,
                      expectedInsertion(button.command.kind, button.command.a, button.command.b, sel),
                      [&] { action->trigger(); });
            }
            checked << name;
        }
    }
    EXPECT_GT(checked.size(), 40) << "only " << checked.join(QLatin1Char(' ')).toStdString();
}

TEST_F(InsertionTest, EveryDialogCommandOpensItsDialog)
{
    // Toolbar buttons and HTML menu items that name a dialog open it; the menu's symbols
    // chart is the same window, not modal.
    int opened = 0;
    // Any action whose "dialog" property is non-empty counts, whether it comes from a toolbar or
    // from the menu.
    for (QAction *action : frame().findChildren<QAction *>()) {
        const QString dialog = action->property("dialog").toString();
        if (dialog.isEmpty())
            continue;
        SCOPED_TRACE(action->objectName().toStdString());
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        // The modeless symbols command shows the window named frmHtmlSymbols and must not be
        // modal; every other dialog is looked up by its own name and must be modal.
        const QString window = dialog == QLatin1String("frmHtmlSymbolsModeless") ? QStringLiteral("frmHtmlSymbols") : dialog;
        QDialog *shown = frame().findChild<QDialog *>(window);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(shown->isModal(), dialog != QLatin1String("frmHtmlSymbolsModeless"));
        shown->close();
        // Deleting the window removes it from the frame's children, so a later action naming the
        // same window cannot pass by finding this one.
        delete shown;
        ++opened;
    }
    EXPECT_GE(opened, 24 + 24); // toolbar buttons and menu items
}

TEST_F(InsertionTest, DialogCommandsAreEnabledExactlyWhenTheirDialogIsBuilt)
{
    int dialogs = 0;
    for (QAction *a : frame().findChildren<QAction *>()) {
        const QVariant dialog = a->property("dialog");
        // isValid rather than isEmpty is used here, so an action whose property is set to an empty
        // string is still held to the rule.
        if (!dialog.isValid())
            continue;
        ++dialogs;
        // An action's enabled state must match exactly whether the command registry has built the
        // dialog it names.
        EXPECT_EQ(a->isEnabled(), frame().commands().isBuilt(dialog.toString()))
            << a->objectName().toStdString() << " opens " << dialog.toString().toStdString();
    }
    EXPECT_GT(dialogs, 20) << "the tag toolbars and the HTML menu name their dialogs";
}
