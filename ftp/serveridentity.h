#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// What a server showed to prove who it is, when that could not be verified: a TLS
// certificate (FTPS) or an SSH host key (SFTP). The user may trust it; trusting holds the
// server to `pin` from then on.
struct ServerIdentity
{
    enum class Kind { None, Certificate, HostKey };

    Kind kind = Kind::None;
    // It differs from the one trusted for this server before: never asked, always refused.
    bool changed = false;
    QString server;         // as shown: "host" or "host:port"
    QString storeName;      // the server's name in the trust file
    QString problem;        // why it did not verify, in Czech
    // Certificates.
    QString subject;
    QString issuer;
    QString validFrom;
    QString validTo;
    // Host keys.
    QString keyType;
    // SHA-256, as the user compares it with what the server's administrator says.
    QString fingerprint;
    // Certificates: base64 SHA-256 of the public key; host keys: the key itself.
    QByteArray pin;
    // Where the trust that no longer matches is kept.
    QString trustFile;
    // trustFile is an OpenSSH known_hosts file, whose lines may be hashed: ssh-keygen finds them.
    bool sshKnownHosts = false;
};

// What a certificate that failed its check shows by itself, beside the one problem the
// TLS library names (it stops at the first).
struct CertificateFacts
{
    QString libraryText;    // the library's words for the failed check
    QDateTime validFrom;
    QDateTime validTo;
    QDateTime now;
    QString host;           // the name or address connected to
    // Its alternative names as the library writes them ("DNS:name", "IP Address:1.2.3.4"),
    // or "DNS:" and its common name when it has none; empty: the names are not checked.
    QStringList names;
};

namespace ServerIdentityText {

// The question asked before trusting an identity that is not changed.
QString question(const ServerIdentity &identity);
// Why an identity was refused, for the error message: unknown, or changed (a possible attack).
QString refusal(const ServerIdentity &identity);
// libcurl's words for a failed certificate check, said in Czech where known.
QString certificateProblem(const QString &libraryText);
// Every problem found, in Czech, the library's first; joined by "; ".
QString certificateProblems(const CertificateFacts &facts);
// True when the certificate's names include the host (one "*." label may stand for any).
bool certificateNamesMatch(const QStringList &names, const QString &host);
// The command that deletes a server's lines from an OpenSSH known_hosts file, hashed or not.
QString sshKeygenRemoveCommand(const QString &storeName, const QString &file);

} // namespace ServerIdentityText
