#pragma once

#include <QHash>
#include <QTreeWidget>

// The remote tree: nodes found by key, each showing one image of "root", "closed",
// "open" and "leaf". A listed entry keeps its name as the server gave it.
class FtpTree : public QTreeWidget
{
    Q_OBJECT

public:
    enum Role { KeyRole = Qt::UserRole + 1, ImageRole, NameRole };

    explicit FtpTree(QWidget *parent = nullptr);

    // Adds a node under parentKey (top level when empty). Returns false when the key is
    // taken or the parent is gone.
    bool addNode(const QString &parentKey, const QString &key, const QString &image,
                 const QString &listedName = QString());
    bool contains(const QString &key) const { return m_nodes.contains(key); }
    void removeNode(const QString &key);
    void removeChildren(const QString &key);
    QString image(const QString &key) const;
    void setImage(const QString &key, const QString &image);
    // The name a listing gave the node; empty for the server's node.
    QString listedName(const QString &key) const;
    QString selectedKey() const;
    void ensureVisible(const QString &key);
    void clearNodes();

signals:
    // A double-click anywhere in the tree, on a node or not.
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void forget(QTreeWidgetItem *item);

    QHash<QString, QTreeWidgetItem *> m_nodes;
};
