#include "editor/keytables.h"
#include "tags/savedselection.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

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
    {65, 2, KeyAction::Command, nullptr, nullptr},
    {86, 2, KeyAction::Command, nullptr, nullptr},
    {89, 2, KeyAction::Command, nullptr, nullptr},
    {90, 2, KeyAction::Command, nullptr, nullptr},
    {98, 2, KeyAction::Wrap, "<SMALL>abc</SMALL>", "<SMALL></SMALL>"},
    {104, 2, KeyAction::Wrap, "<BIG>abc</BIG>", "<BIG></BIG>"},
    {13, 3, KeyAction::Put, "<BR>", "<BR>"},
    {32, 3, KeyAction::Put, "&nbsp;", "&nbsp;"},
    {48, 3, KeyAction::Wrap, "<PRE>abc</PRE>", "<PRE></PRE>"},
    {49, 3, KeyAction::Put, "<INPUT TYPE=\"text\" NAME=\"\">", "<INPUT TYPE=\"text\" NAME=\"\">"},
    {50, 3, KeyAction::Put, "&#064;", "&#064;"},
    {55, 3, KeyAction::Put, "&amp;", "&amp;"},
    {56, 3, KeyAction::Wrap, "<A NAME=\"\">abc</A>", "<A NAME=\"\"></A>"},
    {57, 3, KeyAction::Put, "<IMG SRC=\"\" ALT=\"\">", "<IMG SRC=\"\" ALT=\"\">"},
    {65, 3, KeyAction::Wrap, "<A HREF=\"\">abc</A>", "<A HREF=\"\"></A>"},
    {66, 3, KeyAction::Wrap, "<B>abc</B>", "<B></B>"},
    {67, 3, KeyAction::Wrap, "<CODE>abc</CODE>", "<CODE></CODE>"},
    {68, 3, KeyAction::Wrap, "<DIV>abc</DIV>", "<DIV></DIV>"},
    {69, 3, KeyAction::Wrap, "<EM>abc</EM>", "<EM></EM>"},
    {70, 3, KeyAction::Wrap, "<FONT COLOR=\"\" FACE=\"\" SIZE=\"\">abc</FONT>",
     "<FONT COLOR=\"\" FACE=\"\" SIZE=\"\"></FONT>"},
    {72, 3, KeyAction::Wrap, "<H1>abc</H1>", "<H1></H1>"},
    {73, 3, KeyAction::Wrap, "<I>abc</I>", "<I></I>"},
    {76, 3, KeyAction::Wrap, "<LI>abc</LI>", "<LI></LI>"},
    {79, 3, KeyAction::Wrap, "<OPTION VALUE=\"\">abc</OPTION>", "<OPTION VALUE=\"\"></OPTION>"},
    {80, 3, KeyAction::Wrap, "<P>abc</P>", "<P></P>"},
    {81, 3, KeyAction::Wrap, "<BLOCKQUOTE>abc</BLOCKQUOTE>", "<BLOCKQUOTE></BLOCKQUOTE>"},
    {83, 3, KeyAction::Wrap, "<SPAN CLASS=\"\">abc</SPAN>", "<SPAN CLASS=\"\"></SPAN>"},
    {84, 3, KeyAction::Wrap, "<TD>abc</TD>", "<TD></TD>"},
    {85, 3, KeyAction::Wrap, "<U>abc</U>", "<U></U>"},
};

TEST(KeyTables, EveryBindingDoesWhatItsRowSays)
{
    for (const KeyCase &c : kKeyCases) {
        SCOPED_TRACE(testing::Message() << "key " << c.keyCode << " shift " << c.shift);
        const KeyBinding *b = findKeyBinding(c.keyCode, c.shift);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->action, c.action);
        if (!c.withAbc)
            continue;
        savedSelection() = QStringLiteral("stale");
        EXPECT_EQ(keyBindingText(*b, QStringLiteral("abc")), QString::fromUtf8(c.withAbc));
        EXPECT_EQ(savedSelection(),
                  c.action == KeyAction::Wrap ? QStringLiteral("abc") : QStringLiteral("stale"));
        EXPECT_EQ(keyBindingText(*b, QString()), QString::fromUtf8(c.withNothing));
    }
}

TEST(KeyTables, TablesHoldNoRowBeyondTheCases)
{
    std::set<std::pair<int, int>> expected;
    for (const KeyCase &c : kKeyCases)
        expected.insert({c.shift, c.keyCode});
    int count = 0;
    const KeyTable *tables = keyTables(&count);
    size_t rows = 0;
    for (int t = 0; t < count; ++t) {
        for (int i = 0; i < tables[t].count; ++i) {
            EXPECT_TRUE(expected.count({tables[t].shift, tables[t].rows[i].keyCode}))
                << "key " << tables[t].rows[i].keyCode << " shift " << tables[t].shift;
            ++rows;
        }
    }
    EXPECT_EQ(rows, expected.size());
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
