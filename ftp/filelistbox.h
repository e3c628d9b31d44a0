#pragma once

#include <QListWidget>

// The ordinary files of one folder, by name.
class FileListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit FileListBox(QWidget *parent = nullptr);

    QString path() const { return m_path; }
    void setPath(const QString &path);
    void refresh();
    // The selected file's name; empty when none is selected.
    QString fileName() const;
    // Selects the file of that name; false when it is not listed.
    bool selectFile(const QString &name);

private:
    QString m_path;
};
