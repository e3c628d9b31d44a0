/*
 * Maps Windows virtual-key codes and shift bits to the document window's own key bindings and
 * builds their text. windowsVirtualKey and windowsShiftBits turn a Qt key event into those two
 * numbers. findKeyBinding then scans kTables for the table whose shift bits equal the event's
 * exactly, and that table's rows for the key code. keyBindingText turns a Put or Wrap row into
 * text through insertionText.
 */
#include "editor/keytables.h"

#include "editor/insertionrule.h"
#include "editor/savedselection.h"

#include <iterator>

namespace {

// The same bit values that windowsShiftBits produces.
constexpr int Shift = 1;
constexpr int Ctrl = 2;

const KeyBinding kPlainKeys[] = {
    {9, KeyAction::Put, "\t", nullptr}, // Tab
};

const KeyBinding kCtrlKeys[] = {
    {65, KeyAction::Command, "selectAll", nullptr},
    {86, KeyAction::Command, "paste", nullptr},
    {89, KeyAction::Command, "redo", nullptr},
    {90, KeyAction::Command, "undo", nullptr},
    {98, KeyAction::Wrap, "<SMALL>", "</SMALL>"}, // keypad 2
    {104, KeyAction::Wrap, "<BIG>", "</BIG>"},    // keypad 8
};

const KeyBinding kCtrlShiftKeys[] = {
    {13, KeyAction::Put, "<BR>", nullptr},
    {32, KeyAction::Put, "&nbsp;", nullptr},
    {48, KeyAction::Wrap, "<PRE>", "</PRE>"},
    {49, KeyAction::Put, "<INPUT TYPE=\"text\" NAME=\"\">", nullptr},
    {50, KeyAction::Put, "&#064;", nullptr},
    {55, KeyAction::Put, "&amp;", nullptr},
    {56, KeyAction::Wrap, "<A NAME=\"\">", "</A>"},
    {57, KeyAction::Put, "<IMG SRC=\"\" ALT=\"\">", nullptr},
    {65, KeyAction::Wrap, "<A HREF=\"\">", "</A>"},
    {66, KeyAction::Wrap, "<B>", "</B>"},
    {67, KeyAction::Wrap, "<CODE>", "</CODE>"},
    {68, KeyAction::Wrap, "<DIV>", "</DIV>"},
    {69, KeyAction::Wrap, "<EM>", "</EM>"},
    {70, KeyAction::Wrap, "<FONT COLOR=\"\" FACE=\"\" SIZE=\"\">", "</FONT>"},
    {72, KeyAction::Wrap, "<H1>", "</H1>"},
    {73, KeyAction::Wrap, "<I>", "</I>"},
    {76, KeyAction::Wrap, "<LI>", "</LI>"},
    {79, KeyAction::Wrap, "<OPTION VALUE=\"\">", "</OPTION>"},
    {80, KeyAction::Wrap, "<P>", "</P>"},
    {81, KeyAction::Wrap, "<BLOCKQUOTE>", "</BLOCKQUOTE>"},
    {83, KeyAction::Wrap, "<SPAN CLASS=\"\">", "</SPAN>"},
    {84, KeyAction::Wrap, "<TD>", "</TD>"},
    {85, KeyAction::Wrap, "<U>", "</U>"},
};

// Only the exact combinations 0, Ctrl and Ctrl+Shift have tables, so an event with Shift alone, or
// with Alt, finds no binding.
const KeyTable kTables[] = {
    {0, kPlainKeys, int(std::size(kPlainKeys))},
    {Ctrl, kCtrlKeys, int(std::size(kCtrlKeys))},
    {Ctrl | Shift, kCtrlShiftKeys, int(std::size(kCtrlShiftKeys))},
};

} // namespace

const KeyBinding *findKeyBinding(int keyCode, int shift)
{
    for (const KeyTable &table : kTables) {
        if (table.shift != shift)
            continue;
        for (int i = 0; i < table.count; ++i) {
            // The first matching row wins; the codes are unique within each table.
            if (table.rows[i].keyCode == keyCode)
                return &table.rows[i];
        }
    }
    return nullptr;
}

QString keyBindingText(const KeyBinding &binding, const QString &selection)
{
    switch (binding.action) {
    case KeyAction::Put:
        return insertionText(InsertKind::Put, QString::fromUtf8(binding.a), QString(), selection,
                             nullptr);
    case KeyAction::Wrap:
        return insertionText(InsertKind::Wrap, QString::fromUtf8(binding.a),
                             QString::fromUtf8(binding.b), selection, &savedSelection());
    // Command rows produce no text: the selection comes back unchanged.
    default:
        break;
    }
    return selection;
}

const KeyTable *keyTables(int *count)
{
    *count = int(std::size(kTables));
    return kTables;
}

int windowsShiftBits(Qt::KeyboardModifiers modifiers)
{
    int bits = 0;
    if (modifiers & Qt::ShiftModifier)
        bits |= 1;
    if (modifiers & Qt::ControlModifier)
        bits |= 2;
    // Alt sets bit 4, which no key table uses; Meta is not mapped.
    if (modifiers & Qt::AltModifier)
        bits |= 4;
    return bits;
}

int windowsVirtualKey(int key, Qt::KeyboardModifiers modifiers, quint32 scan)
{
    const bool keypad = modifiers & Qt::KeypadModifier;
    // Keypad keys are tried first, so keypad * and , give 106 and 108 rather than the
    // main-keyboard 56 and 188 from the table below; keypad 2 gives 98, the code of Ctrl's SMALL
    // binding.
    if (keypad) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return 96 + (key - Qt::Key_0);
        switch (key) {
        case Qt::Key_Asterisk: return 106;
        case Qt::Key_Plus: return 107;
        case Qt::Key_Comma: return 108;
        case Qt::Key_Minus: return 109;
        case Qt::Key_Period: return 110;
        case Qt::Key_Slash: return 111;
        case Qt::Key_Enter: return 13;
        default: break;
        }
    }
    // Scan codes 10 to 18 give 49 to 57 and 19 gives 48, so the number row maps to its digit even
    // when Shift or the layout produce another character.
    if (!keypad && scan >= 10 && scan <= 19)
        return scan == 19 ? 48 : int(48 + (scan - 9));
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 65 + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return 48 + (key - Qt::Key_0);
    // F1 is 112, so F12 gives 123.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    struct Pair { int qt; int vk; };
    // Without a scan code, Ctrl+Shift+2 on a US layout reports Key_At, which is found here as 50,
    // the code bound to &#064;.
    static constexpr Pair table[] = {
        {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9}, {Qt::Key_Backtab, 9},
        {Qt::Key_Return, 13}, {Qt::Key_Enter, 13}, {Qt::Key_Shift, 16}, {Qt::Key_Control, 17},
        {Qt::Key_Alt, 18}, {Qt::Key_Pause, 19}, {Qt::Key_CapsLock, 20}, {Qt::Key_Escape, 27},
        {Qt::Key_Space, 32}, {Qt::Key_PageUp, 33}, {Qt::Key_PageDown, 34}, {Qt::Key_End, 35},
        {Qt::Key_Home, 36}, {Qt::Key_Left, 37}, {Qt::Key_Up, 38}, {Qt::Key_Right, 39},
        {Qt::Key_Down, 40}, {Qt::Key_Insert, 45}, {Qt::Key_Delete, 46},
        // Shifted digits of a US keyboard, for Ctrl+Shift+digit without scan codes.
        {Qt::Key_ParenRight, 48}, {Qt::Key_Exclam, 49}, {Qt::Key_At, 50},
        {Qt::Key_NumberSign, 51}, {Qt::Key_Dollar, 52}, {Qt::Key_Percent, 53},
        {Qt::Key_AsciiCircum, 54}, {Qt::Key_Ampersand, 55}, {Qt::Key_Asterisk, 56},
        {Qt::Key_ParenLeft, 57},
        {Qt::Key_Semicolon, 186}, {Qt::Key_Equal, 187}, {Qt::Key_Comma, 188},
        {Qt::Key_Minus, 189}, {Qt::Key_Period, 190}, {Qt::Key_Slash, 191},
        {Qt::Key_QuoteLeft, 192}, {Qt::Key_BracketLeft, 219}, {Qt::Key_Backslash, 220},
        {Qt::Key_BracketRight, 221}, {Qt::Key_Apostrophe, 222},
    };
    // Linear search; an unknown key falls through to 0, which no binding uses.
    for (const Pair &p : table) {
        if (p.qt == key)
            return p.vk;
    }
    return 0;
}
