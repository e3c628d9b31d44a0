/*
 * Shows an FtpSession's remote tree as a one-column Qt tree, keeping a hash from each node's key
 * to its item so that session signals, which name nodes only by key, can reach the items. follow()
 * connects those signals to private slots that add, remove, re-kind and reveal items. A node is
 * added only under a parent that is already present. Each item keeps its key and image name in
 * custom roles. Icons and image names are cached per row of the kind table. Removing a node first
 * drops it and all its descendants from the hash, then deletes the item.
 */
#include "ftp/ftptree.h"

#include <QApplication>
#include <QStyle>

namespace {

// One row per node kind: its kind, its image name, and the style icon drawn for it.
struct KindImage
{
    FtpNodeKind kind;
    const char *image;
    QStyle::StandardPixmap icon;
};

const KindImage kImages[] = {
    {FtpNodeKind::Server, "root", QStyle::SP_DriveNetIcon},
    {FtpNodeKind::ClosedFolder, "closed", QStyle::SP_DirClosedIcon},
    {FtpNodeKind::OpenFolder, "open", QStyle::SP_DirOpenIcon},
    {FtpNodeKind::File, "leaf", QStyle::SP_FileIcon},
};

const KindImage &imageOf(FtpNodeKind kind)
{
    // Linear search over the four rows, in table order.
    for (const KindImage &row : kImages) {
        if (row.kind == kind)
            return row;
    }
    // A kind not in the table falls back to the last row, the file's "leaf".
    return kImages[3];
}

} // namespace

void FtpTree::showKind(QTreeWidgetItem *item, FtpNodeKind kind)
{
    const KindImage &image = imageOf(kind);
    // One icon and one image name per kind, shared by every item: asking the style for each
    // of 50,000 items cost a pixmap each, and a theme look-up.
    const int row = int(&image - kImages);
    // The icon and the name are filled together, so a non-null icon also means the name is set.
    if (m_icons[row].isNull()) {
        m_icons[row] = QApplication::style()->standardIcon(image.icon);
        m_imageNames[row] = QLatin1String(image.image);
    }
    item->setData(0, ImageRole, m_imageNames[row]);
    item->setIcon(0, m_icons[row]);
}

FtpTree::FtpTree(QWidget *parent)
    : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    // A double-click never toggles a branch. Expansion follows setKind and ensureVisible, and a
    // double-click only emits doubleClicked().
    setExpandsOnDoubleClick(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Every row is one line of text beside a small icon: no row needs measuring.
    setUniformRowHeights(true);
}

void FtpTree::follow(FtpSession *session)
{
    connect(session, &FtpSession::nodeAdded, this, &FtpTree::addNode);
    connect(session, &FtpSession::nodeRemoved, this, &FtpTree::removeNode);
    connect(session, &FtpSession::nodeKindChanged, this, &FtpTree::setKind);
    connect(session, &FtpSession::listingShown, this, &FtpTree::ensureVisible);
}

void FtpTree::addNode(const QString &parentKey, const QString &key, FtpNodeKind kind)
{
    // An empty parentKey means a top-level node.
    QTreeWidgetItem *parent = parentKey.isEmpty() ? nullptr : m_nodes.value(parentKey);
    // A duplicate key is ignored. So is a node whose parent is unknown, and then its own children
    // are dropped later too.
    if (m_nodes.contains(key) || (!parentKey.isEmpty() && !parent))
        return;
    // Filled before it joins the tree: each change of an item in the tree tells the view.
    auto *item = new QTreeWidgetItem;
    item->setText(0, key);
    item->setData(0, KeyRole, key);
    showKind(item, kind);
    if (parent)
        parent->addChild(item);
    else
        addTopLevelItem(item);
    // Registered last, so a skipped node never enters the hash.
    m_nodes.insert(key, item);
}

void FtpTree::forget(QTreeWidgetItem *item)
{
    // Depth-first over the subtree, because deleting the item also deletes its children and the
    // hash must not keep pointers to any of them.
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
    // Deleting the item takes it out of the view along with its subtree.
    delete item;
}

QString FtpTree::image(const QString &key) const
{
    const QTreeWidgetItem *item = m_nodes.value(key);
    return item ? item->data(0, ImageRole).toString() : QString();
}

void FtpTree::setKind(const QString &key, FtpNodeKind kind)
{
    QTreeWidgetItem *item = m_nodes.value(key);
    if (!item)
        return;
    showKind(item, kind);
    // Only OpenFolder and Server expand. A ClosedFolder or File collapses.
    item->setExpanded(kind == FtpNodeKind::OpenFolder || kind == FtpNodeKind::Server);
}

QString FtpTree::selectedKey() const
{
    const QList<QTreeWidgetItem *> items = selectedItems();
    // With single selection there is at most one item. With none selected, the result is empty.
    return items.isEmpty() ? QString() : items.first()->data(0, KeyRole).toString();
}

void FtpTree::ensureVisible(const QString &key)
{
    QTreeWidgetItem *item = m_nodes.value(key);
    if (!item)
        return;
    // Every ancestor is expanded, from the parent outward, so that scrolling can reach the item.
    for (QTreeWidgetItem *up = item->parent(); up; up = up->parent())
        up->setExpanded(true);
    scrollToItem(item);
}

void FtpTree::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base handling runs first. The signal then fires whether or not an item was hit.
    QTreeWidget::mouseDoubleClickEvent(event);
    emit doubleClicked();
}
