#include "editor/keytables.h"
#include "editor/savedselection.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

// A few bindings spelled out; the rest are held to the rule every binding of its kind keeps.
struct KeyCase
{
    int keyCode;
    int shift;
    KeyAction action;
    const char *withAbc;     // the text that replaces a selected "abc"
    const char *withNothing; // the text inserted when nothing is selected
};

const KeyCase kKeyCases[] = {
    {9, 0, KeyAction::Put, "\t", "\t"},
    {90, 2, KeyAction::Command, nullptr, nullptr},
    {98, 2, KeyAction::Wrap, "<SMALL>abc</SMALL>", "<SMALL></SMALL>"},
    {13, 3, KeyAction::Put, "<BR>", "<BR>"},
    {32, 3, KeyAction::Put, "&nbsp;", "&nbsp;"},
    {50, 3, KeyAction::Put, "&#064;", "&#064;"},
    {66, 3, KeyAction::Wrap, "<B>abc</B>", "<B></B>"},
    {70, 3, KeyAction::Wrap, "<FONT COLOR=\"\" FACE=\"\" SIZE=\"\">abc</FONT>",
     "<FONT COLOR=\"\" FACE=\"\" SIZE=\"\"></FONT>"},
};

TEST(KeyTables, SpelledOutBindings)
{
    for (const KeyCase &c : kKeyCases) {
        SCOPED_TRACE(testing::Message() << "key " << c.keyCode << " shift " << c.shift);
        const KeyBinding *b = findKeyBinding(c.keyCode, c.shift);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->action, c.action);
        if (!c.withAbc)
            continue;
        EXPECT_EQ(keyBindingText(*b, QStringLiteral("abc")), QString::fromUtf8(c.withAbc));
        EXPECT_EQ(keyBindingText(*b, QString()), QString::fromUtf8(c.withNothing));
    }
}

// Every row of every table: found under its own key, a wrap puts the selection between its
// two texts and remembers it, a put ignores the selection and leaves the memory alone, a
// command names a command; no key is bound twice.
TEST(KeyTables, EveryRowKeepsTheRuleOfItsKind)
{
    int count = 0;
    const KeyTable *tables = keyTables(&count);
    ASSERT_GT(count, 0);
    std::set<std::pair<int, int>> seen;
    for (int t = 0; t < count; ++t) {
        for (int i = 0; i < tables[t].count; ++i) {
            const KeyBinding &row = tables[t].rows[i];
            SCOPED_TRACE(testing::Message() << "key " << row.keyCode << " shift " << tables[t].shift);
            EXPECT_TRUE(seen.insert({tables[t].shift, row.keyCode}).second) << "bound twice";
            EXPECT_EQ(findKeyBinding(row.keyCode, tables[t].shift), &row);
            ASSERT_NE(row.a, nullptr);
            savedSelection() = QStringLiteral("stale");
            switch (row.action) {
            case KeyAction::Wrap:
                ASSERT_NE(row.b, nullptr);
                EXPECT_EQ(keyBindingText(row, QStringLiteral("abc")),
                          QString::fromUtf8(row.a) + QStringLiteral("abc") + QString::fromUtf8(row.b));
                EXPECT_EQ(savedSelection(), QStringLiteral("abc"));
                break;
            case KeyAction::Put:
                EXPECT_FALSE(QString::fromUtf8(row.a).isEmpty());
                EXPECT_EQ(keyBindingText(row, QStringLiteral("abc")), QString::fromUtf8(row.a));
                EXPECT_EQ(keyBindingText(row, QString()), QString::fromUtf8(row.a));
                EXPECT_EQ(savedSelection(), QStringLiteral("stale"));
                break;
            case KeyAction::Command:
                EXPECT_FALSE(QString::fromUtf8(row.a).isEmpty());
                break;
            }
        }
    }
    // Tab, Ctrl+A/V/Y/Z and the small/big pair, plus the Ctrl+Shift tag keys.
    EXPECT_EQ(seen.size(), 30u) << "a binding was added or lost";
}

TEST(KeyTables, OtherKeysAndModifiersReachTheControl)
{
    const std::pair<int, int> unhandled[] = {
        {9, 1},   // Shift+Tab
        {9, 2},   // Ctrl+Tab
        {50, 2},  // Ctrl with the main keyboard's 2
        {56, 2},  // Ctrl with the main keyboard's 8
        {98, 3},  // Ctrl+Shift with the keypad 2
        {66, 2},  // Ctrl+B
        {66, 7},  // Ctrl+Shift+Alt+B
        {90, 6},  // Ctrl+Alt+Z
        {90, 3},  // Ctrl+Shift+Z
        {71, 3},  // Ctrl+Shift+G
        {66, 0},  // B alone
        {13, 0},  // Enter alone
    };
    for (const auto &[key, shift] : unhandled)
        EXPECT_EQ(findKeyBinding(key, shift), nullptr) << "key " << key << " shift " << shift;
}

} // namespace

TEST(KeyTranslation, QtKeysToWindowsVirtualKeys)
{
    struct Case
    {
        const char *name;
        int key;
        Qt::KeyboardModifiers modifiers;
        quint32 scan;
        int expected;
    };
    const Case cases[] = {
        {"letter", Qt::Key_B, Qt::ControlModifier, 0, 66},
        {"main digit", Qt::Key_7, Qt::NoModifier, 0, 55},
        {"keypad digit", Qt::Key_2, Qt::KeypadModifier, 0, 98},
        {"keypad plus", Qt::Key_Plus, Qt::KeypadModifier, 0, 107},
        {"keypad separator", Qt::Key_Comma, Qt::KeypadModifier, 0, 108},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, 0, 13},
        {"shifted digit by scan code", Qt::Key_Dollar, Qt::ShiftModifier, 11, 50},
        {"zero by scan code", Qt::Key_Eacute, Qt::NoModifier, 19, 48},
        {"shifted digit without scan code", Qt::Key_At, Qt::ShiftModifier, 0, 50},
        {"F1", Qt::Key_F1, Qt::NoModifier, 0, 112},
        {"F5", Qt::Key_F5, Qt::NoModifier, 0, 116},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, 0, 46},
        {"Backtab is Tab", Qt::Key_Backtab, Qt::ShiftModifier, 0, 9},
        {"space", Qt::Key_Space, Qt::NoModifier, 0, 32},
        {"unknown", Qt::Key_MediaPlay, Qt::NoModifier, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(windowsVirtualKey(c.key, c.modifiers, c.scan), c.expected);
    }
    EXPECT_EQ(windowsShiftBits(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier), 7);
    EXPECT_EQ(windowsShiftBits(Qt::KeypadModifier), 0);
}
