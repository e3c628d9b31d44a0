/*
 * Shows reference entries in two columns: the entry's text with a drawn icon, and its description.
 * The list only grows, through append. The two icons are drawn once, on first request, and shared
 * by all rows.
 */
#include "panel/standardlistmodel.h"

#include <QPainter>
#include <QPixmap>

namespace {

// The two pictures of the lists: a filled box for an element, an outlined one for an attribute.
QIcon entryIcon(bool element)
{
    // A transparent 16 by 16 pixmap gets a rounded box and a centred letter, "E" for an element or
    // "A" for an attribute.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = element ? QColor(0x1f, 0x5f, 0xb0) : QColor(0x2e, 0x8b, 0x3e);
    p.setPen(QPen(colour, 1.5));
    p.setBrush(element ? QBrush(colour) : QBrush(Qt::white));
    p.drawRoundedRect(QRectF(2.5, 2.5, 11, 11), 2, 2);
    p.setPen(element ? Qt::white : colour);
    QFont f = p.font();
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(2, 2, 12, 12), Qt::AlignCenter, element ? QStringLiteral("E") : QStringLiteral("A"));
    return QIcon(pixmap);
}

} // namespace

StandardListModel::StandardListModel(const QString &heading, QObject *parent)
    : QAbstractTableModel(parent), m_heading(heading)
{
}

void StandardListModel::append(const QList<StandardEntry> &entries)
{
    if (entries.isEmpty())
        return;
    // The new rows follow the current last row, so 10 rows plus 3 entries give rows 10 to 12. The
    // early return above keeps beginInsertRows from getting a last row before its first.
    beginInsertRows(QModelIndex(), m_entries.size(), m_entries.size() + entries.size() - 1);
    m_entries += entries;
    endInsertRows();
}

int StandardListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

int StandardListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant StandardListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const StandardEntry &e = m_entries.at(index.row());
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        // A view shows a line's start only; a megabyte of text would be measured on every paint.
        constexpr qsizetype kShown = 2000;
        return (index.column() == 0 ? e.text : e.description).left(kShown);
    }
    if (role == Qt::DecorationRole && index.column() == 0) {
        // data() is const, so the icons are built through a cast on the first decoration request.
        // Both are made together, so testing the first one is enough.
        if (m_icons[0].isNull()) {
            auto *self = const_cast<StandardListModel *>(this);
            self->m_icons[0] = entryIcon(true);
            self->m_icons[1] = entryIcon(false);
        }
        return m_icons[e.icon == StandardEntry::Element ? 0 : 1];
    }
    return {};
}

QVariant StandardListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // Column 0 is titled with the heading given at construction.
    return section == 0 ? m_heading : QStringLiteral("Description");
}
