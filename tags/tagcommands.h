#pragma once

#include "editor/insertionrule.h"

#include <QString>

// The fixed tag commands of the tag toolbars, the attribute toolbar and the HTML menu.

struct TagCommand
{
    InsertKind kind;
    const char *a; // Wrap: before the selection; After, Put: the text; Dialog: the dialog's name
    const char *b; // Wrap: after the selection

    bool isDialog() const { return kind == InsertKind::Dialog; }
};

struct TagButton
{
    const char *key;     // what the toolbar's click handler compares
    const char *toolTip; // also the text of a drop-down menu item
    const char *label;   // text shown on the button; nullptr shows the key
    TagCommand command;
    const TagButton *menu; // the drop-down items of a drop-down button
    int menuCount;
};

struct TagToolbar
{
    const char *objectName;
    const char *caption; // its tab in the tag toolbar area
    const TagButton *buttons;
    int count;
};

enum class MenuRow { Item, Separator, Submenu, EndSubmenu };

struct HtmlMenuRow
{
    MenuRow row;
    const char *objectName;
    const char *text;
    TagCommand command;
};

// The seven tag toolbars in tab order.
const TagToolbar *tagToolbars(int *count);
const TagToolbar &attributeToolbar();
// The HTML menu from top to bottom; a Submenu row opens a submenu that runs to its
// EndSubmenu row.
const HtmlMenuRow *htmlMenuRows(int *count);

// The text a command assigns to the selection, by the insertion rule with the
// program-wide saved selection.
QString tagCommandText(const TagCommand &command, const QString &selection);
