#pragma once

#include <QWidget>

// The splash window shown while the frame loads behind it.
class frmSplash : public QWidget
{
    Q_OBJECT

public:
    explicit frmSplash(QWidget *parent = nullptr);
};
