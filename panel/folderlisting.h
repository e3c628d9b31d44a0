#pragma once

#include <QMetaType>
#include <QStringList>
#include <QThread>

// The subfolders and the matching files of one folder, each sorted by name.
struct FolderListing
{
    bool ok = false;
    QStringList folders;
    QStringList files;
};
Q_DECLARE_METATYPE(FolderListing)

// Reads a folder once; masks are wildcards ("*.htm"), matched without regard to case.
FolderListing listFolder(const QString &folder, const QStringList &masks);

// Reads a folder on a thread of its own, so a folder of 100,000 files never stalls the
// window. Deletes itself when done.
class FolderScan : public QThread
{
    Q_OBJECT

public:
    FolderScan(const QString &folder, const QStringList &masks, quint64 generation);

signals:
    void scanned(quint64 generation, const FolderListing &listing);

protected:
    void run() override;

private:
    QString m_folder;
    QStringList m_masks;
    quint64 m_generation;
};
