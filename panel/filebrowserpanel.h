#pragma once

#include <QWidget>

class QComboBox;
class QFileSystemModel;
class QListView;
class QTreeView;
class WebPanelHost;

// The file browser page of the side panel: pattern box, drive list, folder list and
// file list. The lists follow the disk (a watcher) and fill without blocking the window.
class FileBrowserPanel : public QWidget
{
    Q_OBJECT

public:
    explicit FileBrowserPanel(WebPanelHost &host, QWidget *parent = nullptr);

    QString folder() const { return m_folder; }
    // False (and nothing changed) when the path is not a folder.
    bool setFolder(const QString &path);
    QString pattern() const { return m_pattern; }
    // The file list's pattern and the pattern box's text.
    void setPattern(const QString &pattern);
    // The name selected in the file list, or empty.
    QString selectedFile() const;

    void openSelected();
    void createFolder();
    void deleteFolder();
    void createFile();
    void deleteFile();

    QFileSystemModel *fileModel() const { return m_fileModel; }

signals:
    void folderChanged(const QString &folder);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillDrives();
    void onDriveChosen(int index);
    void onFolderPicked(const QModelIndex &index);
    void selectDriveOf(const QString &path);

    WebPanelHost &m_host;
    QComboBox *m_cboFile = nullptr;
    QComboBox *m_drive = nullptr;
    QTreeView *m_dir = nullptr;
    QListView *m_file = nullptr;
    QFileSystemModel *m_dirModel = nullptr;
    QFileSystemModel *m_fileModel = nullptr;
    QString m_folder;
    QString m_pattern = QStringLiteral("*.*");
    QString m_driveRoot;
};
