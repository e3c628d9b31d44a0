/*
 * Turns the static command tables into Qt widgets: a tabbed area of toolbars, the attribute
 * toolbar and the HTML menu, with every action wired to one command handler. buildToolbar makes
 * one action per button, and a drop-down QToolButton for a button with menu items. buildHtmlMenu
 * replays a flat row list, with submenu begin and end markers, through a stack of open menus.
 * bindCommand marks actions with two dynamic properties, and setTagCommandsEnabled later finds
 * them by scanning every QAction under a root widget, so both sides must use the same property
 * names.
 */
#include "tags/tagtoolbars.h"

#include "tags/plaintooltip.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <vector>

namespace {

// Dynamic property names shared by bindCommand and setTagCommandsEnabled: the first holds a dialog
// command's dialog name, the second marks every action that came from a command table.
const char kDialogProperty[] = "dialog";
const char kTagCommandProperty[] = "tagCommand";

// Doubling each ampersand stops Qt from taking it as a mnemonic marker and hiding it: "A&B"
// becomes "A&&B", which is shown as "A&B".
QString noMnemonic(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('&'), QLatin1String("&&"));
    return escaped;
}

// Names the action, ties it to its command and keeps dialog commands disabled.
void bindCommand(QAction *action, const QString &objectName, const TagCommand &command,
                 const TagCommandHandler &onCommand)
{
    action->setObjectName(objectName);
    // This mark lets setTagCommandsEnabled leave every other action of the window alone.
    action->setProperty(kTagCommandProperty, true);
    if (command.isDialog()) {
        action->setProperty(kDialogProperty, QString::fromUtf8(command.a));
        // Starts disabled; only setTagCommandsEnabled, with a dialogBuilt that accepts this name,
        // can enable it.
        action->setEnabled(false);
    }
    // Command and handler are captured by value, so the slot does not depend on the table row or
    // the caller's handler object; the action is the context object, so the connection ends when
    // the action is deleted.
    QObject::connect(action, &QAction::triggered, action,
                     [command, onCommand] { onCommand(command); });
}

QAction *buttonAction(QObject *parent, const QString &toolbarName, const TagButton &button,
                      const TagCommandHandler &onCommand)
{
    auto *action = new QAction(parent);
    const QString key = QString::fromUtf8(button.key);
    // A button without its own label shows its key.
    action->setText(noMnemonic(QString::fromUtf8(button.label ? button.label : button.key)));
    action->setToolTip(QString::fromUtf8(button.toolTip));
    action->setData(key);
    bindCommand(action, toolbarName + QLatin1Char('_') + key, button.command, onCommand);
    return action;
}

QToolBar *buildToolbar(QWidget *parent, const TagToolbar &table, const TagCommandHandler &onCommand)
{
    auto *bar = new QToolBar(parent);
    const QString name = QString::fromUtf8(table.objectName);
    bar->setObjectName(name);
    // The bars sit inside tabs, so they are neither movable nor floatable.
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // One tooltip filter, owned by the bar, serves every button widget on it.
    auto *tips = new PlainToolTip(bar);
    for (int i = 0; i < table.count; ++i) {
        // table.buttons must hold at least table.count rows; the same holds for menu and menuCount
        // below.
        const TagButton &button = table.buttons[i];
        QAction *action = buttonAction(bar, name, button, onCommand);
        QWidget *widget = nullptr;
        if (button.menu) {
            // A click on the button itself runs its own command; the arrow opens the items.
            auto *menu = new QMenu(bar);
            for (int m = 0; m < button.menuCount; ++m) {
                const TagButton &item = button.menu[m];
                // Items are parented to the menu, which is parented to the bar, so the whole set
                // is deleted with the bar; item object names still use the toolbar's name.
                QAction *itemAction = buttonAction(menu, name, item, onCommand);
                // Inside the drop-down an item shows its tooltip text, replacing the short label
                // that buttonAction set.
                itemAction->setText(noMnemonic(QString::fromUtf8(item.toolTip)));
                menu->addAction(itemAction);
            }
            auto *toolButton = new QToolButton(bar);
            toolButton->setDefaultAction(action);
            toolButton->setMenu(menu);
            toolButton->setPopupMode(QToolButton::MenuButtonPopup);
            toolButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
            bar->addWidget(toolButton);
            widget = toolButton;
        } else {
            bar->addAction(action);
            // widgetForAction returns the button QToolBar made for the action and may return null,
            // hence the check below.
            widget = bar->widgetForAction(action);
        }
        if (widget)
            widget->installEventFilter(tips);
    }
    return bar;
}

} // namespace

// One tab per table, in table order; each toolbar is parented to the tab widget, which takes
// ownership of it.
QTabWidget *buildTagToolbars(QWidget *parent, const TagCommandHandler &onCommand)
{
    auto *tabs = new QTabWidget(parent);
    tabs->setObjectName(QStringLiteral("sstWeb"));
    int count = 0;
    // count is zeroed first, so the loop runs no times if tagToolbars leaves it unset.
    const TagToolbar *tables = tagToolbars(&count);
    for (int i = 0; i < count; ++i)
        tabs->addTab(buildToolbar(tabs, tables[i], onCommand), QString::fromUtf8(tables[i].caption));
    return tabs;
}

QToolBar *buildAttributeToolbar(QWidget *parent, const TagCommandHandler &onCommand)
{
    return buildToolbar(parent, attributeToolbar(), onCommand);
}

QMenu *buildHtmlMenu(QWidget *parent, const TagCommandHandler &onCommand)
{
    auto *root = new QMenu(QStringLiteral("HT&ML"), parent);
    root->setObjectName(QStringLiteral("mHmenu"));
    // Stack of menus still open; each row goes into the top one. A Submenu row pushes and an
    // EndSubmenu row pops, but the root is never popped, so a surplus end marker is ignored
    // instead of emptying the stack.
    std::vector<QMenu *> open{root};
    int count = 0;
    const HtmlMenuRow *rows = htmlMenuRows(&count);
    for (int i = 0; i < count; ++i) {
        const HtmlMenuRow &row = rows[i];
        QMenu *menu = open.back();
        switch (row.row) {
        case MenuRow::Separator:
            menu->addSeparator();
            break;
        case MenuRow::Submenu: {
            // addMenu parents the submenu to its menu, so the whole tree is owned by root.
            QMenu *sub = menu->addMenu(noMnemonic(QString::fromUtf8(row.text)));
            sub->setObjectName(QString::fromUtf8(row.objectName));
            open.push_back(sub);
            break;
        }
        case MenuRow::EndSubmenu:
            if (open.size() > 1)
                open.pop_back();
            break;
        case MenuRow::Item: {
            // Menu items take their objectName straight from the row, not from the toolbar-and-key
            // scheme.
            auto *action = new QAction(noMnemonic(QString::fromUtf8(row.text)), menu);
            bindCommand(action, QString::fromUtf8(row.objectName), row.command, onCommand);
            menu->addAction(action);
            break;
        }
        }
    }
    return root;
}

void setTagCommandsEnabled(QWidget *root, bool enabled, const DialogBuilt &dialogBuilt)
{
    // findChildren searches recursively, so actions in toolbars, drop-down menus and submenus
    // under root are all reached.
    const auto actions = root->findChildren<QAction *>();
    for (QAction *action : actions) {
        if (!action->property(kTagCommandProperty).toBool())
            continue;
        const QVariant dialog = action->property(kDialogProperty);
        // A dialog command needs both enabled and a dialogBuilt that returns true for its name;
        // with an empty dialogBuilt every dialog command stays disabled. Other commands follow
        // enabled alone.
        action->setEnabled(enabled
                           && (!dialog.isValid() || (dialogBuilt && dialogBuilt(dialog.toString()))));
    }
}
