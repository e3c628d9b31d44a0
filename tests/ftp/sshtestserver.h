#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// OpenSSH's sshd for one test, on 127.0.0.1 at a free port, with its own configuration
// and host key in a temporary folder; password logins only, SFTP served; stopped by its
// process id.
class SshTestServer
{
public:
    SshTestServer();
    ~SshTestServer();

    SshTestServer(const SshTestServer &) = delete;
    SshTestServer &operator=(const SshTestServer &) = delete;

    bool start();
    void stop();

    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    // The line a known_hosts file holds for this server and its key.
    QString knownHostsLine() const;
    // The same host with a key it does not have.
    QString otherKnownHostsLine() const;
    QString log() const;
    // Kills the processes serving the logged-in connections (by their ids), as a server
    // that goes away mid-transfer; the server itself still accepts new ones.
    void dropSessions();
    QString error() const { return m_error; }

private:
    bool makeKeys();
    bool waitForPort();

    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
    QString m_error;
};
