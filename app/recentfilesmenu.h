#pragma once

#include <QList>
#include <QObject>

class QMenu;
class frmMDI;

// Fills the "Naposledy otevřené" menus each time one opens: the remembered files, newest
// first, and "Vymazat seznam". A chosen file that can no longer be opened leaves the list
// with a message.
class RecentFilesMenu : public QObject
{
    Q_OBJECT

public:
    RecentFilesMenu(frmMDI &frame, const QList<QMenu *> &menus);

    // Opens a remembered file as "Otevřít" does; false when it was refused or failed.
    bool open(const QString &path);

private:
    void fill(QMenu *menu);

    frmMDI &m_frame;
};
