#pragma once

#include "findfiles/foldersearch.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

// "Hledat v souborech": what to look for, what to put instead and where. Search or
// Replace closes it with the fields filled; an invalid regular expression is told first.
class frmFindInFiles : public QDialog
{
    Q_OBJECT

public:
    struct Fields
    {
        LineQuery query;
        FolderScope scope;
        bool replace = false;
    };

    explicit frmFindInFiles(const QString &folder, QWidget *parent = nullptr);
    Fields fields() const;

private:
    void finish(bool replace);

    QLineEdit *m_find;
    QLineEdit *m_replace;
    QLineEdit *m_folder;
    QLineEdit *m_patterns;
    QCheckBox *m_subfolders;
    QCheckBox *m_case;
    QCheckBox *m_word;
    QCheckBox *m_regex;
    bool m_replaceChosen = false;
};
