#include "editor/keytables.h"

#include "tags/insertionrule.h"
#include "tags/savedselection.h"

#include <iterator>

namespace {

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
