/*
 * Runs a real FTP server for tests as a child process, either a Python pyftpdlib script or vsftpd,
 * listening on the IPv4 loopback address and logging into its temporary folder. The constructor
 * creates the login folder. start() picks a free port, launches the chosen server and waits until
 * the port accepts connections, retrying up to five times; stop() or the destructor ends it. The
 * mode string is passed straight to the script, and for vsftpd it chooses plain, TLS, implicit TLS
 * or an expired certificate. Free helpers write and read files, build a run of every byte value
 * and make throwaway certificates with openssl.
 */
#include "ftp/ftptestserver.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Binding port 0 lets the kernel pick an unused port. Reading it back and closing frees it for the
// server, which is why another process can take it first. Returns 0 when no socket or port can be
// had.
int freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// A completed connect means something is listening; the connection is closed at once.
bool portAccepts(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(quint16(port));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

QString testData()
{
    return qEnvironmentVariable("LANTORA_TEST_DATA");
}

} // namespace

FtpTestServer::FtpTestServer(Kind kind, const QString &mode)
    : m_kind(kind), m_mode(mode)
{
    makeFolder(root());
}

FtpTestServer::~FtpTestServer()
{
    stop();
    // The login folder may have been made read-only for the server.
    QFile::setPermissions(root(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString FtpTestServer::kindName(Kind kind)
{
    return kind == Kind::Pyftpdlib ? QStringLiteral("pyftpdlib") : QStringLiteral("vsftpd");
}

// vsftpd is set up for anonymous logins only, which need no password under no_anon_password, while
// the script is given this fixed account.
QString FtpTestServer::user() const
{
    return m_kind == Kind::Pyftpdlib ? QStringLiteral("tester") : QStringLiteral("anonymous");
}

QString FtpTestServer::password() const
{
    return m_kind == Kind::Pyftpdlib ? QStringLiteral("secret") : QString();
}

// Both servers are told to write this file; if it isn't there yet, the result is empty.
QString FtpTestServer::log() const
{
    QFile file(m_dir.path() + QStringLiteral("/server.log"));
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

bool FtpTestServer::start()
{
    // Every server file lives in m_dir, so without it nothing can start; m_error keeps the reason
    // for the latest failure.
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    // A port can be taken between probing and binding; try a few.
    for (int attempt = 0; attempt < 5; ++attempt) {
        m_port = freePort();
        // started only means the program launched; waitForPort confirms it listens. A failed
        // attempt is stopped before the next port is probed.
        const bool started = m_kind == Kind::Pyftpdlib ? startPyftpdlib() : startVsftpd();
        if (started && waitForPort())
            return true;
        stop();
    }
    return false;
}

bool FtpTestServer::startPyftpdlib()
{
    m_process.setProgram(QStringLiteral("/usr/bin/python3"));
    // The script gets its root, port, account, mode, rate and log path as arguments, so no file is
    // written for it beforehand.
    m_process.setArguments({testData() + QStringLiteral("/ftp/ftpserver.py"),
                            QStringLiteral("--root"), root(),
                            QStringLiteral("--port"), QString::number(m_port),
                            QStringLiteral("--user"), user(),
                            QStringLiteral("--password"), password(),
                            QStringLiteral("--mode"), m_mode,
                            QStringLiteral("--rate"), QStringLiteral("131072"),
                            QStringLiteral("--log"), m_dir.path() + QStringLiteral("/server.log")});
    // Error output goes to the test's own stderr, so the readAll in waitForPort after an exit sees
    // only standard output.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start();
    return m_process.waitForStarted(5000);
}

bool FtpTestServer::startVsftpd()
{
    // When not running as root, the config below adds run_as_launching_user so vsftpd keeps the
    // current user.
    const bool root = ::geteuid() == 0;
    const QString empty = m_dir.path() + QStringLiteral("/empty");
    // secure_chroot_dir points at this empty folder, so only read and search bits are set on it.
    makeFolder(empty);
    QFile::setPermissions(empty, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                     | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    // vsftpd serves an anonymous login folder only when nobody can write to it.
    QFile::setPermissions(this->root(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                            | QFile::ExeGroup | QFile::ReadOther
                                            | QFile::ExeOther);
    // An existing incoming folder is opened up so uploads can land inside the otherwise read-only
    // root.
    const QString incoming = this->root() + QStringLiteral("/incoming");
    if (QFileInfo::exists(incoming))
        QFile::setPermissions(incoming, QFileDevice::Permissions(0x7777));

    // The server binds to IPv4 loopback only and stays in the foreground, so QProcess tracks it
    // and sees if it exits. Both logs go to m_dir, where log() reads server.log.
    QStringList lines{
        QStringLiteral("listen=YES"),
        QStringLiteral("listen_ipv6=NO"),
        QStringLiteral("listen_address=127.0.0.1"),
        QStringLiteral("listen_port=%1").arg(m_port),
        QStringLiteral("background=NO"),
        QStringLiteral("anonymous_enable=YES"),
        QStringLiteral("local_enable=NO"),
        QStringLiteral("anon_root=%1").arg(this->root()),
        QStringLiteral("no_anon_password=YES"),
        QStringLiteral("write_enable=YES"),
        QStringLiteral("anon_upload_enable=YES"),
        QStringLiteral("anon_umask=022"),
        QStringLiteral("ascii_download_enable=YES"),
        QStringLiteral("ascii_upload_enable=YES"),
        QStringLiteral("seccomp_sandbox=NO"),
        QStringLiteral("secure_chroot_dir=%1").arg(empty),
        QStringLiteral("pasv_address=127.0.0.1"),
        QStringLiteral("xferlog_enable=YES"),
        QStringLiteral("xferlog_std_format=NO"),
        QStringLiteral("log_ftp_protocol=YES"),
        QStringLiteral("xferlog_file=%1/xfer.log").arg(m_dir.path()),
        QStringLiteral("vsftpd_log_file=%1/server.log").arg(m_dir.path()),
    };
    if (!root)
        lines << QStringLiteral("run_as_launching_user=YES");
    // These three modes switch TLS on and force it for logins and data; any other mode leaves the
    // server plain. A certificate failure fails the start with m_error set.
    if (m_mode == QLatin1String("tls") || m_mode == QLatin1String("implicit")
        || m_mode == QLatin1String("tls-expired")) {
        if (!makeCertificate())
            return false;
        lines << QStringLiteral("ssl_enable=YES") << QStringLiteral("allow_anon_ssl=YES")
              << QStringLiteral("force_anon_logins_ssl=YES") << QStringLiteral("force_anon_data_ssl=YES")
              << QStringLiteral("force_local_logins_ssl=YES") << QStringLiteral("force_local_data_ssl=YES")
              << QStringLiteral("require_ssl_reuse=NO")
              << QStringLiteral("rsa_cert_file=%1/server.pem").arg(m_dir.path())
              << QStringLiteral("rsa_private_key_file=%1/server.key").arg(m_dir.path());
        if (m_mode == QLatin1String("implicit"))
            lines << QStringLiteral("implicit_ssl=YES");
    }
    const QString config = m_dir.path() + QStringLiteral("/vsftpd.conf");
    writeBytes(config, lines.join(QLatin1Char('\n')).toUtf8() + '\n');
    QFile::setPermissions(config, QFile::ReadOwner | QFile::WriteOwner);

    m_process.setProgram(QStringLiteral("/usr/sbin/vsftpd"));
    m_process.setArguments({config});
    // Merged channels let waitForPort report everything vsftpd printed if it exits early.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start();
    return m_process.waitForStarted(5000);
}

bool FtpTestServer::makeCertificate()
{
    // A certificate from an earlier attempt in the same folder is reused, so retries don't run
    // openssl again.
    if (QFileInfo::exists(m_dir.path() + QStringLiteral("/server.pem")))
        return true;
    return makeTestCertificates(m_dir.path(), m_mode == QLatin1String("tls-expired"), &m_error);
}

bool FtpTestServer::waitForPort()
{
    // Waits up to 10 s, polling every 20 ms. An exited process ends the wait at once, with its
    // output in m_error.
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        if (m_process.state() != QProcess::Running) {
            m_error = QStringLiteral("%1 exited: %2")
                          .arg(kindName(m_kind), QString::fromUtf8(m_process.readAll()));
            return false;
        }
        if (portAccepts(m_port))
            return true;
        QThread::msleep(20);
    }
    m_error = QStringLiteral("%1 did not accept on port %2").arg(kindName(m_kind)).arg(m_port);
    return false;
}

void FtpTestServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // terminate sends a polite stop. After 3 s without exit, kill forces it, with another 3 s wait
    // for it to finish.
    m_process.terminate();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

void makeFolder(const QString &path)
{
    QDir().mkpath(path);
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    makeFolder(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Bytes 0 through 255 in order, repeated: a repeat of 2 gives 512 bytes, and zero or less gives
// none.
QByteArray allByteValues(int repeat)
{
    QByteArray bytes;
    bytes.reserve(256 * repeat);
    for (int r = 0; r < repeat; ++r) {
        for (int value = 0; value < 256; ++value)
            bytes.append(char(value));
    }
    return bytes;
}

bool makeTestCertificates(const QString &dir, bool expired, QString *error)
{
    // error must point to a string, because each failed step writes openssl's merged output there.
    // A step fails on a non-zero exit or when it doesn't finish within 30 s.
    const auto run = [error](const QStringList &arguments) {
        QProcess openssl;
        openssl.setProcessChannelMode(QProcess::MergedChannels);
        openssl.start(QStringLiteral("openssl"), arguments);
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) {
            *error = QStringLiteral("openssl: ") + QString::fromUtf8(openssl.readAll());
            return false;
        }
        return true;
    };
    writeBytes(dir + QStringLiteral("/san.ext"), "subjectAltName=IP:127.0.0.1\n");
    // A negative number of days ends the certificate's validity before it begins.
    const QString days = expired ? QStringLiteral("-1") : QStringLiteral("2");
    return run({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=Test CA",
                "-keyout", dir + "/ca.key", "-out", dir + "/ca.pem"})
           && run({"req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-keyout",
                   dir + "/server.key", "-out", dir + "/server.csr"})
           && run({"x509", "-req", "-in", dir + "/server.csr", "-CA", dir + "/ca.pem", "-CAkey",
                   dir + "/ca.key", "-CAcreateserial", "-days", days, "-extfile", dir + "/san.ext",
                   "-out", dir + "/server.pem"});
}
