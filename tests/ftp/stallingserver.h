#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// An FTPS server on 127.0.0.1 that stops answering (tests/data/ftp/stallserver.py):
// Control stalls the TLS handshake of the control connection, Data the handshake of the
// data connection of the first listing, after a login over TLS with a certificate signed
// by caFile(). Stopped by its process id.
class StallingServer
{
public:
    enum class Stall { Control, Data };

    explicit StallingServer(Stall stall);
    ~StallingServer();

    StallingServer(const StallingServer &) = delete;
    StallingServer &operator=(const StallingServer &) = delete;

    bool start();
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    QString caFile() const { return m_dir.filePath(QStringLiteral("ca.pem")); }
    QString error() const { return m_error; }

private:
    Stall m_stall;
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
    QString m_error;
};
