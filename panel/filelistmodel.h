#pragma once

#include "panel/folderlisting.h"

#include <QAbstractListModel>
#include <QHash>
#include <QFileSystemWatcher>
#include <QTimer>

// The files of one folder that match the pattern, read in the background and read again
// whenever the folder changes on disk.
class FileListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit FileListModel(QObject *parent = nullptr);

    QString folder() const { return m_folder; }
    void setFolder(const QString &folder);
    void setNameFilters(const QStringList &masks);
    // The subfolders found by the last reading.
    QStringList folders() const { return m_listing.folders; }
    QString fileName(int row) const;
    // -1 when the name is not listed.
    int rowOf(const QString &name) const;
    // Reads the folder again (also done by itself when the disk changes).
    void refresh();
    // A short note shown after a file's name ("novější na webu"), by the file's full path
    // with the folder's links resolved.
    void setNotes(const QHash<QString, QString> &notes);
    QString note(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

signals:
    // A reading was applied: the rows and the subfolders are those of the disk now.
    void listed();

private:
    void onScanned(quint64 generation, const FolderListing &listing);

    QString m_folder;
    QString m_canonicalFolder;
    QHash<QString, QString> m_notes;
    QStringList m_masks{QStringLiteral("*")};
    FolderListing m_listing;
    quint64 m_generation = 0;
    QFileSystemWatcher m_watcher;
    QTimer m_changed;
};
