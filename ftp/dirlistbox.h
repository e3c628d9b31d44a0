#pragma once

#include <QListWidget>

// A folder list: the chosen folder's ancestors, the folder itself and its subfolders.
// Activating an entry makes it the chosen folder.
class DirListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit DirListBox(QWidget *parent = nullptr);

    QString path() const { return m_path; }
    // False, with nothing changed, when path is not a readable folder.
    bool setPath(const QString &path);
    void refresh();

signals:
    void pathChanged(const QString &path);

private:
    QString m_path;
};
