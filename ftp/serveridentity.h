#pragma once

#include <QByteArray>
#include <QString>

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
};

namespace ServerIdentityText {

// The question asked before trusting an identity that is not changed.
QString question(const ServerIdentity &identity);
// Why an identity was refused, for the error message: unknown, or changed (a possible attack).
QString refusal(const ServerIdentity &identity);
// libcurl's words for a failed certificate check, said in Czech where known.
QString certificateProblem(const QString &libraryText);

} // namespace ServerIdentityText
