#pragma once

#include "panel/standardlist.h"

#include <QAbstractTableModel>
#include <QIcon>

// The two columns of a reference list: the entry's text with its icon, and its description.
// A model rather than one item per entry, so a list of 100,000 lines fills at once.
class StandardListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    StandardListModel(const QString &heading, QObject *parent = nullptr);

    // Appends, as the list is never cleared before a fill.
    void append(const QList<StandardEntry> &entries);
    const StandardEntry &entry(int row) const { return m_entries.at(row); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QString m_heading;
    QList<StandardEntry> m_entries;
    QIcon m_icons[2];
};
