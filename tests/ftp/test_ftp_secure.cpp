/*
 * Checks that CurlFtpTransport and FtpSession verify a server's identity before any user name or
 * password is sent, using real FTPS servers from FtpTestServer and SFTP servers from
 * SshTestServer. The Secure and SecureShell fixtures start a server, give a transport a
 * ServerTrustStore kept in the test's own temporary folder, and open the session handle that their
 * connect() reuses. Their window() builds an FtpSession over a separate transport that shares the
 * same trust files, as a second window would. ScopedFakeServices supplies the user's scripted
 * trust answers and records questions and messages. The server log is searched for USER, PASS or
 * "password" to prove that credentials never left the client.
 */
#include "ftp/curlftptransport.h"
#include "ftp/ftpsession.h"
#include "ftp/ftptestserver.h"
#include "ftp/servercertificate.h"
#include "sshtestserver.h"
#include "stallingserver.h"
#include "support/fakeservices.h"
#include "throwawayaccount.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using Kind = FtpTestServer::Kind;
using Handle = FtpTransport::Handle;
using Trust = Services::Trust;

namespace {

// Password passed to logins that are expected to fail; tests check it never shows up in a server
// log, an error text or a message.
const QString kPassword = QStringLiteral("Secr3tWord");

// Walks the current folder with findFirstFile/findNextFile and adds "/" to directory entries, so
// {"pub" dir, "incoming" dir} becomes {"incoming/", "pub/"} after sorting, whatever order the
// server sent. A zero find handle (nothing listed, or an error) gives an empty list and nothing to
// close.
QStringList names(CurlFtpTransport &transport, Handle connection)
{
    QStringList result;
    FtpFindData entry;
    const Handle find = transport.findFirstFile(connection, &entry);
    if (!find)
        return result;
    do {
        result << entry.fileName + (entry.attributes == FtpTransport::AttributeDirectory ? "/" : "");
    } while (transport.findNextFile(find, &entry));
    transport.closeHandle(find);
    result.sort();
    return result;
}

// True only if stat succeeds and the permission bits are exactly 0600; a missing file, or one with
// mode 0644, gives false.
bool onlyOwnerMayRead(const QString &file)
{
    struct stat status {};
    return ::stat(QFile::encodeName(file).constData(), &status) == 0 && (status.st_mode & 0777) == 0600;
}

// The user's trust files, in a folder of the test's own.
struct TrustFolder
{
    // Each call builds a new store over the same two paths, so stores made at different times, and
    // by different transports, read and write the same files.
    ServerTrustStore store() const
    {
        return ServerTrustStore(folder.filePath("ftps_certificates"), folder.filePath("sftp_known_hosts"));
    }
    // The trust files exist only once something is written to them, which lets tests use
    // QFileInfo::exists to show that nothing was kept.
    QTemporaryDir folder;
};

// FTPS fixture over vsftpd; the mode string picks the server's TLS behaviour ("tls", "implicit",
// "plain", "tls-expired"). Members are built in declaration order, so the trust folder exists
// before the constructor body calls trust.store().
struct Secure
{
    // The files are written before start() so the server serves them from its root. A failed start
    // is only recorded as an EXPECT failure, and later connects then fail. No CA file is set here,
    // so only the system's store vouches for certificates unless a test calls setTrustFiles.
    explicit Secure(const QString &mode)
        : server(Kind::Vsftpd, mode)
    {
        writeBytes(server.root() + "/pub/all256.bin", allByteValues(256));
        makeFolder(server.root() + "/incoming");
        EXPECT_TRUE(server.start()) << qPrintable(server.error());
        transport.setTrustStore(trust.store());
        session = transport.internetOpen(QString());
    }
    // The fourth login field is the passive flag, as in the transport tests. The password defaults
    // to empty. Returns 0 on failure, with the reason left in lastError()/lastErrorText().
    Handle connect(const QString &address, FtpProtocol protocol, const QString &password = QString())
    {
        return transport.internetConnect(session, {address, server.user(), password, true, protocol});
    }

    // An FTP window's session over a transport of its own, as a second window would have.
    std::unique_ptr<FtpSession> window(const QString &caFile = QString())
    {
        // The new transport is moved into the FtpSession, which then owns it. openSession must run
        // before connectServer is called on the result.
        auto own = std::make_unique<CurlFtpTransport>();
        own->setTrustStore(trust.store());
        own->setTrustFiles(caFile, QString());
        auto result = std::make_unique<FtpSession>(std::move(own));
        result->openSession(QString());
        return result;
    }
    // Login for a window: passive FTPS to the fixture's server, with the password defaulting to
    // empty.
    FtpTransport::Login login(const QString &password = QString()) const
    {
        return {server.address(), server.user(), password, true, FtpProtocol::Ftps};
    }
    // Every byte value down from /pub and back up into /incoming.
    void movesEveryByte(Handle connection)
    {
        // Uses ASSERT, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop the test when a
        // step fails. The upload is read back from the server's root on disk, not through the
        // transport.
        ASSERT_TRUE(transport.setCurrentDirectory(connection, "/pub"));
        const QString got = local.filePath("all256.bin");
        ASSERT_TRUE(transport.getFile(connection, "all256.bin", got, FtpTransport::TransferBinary))
            << qPrintable(transport.lastErrorText());
        EXPECT_EQ(readBytes(got), allByteValues(256));
        ASSERT_TRUE(transport.setCurrentDirectory(connection, "/incoming"));
        ASSERT_TRUE(transport.putFile(connection, got, "up.bin", FtpTransport::TransferBinary))
            << qPrintable(transport.lastErrorText());
        EXPECT_EQ(readBytes(server.root() + "/incoming/up.bin"), allByteValues(256));
    }

    // Declared first so it is destroyed last, after the transport that holds stores built on its
    // paths.
    TrustFolder trust;
    FtpTestServer server;
    CurlFtpTransport transport;
    Handle session = 0;
    QTemporaryDir local;
};

TEST(FtpSecure, ExplicitTlsListsAndMovesEveryByte)
{
    // Trusting the server's test CA lets the certificate verify, so this checks only the channel
    // and the transfers.
    Secure s(QStringLiteral("tls"));
    s.transport.setTrustFiles(s.server.caFile(), QString());
    const Handle connection = s.connect(s.server.address(), FtpProtocol::Ftps);
    ASSERT_NE(connection, 0u) << s.transport.lastError() << " " << qPrintable(s.transport.lastErrorText());
    EXPECT_EQ(names(s.transport, connection), QStringList({"incoming/", "pub/"}));

    ASSERT_NO_FATAL_FAILURE(s.movesEveryByte(connection));
    // Every command went over TLS: the server refuses anything else.
    EXPECT_TRUE(s.server.log().contains("AUTH")) << qPrintable(s.server.log());
}

TEST(FtpSecure, ImplicitTlsFromTheAddress)
{
    Secure s(QStringLiteral("implicit"));
    s.transport.setTrustFiles(s.server.caFile(), QString());
    // The prefix overrides the choice.
    const Handle connection = s.connect("ftps://" + s.server.address(), FtpProtocol::Ftp);
    ASSERT_NE(connection, 0u) << s.transport.lastError() << " " << qPrintable(s.transport.lastErrorText());
    EXPECT_EQ(names(s.transport, connection), QStringList({"incoming/", "pub/"}));
}

TEST(FtpSecure, ACertificateNobodyVouchesForIsRefusedBeforeTheLogin)
{
    // No trust files are set, so verification has only the system store to go on.
    Secure s(QStringLiteral("tls"));
    // The system's store knows nothing of the test's authority.
    EXPECT_EQ(s.connect(s.server.address(), FtpProtocol::Ftps, kPassword), 0u);
    EXPECT_EQ(s.transport.lastError(), FtpTransport::ErrorUntrustedServer);
    EXPECT_TRUE(s.transport.lastErrorText().contains(QStringLiteral("se nepodařilo ověřit")))
        << qPrintable(s.transport.lastErrorText());
    // What the server showed, read without logging in.
    const ServerIdentity shown = s.transport.untrustedServer();
    EXPECT_EQ(shown.kind, ServerIdentity::Kind::Certificate);
    EXPECT_FALSE(shown.changed);
    EXPECT_EQ(shown.subject, "CN = 127.0.0.1");
    EXPECT_EQ(shown.issuer, "CN = Test CA");
    EXPECT_FALSE(shown.validFrom.isEmpty());
    EXPECT_TRUE(shown.validTo.endsWith("UTC")) << qPrintable(shown.validTo);
    EXPECT_EQ(shown.problem, QStringLiteral("certifikát vydala autorita, kterou systém nezná"));
    // The fingerprint and public-key pin are computed independently from the server's PEM file, so
    // the values the transport captured are checked against the real certificate.
    const ServerCertificate real = ServerCertificate::fromPem(readBytes(s.server.certificateFile()));
    EXPECT_EQ(shown.fingerprint, real.fingerprint());
    EXPECT_EQ(shown.pin, real.publicKeyPin());
    const QString log = s.server.log();
    // vsftpd logs client commands in quotes, so a leading quote matches only a command the client
    // sent, not server text that names it.
    EXPECT_FALSE(log.contains("\"USER")) << qPrintable(log);
    EXPECT_FALSE(log.contains("\"PASS")) << qPrintable(log);
    EXPECT_FALSE(s.transport.lastErrorText().contains(kPassword));
}

TEST(FtpSecure, APlainOnlyServerIsRefusedWhenTlsIsAskedForAndHearsNoPassword)
{
    // A server that refuses AUTH must make the connect fail with ErrorSecureChannel instead of
    // carrying on in plain text.
    Secure s(QStringLiteral("plain"));
    EXPECT_EQ(s.connect(s.server.address(), FtpProtocol::Ftps, kPassword), 0u);
    EXPECT_EQ(s.transport.lastError(), FtpTransport::ErrorSecureChannel);
    EXPECT_TRUE(s.transport.lastErrorText().startsWith(QStringLiteral("Šifrované spojení")))
        << qPrintable(s.transport.lastErrorText());
    const QString log = s.server.log();
    EXPECT_TRUE(log.contains("AUTH")) << qPrintable(log);
    // The server's own answer names the commands; the client never sent them.
    EXPECT_FALSE(log.contains("\"USER")) << qPrintable(log);
    EXPECT_FALSE(log.contains("\"PASS")) << qPrintable(log);
    EXPECT_FALSE(log.contains(kPassword)) << qPrintable(log);
}

TEST(FtpSecure, ACertificateTrustedForTheConnectionMovesEveryByte)
{
    Secure s(QStringLiteral("tls"));
    // The first attempt is refused and leaves the shown identity in untrustedServer(). trustServer
    // with false trusts that identity for this transport only and writes nothing to the store.
    ASSERT_EQ(s.connect(s.server.address(), FtpProtocol::Ftps), 0u);
    ASSERT_TRUE(s.transport.trustServer(s.transport.untrustedServer(), false));
    const Handle connection = s.connect(s.server.address(), FtpProtocol::Ftps);
    ASSERT_NE(connection, 0u) << s.transport.lastError() << " " << qPrintable(s.transport.lastErrorText());
    ASSERT_NO_FATAL_FAILURE(s.movesEveryByte(connection));
    // Once is once: nothing was kept, and the next connection is refused again.
    EXPECT_FALSE(QFileInfo::exists(s.trust.store().certificatesFile()));
    EXPECT_EQ(s.connect(s.server.address(), FtpProtocol::Ftps), 0u);
    EXPECT_EQ(s.transport.lastError(), FtpTransport::ErrorUntrustedServer);
}

TEST(FtpSecure, ACertificateTrustedAlwaysIsAskedAboutOnce)
{
    Secure s(QStringLiteral("tls"));
    ScopedFakeServices fake;
    // The single scripted answer accepts the certificate and asks for it to be kept.
    fake->trustAnswers << Trust::Always;
    const auto first = s.window();
    first->connectServer(s.login());
    ASSERT_TRUE(first->isConnected()) << qPrintable(fake->messages.value(0).text);
    EXPECT_TRUE(first->hasNode(s.server.address() + "/pub"));
    ASSERT_EQ(fake->trustQuestions.size(), 1);
    const QString fingerprint = ServerCertificate::fromPem(readBytes(s.server.certificateFile())).fingerprint();
    EXPECT_TRUE(fake->trustQuestions[0].contains(fingerprint)) << qPrintable(fake->trustQuestions[0]);
    EXPECT_TRUE(fake->trustQuestions[0].contains("CN = Test CA"));

    // "Always" writes the fingerprint into the trust store's certificate file, readable by the
    // owner only.
    const QString kept = s.trust.store().certificatesFile();
    EXPECT_TRUE(QString::fromUtf8(readBytes(kept)).contains(fingerprint));
    EXPECT_TRUE(onlyOwnerMayRead(kept));

    // Another window, later: the kept trust answers, nobody is asked.
    const auto second = s.window();
    // The second window has a transport of its own, so it can connect without a question only by
    // reading the kept file.
    second->connectServer(s.login());
    EXPECT_TRUE(second->isConnected());
    EXPECT_EQ(fake->trustQuestions.size(), 1);
    EXPECT_TRUE(fake->messages.isEmpty()) << qPrintable(fake->messages.value(0).text);
}

TEST(FtpSecure, ACertificateRefusedHearsNoLoginAndSaysWhy)
{
    Secure s(QStringLiteral("tls"));
    ScopedFakeServices fake;
    // The user refuses, so the connect must stop after the handshake and before USER/PASS.
    fake->trustAnswers << Trust::Refuse;
    const auto window = s.window();
    window->connectServer(s.login(kPassword));
    EXPECT_FALSE(window->isConnected());
    EXPECT_EQ(fake->trustQuestions.size(), 1);
    ASSERT_EQ(fake->messages.size(), 1);
    // The message starts with the fixed "InternetConnect Chyba" prefix and error code, and must
    // not repeat the password.
    EXPECT_TRUE(fake->messages[0].text.startsWith("InternetConnect Chyba: 12045 ("))
        << qPrintable(fake->messages[0].text);
    EXPECT_FALSE(fake->messages[0].text.contains(kPassword));
    const QString log = s.server.log();
    EXPECT_FALSE(log.contains("\"USER")) << qPrintable(log);
    EXPECT_FALSE(log.contains("\"PASS")) << qPrintable(log);
    EXPECT_FALSE(QFileInfo::exists(s.trust.store().certificatesFile()));
}

TEST(FtpSecure, AChangedCertificateIsRefusedAsAPossibleAttackWithoutAQuestion)
{
    Secure s(QStringLiteral("tls"));
    // Trusted before with another key (the authority's, for want of an older certificate).
    const ServerCertificate older = ServerCertificate::fromPem(readBytes(s.server.caFile()));
    QString error;
    // The stored entry is keyed by host and port, so it applies to this server. Its fingerprint
    // and pin come from the CA certificate, so they cannot match the certificate the server now
    // presents.
    ASSERT_TRUE(s.trust.store().addCertificate(ServerTrustStore::certificateName("127.0.0.1", s.server.port()),
                                               older.fingerprint(), older.publicKeyPin(), &error));
    ScopedFakeServices fake;
    fake->trustAnswers << Trust::Always;
    // Even an authority that vouches for the new certificate does not override the trust
    // the user gave.
    const auto window = s.window(s.server.caFile());
    window->connectServer(s.login(kPassword));
    EXPECT_FALSE(window->isConnected());
    // A stored entry that no longer matches is refused outright: the scripted "Always" answer is
    // never used, because no question is asked.
    EXPECT_TRUE(fake->trustQuestions.isEmpty());
    ASSERT_EQ(fake->messages.size(), 1);
    const QString shown = fake->messages[0].text;
    EXPECT_TRUE(shown.contains(QStringLiteral("útok"))) << qPrintable(shown);
    // The message names the trust file holding the old entry and the new certificate's
    // fingerprint, so the user can find and check both.
    EXPECT_TRUE(shown.contains(s.trust.store().certificatesFile())) << qPrintable(shown);
    EXPECT_TRUE(shown.contains(ServerCertificate::fromPem(readBytes(s.server.certificateFile())).fingerprint()));
    const QString log = s.server.log();
    EXPECT_FALSE(log.contains("\"USER")) << qPrintable(log);
    EXPECT_FALSE(log.contains("\"PASS")) << qPrintable(log);
}

// SFTP fixture. The "user's" known_hosts file lives in its own temporary folder and is passed as
// the second trust file, separate from the program's own store in trust.
struct SecureShell
{
    SecureShell()
    {
        EXPECT_TRUE(server.start()) << qPrintable(server.error());
        transport.setTrustStore(trust.store());
        session = transport.internetOpen(QString());
        // Only the path is set here; the file is written by connect() or by the test.
        knownHosts = folder.filePath("known_hosts");
    }
    Handle connect(const QString &knownHostsText)
    {
        // Each call overwrites the file with the given text plus a newline, so an empty string
        // leaves a file that lists no hosts.
        writeBytes(knownHosts, knownHostsText.toUtf8() + '\n');
        transport.setTrustFiles(QString(), knownHosts);
        // The current user name, or "root" when USER is unset. Combined with kPassword, this login
        // is not expected to succeed, so these tests stop at the host key or at the password
        // check.
        const QString user = qEnvironmentVariable("USER", QStringLiteral("root"));
        return transport.internetConnect(session, {server.address(), user, kPassword, true, FtpProtocol::Sftp});
    }

    // Like Secure::window, but hands the transport the user's known_hosts file instead of a CA
    // file.
    std::unique_ptr<FtpSession> window()
    {
        auto own = std::make_unique<CurlFtpTransport>();
        own->setTrustStore(trust.store());
        own->setTrustFiles(QString(), knownHosts);
        auto result = std::make_unique<FtpSession>(std::move(own));
        result->openSession(QString());
        return result;
    }
    QString hostKeyFingerprint() const
    {
        // A known_hosts line has the fields host, key type and base64 key. section(' ', 2, 2)
        // takes the third field, and it is decoded to the key blob before fingerprinting.
        return sshKeyFingerprint(QByteArray::fromBase64(server.knownHostsLine().section(' ', 2, 2).toLatin1()));
    }

    TrustFolder trust;
    SshTestServer server;
    CurlFtpTransport transport;
    Handle session = 0;
    QTemporaryDir folder;
    QString knownHosts;
};

TEST(FtpSecure, AnUnknownHostKeyIsRefusedBeforeThePassword)
{
    SecureShell s;
    // An empty known_hosts file means the host is unknown. The log shows no "password" entry, so
    // password authentication was never tried.
    EXPECT_EQ(s.connect(QString()), 0u);
    EXPECT_EQ(s.transport.lastError(), FtpTransport::ErrorUntrustedServer);
    EXPECT_TRUE(s.transport.lastErrorText().contains(QStringLiteral("není mezi známými")))
        << qPrintable(s.transport.lastErrorText());
    EXPECT_FALSE(s.server.log().contains("password")) << qPrintable(s.server.log());
}

TEST(FtpSecure, AChangedHostKeyIsRefusedAsAPossibleAttack)
{
    SecureShell s;
    // otherKnownHostsLine lists this host with a different key, so the key the server shows
    // conflicts with the one on record.
    EXPECT_EQ(s.connect(s.server.otherKnownHostsLine()), 0u);
    EXPECT_EQ(s.transport.lastError(), FtpTransport::ErrorUntrustedServer);
    EXPECT_TRUE(s.transport.lastErrorText().contains(QStringLiteral("útok")))
        << qPrintable(s.transport.lastErrorText());
    EXPECT_FALSE(s.server.log().contains("password")) << qPrintable(s.server.log());
}

TEST(FtpSecure, AKnownHostWithAWrongPasswordRefusesTheLogin)
{
    SecureShell s;
    // The host key matches, so the refusal comes from the password check on the server, after the
    // encrypted channel is set up.
    EXPECT_EQ(s.connect(s.server.knownHostsLine()), 0u);
    EXPECT_EQ(s.transport.lastError(), FtpTransport::ErrorLoginFailed)
        << qPrintable(s.transport.lastErrorText());
    EXPECT_TRUE(s.transport.lastErrorText().startsWith(QStringLiteral("Server odmítl")));
    EXPECT_FALSE(s.transport.lastErrorText().contains(kPassword));
    // The password was tried, over the encrypted channel.
    EXPECT_TRUE(s.server.log().contains("Failed password")) << qPrintable(s.server.log());
}

} // namespace

namespace {

TEST(FtpSecure, AnUnknownHostKeyRefusedHearsNoPassword)
{
    SecureShell s;
    // The user's file is emptied, so the key is unknown and the window must ask.
    writeBytes(s.knownHosts, QByteArray());
    ScopedFakeServices fake;
    fake->trustAnswers << Trust::Refuse;
    const auto window = s.window();
    // The login user "nobody" is never reached: refusing the key ends the connect before
    // authentication.
    window->connectServer({s.server.address(), QStringLiteral("nobody"), kPassword, true, FtpProtocol::Sftp});
    EXPECT_FALSE(window->isConnected());
    ASSERT_EQ(fake->trustQuestions.size(), 1);
    EXPECT_TRUE(fake->trustQuestions[0].contains(s.hostKeyFingerprint())) << qPrintable(fake->trustQuestions[0]);
    ASSERT_EQ(fake->messages.size(), 1);
    EXPECT_TRUE(fake->messages[0].text.startsWith("InternetConnect Chyba: 12045 ("));
    EXPECT_FALSE(fake->messages[0].text.contains(kPassword));
    EXPECT_FALSE(s.server.log().contains("password")) << qPrintable(s.server.log());
    // A refused key must not create the program's own known-hosts file.
    EXPECT_FALSE(QFileInfo::exists(s.trust.store().knownHostsFile()));
}

TEST(FtpSecure, AHostKeyChangedSinceTheProgramTrustedItIsRefusedWithoutAQuestion)
{
    SecureShell s;
    writeBytes(s.knownHosts, QByteArray());
    // The program's own store, not the user's file, holds a different key for this host; that
    // conflict alone must cause the refusal.
    writeBytes(s.trust.store().knownHostsFile(), s.server.otherKnownHostsLine().toUtf8() + '\n');
    ScopedFakeServices fake;
    fake->trustAnswers << Trust::Always;
    const auto window = s.window();
    window->connectServer({s.server.address(), QStringLiteral("nobody"), kPassword, true, FtpProtocol::Sftp});
    EXPECT_FALSE(window->isConnected());
    EXPECT_TRUE(fake->trustQuestions.isEmpty());
    ASSERT_EQ(fake->messages.size(), 1);
    EXPECT_TRUE(fake->messages[0].text.contains(QStringLiteral("útok"))) << qPrintable(fake->messages[0].text);
    EXPECT_TRUE(fake->messages[0].text.contains(s.hostKeyFingerprint()));
    EXPECT_TRUE(fake->messages[0].text.contains(s.trust.store().knownHostsFile()));
    EXPECT_FALSE(s.server.log().contains("password")) << qPrintable(s.server.log());
}

TEST(FtpSecure, AHostKeyTrustedAlwaysLogsInMovesEveryByteAndIsAskedAboutOnce)
{
    // The account is created for the test, so a real password login can succeed.
    if (!ThrowAwayAccount::possible())
        GTEST_SKIP() << "an SSH login needs a real account, and only root can make a throw-away one";
    ThrowAwayAccount account;
    ASSERT_TRUE(account.create()) << qPrintable(account.error());
    writeBytes(account.home() + "/pub/all256.bin", allByteValues(256));
    SecureShell s;
    writeBytes(s.knownHosts, QByteArray());
    QTemporaryDir local;
    const FtpTransport::Login login{s.server.address(), account.user(), account.password(), true, FtpProtocol::Sftp};

    ScopedFakeServices fake;
    fake->trustAnswers << Trust::Always;
    const auto first = s.window();
    first->connectServer(login);
    ASSERT_TRUE(first->isConnected()) << qPrintable(fake->messages.value(0).text) << qPrintable(s.server.log());
    ASSERT_EQ(fake->trustQuestions.size(), 1);
    EXPECT_TRUE(fake->trustQuestions[0].contains(s.hostKeyFingerprint()));
    const QString server = s.server.address();
    ASSERT_TRUE(first->hasNode(server + "/pub"));
    // Opening /pub lists it; only then does the node for the file exist.
    first->toggleNode(server + "/pub");
    ASSERT_TRUE(first->hasNode(server + "/pub/all256.bin"));
    first->getFile(server + "/pub/all256.bin", local.path());
    EXPECT_EQ(readBytes(local.filePath("all256.bin")), allByteValues(256));
    // Uploads to the server node, i.e. the login folder, which for this account is its home
    // folder, where the file is then read.
    first->putFile(server, local.path(), "all256.bin");
    EXPECT_EQ(readBytes(account.home() + "/all256.bin"), allByteValues(256));
    EXPECT_TRUE(fake->messages.isEmpty()) << qPrintable(fake->messages.value(0).text);

    const QString kept = s.trust.store().knownHostsFile();
    // The kept line carries the host key's base64 field, the same value the server's own
    // known_hosts line has.
    EXPECT_TRUE(QString::fromUtf8(readBytes(kept)).contains(s.server.knownHostsLine().section(' ', 2, 2)));
    EXPECT_TRUE(onlyOwnerMayRead(kept));
    // The password went to the server and nowhere else.
    EXPECT_FALSE(QString::fromUtf8(readBytes(kept)).contains(account.password()));
    EXPECT_FALSE(s.server.log().contains(account.password()));

    // A second window with its own transport finds the key in the program's store and asks
    // nothing.
    const auto second = s.window();
    second->connectServer(login);
    EXPECT_TRUE(second->isConnected());
    EXPECT_EQ(fake->trustQuestions.size(), 1);
}

TEST(FtpSecure, AHostKeyTheUserAlreadyTrustsLogsInWithoutAQuestion)
{
    if (!ThrowAwayAccount::possible())
        GTEST_SKIP() << "an SSH login needs a real account, and only root can make a throw-away one";
    ThrowAwayAccount account;
    ASSERT_TRUE(account.create()) << qPrintable(account.error());
    SecureShell s;
    // The user's file already lists the real key, so no trust question arises and the store is not
    // needed.
    writeBytes(s.knownHosts, s.server.knownHostsLine().toUtf8() + '\n');
    ScopedFakeServices fake;
    const auto window = s.window();
    window->connectServer({s.server.address(), account.user(), account.password(), true, FtpProtocol::Sftp});
    EXPECT_TRUE(window->isConnected()) << qPrintable(fake->messages.value(0).text);
    EXPECT_TRUE(fake->trustQuestions.isEmpty());
    // The user's own file is read, never written.
    EXPECT_EQ(readBytes(s.knownHosts), s.server.knownHostsLine().toUtf8() + '\n');
}

} // namespace

namespace {

TEST(FtpSecureErrors, AWrongFtpsPasswordIsToldInCzech)
{
    Secure s(QStringLiteral("tls"));
    s.transport.setTrustFiles(s.server.caFile(), QString());
    // vsftpd serves anonymous logins only: any other user is refused after TLS.
    EXPECT_EQ(s.transport.internetConnect(s.session, {s.server.address(), "bob", kPassword, true, FtpProtocol::Ftps}),
              0u);
    EXPECT_EQ(s.transport.lastError(), FtpTransport::ErrorLoginFailed);
    const QString text = s.transport.lastErrorText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Server odmítl uživatelské jméno nebo heslo: 530 "))) << qPrintable(text);
    EXPECT_FALSE(text.contains(kPassword));
}

TEST(FtpSecureErrors, ACertificateExpiredAndFromAnUnknownAuthorityNamesBoth)
{
    // In "tls-expired" mode the certificate is both expired and issued by the test CA, which
    // nothing here trusts yet.
    Secure s(QStringLiteral("tls-expired"));
    EXPECT_EQ(s.connect(s.server.address(), FtpProtocol::Ftps, kPassword), 0u);
    EXPECT_EQ(s.transport.lastError(), FtpTransport::ErrorUntrustedServer);
    const ServerIdentity shown = s.transport.untrustedServer();
    // Problems are joined with "; " in a fixed order: the unknown authority first, then the
    // expiry.
    EXPECT_EQ(shown.problem, QStringLiteral("certifikát vydala autorita, kterou systém nezná; platnost certifikátu skončila"));
    EXPECT_TRUE(s.transport.lastErrorText().contains(shown.problem)) << qPrintable(s.transport.lastErrorText());
    // Trusted with its CA, only the expiry is left to tell.
    CurlFtpTransport known;
    known.setTrustStore(s.trust.store());
    known.setTrustFiles(s.server.caFile(), QString());
    EXPECT_EQ(known.internetConnect(known.internetOpen(QString()), s.login()), 0u);
    EXPECT_EQ(known.untrustedServer().problem, QStringLiteral("platnost certifikátu skončila"));
}

TEST(FtpSecureErrors, AServerThatStallsTimesOutInCzech)
{
    // The server accepts the control connection and then stalls, so only the timeout can end the
    // connect.
    StallingServer server(StallingServer::Stall::Control);
    ASSERT_TRUE(server.start()) << qPrintable(server.error());
    CurlFtpTransport transport;
    transport.setTimeouts(1, 1);
    EXPECT_EQ(transport.internetConnect(transport.internetOpen(QString()),
                                        {server.address(), "someone", kPassword, true, FtpProtocol::Ftps}),
              0u);
    EXPECT_EQ(transport.lastError(), FtpTransport::ErrorTimeout) << qPrintable(transport.lastErrorText());
    EXPECT_TRUE(transport.lastErrorText().startsWith(QStringLiteral("Server neodpověděl v časovém limitu")))
        << qPrintable(transport.lastErrorText());
}

TEST(FtpSecureErrors, AChangedKeyInAHashedKnownHostsFileIsRemovedAsAdvised)
{
    SecureShell s;
    // The conflicting key line is written, then hashed by ssh-keygen -H, which hides the host
    // name; a hashed line starts with "|1|".
    writeBytes(s.knownHosts, s.server.otherKnownHostsLine().toUtf8() + '\n');
    QProcess hash;
    hash.start("ssh-keygen", {"-H", "-f", s.knownHosts});
    ASSERT_TRUE(hash.waitForFinished(30000) && hash.exitCode() == 0) << hash.readAllStandardError().constData();
    const QByteArray hashed = readBytes(s.knownHosts);
    ASSERT_TRUE(hashed.startsWith("|1|")) << hashed.constData();

    s.transport.setTrustFiles(QString(), s.knownHosts);
    const QString user = qEnvironmentVariable("USER", QStringLiteral("root"));
    EXPECT_EQ(s.transport.internetConnect(s.session, {s.server.address(), user, kPassword, true, FtpProtocol::Sftp}),
              0u);
    EXPECT_EQ(s.transport.lastError(), FtpTransport::ErrorUntrustedServer);
    const QString text = s.transport.lastErrorText();
    const QString port = s.server.address().section(':', 1);
    // The advised command names the host in OpenSSH's bracketed host:port form and the user's
    // file, quoted for the shell.
    const QString command = QStringLiteral("ssh-keygen -R '[127.0.0.1]:%1' -f '%2'").arg(port, s.knownHosts);
    ASSERT_TRUE(text.contains(command)) << qPrintable(text);

    // What the message advises really finds the hashed line.
    QProcess remove;
    // Running the exact advised text through a shell proves that it both parses and finds the
    // hashed entry; afterwards only whitespace may remain.
    remove.start("/bin/sh", {"-c", command});
    ASSERT_TRUE(remove.waitForFinished(30000) && remove.exitCode() == 0) << remove.readAllStandardError().constData();
    EXPECT_TRUE(readBytes(s.knownHosts).trimmed().isEmpty()) << readBytes(s.knownHosts).constData();
}

TEST(FtpSecureErrors, AnSftpTransferCutOffSaysTheConnectionBroke)
{
    if (!ThrowAwayAccount::possible())
        GTEST_SKIP() << "an SSH login needs a real account, and only root can make a throw-away one";
    ThrowAwayAccount account;
    ASSERT_TRUE(account.create()) << qPrintable(account.error());
    // A large file, so the transfer is still running when the first progress report arrives.
    writeBytes(account.home() + "/big.bin", allByteValues(4096 * 32)); // 32 MiB
    SecureShell s;
    writeBytes(s.knownHosts, s.server.knownHostsLine().toUtf8() + '\n');
    s.transport.setTrustFiles(QString(), s.knownHosts);
    const Handle logged = s.transport.internetConnect(
        s.session, {s.server.address(), account.user(), account.password(), true, FtpProtocol::Sftp});
    ASSERT_NE(logged, 0u) << qPrintable(s.transport.lastErrorText());
    bool dropped = false;
    // On the first report with bytes received, the server's sessions are dropped once. The
    // callback keeps returning true, so the failure comes from the broken connection, not from a
    // cancel.
    s.transport.setProgress([&](qint64 done, qint64) {
        if (done > 0 && !dropped) {
            s.server.dropSessions();
            dropped = true;
        }
        return true;
    });
    QTemporaryDir local;
    EXPECT_FALSE(s.transport.getFile(logged, "big.bin", local.filePath("big.bin"), FtpTransport::TransferBinary));
    EXPECT_TRUE(dropped);
    EXPECT_EQ(s.transport.lastError(), FtpTransport::ErrorConnectionAborted) << qPrintable(s.transport.lastErrorText());
    EXPECT_TRUE(s.transport.lastErrorText().startsWith(QStringLiteral("Spojení se serverem se přerušilo")))
        << qPrintable(s.transport.lastErrorText());
    // The partly received file must not be left behind.
    EXPECT_FALSE(QFileInfo::exists(local.filePath("big.bin")));
}

} // namespace
