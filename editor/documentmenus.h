#pragma once

#include <QHash>
#include <QList>

class QAction;
class QMenu;
class frmDoc;

// Builds the document window's menu bar from one table. Items whose command does not
// exist yet are present and disabled.
void buildDocumentMenus(frmDoc &doc, QList<QMenu *> &menus, QHash<QString, QAction *> &actions);
