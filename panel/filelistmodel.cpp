/*
 * Lists the files of one folder that match the masks, as a flat model that keeps up with the disk.
 * setFolder and setNameFilters start a background FolderScan tagged with a rising generation
 * number. Its result comes back queued to this object's thread and replaces the rows only if no
 * newer scan has started since. A file system watcher restarts a single-shot timer on each change,
 * so a burst of changes leads to one reading. Notes keyed by resolved full path are added to the
 * shown names.
 */
#include "panel/filelistmodel.h"

#include <QDir>
#include <QFileInfo>

FileListModel::FileListModel(QObject *parent) : QAbstractListModel(parent)
{
    // Changes come in bursts (a copy of many files); one reading follows the burst.
    m_changed.setSingleShot(true);
    m_changed.setInterval(150);
    connect(&m_changed, &QTimer::timeout, this, &FileListModel::refresh);
    // Each change restarts the 150 ms timer, so the reading starts 150 ms after the last change of
    // a burst.
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { m_changed.start(); });
}

void FileListModel::setFolder(const QString &folder)
{
    // The previous folder stops being watched, so its changes no longer start readings.
    if (!m_folder.isEmpty())
        m_watcher.removePath(m_folder);
    m_folder = folder;
    m_canonicalFolder = QFileInfo(folder).canonicalFilePath();
    m_watcher.addPath(folder);
    // The old folder's rows are cleared at once, so they are not shown under the new folder while
    // its reading runs.
    beginResetModel();
    m_listing = FolderListing();
    endResetModel();
    refresh();
}

void FileListModel::setNameFilters(const QStringList &masks)
{
    m_masks = masks;
    if (!m_folder.isEmpty())
        refresh();
}

void FileListModel::refresh()
{
    // Each reading gets the next generation. If folder A and then folder B are set quickly, A's
    // scan has 1 and B's has 2, and A's late result is dropped in onScanned.
    auto *scan = new FolderScan(m_folder, m_masks, ++m_generation);
    connect(scan, &FolderScan::scanned, this, &FileListModel::onScanned, Qt::QueuedConnection);
    scan->start(QThread::LowPriority);
}

void FileListModel::onScanned(quint64 generation, const FolderListing &listing)
{
    // Only the newest reading counts; an older one may still arrive after it was superseded.
    if (generation != m_generation)
        return;
    beginResetModel();
    m_listing = listing;
    endResetModel();
    emit listed();
}

QString FileListModel::fileName(int row) const
{
    return row >= 0 && row < m_listing.files.size() ? m_listing.files.at(row) : QString();
}

int FileListModel::rowOf(const QString &name) const
{
    return int(m_listing.files.indexOf(name));
}

void FileListModel::setNotes(const QHash<QString, QString> &notes)
{
    m_notes = notes;
    // Every row is marked changed, so the views add, drop or update the notes at once.
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1));
}

QString FileListModel::note(int row) const
{
    // Without notes, or when the folder's resolved path is empty (as for a folder that does not
    // exist), no file has a note.
    if (m_notes.isEmpty() || m_canonicalFolder.isEmpty())
        return QString();
    // For a folder that resolves to /data/site, row "index.htm" is looked up as
    // "/data/site/index.htm".
    return m_notes.value(QDir(m_canonicalFolder).filePath(fileName(row)));
}

int FileListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_listing.files.size());
}

QVariant FileListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_listing.files.size())
        return {};
    const QString &name = m_listing.files.at(index.row());
    const QString note = this->note(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return note.isEmpty() ? name : name + QStringLiteral("  (") + note + QLatin1Char(')');
    case Qt::AccessibleTextRole:
        return note.isEmpty() ? name : name + QStringLiteral(", ") + note;
    case Qt::ToolTipRole:
        return note.isEmpty() ? QVariant() : QVariant(QStringLiteral("Proti webu: ") + note);
    default:
        break;
    }
    return {};
}
