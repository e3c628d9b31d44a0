#pragma once

#include <QDialog>

// The about window with the version and the maker's contact links.
class frmAbout : public QDialog
{
    Q_OBJECT

public:
    explicit frmAbout(QWidget *parent = nullptr);

    // Major, minor and revision joined by "." (1.00.0021 reads 1.0.21).
    static QString mailtoAddress();
};
