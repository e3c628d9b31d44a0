/*
 * Attaches to each given menu so that its entries are rebuilt from the settings file whenever it
 * is about to show, and once right away. Each entry calls open(), which asks
 * RecentFiles::problem() first. A path that fails the check is removed from the stored list and
 * reported in a warning. Otherwise the frame's document files open it. The object is a child of
 * the frame.
 */
#include "app/recentfilesmenu.h"

#include "app/documentfiles.h"
#include "app/frmmdi.h"
#include "app/recentfiles.h"
#include "settings/settingskeys.h"
#include "platform/services.h"

#include <QMenu>

RecentFilesMenu::RecentFilesMenu(frmMDI &frame, const QList<QMenu *> &menus) : QObject(&frame), m_frame(frame)
{
    for (QMenu *menu : menus) {
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { fill(menu); });
        fill(menu);
    }
}

void RecentFilesMenu::fill(QMenu *menu)
{
    menu->clear(); // deletes the entries of the last opening
    const QStringList files = RecentFiles::read(SettingsKeys::path());
    for (int i = 0; i < files.size(); ++i) {
        const QString path = files.at(i);
        QString text = path;
        // Doubling "&" keeps an ampersand in a path from being read as a mnemonic marker.
        text.replace(QLatin1Char('&'), QLatin1String("&&"));
        // Mnemonics run 1 to 9, then 0 for the tenth entry: i = 9 gives "&0 <path>".
        QAction *a = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1 == 10 ? 0 : i + 1).arg(text));
        a->setObjectName(QStringLiteral("%1_file%2").arg(menu->objectName()).arg(i + 1));
        // The path is captured by value, so the action keeps its own copy after the list is gone.
        // The action itself is deleted by the next clear().
        connect(a, &QAction::triggered, this, [this, path] { open(path); });
    }
    if (files.isEmpty()) {
        QAction *none = menu->addAction(QStringLiteral("(žádné soubory)"));
        none->setEnabled(false);
    }
    menu->addSeparator();
    QAction *clear = menu->addAction(QStringLiteral("Vymazat seznam"));
    clear->setObjectName(menu->objectName() + QStringLiteral("_clear"));
    clear->setEnabled(!files.isEmpty());
    // Writing an empty list empties every key; the menu shows the change the next time it opens.
    connect(clear, &QAction::triggered, this, [] { RecentFiles::write(SettingsKeys::path(), {}); });
}

bool RecentFilesMenu::open(const QString &path)
{
    const QString problem = RecentFiles::problem(path);
    if (!problem.isEmpty()) {
        RecentFiles::remove(SettingsKeys::path(), path);
        services().message(QStringLiteral("Soubor „%1“ nelze otevřít: %2.\n"
                                          "Ze seznamu naposledy otevřených souborů byl odebrán.")
                               .arg(path.left(300), problem),
                           Services::Buttons::Ok, Services::Icon::Warning);
        return false;
    }
    return m_frame.files().openPath(path);
}
