#include "ftp/ftptree.h"

#include <QApplication>
#include <QStyle>

namespace {

QIcon iconFor(const QString &image)
{
    QStyle *style = QApplication::style();
    if (image == QLatin1String("root"))
        return style->standardIcon(QStyle::SP_DriveNetIcon);
    if (image == QLatin1String("closed"))
        return style->standardIcon(QStyle::SP_DirClosedIcon);
    if (image == QLatin1String("open"))
        return style->standardIcon(QStyle::SP_DirOpenIcon);
    return style->standardIcon(QStyle::SP_FileIcon);
}

} // namespace

FtpTree::FtpTree(QWidget *parent)
    : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setExpandsOnDoubleClick(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

bool FtpTree::addNode(const QString &parentKey, const QString &key, const QString &image,
                      const QString &listedName)
{
    if (m_nodes.contains(key))
        return false;
    QTreeWidgetItem *parent = nullptr;
    if (!parentKey.isEmpty()) {
        parent = m_nodes.value(parentKey);
        if (!parent)
            return false;
    }
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setText(0, key);
    item->setData(0, KeyRole, key);
    item->setData(0, NameRole, listedName);
    item->setData(0, ImageRole, image);
    item->setIcon(0, iconFor(image));
    m_nodes.insert(key, item);
    return true;
}

void FtpTree::forget(QTreeWidgetItem *item)
{
    for (int i = 0; i < item->childCount(); ++i)
        forget(item->child(i));
    m_nodes.remove(item->data(0, KeyRole).toString());
}

void FtpTree::removeNode(const QString &key)
{
    QTreeWidgetItem *item = m_nodes.value(key);
    if (!item)
        return;
    forget(item);
    delete item;
}

void FtpTree::removeChildren(const QString &key)
{
    QTreeWidgetItem *item = m_nodes.value(key);
    if (!item)
        return;
    const QList<QTreeWidgetItem *> children = item->takeChildren();
    for (QTreeWidgetItem *child : children) {
        forget(child);
        delete child;
    }
}

QString FtpTree::image(const QString &key) const
{
    const QTreeWidgetItem *item = m_nodes.value(key);
    return item ? item->data(0, ImageRole).toString() : QString();
}

void FtpTree::setImage(const QString &key, const QString &image)
{
    QTreeWidgetItem *item = m_nodes.value(key);
    if (!item)
        return;
    item->setData(0, ImageRole, image);
    item->setIcon(0, iconFor(image));
    item->setExpanded(image == QLatin1String("open") || image == QLatin1String("root"));
}

QString FtpTree::listedName(const QString &key) const
{
    const QTreeWidgetItem *item = m_nodes.value(key);
    return item ? item->data(0, NameRole).toString() : QString();
}

QString FtpTree::selectedKey() const
{
    const QList<QTreeWidgetItem *> items = selectedItems();
    return items.isEmpty() ? QString() : items.first()->data(0, KeyRole).toString();
}

void FtpTree::ensureVisible(const QString &key)
{
    QTreeWidgetItem *item = m_nodes.value(key);
    if (!item)
        return;
    for (QTreeWidgetItem *up = item->parent(); up; up = up->parent())
        up->setExpanded(true);
    scrollToItem(item);
}

void FtpTree::clearNodes()
{
    clear();
    m_nodes.clear();
}

void FtpTree::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTreeWidget::mouseDoubleClickEvent(event);
    emit doubleClicked();
}
