#pragma once

#include "ftp/ftplogic.h"
#include "ftp/serveridentity.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <functional>

// One entry of a remote folder listing.
struct FtpFindData
{
    quint32 attributes = 0;
    QString fileName;
    qint64 size = -1;           // -1 when the listing did not tell
    QDateTime modified;         // UTC as far as the listing told it (often to the minute)
};

// The FTP operations the FTP window relies on, shaped like an Internet client API:
// calls return a handle (0 on failure) or a success flag, and lastError() tells why a
// call failed. The window is written against this interface so a test can swap it.
class FtpTransport
{
public:
    using Handle = quintptr;

    enum TransferType : quint32 { TransferAscii = 1, TransferBinary = 2 };

    static constexpr quint32 AttributeDirectory = 16;
    static constexpr quint32 AttributeNormal = 128;

    // Failure codes. The numbers stay stable: the window shows them.
    static constexpr quint32 ErrorFileNotFound = 2;        // local file to send is missing
    static constexpr quint32 ErrorAccessDenied = 5;        // local file cannot be created
    static constexpr quint32 ErrorInvalidHandle = 6;
    static constexpr quint32 ErrorNoMoreFiles = 18;        // a listing is exhausted
    static constexpr quint32 ErrorWriteFault = 29;         // writing the local file failed
    static constexpr quint32 ErrorReadFault = 30;          // reading the local file failed
    static constexpr quint32 ErrorTimeout = 12002;
    static constexpr quint32 ErrorExtended = 12003;        // the server answered; see lastResponse()
    static constexpr quint32 ErrorInternal = 12004;
    static constexpr quint32 ErrorInvalidServer = 12005;
    static constexpr quint32 ErrorNameNotResolved = 12007;
    static constexpr quint32 ErrorCancelled = 12017;
    static constexpr quint32 ErrorCannotConnect = 12029;
    static constexpr quint32 ErrorConnectionAborted = 12030;
    static constexpr quint32 ErrorBusy = 12110;            // a call is already running
    static constexpr quint32 ErrorLoginFailed = 12014;     // SFTP: user or password refused
    static constexpr quint32 ErrorUntrustedServer = 12045; // certificate or host key not trusted
    static constexpr quint32 ErrorSecureChannel = 12157;   // no TLS offered, or its handshake failed

    struct Login
    {
        QString server;     // host, optionally ":port"; port 21 otherwise
        QString user;
        QString password;
        bool passive = true;
        // A prefix of the server text ("ftps://", "sftp://") overrides it.
        FtpProtocol protocol = FtpProtocol::Ftp;
    };

    struct Response
    {
        int code = 0;
        QString text;       // without the code, lines joined by CR LF
    };

    // Called repeatedly, on the thread the call runs on, while a call waits on the
    // network; return false to cancel.
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    virtual ~FtpTransport() = default;

    // An empty proxy text opens a direct session.
    virtual Handle internetOpen(const QString &proxy) = 0;
    // Connects and logs in at once.
    virtual Handle internetConnect(Handle session, const Login &login) = 0;
    // Paths start at the login folder: "/" and "" are the login folder itself.
    virtual bool setCurrentDirectory(Handle connection, const QString &path) = 0;
    // Lists the current folder; 0 with ErrorNoMoreFiles when it is empty.
    virtual Handle findFirstFile(Handle connection, FtpFindData *data) = 0;
    virtual bool findNextFile(Handle find, FtpFindData *data) = 0;
    // Overwrites localPath; on failure an existing file there stays as it was.
    virtual bool getFile(Handle connection, const QString &remoteName, const QString &localPath,
                         quint32 transferType) = 0;
    virtual bool putFile(Handle connection, const QString &localPath, const QString &remoteName,
                         quint32 transferType) = 0;
    // Closing a session closes its connections; closing a connection, its searches.
    virtual void closeHandle(Handle handle) = 0;

    virtual quint32 lastError() const = 0;
    // The OS or network library's description of lastError(); may be empty.
    virtual QString lastErrorText() const = 0;
    // The server's last complete answer.
    virtual Response lastResponse() const = 0;

    virtual void setProgress(Progress progress) = 0;
    // Safe from any thread while a call runs on another: ends it soon as cancelled, even
    // while it waits inside a handshake that asks the progress function nothing.
    virtual void abort() {}

    // After internetConnect failed with ErrorUntrustedServer: what the server showed to
    // prove who it is; Kind::None when it showed nothing the user could trust.
    virtual ServerIdentity untrustedServer() const { return {}; }
    // Trusts an identity untrustedServer() gave for the next connection to its server and,
    // when permanently, from then on. False (with lastErrorText()) when the permanent trust
    // could not be kept; the next connection trusts it all the same.
    virtual bool trustServer(const ServerIdentity &, bool) { return false; }
};
