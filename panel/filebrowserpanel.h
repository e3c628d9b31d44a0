#pragma once

#include <QWidget>

class FileListModel;
class QComboBox;
class QListView;
class QListWidget;
class QListWidgetItem;
class QPoint;
class WebPanelHost;

// The file browser page of the side panel: pattern box, drive list, folder list and
// file list. The lists are read in the background and follow the disk, so a folder of
// 100,000 files neither freezes the window nor goes stale.
class FileBrowserPanel : public QWidget
{
    Q_OBJECT

public:
    explicit FileBrowserPanel(WebPanelHost &host, QWidget *parent = nullptr);

    QString folder() const { return m_folder; }
    // False (and nothing changed) when the path is not a readable folder.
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
    // "Porovnat s webem" for a folder (the folder list's context menu).
    void compareFolder(const QString &folder);

    FileListModel *fileModel() const { return m_files; }

signals:
    void folderChanged(const QString &folder);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillDrives();
    void onDriveChosen(int index);
    void selectDriveOf(const QString &path);
    void fillFolders();
    void onFolderActivated(QListWidgetItem *item);
    void showFolderMenu(const QPoint &at);

    WebPanelHost &m_host;
    QComboBox *m_cboFile = nullptr;
    QComboBox *m_drive = nullptr;
    QListWidget *m_dir = nullptr;
    QListView *m_file = nullptr;
    FileListModel *m_files = nullptr;
    QString m_folder;
    QString m_pattern = QStringLiteral("*.*");
    QString m_driveRoot;
    QString m_keptSelection;
};
