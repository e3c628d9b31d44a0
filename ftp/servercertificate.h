#pragma once

#include <QByteArray>
#include <QString>

// The facts of a server's X.509 certificate that trusting it needs, read from its DER
// bytes without a TLS library: its SHA-256 fingerprint (shown to the user) and the SHA-256
// of its public key (what a trusted server is held to on later connections).
class ServerCertificate
{
public:
    // Reads a PEM block ("-----BEGIN CERTIFICATE-----") or raw DER; isValid() is false when
    // the bytes are not a certificate this can read.
    static ServerCertificate fromPem(const QByteArray &pem);
    static ServerCertificate fromDer(const QByteArray &der);

    bool isValid() const { return !m_publicKey.isEmpty(); }
    // "AB:CD:..." over the whole certificate.
    QString fingerprint() const;
    // Base64 of the SHA-256 of the SubjectPublicKeyInfo, as libcurl's key pinning wants it.
    QByteArray publicKeyPin() const;

private:
    QByteArray m_der;
    QByteArray m_publicKey;   // the SubjectPublicKeyInfo, header included
};

// "AB:CD:..." of the SHA-256 of bytes.
QString sha256Fingerprint(const QByteArray &bytes);
