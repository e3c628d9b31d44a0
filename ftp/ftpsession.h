#pragma once

#include "ftp/ftptransport.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>

#include <atomic>
#include <memory>

// What a node of the remote tree stands for.
enum class FtpNodeKind { Server, ClosedFolder, OpenFolder, File };

// What a call that may wait on the network is doing, for a window that shows it.
struct FtpActivity
{
    enum Kind { Quiet, Connecting, Listing, Transfer };
    Kind kind = Quiet;
    QString name;   // the server or the file
};

// The FTP client's session: the Internet session and connection handles, the last
// folder listing and the remote tree, with the commands of the FTP window. The window
// draws the tree from the signals and maps its controls to the commands; every
// network call and every decision is made here. A network call runs on a thread of its
// own while this thread keeps handling events, so the window can show progress and cancel.
class FtpSession : public QObject
{
    Q_OBJECT

public:
    explicit FtpSession(std::unique_ptr<FtpTransport> transport, QObject *parent = nullptr);
    ~FtpSession() override;

    // "&Start" was pressed (even when opening the session failed) and nothing closed it.
    bool sessionStarted() const { return m_started; }
    bool isConnected() const { return m_connected; }
    quint32 transferType() const { return m_transferType; }
    void setTransferType(quint32 type) { m_transferType = type; }
    // The server text the connection was made with: the key of its node.
    QString server() const { return m_server; }
    const QList<FtpFindData> &listing() const { return m_listing; }

    // While busy: bytes moved so far by the running call, and the total when known.
    qint64 transferred() const { return m_done.load(); }
    qint64 transferTotal() const { return m_total.load(); }
    // Ends the running network call, if any, as cancelled.
    void cancel();
    bool isBusy() const { return m_busy; }

    bool hasNode(const QString &key) const { return m_nodes.contains(key); }
    FtpNodeKind kind(const QString &key) const;
    QStringList children(const QString &key) const;

    // The window's commands.
    void openSession(const QString &proxy);
    void connectServer(const FtpTransport::Login &login);
    void disconnectServer();
    void closeAll();
    void toggleNode(const QString &key);
    void getFile(const QString &key, const QString &localFolder);
    void putFile(const QString &key, const QString &localFolder, const QString &localName);

signals:
    void nodeAdded(const QString &parentKey, const QString &key, FtpNodeKind kind);
    void nodeRemoved(const QString &key);
    void nodeKindChanged(const QString &key, FtpNodeKind kind);
    // The last node a listing added, to be scrolled into view.
    void listingShown(const QString &lastKey);
    // The session or the connection opened or closed.
    void stateChanged();
    // Everything was closed: the window empties its fields.
    void closedAll();
    void busyChanged(bool busy, const FtpActivity &activity);

private:
    struct Node
    {
        QString parent;
        FtpNodeKind kind = FtpNodeKind::File;
        QString listedName;
        QStringList children;
    };

    template <typename Call>
    auto blocking(const FtpActivity &activity, Call &&call);
    bool addNode(const QString &parentKey, const QString &key, FtpNodeKind kind,
                 const QString &listedName = QString());
    void removeNode(const QString &key);
    void removeChildren(const QString &key);
    void setKind(const QString &key, FtpNodeKind kind);
    void forget(const QString &key);

    // Both false only when the user cancelled the call.
    bool ChangeDirectory(const QString &path);
    bool ListDirectory(const QString &path);
    void saidCancelled(const QString &folder);
    void ShowListing(const QString &parent);
    void ErrorOut(quint32 dError, const QString &szCallFunction);

    std::unique_ptr<FtpTransport> m_transport;
    bool m_started = false;
    FtpTransport::Handle m_sessionHandle = 0;
    FtpTransport::Handle m_connectionHandle = 0;
    bool m_connected = false;
    quint32 m_transferType = FtpTransport::TransferBinary;
    bool m_busy = false;
    std::atomic<bool> m_cancel{false};
    std::atomic<qint64> m_done{0};
    std::atomic<qint64> m_total{0};
    QList<FtpFindData> m_listing;
    QString m_server;
    QHash<QString, Node> m_nodes;
    QStringList m_topLevel;
};
