/*
 * Finds the whole certificate and its SubjectPublicKeyInfo in DER bytes (or in a PEM block around
 * them) by walking DER type-length headers, then hashes them with SHA-256 to give the fingerprint
 * and the key pin. Only the outer structure is read: the fields before the key are skipped without
 * being interpreted. A certificate counts as valid only when that walk reaches a SEQUENCE in the
 * key's position.
 */
#include "ftp/servercertificate.h"

#include <QCryptographicHash>

namespace {

// Offsets into the DER bytes; end is one past the content.
struct Element
{
    int tag = 0;
    qsizetype start = 0;     // of the header
    qsizetype content = 0;
    qsizetype end = 0;
};

// One DER element at `at` that must end by `limit`. Only the short tags a certificate uses.
bool readElement(const QByteArray &der, qsizetype at, qsizetype limit, Element *out)
{
    // The header needs at least a tag byte and a length byte before limit.
    if (at < 0 || limit > der.size() || at + 2 > limit)
        return false;
    const int tag = uchar(der.at(at));
    // The low five bits all set mark a multi-byte tag, which is refused.
    if ((tag & 0x1f) == 0x1f)
        return false;
    const int first = uchar(der.at(at + 1));
    qsizetype pos = at + 2;
    qsizetype length = first;
    // Long form: the low bits give how many length bytes follow. For 0x82 0x01 0x2c the count is
    // 2, the length is 0x012c = 300, and the content starts at at + 4.
    if (first & 0x80) {
        const int bytes = first & 0x7f;
        // At most four length bytes keeps the shifted length within range.
        if (bytes == 0 || bytes > 4 || pos + bytes > limit)
            return false;
        length = 0;
        for (int i = 0; i < bytes; ++i)
            length = (length << 8) | uchar(der.at(pos + i));
        pos += bytes;
    }
    // The content must end by limit, so a nested element never runs past its parent.
    if (length < 0 || length > limit - pos)
        return false;
    *out = {tag, at, pos, pos + length};
    return true;
}

constexpr int kSequence = 0x30;

} // namespace

ServerCertificate ServerCertificate::fromPem(const QByteArray &pem)
{
    static const QByteArray begin("-----BEGIN CERTIFICATE-----");
    static const QByteArray end("-----END CERTIFICATE-----");
    const qsizetype from = pem.indexOf(begin);
    // Without a BEGIN marker, the bytes are taken as DER.
    if (from < 0)
        return fromDer(pem);
    const qsizetype to = pem.indexOf(end, from);
    if (to < 0)
        return {};
    const QByteArray body = pem.mid(from + begin.size(), to - from - begin.size());
    // simplified() turns line breaks into single spaces and replace() removes them, leaving the
    // base64 text contiguous.
    return fromDer(QByteArray::fromBase64(body.simplified().replace(' ', "")));
}

ServerCertificate ServerCertificate::fromDer(const QByteArray &der)
{
    // Certificate ::= SEQUENCE { tbsCertificate SEQUENCE { [0] version OPTIONAL, serial,
    // signature, issuer, validity, subject, subjectPublicKeyInfo, ... }, ... }
    Element certificate;
    Element tbs;
    if (!readElement(der, 0, der.size(), &certificate) || certificate.tag != kSequence
        || !readElement(der, certificate.content, certificate.end, &tbs) || tbs.tag != kSequence)
        return {};
    Element field;
    qsizetype at = tbs.content;
    if (!readElement(der, at, tbs.end, &field))
        return {};
    // A context tag [0] (0xa0) is the optional version. Without it, the first field is already the
    // serial and `at` stays put.
    if (field.tag == 0xa0)
        at = field.end; // the version
    // serial, signature, issuer, validity, subject, then the public key
    for (int skipped = 0; skipped < 5; ++skipped) {
        if (!readElement(der, at, tbs.end, &field))
            return {};
        at = field.end;
    }
    // The sixth field after the version has to be a SEQUENCE, or nothing is read.
    if (!readElement(der, at, tbs.end, &field) || field.tag != kSequence)
        return {};
    ServerCertificate result;
    // Bytes after the outer element are dropped, so the fingerprint covers the certificate alone.
    result.m_der = der.left(certificate.end);
    // Header included, because the pin hashes the complete encoded key structure.
    result.m_publicKey = der.mid(field.start, field.end - field.start);
    return result;
}

QString ServerCertificate::fingerprint() const
{
    return isValid() ? sha256Fingerprint(m_der) : QString();
}

QByteArray ServerCertificate::publicKeyPin() const
{
    if (!isValid())
        return {};
    return QCryptographicHash::hash(m_publicKey, QCryptographicHash::Sha256).toBase64();
}

QString sha256Fingerprint(const QByteArray &bytes)
{
    const QByteArray hash = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    // Upper-case hex with a colon between bytes: 0xab 0x0c gives "AB:0C".
    return QString::fromLatin1(hash.toHex(':').toUpper());
}
