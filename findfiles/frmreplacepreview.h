#pragma once

#include "findfiles/replaceplan.h"

#include <QDialog>

class QTreeWidget;

// Every change a replace would make, old line beside new, each with a tick; only ticked
// changes are made, and only after "Nahradit".
class frmReplacePreview : public QDialog
{
    Q_OBJECT

public:
    frmReplacePreview(const QList<FilePlan> &plans, const QString &folder, QWidget *parent = nullptr);
    // The plans with the user's ticks.
    QList<FilePlan> plans() const;

private:
    QList<FilePlan> m_plans;
    QTreeWidget *m_list;
};
