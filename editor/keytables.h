#pragma once

#include <QString>

// Keys the document window handles itself before its text control sees them. Key codes
// are Windows virtual-key codes; shift bits are 1 Shift, 2 Ctrl, 4 Alt.
enum class KeyAction { Put, Wrap, Command };

struct KeyBinding
{
    int keyCode;
    KeyAction action;
    const char *a; // Put: the text; Wrap: the text before the selection; Command: its id
    const char *b; // Wrap: the text after the selection
};

// The binding of a key, or nullptr when the key goes to the text control unchanged. The
// key of every binding found is dropped, also when its command is disabled and does
// nothing (Ctrl+Z with nothing to undo never reaches the control's own undo).
const KeyBinding *findKeyBinding(int keyCode, int shift);

// The text a Put or Wrap binding assigns to the selection (Wrap stores the selection in
// the program-wide saved selection first, as the tag commands do).
QString keyBindingText(const KeyBinding &binding, const QString &selection);

// Tab alone, Ctrl alone and Ctrl+Shift, in order; for tests and for listing.
struct KeyTable
{
    int shift;
    const KeyBinding *rows;
    int count;
};
const KeyTable *keyTables(int *count);

// Translates a Qt key to the Windows virtual-key code the key tables use (letters 65-90,
// main digits 48-57, keypad digits 96-105, F1 112, ...); 0 if unknown. On X11 the number
// row is told by its scan code (10..19), whatever the layout and Shift.
int windowsVirtualKey(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode);
// Shift bits of a key or mouse event: 1 Shift, 2 Ctrl, 4 Alt.
int windowsShiftBits(Qt::KeyboardModifiers modifiers);
