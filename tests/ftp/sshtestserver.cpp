/*
 * Runs a private sshd for one test. start() makes two passphrase-less ECDSA key pairs with
 * ssh-keygen, picks a free loopback port and writes an sshd_config for password logins with
 * in-process SFTP. It then launches sshd in the foreground and polls until the port accepts a
 * connection. Up to five ports are tried, because another process can take the chosen port between
 * freePort() and sshd's own bind. The known-hosts lines read the public key files, so they hold a
 * key only after start() has made them. dropSessions() walks /proc to kill sshd's descendants
 * while the listener keeps running.
 */
#include "sshtestserver.h"

#include "ftp/ftptestserver.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <csignal>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Binds to port 0 on loopback and reads back the port the kernel assigned. The socket is closed at
// once, so the port is only likely to be free when sshd binds it; start() retries for that reason.
// Returns 0 when socket, bind or getsockname fails.
int freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

// True when a TCP connect to the loopback port succeeds, meaning something is listening there. The
// connection is closed straight away.
bool portAccepts(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(quint16(port));
    const bool ok = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return ok;
}

QString keyOf(const QString &publicKeyFile)
{
    // "type base64 comment" -> "type base64"
    const QStringList parts = QString::fromUtf8(readBytes(publicKeyFile)).split(QLatin1Char(' '));
    // A file that is empty, missing or has no space gives an empty string, so the known_hosts line
    // then ends right after the address.
    return parts.size() >= 2 ? parts[0] + QLatin1Char(' ') + parts[1] : QString();
}

} // namespace

SshTestServer::SshTestServer() = default;

SshTestServer::~SshTestServer()
{
    stop();
}

bool SshTestServer::makeKeys()
{
    // Only host_key is named in the sshd configuration. other_key exists just to give
    // otherKnownHostsLine() a real key that this server does not present.
    for (const char *name : {"host_key", "other_key"}) {
        QProcess keygen;
        keygen.setProcessChannelMode(QProcess::MergedChannels);
        // An empty -N passphrase lets sshd load the key unattended. -q limits the merged output to
        // errors, and that output is what lands in m_error on failure.
        keygen.start(QStringLiteral("ssh-keygen"), {"-q", "-t", "ecdsa", "-b", "256", "-N", "", "-f",
                                                    m_dir.filePath(QLatin1String(name))});
        if (!keygen.waitForFinished(30000) || keygen.exitCode() != 0) {
            m_error = QStringLiteral("ssh-keygen: ") + QString::fromUtf8(keygen.readAll());
            return false;
        }
    }
    return true;
}

QString SshTestServer::knownHostsLine() const
{
    return QStringLiteral("[127.0.0.1]:%1 ").arg(m_port) + keyOf(m_dir.filePath("host_key.pub"));
}

QString SshTestServer::otherKnownHostsLine() const
{
    return QStringLiteral("[127.0.0.1]:%1 ").arg(m_port) + keyOf(m_dir.filePath("other_key.pub"));
}

QString SshTestServer::log() const
{
    return QString::fromUtf8(readBytes(m_dir.filePath("sshd.log")));
}

bool SshTestServer::start()
{
    // An unusable temporary folder returns false without setting m_error.
    if (!m_dir.isValid() || !makeKeys())
        return false;
    // sshd started by root wants its privilege separation folder.
    if (::geteuid() == 0)
        QDir().mkpath(QStringLiteral("/run/sshd"));
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Each attempt takes a fresh port and rewrites the whole configuration, since the port is
        // written into it.
        m_port = freePort();
        const QStringList lines{
            QStringLiteral("Port %1").arg(m_port),
            QStringLiteral("ListenAddress 127.0.0.1"),
            QStringLiteral("HostKey %1").arg(m_dir.filePath("host_key")),
            QStringLiteral("PidFile %1").arg(m_dir.filePath("sshd.pid")),
            QStringLiteral("UsePAM no"),
            QStringLiteral("PasswordAuthentication yes"),
            QStringLiteral("KbdInteractiveAuthentication no"),
            QStringLiteral("PubkeyAuthentication no"),
            QStringLiteral("PermitRootLogin yes"),
            QStringLiteral("StrictModes no"),
            QStringLiteral("Subsystem sftp internal-sftp"),
            QStringLiteral("LogLevel VERBOSE"),
        };
        const QString config = m_dir.filePath("sshd_config");
        writeBytes(config, lines.join(QLatin1Char('\n')).toUtf8() + '\n');
        m_process.setProgram(QStringLiteral("/usr/sbin/sshd"));
        // -D keeps sshd in the foreground, so m_process is the server itself and stop() can end
        // it. -E writes its log to sshd.log, which log() and the error text of waitForPort() read.
        m_process.setArguments({"-D", "-f", config, "-E", m_dir.filePath("sshd.log")});
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start();
        if (m_process.waitForStarted(5000) && waitForPort())
            return true;
        // Ends a process that started but never accepted before the next port is tried. After five
        // failures m_error holds the last attempt's reason.
        stop();
    }
    return false;
}

bool SshTestServer::waitForPort()
{
    // Polls every 20 ms for up to 10 s. The process state is checked first, so an sshd that quits
    // on a bad configuration is reported at once, with its output and log, rather than after the
    // full wait.
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        if (m_process.state() != QProcess::Running) {
            m_error = QStringLiteral("sshd exited: ") + QString::fromUtf8(m_process.readAll()) + log();
            return false;
        }
        if (portAccepts(m_port))
            return true;
        QThread::msleep(20);
    }
    m_error = QStringLiteral("sshd did not accept on port %1").arg(m_port);
    return false;
}

void SshTestServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // SIGTERM lets sshd end on its own. kill() follows only if it is still running after 3 s.
    m_process.terminate();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

void SshTestServer::dropSessions()
{
    // Without a running server the id is 0, whose descendants are every process there is.
    if (m_process.state() != QProcess::Running || m_process.processId() <= 1)
        return;
    // Every descendant of the listening sshd, found through each process's parent.
    QList<qint64> family{m_process.processId()};
    // Scans /proc again whenever a scan added a process. A child can be listed before its parent
    // has joined family, so one pass may miss grandchildren. family[0] is the listening sshd.
    bool grew = true;
    while (grew) {
        grew = false;
        for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            bool numeric = false;
            const qint64 pid = entry.toLongLong(&numeric);
            if (!numeric || family.contains(pid))
                continue;
            // "pid (name) state ppid ...": the name may hold spaces, so read after its ')'.
            const QByteArray stat = readBytes(QStringLiteral("/proc/%1/stat").arg(pid));
            // After ") " the fields are the state and then the parent id, so fields[1] is the
            // ppid. A process that vanished reads as empty and yields fewer than two fields, so it
            // is skipped.
            const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
            if (fields.size() > 1 && family.contains(fields.at(1).toLongLong())) {
                family << pid;
                grew = true;
            }
        }
    }
    // Starts at index 1 so the listening sshd survives and new logins still work.
    for (int i = 1; i < family.size(); ++i)
        ::kill(pid_t(family.at(i)), SIGKILL);
}
