#pragma once

#include <QByteArray>
#include <QString>

// The servers the user chose to trust permanently although they could not be verified:
// FTPS certificates by the SHA-256 of their public key, one "host:port fingerprint pin"
// line each, and SSH host keys in a known_hosts file of the program's own (the user's
// ~/.ssh/known_hosts is read, never written). Both files are the user's, mode 0600.
class ServerTrustStore
{
public:
    enum class Verdict { Unknown, Trusted, Changed };

    // The files in the user's config folder.
    static ServerTrustStore forUser();
    ServerTrustStore(const QString &certificatesFile, const QString &knownHostsFile);

    QString certificatesFile() const { return m_certificatesFile; }
    QString knownHostsFile() const { return m_knownHostsFile; }

    // "host:port" ("[v6]:port") for certificates; the known_hosts name for host keys
    // ("host", or "[host]:port" when the port is not 22).
    static QString certificateName(const QString &host, int port);
    static QString hostKeyName(const QString &host, int port);

    // The pin trusted for the server, empty when none.
    QByteArray certificatePin(const QString &name) const;
    bool addCertificate(const QString &name, const QString &fingerprint, const QByteArray &pin,
                        QString *error) const;

    // The key is the raw key blob as the server sends it.
    Verdict hostKey(const QString &name, const QByteArray &key) const;
    bool addHostKey(const QString &name, const QByteArray &key, QString *error) const;

private:
    bool append(const QString &file, const QByteArray &line, QString *error) const;

    QString m_certificatesFile;
    QString m_knownHostsFile;
};

// The key type a raw SSH key blob names ("ssh-ed25519", ...), empty when unreadable.
QString sshKeyType(const QByteArray &key);
// "SHA256:..." as OpenSSH shows a key's fingerprint.
QString sshKeyFingerprint(const QByteArray &key);
