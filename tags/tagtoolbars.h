#pragma once

#include "tags/tagcommands.h"

#include <functional>

class QMenu;
class QTabWidget;
class QToolBar;
class QWidget;

// Builders of the tag toolbars, the attribute toolbar and the HTML menu from the command
// tables. Every action calls onCommand with its row's command. Actions are named
// "<toolbar>_<key>" (tbHtext_b, drop-down items tbHtext_h1 ...) and carry their key as
// data; menu items carry the names of the table (mHb, mHinputText ...). Commands that
// open a dialog carry its name in the property "dialog"; they are disabled until built.

using TagCommandHandler = std::function<void(const TagCommand &)>;

// The tabbed area sstWeb with the seven tag toolbars, one a tab.
QTabWidget *buildTagToolbars(QWidget *parent, const TagCommandHandler &onCommand);
// The attribute toolbar tbAtribut.
QToolBar *buildAttributeToolbar(QWidget *parent, const TagCommandHandler &onCommand);
// The document window's menu "HT&ML".
QMenu *buildHtmlMenu(QWidget *parent, const TagCommandHandler &onCommand);

// Enables or disables every tag action under root; a dialog command is enabled only when
// dialogBuilt says its dialog exists.
using DialogBuilt = std::function<bool(const QString &dialog)>;
void setTagCommandsEnabled(QWidget *root, bool enabled, const DialogBuilt &dialogBuilt = {});
