/*
 * Shows one folder as a chain of indented entries from the file system root down to it, then its
 * subfolders one level deeper, each entry holding its full path under Qt::UserRole. Activating an
 * entry hands that path to setPath, which checks it, stores the cleaned absolute path and rebuilds
 * the list through refresh, emitting pathChanged only when the path really moved.
 */
#include "ftp/dirlistbox.h"

#include <QDir>
#include <QFileInfo>

DirListBox::DirListBox(QWidget *parent)
    : QListWidget(parent)
{
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        // The stored full path decides where to go, not the indented text; if setPath refuses it,
        // the list stays as it was.
        setPath(item->data(Qt::UserRole).toString());
    });
}

bool DirListBox::setPath(const QString &path)
{
    const QFileInfo info(path);
    // A folder must be executable as well as readable for its entries to be listed.
    if (path.isEmpty() || !info.isDir() || !info.isReadable() || !info.isExecutable())
        return false;
    const QString clean = QDir::cleanPath(info.absoluteFilePath());
    // Comparing cleaned paths makes "/usr/" and "/usr" the same folder, so no signal is sent for
    // it.
    const bool changed = clean != m_path;
    m_path = clean;
    // Rebuilt even when unchanged, so choosing the current folder again picks up new subfolders.
    refresh();
    if (changed)
        emit pathChanged(m_path);
    return true;
}

void DirListBox::refresh()
{
    clear();
    if (m_path.isEmpty())
        return;
    QStringList chain;
    // Walks upwards, prepending each level, so the chain runs root first: for /usr/share/doc it
    // ends as /, /usr, /usr/share, /usr/share/doc.
    for (QDir dir(m_path);; ) {
        chain.prepend(dir.absolutePath());
        if (dir.isRoot() || !dir.cdUp())
            break;
    }
    int depth = 0;
    for (const QString &folder : chain) {
        // The root has no file name, so it shows as "/".
        const QString name = folder == QLatin1String("/") ? folder : QFileInfo(folder).fileName();
        auto *item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name, this);
        item->setData(Qt::UserRole, folder);
        if (folder == m_path)
            setCurrentItem(item);
        ++depth;
    }
    const QFileInfoList subfolders = QDir(m_path).entryInfoList(
        QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &sub : subfolders) {
        // depth now equals the chain's length, one level below the chosen folder.
        auto *item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + sub.fileName(), this);
        item->setData(Qt::UserRole, sub.absoluteFilePath());
    }
}
