#pragma once

#include "tags/bodytags.h"
#include "tags/tagdialog.h"

class QCheckBox;
class QComboBox;
class QLabel;

// The unordered list dialog, with a preview of the bullet.
class frmHul : public TagDialog
{
    Q_OBJECT

public:
    explicit frmHul(DocumentProvider document, QWidget *parent = nullptr);

    UlFields fields() const;

protected:
    TagWrite build(const QString &selection) const override;

private:
    void showBullet();

    QComboBox *m_cboType = nullptr;
    QCheckBox *m_chbCompact = nullptr;
    QLabel *m_shape = nullptr;
};
