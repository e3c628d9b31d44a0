#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A real FTP server for one test, on 127.0.0.1 at a free port, stopped by its process id.
// Its login folder is root(); the folder "incoming" under it is writable for uploads.
class FtpTestServer
{
public:
    enum class Kind { Pyftpdlib, Vsftpd };

    // mode is one of the modes of tests/data/ftp/ftpserver.py for pyftpdlib; for vsftpd
    // "tls" (TLS required after AUTH TLS), "tls-expired" (the same with a certificate that
    // has expired) or "implicit" (TLS from the first byte), each with a certificate for
    // 127.0.0.1 signed by caFile().
    explicit FtpTestServer(Kind kind, const QString &mode = QStringLiteral("normal"));
    ~FtpTestServer();

    FtpTestServer(const FtpTestServer &) = delete;
    FtpTestServer &operator=(const FtpTestServer &) = delete;

    // Lays out the login folder by calling fill(root) first, then starts and waits until
    // the port accepts. False with error() when the server did not come up.
    bool start();
    void stop();

    Kind kind() const { return m_kind; }
    QString root() const { return m_dir.path() + QStringLiteral("/root"); }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    int port() const { return m_port; }
    QString user() const;
    QString password() const;
    // vsftpd refuses to serve a writable anonymous login folder.
    bool rootWritable() const { return m_kind == Kind::Pyftpdlib; }
    QString log() const;
    // The authority that signed a TLS server's certificate.
    QString caFile() const { return m_dir.path() + QStringLiteral("/ca.pem"); }
    // The server's own certificate.
    QString certificateFile() const { return m_dir.path() + QStringLiteral("/server.pem"); }
    QString error() const { return m_error; }

    static QString kindName(Kind kind);

private:
    bool startPyftpdlib();
    bool startVsftpd();
    bool makeCertificate();
    bool waitForPort();

    Kind m_kind;
    QString m_mode;
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
    QString m_error;
};

// A certificate authority (dir/ca.pem, ca.key) and a certificate for 127.0.0.1 that it
// signed (dir/server.pem, server.key), valid for two days or, when expired, no longer.
bool makeTestCertificates(const QString &dir, bool expired, QString *error);
// Creates an empty folder at path (with parents).
void makeFolder(const QString &path);
// Writes bytes to path, creating its folder.
void writeBytes(const QString &path, const QByteArray &bytes);
QByteArray readBytes(const QString &path);
// Every byte value 0..255, repeated.
QByteArray allByteValues(int repeat);
