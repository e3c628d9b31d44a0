/*
 * Keeps two line-based trust files. In the certificate file each line is "name fingerprint pin";
 * in the known_hosts file each line is "names type base64-key". readLines splits either file into
 * space-separated fields, skipping blanks and comments, and every lookup re-reads the file. append
 * rewrites the whole file through QSaveFile with owner-only permissions. The names passed in must
 * be built by certificateName or hostKeyName to match what is stored.
 */
#include "ftp/servertruststore.h"

#include "settings/programfolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

namespace {

QList<QByteArrayList> readLines(const QString &path)
{
    QList<QByteArrayList> result;
    QFile file(path);
    // A missing or unreadable file reads as empty, which the lookups treat as nothing trusted.
    if (!file.open(QIODevice::ReadOnly))
        return result;
    // A trust file is small; a huge one is not ours and is not read past this.
    const QByteArray text = file.read(4 * 1024 * 1024);
    for (const QByteArray &line : text.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith('#'))
            continue;
        // simplified() collapses tabs and runs of spaces, so split yields one entry per field.
        result << trimmed.simplified().split(' ');
    }
    return result;
}

bool nameMatches(const QByteArray &patterns, const QString &name)
{
    // A known_hosts line may name a server several ways, separated by commas.
    for (const QByteArray &pattern : patterns.split(',')) {
        // Case-insensitive. A hashed entry never equals a plain name here.
        if (QString::fromUtf8(pattern).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

ServerTrustStore ServerTrustStore::forUser()
{
    return ServerTrustStore(ProgramFolder::trustFile(QStringLiteral("ftps_certificates")),
                            ProgramFolder::trustFile(QStringLiteral("sftp_known_hosts")));
}

ServerTrustStore::ServerTrustStore(const QString &certificatesFile, const QString &knownHostsFile)
    : m_certificatesFile(certificatesFile), m_knownHostsFile(knownHostsFile)
{
}

QString ServerTrustStore::certificateName(const QString &host, int port)
{
    // An IPv6 address is bracketed so that its colons stay apart from the port: "::1" and 21 give
    // "[::1]:21".
    const QString shown = host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']')
                                                          : host;
    return shown.toLower() + QLatin1Char(':') + QString::number(port);
}

QString ServerTrustStore::hostKeyName(const QString &host, int port)
{
    // Port 22 gives the bare lower-case host. "Host" and 2222 give "[host]:2222".
    if (port == 22)
        return host.toLower();
    return QStringLiteral("[%1]:%2").arg(host.toLower()).arg(port);
}

QByteArray ServerTrustStore::certificatePin(const QString &name) const
{
    for (const QByteArrayList &fields : readLines(m_certificatesFile)) {
        // The first matching line wins, so a later line for the same name is never consulted.
        // Lines with fewer than three fields are skipped.
        if (fields.size() >= 3 && QString::fromUtf8(fields[0]).compare(name, Qt::CaseInsensitive) == 0)
            return fields[2];
    }
    return {};
}

bool ServerTrustStore::addCertificate(const QString &name, const QString &fingerprint,
                                      const QByteArray &pin, QString *error) const
{
    return append(m_certificatesFile, name.toUtf8() + ' ' + fingerprint.toLatin1() + ' ' + pin, error);
}

ServerTrustStore::Verdict ServerTrustStore::hostKey(const QString &name, const QByteArray &key) const
{
    const QString type = sshKeyType(key);
    const QByteArray encoded = key.toBase64();
    bool known = false;
    for (const QByteArrayList &fields : readLines(m_knownHostsFile)) {
        // Markers (@revoked, @cert-authority) are not written by this program.
        if (fields.size() < 3 || fields[0].startsWith('@') || !nameMatches(fields[0], name))
            continue;
        // Any line naming the server makes it known. If no line also has this type and key, the
        // verdict is Changed rather than Unknown.
        known = true;
        if (QString::fromLatin1(fields[1]) == type && fields[2] == encoded)
            return Verdict::Trusted;
    }
    return known ? Verdict::Changed : Verdict::Unknown;
}

bool ServerTrustStore::addHostKey(const QString &name, const QByteArray &key, QString *error) const
{
    return append(m_knownHostsFile, name.toUtf8() + ' ' + sshKeyType(key).toLatin1() + ' ' + key.toBase64(),
                  error);
}

bool ServerTrustStore::append(const QString &path, const QByteArray &line, QString *error) const
{
    QByteArray text;
    QFile old(path);
    // A missing file is not an error: the new text starts empty.
    if (old.exists()) {
        if (!old.open(QIODevice::ReadOnly)) {
            *error = old.errorString();
            return false;
        }
        text = old.readAll();
        // An unterminated last line gets its newline, so the new line does not join onto it.
        if (!text.isEmpty() && !text.endsWith('\n'))
            text += '\n';
    }
    text += line + '\n';
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        *error = QStringLiteral("Složku %1 nelze vytvořit").arg(QFileInfo(path).absolutePath());
        return false;
    }
    // QSaveFile writes a temporary file and replaces the old one only on commit(), so any failure
    // leaves the old file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    // Only the user decides whom the program trusts.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A short write fails too.
    if (file.write(text) != text.size() || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

QString sshKeyType(const QByteArray &key)
{
    if (key.size() < 4)
        return {};
    // A key blob starts with a big-endian 32-bit length, then the type name: 00 00 00 0b followed
    // by "ssh-ed25519" gives a length of 11.
    const quint32 length = qFromBigEndian<quint32>(key.constData());
    // A zero length, more than 64, or a length past the blob's end means no type can be read.
    if (length == 0 || length > 64 || length > quint32(key.size() - 4))
        return {};
    return QString::fromLatin1(key.mid(4, int(length)));
}

QString sshKeyFingerprint(const QByteArray &key)
{
    QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toBase64();
    // OpenSSH shows the base64 without padding: the 32-byte digest encodes to 44 characters ending
    // in one "=", leaving 43.
    while (hash.endsWith('='))
        hash.chop(1);
    return QStringLiteral("SHA256:") + QString::fromLatin1(hash);
}
