/*
 * Checks how server identities are read, stored and described, comparing results with the openssl
 * and ssh-keygen command-line tools. run() returns a tool's standard output, and MadeCertificate
 * builds a fresh self-signed certificate in a temporary folder, so each test works on new key
 * material. The ServerCertificate tests parse PEM and DER and must match the tool's SHA-256
 * fingerprint and public-key pin, or reject damaged bytes. The ServerTrustStore tests cover
 * certificate pins keyed by host and port, a known_hosts-style file of SSH host keys, and where
 * both files live under the program folder. The last test checks the texts built from a
 * ServerIdentity.
 */
#include "settings/programfolder.h"
#include "ftp/servercertificate.h"
#include "ftp/serveridentity.h"
#include "ftp/servertruststore.h"
#include "ftp/ftptestserver.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Waits up to 30 seconds and returns only standard output. Exit code and start failure are not
// checked, so a missing tool yields empty output, and the test that compares that output then
// fails.
QByteArray run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return process.readAllStandardOutput();
}

// The constructor writes an unencrypted (-nodes) RSA key and a self-signed certificate for
// example.test into dir. The QTemporaryDir deletes both files when the object goes away.
struct MadeCertificate
{
    MadeCertificate()
    {
        pem = dir.filePath("cert.pem");
        run("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                        "/CN=example.test", "-keyout", dir.filePath("key.pem"), "-out", pem});
    }
    // What openssl itself says, to compare with.
    QString fingerprint()
    {
        const QByteArray line = run("openssl", {"x509", "-in", pem, "-noout", "-fingerprint", "-sha256"});
        // Keeps everything after the first '=' in openssl's output line and trims the trailing
        // newline, leaving the colon-separated hex that the certificate's fingerprint must equal.
        return QString::fromLatin1(line.mid(line.indexOf('=') + 1)).trimmed();
    }
    // The pin is the base64 of the SHA-256 of the DER public key. It takes two openssl steps
    // because x509 -pubkey prints PEM. The PEM goes through a file because run() feeds nothing to
    // standard input.
    QByteArray pin()
    {
        // openssl x509 -pubkey | openssl pkey -pubin -outform der | sha256 | base64
        const QByteArray publicPem = run("openssl", {"x509", "-in", pem, "-noout", "-pubkey"});
        writeBytes(dir.filePath("pub.pem"), publicPem);
        const QByteArray der = run("openssl", {"pkey", "-pubin", "-in", dir.filePath("pub.pem"), "-outform", "der"});
        return QCryptographicHash::hash(der, QCryptographicHash::Sha256).toBase64();
    }

    QTemporaryDir dir;
    QString pem;
};

TEST(ServerCertificate, FingerprintAndPinAreWhatOpensslSays)
{
    MadeCertificate made;
    const ServerCertificate certificate = ServerCertificate::fromPem(readBytes(made.pem));
    ASSERT_TRUE(certificate.isValid());
    EXPECT_EQ(certificate.fingerprint(), made.fingerprint());
    EXPECT_EQ(certificate.publicKeyPin(), made.pin());
}

TEST(ServerCertificate, BytesThatAreNoCertificateAreRefusedWithoutHarm)
{
    MadeCertificate made;
    const QByteArray pem = readBytes(made.pem);
    // Recovers the DER by hand: the base64 between the end of the BEGIN line and the END marker.
    // fromBase64's default mode skips the embedded newlines. The assert that follows makes sure
    // the cuts below start from a certificate that parses.
    const QByteArray der = QByteArray::fromBase64(
        pem.mid(pem.indexOf('\n') + 1, pem.indexOf("-----END") - pem.indexOf('\n') - 1));
    ASSERT_TRUE(ServerCertificate::fromDer(der).isValid());

    // Every entry must come back invalid: empty input, a lone byte, broken length headers, PEM
    // wrappers around bad or cut-off base64, and half or a 40-byte prefix of the real DER.
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("\x30"),
        QByteArray("\x30\x84\xff\xff\xff\xff", 6),          // a length past the end
        QByteArray("\x30\x80\x00\x00", 4),                  // indefinite length
        QByteArray("\x30\x03\x30\x01\x02", 5),              // too few fields
        QByteArray("-----BEGIN CERTIFICATE-----\n!!!\n-----END CERTIFICATE-----"),
        QByteArray("-----BEGIN CERTIFICATE-----\nMIIB"),
        der.left(der.size() / 2),
        der.left(40),
    };
    // The hex dump in the failure message identifies which case was wrongly accepted.
    for (const QByteArray &bytes : cases)
        EXPECT_FALSE(ServerCertificate::fromPem(bytes).isValid()) << bytes.toHex().constData();
    // Every cut of a real certificate is read or refused, never past its end.
    for (int cut = 0; cut < der.size(); cut += 7)
        (void)ServerCertificate::fromDer(der.left(cut)).fingerprint();
}

TEST(ServerTrustStore, CertificatesAreKeptByServerAndPort)
{
    QTemporaryDir dir;
    // The folder c does not exist yet, so the store must create it for the add below to succeed.
    ServerTrustStore store(dir.filePath("c/certs"), dir.filePath("c/hosts"));
    // The name is the lowercased host, a colon and the port. The IPv6 literal is bracketed so the
    // colon before the port stays unambiguous.
    const QString name = ServerTrustStore::certificateName("Ftp.Example.test", 21);
    EXPECT_EQ(name, "ftp.example.test:21");
    EXPECT_EQ(ServerTrustStore::certificateName("::1", 990), "[::1]:990");
    EXPECT_TRUE(store.certificatePin(name).isEmpty());

    QString error;
    // The fingerprint and pin values are arbitrary strings. The test only requires that the pin
    // comes back exactly as stored.
    ASSERT_TRUE(store.addCertificate(name, "AB:CD", "cGlu", &error)) << qPrintable(error);
    ASSERT_TRUE(store.addCertificate("other:990", "EF:01", "b3RoZXI=", &error));
    EXPECT_EQ(store.certificatePin(name), "cGlu");
    EXPECT_EQ(store.certificatePin("other:990"), "b3RoZXI=");
    // Lookup is by the exact name, so the same host on another port has no pin.
    EXPECT_TRUE(store.certificatePin("ftp.example.test:990").isEmpty());

    // The user's own file: readable and writable by the user alone.
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(store.certificatesFile()).constData(), &status), 0);
    // Only the permission bits are compared. 0600 is read and write for the owner and nothing for
    // group or others.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST(ServerTrustStore, HostKeysAreUnknownTrustedOrChanged)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("known_hosts");
    // Key blobs in SSH wire form: a four-byte length 11 before the type name and a length 32
    // before the 32 key bytes. The two keys differ only in their filler byte, so the type matches
    // and the key does not.
    const QByteArray key = QByteArray("\0\0\0\x0bssh-ed25519\0\0\0\x20", 19) + QByteArray(32, 'k');
    const QByteArray other = QByteArray("\0\0\0\x0bssh-ed25519\0\0\0\x20", 19) + QByteArray(32, 'o');
    // The file mixes a comment, a blank line, one line naming two hosts (one with a bracketed
    // non-default port) and a @revoked line.
    writeBytes(file, "# a comment\n\nfirst.test,[second.test]:2222 ssh-ed25519 " + key.toBase64()
                         + "\n@revoked third.test ssh-ed25519 " + key.toBase64() + "\n");
    ServerTrustStore store(dir.filePath("certs"), file);

    EXPECT_EQ(sshKeyType(key), "ssh-ed25519");
    EXPECT_EQ(ServerTrustStore::hostKeyName("First.test", 22), "first.test");
    EXPECT_EQ(ServerTrustStore::hostKeyName("second.test", 2222), "[second.test]:2222");

    using V = ServerTrustStore::Verdict;
    EXPECT_EQ(store.hostKey("first.test", key), V::Trusted);
    EXPECT_EQ(store.hostKey("[second.test]:2222", key), V::Trusted);
    // Only the bracketed port form of second.test is listed, so the bare name is unknown. The
    // @revoked host also counts as Unknown, not Trusted. A different key for a listed name gives
    // Changed.
    EXPECT_EQ(store.hostKey("second.test", key), V::Unknown);
    EXPECT_EQ(store.hostKey("third.test", key), V::Unknown);
    EXPECT_EQ(store.hostKey("first.test", other), V::Changed);

    QString error;
    // Adding appends an entry. The last check shows the existing lines survive the rewrite.
    ASSERT_TRUE(store.addHostKey("[new.test]:2022", other, &error)) << qPrintable(error);
    EXPECT_EQ(store.hostKey("[new.test]:2022", other), V::Trusted);
    EXPECT_EQ(store.hostKey("first.test", key), V::Trusted) << "the old lines stay";
}

TEST(ServerTrustStore, SshFingerprintIsWhatSshKeygenShows)
{
    QTemporaryDir dir;
    const QString keyFile = dir.filePath("key");
    // Makes a fresh ed25519 key quietly with an empty passphrase. The .pub file holds type, base64
    // blob and comment separated by spaces.
    run("ssh-keygen", {"-q", "-t", "ed25519", "-N", "", "-f", keyFile});
    const QList<QByteArray> parts = readBytes(keyFile + ".pub").split(' ');
    ASSERT_GE(parts.size(), 2);
    const QByteArray blob = QByteArray::fromBase64(parts[1]);
    const QByteArray shown = run("ssh-keygen", {"-l", "-E", "sha256", "-f", keyFile + ".pub"});
    // "256 SHA256:xxxx comment (ED25519)"
    EXPECT_EQ(sshKeyFingerprint(blob), QString::fromLatin1(shown.split(' ').value(1)));
    EXPECT_EQ(sshKeyType(blob), "ssh-ed25519");
    // The leading four bytes give a length far beyond the data, so no type can be read and the
    // result must be empty.
    EXPECT_TRUE(sshKeyType(QByteArray("\xff\xff\xff\xff", 4)).isEmpty());
}

// setRoot changes process-wide state, so the test resets it at the end to keep the temporary
// folder away from later tests.
TEST(ServerTrustStore, TheUsersFilesAreFoundThroughTheProgramFolder)
{
    QTemporaryDir dir;
    ProgramFolder::setRoot(dir.path());
    const ServerTrustStore store = ServerTrustStore::forUser();
    // The certificate file must sit directly in the root folder. Its directory is compared with
    // the root as absolute paths.
    EXPECT_EQ(QFileInfo(store.certificatesFile()).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    EXPECT_NE(store.certificatesFile(), store.knownHostsFile());
    ProgramFolder::setRoot(QString());
}

// Builds a certificate identity, a host-key identity and a changed copy of the key. The texts are
// then checked by substring, so the wording around the server name, fields and fingerprint can
// change freely.
TEST(ServerIdentityText, TheQuestionAndTheRefusalSayWhatTheServerShowed)
{
    ServerIdentity certificate;
    certificate.kind = ServerIdentity::Kind::Certificate;
    certificate.server = "ftp.example.test";
    certificate.storeName = "ftp.example.test:21";
    // certificateProblem maps the library's error text to a phrase for the user. The final check
    // shows that unrecognized text is returned unchanged.
    certificate.problem = ServerIdentityText::certificateProblem("SSL certificate problem: self-signed certificate");
    certificate.subject = "CN = ftp.example.test";
    certificate.issuer = "CN = ftp.example.test";
    certificate.validFrom = "1.1.2026";
    certificate.validTo = "1.1.2027";
    certificate.fingerprint = "AB:CD:EF";
    ServerIdentity key;
    key.kind = ServerIdentity::Kind::HostKey;
    key.server = "sftp.example.test";
    key.storeName = "sftp.example.test";
    key.keyType = "ssh-ed25519";
    key.fingerprint = "SHA256:abc";
    ServerIdentity changedKey = key;
    changedKey.changed = true;
    // The refusal must name this file, checked through its file name below, so the user knows
    // which line to remove.
    changedKey.trustFile = "/home/u/.config/lantora-web/sftp_known_hosts";

    EXPECT_EQ(certificate.problem, QStringLiteral("server si certifikát podepsal sám"));
    const QString question = ServerIdentityText::question(certificate);
    for (const char *part : {"ftp.example.test", "podepsal sám", "Vydán pro: CN = ftp.example.test",
                             "Vydavatel: CN = ftp.example.test", "od 1.1.2026 do 1.1.2027",
                             "Otisk SHA-256: AB:CD:EF", "certifikátu důvěřovat?"})
        EXPECT_TRUE(question.contains(QString::fromUtf8(part))) << part << "\n" << qPrintable(question);
    const QString keyQuestion = ServerIdentityText::question(key);
    for (const char *part : {"sftp.example.test", "ssh-ed25519", "SHA256:abc", "klíči důvěřovat?"})
        EXPECT_TRUE(keyQuestion.contains(QString::fromUtf8(part))) << part;
    const QString warning = ServerIdentityText::refusal(changedKey);
    for (const char *part : {"útok", "SHA256:abc", "sftp_known_hosts", "odstraňte řádek"})
        EXPECT_TRUE(warning.contains(QString::fromUtf8(part))) << part;
    EXPECT_EQ(ServerIdentityText::certificateProblem("something new"), "something new");
}

} // namespace
