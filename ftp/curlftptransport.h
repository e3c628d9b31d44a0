#pragma once

#include "ftp/ftptransport.h"
#include "ftp/servertruststore.h"

#include <QList>

#include <map>
#include <memory>
#include <optional>

class QFile;
class QSaveFile;

// FtpTransport over libcurl's easy interface. Each connection keeps one easy handle, so
// its control connection is reused from call to call; the current folder is kept here
// and sent with each request. Calls block; the progress function runs while they wait, and
// abort() from another thread ends a call even inside a handshake by shutting its sockets.
class CurlFtpTransport : public FtpTransport
{
public:
    CurlFtpTransport();
    ~CurlFtpTransport() override;

    CurlFtpTransport(const CurlFtpTransport &) = delete;
    CurlFtpTransport &operator=(const CurlFtpTransport &) = delete;

    // Limits for connecting and for each server answer (and a stalled data transfer).
    void setTimeouts(int connectSeconds, int responseSeconds);
    // What servers are trusted by: certificate authorities (empty: the system's store)
    // and SSH host keys (empty: the user's ~/.ssh/known_hosts).
    void setTrustFiles(const QString &caFile, const QString &knownHostsFile);
    // The servers the user trusted although they could not be verified (default: the
    // user's own files, found when first needed).
    void setTrustStore(const ServerTrustStore &store) { m_store = store; }

    Handle internetOpen(const QString &proxy) override;
    Handle internetConnect(Handle session, const Login &login) override;
    bool setCurrentDirectory(Handle connection, const QString &path) override;
    Handle findFirstFile(Handle connection, FtpFindData *data) override;
    bool findNextFile(Handle find, FtpFindData *data) override;
    bool getFile(Handle connection, const QString &remoteName, const QString &localPath,
                 quint32 transferType) override;
    bool putFile(Handle connection, const QString &localPath, const QString &remoteName,
                 quint32 transferType) override;
    void closeHandle(Handle handle) override;

    // Sending a site: the calls below take names in the current folder. A file is sent under
    // a passing name and renamed over the old one only once it arrived whole.
    bool putFileWhole(Handle connection, const QString &localPath, const QString &remoteName);
    // With mayExist, a folder that is already there is no failure.
    bool makeFolder(Handle connection, const QString &name, bool mayExist = false);
    bool deleteFile(Handle connection, const QString &name);
    // The file's modification time to the second (MDTM, or the SFTP attributes).
    bool fileTime(Handle connection, const QString &name, QDateTime *modified);
    // The name a file travels under before it is renamed.
    static QString passingName(const QString &remoteName);

    quint32 lastError() const override { return m_error; }
    QString lastErrorText() const override { return m_errorText; }
    Response lastResponse() const override { return m_response; }

    void setProgress(Progress progress) override { m_progress = std::move(progress); }
    void abort() override;

    ServerIdentity untrustedServer() const override { return m_untrusted; }
    bool trustServer(const ServerIdentity &identity, bool permanently) override;

private:
    struct Session;
    struct Connection;
    struct Find;
    struct Request;

    // Reports an invalid handle itself.
    Connection *connection(Handle handle);
    Handle newHandle();
    void fail(quint32 error, const QString &text = QString());
    bool succeed();
    bool perform(Connection &conn, Request &request, const QString &name = QString());
    int run(Connection &conn, Request &request);
    QString url(const Connection &conn, const QString &name) const;
    // The full path of a name in the current folder, for commands sent as they are.
    QByteArray commandPath(const Connection &conn, const QString &name) const;
    bool command(Connection &conn, const QList<QByteArray> &commands);
    const ServerTrustStore &store();
    void checkCertificate(Connection &conn);
    ServerIdentity certificateIdentity(const Connection &conn, CertificateFacts *facts = nullptr) const;

    static size_t onHeader(char *data, size_t size, size_t count, void *self);
    static size_t onWrite(char *data, size_t size, size_t count, void *self);
    static size_t onRead(char *data, size_t size, size_t count, void *self);
    static int onProgress(void *self, qint64 dlTotal, qint64 dlNow, qint64 ulTotal, qint64 ulNow);
    static long onChunkBegin(const void *info, void *self, int remains);
    void takeSftpListing(const QByteArray &listing, QList<FtpFindData> *entries) const;
    void takeResponseLine(const QByteArray &line);

    std::map<Handle, std::unique_ptr<Session>> m_sessions;
    std::map<Handle, std::unique_ptr<Connection>> m_connections;
    std::map<Handle, std::unique_ptr<Find>> m_finds;
    Handle m_lastHandle = 0;

    std::optional<ServerTrustStore> m_store;
    ServerIdentity m_untrusted;
    // Trusted for the next connection only, by kind and the server's name in the store.
    std::map<std::pair<int, QString>, QByteArray> m_trustedOnce;
    QString m_caFile;
    QString m_knownHostsFile;
    int m_connectTimeout = 30;
    int m_responseTimeout = 30;
    Progress m_progress;
    Request *m_request = nullptr;   // the call in progress, if any
    Connection *m_running = nullptr; // its connection; guarded by the sockets' lock
    QList<Handle> m_pendingCloses;  // closed while a call was running
    int m_lastCurlCode = 0;

    quint32 m_error = 0;
    QString m_errorText;
    Response m_response;
    QByteArray m_pendingResponse;   // lines of a multi-line answer so far
    int m_pendingCode = 0;
};
