/*
 * Builds the tag toolbars, the attribute toolbar and the HTML menu in one window, and routes every
 * action to a Doc that applies tag commands the way an editor would. Dialog commands only record
 * their dialog name. Every other command replaces the selection with the output of tagCommandText
 * and moves the caret past it. everyTableAction flattens the static tag tables into the object
 * names, labels and commands the built actions should carry. The tests check that actions and
 * table rows match one to one, and check inserted text, enablement, tool tips and menu order. One
 * test also reads and resets the global savedSelection.
 */
#include "tags/plaintooltip.h"
#include "editor/savedselection.h"
#include "tags/tagtoolbars.h"

#include <QAction>
#include <QHelpEvent>
#include <QToolTip>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

// A text with a selection, changed the way the document window applies a tag command.
struct Doc
{
    // Positions in selStart and selLength are QString indices into this text. A selLength of 0
    // means a bare caret at selStart.
    QString text;
    qint64 selStart = 0;
    qint64 selLength = 0;
    // Counts the edits run has applied, so a test can tell a skipped command (0) from an applied
    // one (1).
    int assignments = 0;
    QString lastDialog;

    // Applies one command. A dialog command only stores its dialog name from command.a and leaves
    // text, selection and counter alone. Any other command replaces the selection and puts the
    // caret after the new text. For example, over "xabcy" with 1/3 selected, a B wrap gives
    // "x<B>abc</B>y" and selStart 1 + 10 = 11.
    void run(const TagCommand &command)
    {
        if (command.isDialog()) {
            lastDialog = QString::fromUtf8(command.a);
            return;
        }
        const QString inserted = tagCommandText(command, text.mid(selStart, selLength));
        text.replace(selStart, selLength, inserted);
        selStart += inserted.size();
        selLength = 0;
        ++assignments;
    }
};

// The tag area, the attribute bar and the HTML menu, all driving one Doc.
struct Fixture
{
    // doc is declared before window, so window and every action in it are destroyed first; the
    // handler captures this and must not outlive doc.
    Doc doc;
    // Parent of everything the build functions create, so findChild can look up any action by
    // object name and the widgets are deleted with it.
    QWidget window;
    QTabWidget *tags = nullptr;
    QToolBar *attributes = nullptr;
    QMenu *menu = nullptr;

    Fixture()
    {
        // One handler is shared by all three builders, so the toolbar buttons and the menu items
        // all edit the same Doc.
        const TagCommandHandler handler = [this](const TagCommand &c) { doc.run(c); };
        tags = buildTagToolbars(&window, handler);
        attributes = buildAttributeToolbar(&window, handler);
        menu = buildHtmlMenu(&window, handler);
    }

    QAction *action(const char *objectName)
    {
        // Returns null when no action has that name, so callers assert on the result before using
        // it.
        return window.findChild<QAction *>(QString::fromLatin1(objectName));
    }

    // Triggers the action over "xabcy" with abc selected, or over "xy" with the caret at 1.
    QString runOver(const char *objectName, bool selected)
    {
        doc.text = selected ? QStringLiteral("xabcy") : QStringLiteral("xy");
        doc.selStart = 1;
        doc.selLength = selected ? 3 : 0;
        // Cleared on every run so each trigger is counted on its own, not added to earlier rows in
        // the same loop.
        doc.assignments = 0;
        // The caller reads doc.text straight after this returns, so the action must reach Doc::run
        // before trigger returns.
        action(objectName)->trigger();
        return doc.text;
    }
};

// The text a command puts in place of the selection, by the insertion rule as the tag
// tables describe it.
QString byRule(const TagCommand &c, const QString &selection)
{
    // A null a or b counts as an empty string, so a Put row with no b still yields a string.
    const QString a = QString::fromUtf8(c.a ? c.a : "");
    const QString b = QString::fromUtf8(c.b ? c.b : "");
    // Wrap gives a + selection + b, After gives selection + a, and Put gives a, dropping the
    // selection. A Dialog command falls to the end and returns the selection unchanged, matching
    // Doc, which leaves the text alone.
    switch (c.kind) {
    case InsertKind::Wrap: return a + selection + b;
    case InsertKind::After: return selection + a;
    case InsertKind::Put: return a;
    case InsertKind::Dialog: break;
    }
    return selection;
}

// Menu item text in the table is compared with QAction::text, where '&' marks a mnemonic, so each
// '&' is doubled first. For example, "a&b" becomes "a&&b".
QString noMnemonic(QString text)
{
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

// One action the tables ask for: its name, what it shows, its command.
struct TableAction
{
    QString objectName;
    QString label;  // the tool tip of a button, the caption of a menu item
    // Says which property holds the label: text() for a menu item, toolTip() for a toolbar button
    // or one of its drop-down entries.
    bool menuItem;
    TagCommand command;
};

std::vector<TableAction> everyTableAction()
{
    std::vector<TableAction> all;
    int count = 0;
    // count is an out parameter. It is reused below for the menu rows.
    const TagToolbar *bars = tagToolbars(&count);
    std::vector<const TagToolbar *> toolbars;
    for (int i = 0; i < count; ++i)
        toolbars.push_back(&bars[i]);
    // The attribute toolbar is checked along with the tag toolbars, under its own name prefix.
    toolbars.push_back(&attributeToolbar());
    for (const TagToolbar *bar : toolbars) {
        // An action's object name is the bar's name, an underscore and the button key. For
        // example, "tbHtext" and "b" give "tbHtext_b".
        const QString prefix = QString::fromLatin1(bar->objectName) + QLatin1Char('_');
        for (int b = 0; b < bar->count; ++b) {
            const TagButton &button = bar->buttons[b];
            all.push_back({prefix + QString::fromUtf8(button.key), QString::fromUtf8(button.toolTip),
                           false, button.command});
            // Drop-down entries under a button get the same bar prefix and are compared by tool
            // tip, like buttons.
            for (int m = 0; m < button.menuCount; ++m) {
                const TagButton &item = button.menu[m];
                all.push_back({prefix + QString::fromUtf8(item.key), QString::fromUtf8(item.toolTip),
                               false, item.command});
            }
        }
    }
    const HtmlMenuRow *rows = htmlMenuRows(&count);
    for (int i = 0; i < count; ++i) {
        // Only Item rows become actions. Other kinds of row add nothing to the list.
        if (rows[i].row == MenuRow::Item)
            all.push_back({QString::fromUtf8(rows[i].objectName), noMnemonic(QString::fromUtf8(rows[i].text)),
                           true, rows[i].command});
    }
    return all;
}

TEST(TagCommands, EveryTableRowWritesItsTextAndLeavesTheCaretAfterIt)
{
    Fixture f;
    const std::vector<TableAction> all = everyTableAction();
    // The lower bound stops empty tables from letting the loop below pass with nothing checked.
    ASSERT_GT(all.size(), 150u) << "seven tag toolbars, the attribute toolbar and the HTML menu";
    for (const TableAction &row : all) {
        const std::string name = row.objectName.toStdString();
        SCOPED_TRACE(name);
        QAction *action = f.action(name.c_str());
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(row.menuItem ? action->text() : action->toolTip(), row.label);
        // With no dialog in the fixture, a dialog action must be disabled, must name its dialog in
        // the "dialog" property, and must leave the text and counter alone when triggered.
        if (row.command.isDialog()) {
            EXPECT_FALSE(action->isEnabled()) << "no dialog is built in this fixture";
            EXPECT_EQ(action->property("dialog").toString(), QString::fromUtf8(row.command.a));
            EXPECT_EQ(f.runOver(name.c_str(), true), QStringLiteral("xabcy"));
            EXPECT_EQ(f.doc.assignments, 0);
            continue;
        }
        ASSERT_TRUE(action->isEnabled());
        // The expected text comes from byRule, not from tagCommandText, so the test checks the
        // built action against the tables on their own terms.
        const QString withAbc = byRule(row.command, QStringLiteral("abc"));
        EXPECT_EQ(f.runOver(name.c_str(), true), QLatin1Char('x') + withAbc + QLatin1Char('y'));
        // The caret lands just after the insert. For example, "<B>abc</B>" puts it at 1 + 10 = 11.
        EXPECT_EQ(f.doc.selStart, 1 + withAbc.size());
        EXPECT_EQ(f.doc.selLength, 0);
        EXPECT_EQ(f.doc.assignments, 1);
        // The same row over an empty selection at offset 1 in "xy". A Wrap row then leaves its two
        // parts next to each other.
        const QString withNothing = byRule(row.command, QString());
        EXPECT_EQ(f.runOver(name.c_str(), false), QLatin1Char('x') + withNothing + QLatin1Char('y'));
        EXPECT_EQ(f.doc.selStart, 1 + withNothing.size());
        EXPECT_EQ(f.doc.assignments, 1);
    }
}

TEST(TagCommands, OneActionPerTableRowAndNoOther)
{
    Fixture f;
    std::set<QString> expected;
    for (const TableAction &row : everyTableAction())
        EXPECT_TRUE(expected.insert(row.objectName).second) << "two rows named " << row.objectName.toStdString();
    std::set<QString> built;
    for (QAction *a : f.window.findChildren<QAction *>()) {
        // Only actions marked with the tagCommand property count. Other actions in the window are
        // left out of the comparison.
        if (a->property("tagCommand").toBool())
            EXPECT_TRUE(built.insert(a->objectName()).second) << a->objectName().toStdString();
    }
    // The two loops check both directions: every table row has an action, and every tag action has
    // a table row.
    for (const QString &name : expected)
        EXPECT_TRUE(built.count(name)) << "missing " << name.toStdString();
    for (const QString &name : built)
        EXPECT_TRUE(expected.count(name)) << "not in the tables: " << name.toStdString();
}

TEST(TagCommands, SomeRowsSpelledOut)
{
    struct Case { const char *objectName; const char *label; const char *dialog; };
    const Case cases[] = {
        {"tbHhtml_a", "<A>", "frmHa"},
        {"tbHhtml_char", "Speciální HTML symboly", "frmHtmlSymbols"},
        {"tbHtext_font", "<FONT>", "frmHfont"},
        {"tbAtribut_ltgt", "&&lt; .. &&gt;", nullptr},
        {"tbHtext_h1", "<H1>", nullptr},
        {"mHsymbols", "HTML symboly...", "frmHtmlSymbolsModeless"},
        {"mHcomment", "<!-- komentář -->", nullptr},
    };
    Fixture f;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.objectName);
        QAction *a = f.action(c.objectName);
        ASSERT_NE(a, nullptr);
        // Menu item names start with "mH". Their label is the action text, not the tool tip.
        const bool menuItem = QString::fromLatin1(c.objectName).startsWith(QLatin1String("mH"));
        EXPECT_EQ(menuItem ? a->text() : a->toolTip(), QString::fromUtf8(c.label));
        // A null dialog in a case means the action has no dialog, so its property must read as
        // empty.
        EXPECT_EQ(a->property("dialog").toString(), QString::fromUtf8(c.dialog ? c.dialog : ""));
    }
}

// The toolbar and menu forms of one tag can differ. For example, tbHtext_br and mHbr both add
// after the selection, but the fieldset, dt and param rows differ in leading spaces and
// indentation.
TEST(TagCommands, CasesOfTheInsertionRule)
{
    struct Case { const char *objectName; bool selected; const char *result; };
    const Case cases[] = {
        {"tbHtext_b", true, "x<B>abc</B>y"},
        {"tbHtext_b", false, "x<B></B>y"},
        {"tbHtext_br", true, "xabc<BR>y"},
        {"mHbr", true, "xabc<BR>y"},
        {"tbAtribut_width", true, "x WIDTH=\"\"y"},
        {"tbAtribut_ltgt", true, "x&lt;abc&gt;y"},
        {"tbHform_text", true, "xabc<INPUT TYPE=\"text\" NAME=\"\">y"},
        {"mHinputText", true, "x<INPUT TYPE=\"text\" NAME=\"\" VALUE=\"\">y"},
        {"tbHtext_h", true, "x<H1>abc</H1>y"},
        {"tbHtext_h4", true, "x<H4>abc</H4>y"},
        {"tbHform_fieldset", false, "x<FIELDSET>\r\n  <LEGEND></LEGEND></FIELDSET>y"},
        {"mHfieldset", false, "x<FIELDSET>\r\n<LEGEND></LEGEND></FIELDSET>y"},
        {"tbHlist_dt", true, "x <DT>abc</DT>y"},
        {"mHdt", true, "x<DT>abc</DT>y"},
        {"tbHother_param", false, "x   <PARAM NAME=\"\" VALUE=\"\">y"},
        {"mHparam", false, "x<PARAM NAME=\"\" VALUE=\"\">y"},
    };
    Fixture f;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.objectName);
        ASSERT_NE(f.action(c.objectName), nullptr);
        EXPECT_EQ(f.runOver(c.objectName, c.selected), QString::fromUtf8(c.result));
    }
}

// Only rows that write leave anything in the global savedSelection. A wrap stores "abc". An
// after-row run over an empty selection stores the empty string. A put-row leaves the earlier
// value.
TEST(TagCommands, WrapAndAfterKeepTheSelectionPutDoesNot)
{
    Fixture f;
    savedSelection() = QStringLiteral("old");
    f.runOver("tbHtext_b", true);
    EXPECT_EQ(savedSelection(), QStringLiteral("abc"));
    f.runOver("tbHtext_br", false);
    EXPECT_EQ(savedSelection(), QString());
    // Set back to "old" so the last check can tell a put-row that does not touch it from one that
    // clears it.
    savedSelection() = QStringLiteral("old");
    f.runOver("tbAtribut_width", true);
    EXPECT_EQ(savedSelection(), QStringLiteral("old"));
}

TEST(TagToolbars, TabsBarsAndTheHeadingButton)
{
    Fixture f;
    EXPECT_EQ(f.tags->objectName(), QStringLiteral("sstWeb"));
    const char *names[] = {"tbHhtml", "tbHtext", "tbHlist", "tbHform", "tbHtable", "tbHframe", "tbHother"};
    const char *captions[] = {"HTML", "Text", "Seznam", "Formulář", "Tabulka", "Rámce", "Jiné"};
    ASSERT_EQ(f.tags->count(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(f.tags->widget(i)->objectName(), QString::fromLatin1(names[i]));
        EXPECT_EQ(f.tags->tabText(i), QString::fromUtf8(captions[i]));
    }
    EXPECT_EQ(f.attributes->objectName(), QStringLiteral("tbAtribut"));

    // The h button itself, clicked, inserts H1.
    f.tags->show();
    // Tab index 1 is tbHtext, the bar that holds the h button.
    f.tags->setCurrentIndex(1);
    QToolButton *h = nullptr;
    // The h button is found through its default action, since the tool button has no object name
    // to search by.
    for (QToolButton *b : f.tags->findChildren<QToolButton *>()) {
        if (b->defaultAction() == f.action("tbHtext_h"))
            h = b;
    }
    ASSERT_NE(h, nullptr);
    // In this popup mode, a click on the main part runs the default action and the arrow opens the
    // menu.
    EXPECT_EQ(h->popupMode(), QToolButton::MenuButtonPopup);
    ASSERT_NE(h->menu(), nullptr);
    EXPECT_EQ(h->menu()->actions().size(), 6);
    f.doc.text = QStringLiteral("abc");
    f.doc.selStart = 0;
    f.doc.selLength = 3;
    // The click is at x = 4, the left edge, away from the menu arrow on the right, so it runs the
    // default action (H1) and does not open the menu.
    QTest::mouseClick(h, Qt::LeftButton, {}, QPoint(4, h->height() / 2));
    EXPECT_EQ(f.doc.text, QStringLiteral("<H1>abc</H1>"));
}

TEST(TagToolbars, ToolTipsShowEveryCharacter)
{
    Fixture f;
    f.tags->show();
    f.tags->setCurrentIndex(1);
    auto *bar = f.tags->findChild<QToolBar *>(QStringLiteral("tbHtext"));
    QWidget *b = bar->widgetForAction(f.action("tbHtext_b"));
    ASSERT_NE(b, nullptr);
    // A synthetic ToolTip help event at (2, 2) makes the button show its tool tip, as hovering
    // would.
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), b->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(b, &help);
    // The shown text must have the angle brackets escaped, so "<B>" is seen as literal text and
    // not read as rich-text markup.
    EXPECT_TRUE(QToolTip::text().contains(QLatin1String("&lt;B&gt;")))
        << QToolTip::text().toStdString();
    QToolTip::hideText();

    // displayText only undoes the mnemonic doubling of '&'. Plain text such as "<B>" comes back
    // unchanged.
    EXPECT_EQ(PlainToolTip::displayText(QStringLiteral("&&lt; .. &&gt;")), QStringLiteral("&lt; .. &gt;"));
    EXPECT_EQ(PlainToolTip::displayText(QStringLiteral("<B>")), QStringLiteral("<B>"));
}

TEST(HtmlMenu, SubmenusAndSeparatorsInOrder)
{
    Fixture f;
    EXPECT_EQ(f.menu->title(), QStringLiteral("HT&ML"));
    // Draws a menu as its entry texts joined by '|', with each separator shown as "-".
    auto outline = [](QMenu *m) {
        QStringList items;
        for (QAction *a : m->actions())
            items << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return items.join(QLatin1Char('|'));
    };
    EXPECT_EQ(outline(f.menu),
              QString::fromUtf8("HTML symboly...|HTML barvy...|-|Formulář|Rámec|HTML|Odkaz|Seznam|"
                                "Jiné|Tabulka|Text|-|<!-- komentář -->"));
    auto *form = f.menu->findChild<QMenu *>(QStringLiteral("mHformMenu"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(outline(form),
              QStringLiteral("Button|Fieldset|Form|-|Input type=button|Input type=checkbox|"
                             "Input type=file|Input type=hidden|Input type=image|"
                             "Input type=password|Input type=radio|Input type=reset|"
                             "Input type=submit|Input type=text|-|Label|Optgroup|Option|Select|"
                             "Textarea"));
    auto *text = f.menu->findChild<QMenu *>(QStringLiteral("mHtextMenu"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(outline(text),
              QStringLiteral("Blockquote|Br|Div|P|-|Acronym|Address|B|Big|Cite|Code|Del|EM|Font|H|"
                             "I|Ins|Pre|Samp|Small|Strike|Strong|Sub|Sup|TT"));
    auto *h = f.menu->findChild<QMenu *>(QStringLiteral("mHhMenu"));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(outline(h), QStringLiteral("H1|H2|H3|H4|H5|H6"));
}

TEST(TagToolbars, DialogCommandsFollowWhetherTheirDialogIsBuilt)
{
    Fixture f;
    const DialogBuilt onlyLinks = [](const QString &dialog) { return dialog == QLatin1String("frmHa"); };
    // With a DialogBuilt check, a dialog action is enabled only if the check accepts its dialog
    // name. Non-dialog actions follow the flag, and false disables all of them.
    setTagCommandsEnabled(f.tags, true, onlyLinks);
    EXPECT_TRUE(f.action("tbHhtml_a")->isEnabled());
    EXPECT_FALSE(f.action("tbHhtml_img")->isEnabled());
    EXPECT_TRUE(f.action("tbHtext_b")->isEnabled());
    setTagCommandsEnabled(f.tags, false, onlyLinks);
    EXPECT_FALSE(f.action("tbHhtml_a")->isEnabled());
}

TEST(TagToolbars, EnablingLeavesDialogCommandsDisabled)
{
    Fixture f;
    // Without a check, enabling turns dialog actions neither on nor off. Drop-down entries such as
    // tbHtext_h4 follow the flag like buttons do.
    setTagCommandsEnabled(f.tags, false);
    setTagCommandsEnabled(f.attributes, false);
    EXPECT_FALSE(f.action("tbHtext_b")->isEnabled());
    EXPECT_FALSE(f.action("tbAtribut_width")->isEnabled());
    EXPECT_FALSE(f.action("tbHtext_h4")->isEnabled());
    setTagCommandsEnabled(f.tags, true);
    setTagCommandsEnabled(f.attributes, true);
    EXPECT_TRUE(f.action("tbHtext_b")->isEnabled());
    EXPECT_TRUE(f.action("tbHtext_h4")->isEnabled());
    EXPECT_TRUE(f.action("tbAtribut_width")->isEnabled());
    EXPECT_FALSE(f.action("tbHhtml_a")->isEnabled());
    EXPECT_FALSE(f.action("tbHframe_iframe")->isEnabled());
}

} // namespace
