/*
 * Lists the ordinary files of one folder by name, case ignored, with at most one selected. refresh
 * reloads the folder and selects the same file again by name.
 */
#include "ftp/filelistbox.h"

#include <QDir>

FileListBox::FileListBox(QWidget *parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void FileListBox::setPath(const QString &path)
{
    m_path = path;
    refresh();
}

void FileListBox::refresh()
{
    // Taken before clear() drops the items; if the file has gone, nothing ends up selected.
    const QString selected = fileName();
    clear();
    if (m_path.isEmpty())
        return;
    // Only files are listed, so folders never show here.
    addItems(QDir(m_path).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));
    if (!selected.isEmpty())
        selectFile(selected);
}

QString FileListBox::fileName() const
{
    const QList<QListWidgetItem *> items = selectedItems();
    return items.isEmpty() ? QString() : items.first()->text();
}

bool FileListBox::selectFile(const QString &name)
{
    // Item texts are bare file names, so an exact match finds the file.
    const QList<QListWidgetItem *> found = findItems(name, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    setCurrentItem(found.first());
    found.first()->setSelected(true);
    return true;
}
