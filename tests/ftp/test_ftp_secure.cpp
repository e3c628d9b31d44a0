#include "ftp/curlftptransport.h"
#include "ftp/ftptestserver.h"
#include "sshtestserver.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using Kind = FtpTestServer::Kind;
using Handle = FtpTransport::Handle;

namespace {

const QString kPassword = QStringLiteral("Secr3tWord");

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

struct Secure
{
    explicit Secure(const QString &mode)
        : server(Kind::Vsftpd, mode)
    {
        writeBytes(server.root() + "/pub/all256.bin", allByteValues(256));
        makeFolder(server.root() + "/incoming");
        EXPECT_TRUE(server.start()) << qPrintable(server.error());
        session = transport.internetOpen(QString());
    }
    Handle connect(const QString &address, FtpProtocol protocol, const QString &password = QString())
    {
        return transport.internetConnect(session, {address, server.user(), password, true, protocol});
    }

    FtpTestServer server;
    CurlFtpTransport transport;
    Handle session = 0;
    QTemporaryDir local;
};

TEST(FtpSecure, ExplicitTlsListsAndMovesEveryByte)
{
    Secure s(QStringLiteral("tls"));
    s.transport.setTrustFiles(s.server.caFile(), QString());
    const Handle connection = s.connect(s.server.address(), FtpProtocol::Ftps);
    ASSERT_NE(connection, 0u) << s.transport.lastError() << " " << qPrintable(s.transport.lastErrorText());
    EXPECT_EQ(names(s.transport, connection), QStringList({"incoming/", "pub/"}));

    ASSERT_TRUE(s.transport.setCurrentDirectory(connection, "/pub"));
    const QString got = s.local.filePath("all256.bin");
    ASSERT_TRUE(s.transport.getFile(connection, "all256.bin", got, FtpTransport::TransferBinary))
        << qPrintable(s.transport.lastErrorText());
    EXPECT_EQ(readBytes(got), allByteValues(256));

    ASSERT_TRUE(s.transport.setCurrentDirectory(connection, "/incoming"));
    ASSERT_TRUE(s.transport.putFile(connection, got, "up.bin", FtpTransport::TransferBinary))
        << qPrintable(s.transport.lastErrorText());
    EXPECT_EQ(readBytes(s.server.root() + "/incoming/up.bin"), allByteValues(256));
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
    Secure s(QStringLiteral("tls"));
    // The system's store knows nothing of the test's authority.
    EXPECT_EQ(s.connect(s.server.address(), FtpProtocol::Ftps, kPassword), 0u);
    EXPECT_EQ(s.transport.lastError(), FtpTransport::ErrorUntrustedServer);
    EXPECT_TRUE(s.transport.lastErrorText().startsWith("Server se neprokázal"))
        << qPrintable(s.transport.lastErrorText());
    const QString log = s.server.log();
    EXPECT_FALSE(log.contains("\"USER")) << qPrintable(log);
    EXPECT_FALSE(log.contains("\"PASS")) << qPrintable(log);
    EXPECT_FALSE(s.transport.lastErrorText().contains(kPassword));
}

TEST(FtpSecure, APlainOnlyServerIsRefusedWhenTlsIsAskedForAndHearsNoPassword)
{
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

struct SecureShell
{
    SecureShell()
    {
        EXPECT_TRUE(server.start()) << qPrintable(server.error());
        session = transport.internetOpen(QString());
        knownHosts = folder.filePath("known_hosts");
    }
    Handle connect(const QString &knownHostsText)
    {
        writeBytes(knownHosts, knownHostsText.toUtf8() + '\n');
        transport.setTrustFiles(QString(), knownHosts);
        const QString user = qEnvironmentVariable("USER", QStringLiteral("root"));
        return transport.internetConnect(session, {server.address(), user, kPassword, true, FtpProtocol::Sftp});
    }

    SshTestServer server;
    CurlFtpTransport transport;
    Handle session = 0;
    QTemporaryDir folder;
    QString knownHosts;
};

TEST(FtpSecure, AnUnknownHostKeyIsRefusedBeforeThePassword)
{
    SecureShell s;
    EXPECT_EQ(s.connect(QString()), 0u);
    EXPECT_EQ(s.transport.lastError(), FtpTransport::ErrorUntrustedServer);
    EXPECT_TRUE(s.transport.lastErrorText().contains(QStringLiteral("není mezi známými")))
        << qPrintable(s.transport.lastErrorText());
    EXPECT_FALSE(s.server.log().contains("password")) << qPrintable(s.server.log());
}

TEST(FtpSecure, AChangedHostKeyIsRefusedAsAPossibleAttack)
{
    SecureShell s;
    EXPECT_EQ(s.connect(s.server.otherKnownHostsLine()), 0u);
    EXPECT_EQ(s.transport.lastError(), FtpTransport::ErrorUntrustedServer);
    EXPECT_TRUE(s.transport.lastErrorText().contains(QStringLiteral("útok")))
        << qPrintable(s.transport.lastErrorText());
    EXPECT_FALSE(s.server.log().contains("password")) << qPrintable(s.server.log());
}

TEST(FtpSecure, AKnownHostWithAWrongPasswordRefusesTheLogin)
{
    SecureShell s;
    EXPECT_EQ(s.connect(s.server.knownHostsLine()), 0u);
    EXPECT_EQ(s.transport.lastError(), FtpTransport::ErrorLoginFailed)
        << qPrintable(s.transport.lastErrorText());
    EXPECT_TRUE(s.transport.lastErrorText().startsWith(QStringLiteral("Server odmítl")));
    EXPECT_FALSE(s.transport.lastErrorText().contains(kPassword));
    // The password was tried, over the encrypted channel.
    EXPECT_TRUE(s.server.log().contains("Failed password")) << qPrintable(s.server.log());
}

} // namespace
