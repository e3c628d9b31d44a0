#pragma once

#include "ftp/ftpsession.h"

#include <QHash>
#include <QIcon>
#include <QTreeWidget>

// Draws the remote tree of an FtpSession: nodes found by key, each showing the image of
// its kind ("root", "closed", "open" or "leaf").
class FtpTree : public QTreeWidget
{
    Q_OBJECT

public:
    enum Role { KeyRole = Qt::UserRole + 1, ImageRole };

    explicit FtpTree(QWidget *parent = nullptr);

    // Follows the session's tree from now on.
    void follow(FtpSession *session);

    // The name of the image a node shows; empty for a key that is not there.
    QString image(const QString &key) const;
    QString selectedKey() const;

signals:
    // A double-click anywhere in the tree, on a node or not.
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void addNode(const QString &parentKey, const QString &key, FtpNodeKind kind);
    void removeNode(const QString &key);
    void setKind(const QString &key, FtpNodeKind kind);
    void ensureVisible(const QString &key);
    void forget(QTreeWidgetItem *item);
    void showKind(QTreeWidgetItem *item, FtpNodeKind kind);

    QHash<QString, QTreeWidgetItem *> m_nodes;
    QIcon m_icons[4];           // by kind, made when first shown
    QString m_imageNames[4];
};
