/*
 * Tests CurlFtpTransport over plain FTP against both pyftpdlib and vsftpd. Each TransportTest
 * fills a standard folder tree, starts the server and opens a session handle. The tests cover
 * listing, folder changes, gets and puts in passive and active mode, ASCII line-end conversion,
 * reuse of one login, and the error codes and texts for server answers and local trouble.
 * TransportFailures uses a raw listening socket and special server modes to check timeouts,
 * refused connections, dropped transfers, cancels and odd listing names.
 */
#include "ftp/curlftptransport.h"
#include "ftp/ftptestserver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using Kind = FtpTestServer::Kind;
using Handle = FtpTransport::Handle;

namespace {

// crlf.txt feeds the ASCII test; empty is an empty folder, and incoming is the folder tests upload
// into.
void fillStandard(const QString &root)
{
    writeBytes(root + "/readme.txt", "hi");
    writeBytes(root + "/pub/all256.bin", allByteValues(256));
    writeBytes(root + "/pub/crlf.txt", "one\r\ntwo\r\n");
    writeBytes(root + "/pub/sub/inner.txt", "inner");
    makeFolder(root + "/incoming");
    makeFolder(root + "/empty");
}

// Unlike the secure tests' helper, this keeps the server's order and adds no "/". It reports
// lastError() after the walk, so an exhausted listing yields ErrorNoMoreFiles. attributes is
// filled in step with the names.
QStringList names(CurlFtpTransport &transport, Handle connection, quint32 *error = nullptr,
                  QList<quint32> *attributes = nullptr)
{
    QStringList result;
    FtpFindData entry;
    const Handle find = transport.findFirstFile(connection, &entry);
    if (!find) {
        if (error)
            *error = transport.lastError();
        return result;
    }
    do {
        result << entry.fileName;
        if (attributes)
            *attributes << entry.attributes;
    } while (transport.findNextFile(find, &entry));
    if (error)
        *error = transport.lastError();
    transport.closeHandle(find);
    return result;
}

class TransportTest : public ::testing::TestWithParam<Kind>
{
protected:
    // A new server of the parameter's kind for each test, filled before it starts.
    void SetUp() override
    {
        server = std::make_unique<FtpTestServer>(GetParam());
        fillStandard(server->root());
        ASSERT_TRUE(server->start()) << qPrintable(server->error());
        session = transport.internetOpen(QString());
        ASSERT_NE(session, 0u);
    }

    // Uses EXPECT, so a failed connect returns 0 and the test goes on, failing in the calls that
    // follow.
    Handle connect(bool passive = true)
    {
        const Handle connection = transport.internetConnect(
            session, {server->address(), server->user(), server->password(), passive});
        EXPECT_NE(connection, 0u) << transport.lastError() << " "
                                  << qPrintable(transport.lastErrorText());
        return connection;
    }

    std::unique_ptr<FtpTestServer> server;
    CurlFtpTransport transport;
    Handle session = 0;
    QTemporaryDir local;
};

TEST_P(TransportTest, ListsTheLoginFolderAndTellsFoldersFromFiles)
{
    const Handle connection = connect();
    quint32 error = 0;
    QList<quint32> attributes;
    QStringList listed = names(transport, connection, &error, &attributes);
    EXPECT_EQ(error, FtpTransport::ErrorNoMoreFiles);
    QMap<QString, quint32> byName;
    for (int i = 0; i < listed.size(); ++i)
        byName[listed[i]] = attributes[i];
    EXPECT_EQ(byName.value("pub"), FtpTransport::AttributeDirectory);
    EXPECT_EQ(byName.value("empty"), FtpTransport::AttributeDirectory);
    EXPECT_EQ(byName.value("incoming"), FtpTransport::AttributeDirectory);
    EXPECT_EQ(byName.value("readme.txt"), FtpTransport::AttributeNormal);

    // A trailing slash is accepted.
    ASSERT_TRUE(transport.setCurrentDirectory(connection, "/pub/"));
    listed = names(transport, connection);
    listed.sort();
    EXPECT_EQ(listed, QStringList({"all256.bin", "crlf.txt", "sub"}));
    // Relative to the current folder, as a further step down.
    ASSERT_TRUE(transport.setCurrentDirectory(connection, "sub"));
    EXPECT_EQ(names(transport, connection), QStringList({"inner.txt"}));
}

TEST_P(TransportTest, EmptyFolderIsAnExhaustedListingAndMissingFolderAServerAnswer)
{
    const Handle connection = connect();
    ASSERT_TRUE(transport.setCurrentDirectory(connection, "/empty"));
    quint32 error = 0;
    // An empty folder ends the same way as an exhausted one: no entries and ErrorNoMoreFiles, not
    // a failure.
    EXPECT_TRUE(names(transport, connection, &error).isEmpty());
    EXPECT_EQ(error, FtpTransport::ErrorNoMoreFiles);

    ASSERT_TRUE(transport.setCurrentDirectory(connection, "/pub"));
    EXPECT_FALSE(transport.setCurrentDirectory(connection, "/nope"));
    // The server's refusal is reported as ErrorExtended, with its code and text in lastResponse().
    EXPECT_EQ(transport.lastError(), FtpTransport::ErrorExtended);
    EXPECT_EQ(transport.lastResponse().code, 550);
    EXPECT_FALSE(transport.lastResponse().text.isEmpty());
    // The failed change leaves the folder as it was.
    EXPECT_TRUE(names(transport, connection).contains("crlf.txt"));
}

TEST_P(TransportTest, GetKeepsEveryByteValuePassiveAndActive)
{
    // Each mode uses its own connection, closed after the get, so the server log holds both kinds
    // of data-connection commands.
    for (const bool passive : {true, false}) {
        SCOPED_TRACE(passive ? "passive" : "active");
        const Handle connection = connect(passive);
        ASSERT_TRUE(transport.setCurrentDirectory(connection, "/pub/"));
        const QString target = local.filePath(passive ? "p.bin" : "a.bin");
        ASSERT_TRUE(transport.getFile(connection, "all256.bin", target, FtpTransport::TransferBinary))
            << transport.lastError() << qPrintable(transport.lastErrorText());
        EXPECT_EQ(readBytes(target), allByteValues(256));
        transport.closeHandle(connection);
    }
    const QString log = server->log();
    // Passive mode shows up as EPSV or PASV and active mode as EPRT or PORT, depending on what the
    // server accepts.
    EXPECT_TRUE(log.contains("EPSV") || log.contains("PASV")) << qPrintable(log.left(2000));
    EXPECT_TRUE(log.contains("EPRT") || log.contains("PORT")) << qPrintable(log.left(2000));
}

TEST_P(TransportTest, AsciiTypeTurnsServerLineEndsIntoLocalOnes)
{
    const Handle connection = connect();
    ASSERT_TRUE(transport.setCurrentDirectory(connection, "/pub"));
    const QString binary = local.filePath("bin.txt");
    const QString ascii = local.filePath("ascii.txt");
    ASSERT_TRUE(transport.getFile(connection, "crlf.txt", binary, FtpTransport::TransferBinary));
    ASSERT_TRUE(transport.getFile(connection, "crlf.txt", ascii, FtpTransport::TransferAscii));
    EXPECT_EQ(readBytes(binary), QByteArray("one\r\ntwo\r\n"));
    // Binary keeps the server's CRLF pairs, while ASCII turns each into a single LF.
    EXPECT_EQ(readBytes(ascii), QByteArray("one\ntwo\n"));
    EXPECT_TRUE(server->log().contains("TYPE A"));
}

TEST_P(TransportTest, PutIntoAFolderAndIntoTheLoginFolder)
{
    const QString source = local.filePath("up.bin");
    writeBytes(source, allByteValues(64));
    for (const bool passive : {true, false}) {
        SCOPED_TRACE(passive ? "passive" : "active");
        const Handle connection = connect(passive);
        ASSERT_TRUE(transport.setCurrentDirectory(connection, "/incoming"));
        const QString remote = passive ? "p.bin" : "a.bin";
        ASSERT_TRUE(transport.putFile(connection, source, remote, FtpTransport::TransferBinary))
            << transport.lastError() << qPrintable(transport.lastErrorText());
        EXPECT_EQ(readBytes(server->root() + "/incoming/" + remote), allByteValues(64));
        transport.closeHandle(connection);
    }

    const Handle connection = connect();
    ASSERT_TRUE(transport.setCurrentDirectory(connection, "/"));
    const bool put = transport.putFile(connection, source, "top.bin", FtpTransport::TransferBinary);
    // Whether the root accepts uploads depends on the server kind; if it does not, the put must
    // fail with a 5xx server answer.
    if (server->rootWritable()) {
        EXPECT_TRUE(put);
        EXPECT_EQ(readBytes(server->root() + "/top.bin"), allByteValues(64));
    } else {
        EXPECT_FALSE(put);
        EXPECT_EQ(transport.lastError(), FtpTransport::ErrorExtended);
        EXPECT_GE(transport.lastResponse().code, 500);
    }
}

TEST_P(TransportTest, OneLoginServesManyCalls)
{
    const Handle connection = connect();
    // Results are ignored here; only the number of logins matters.
    for (const char *folder : {"/pub", "/", "/empty", "/pub/sub"}) {
        transport.setCurrentDirectory(connection, folder);
        names(transport, connection);
    }
    ASSERT_TRUE(transport.setCurrentDirectory(connection, "/pub"));
    ASSERT_TRUE(transport.getFile(connection, "crlf.txt", local.filePath("c"), 2));
    // Commands as each server logs them: pyftpdlib '<- USER x', vsftpd '"USER x"'.
    EXPECT_EQ(server->log().count(QRegularExpression("(<- |\")USER ")), 1);
}

TEST_P(TransportTest, WrongLoginIsTheServersAnswerAndNeverShowsThePassword)
{
    const QString password = "Wr0ngPassw0rd";
    // A user name each server knows or refuses in its own way, so the password check answers with
    // 530.
    const QString user = server->kind() == Kind::Pyftpdlib ? "tester" : "bob";
    EXPECT_EQ(transport.internetConnect(session, {server->address(), user, password, true}), 0u);
    EXPECT_EQ(transport.lastError(), FtpTransport::ErrorExtended);
    EXPECT_EQ(transport.lastResponse().code, 530);
    EXPECT_FALSE(transport.lastResponse().text.contains(password));
    EXPECT_FALSE(transport.lastErrorText().contains(password));
}

TEST_P(TransportTest, FailedGetLeavesTheLocalFileAsItWas)
{
    const Handle connection = connect();
    ASSERT_TRUE(transport.setCurrentDirectory(connection, "/pub"));
    const QString target = local.filePath("keep.bin");
    writeBytes(target, "old");
    EXPECT_FALSE(transport.getFile(connection, "missing.bin", target, 2));
    EXPECT_EQ(transport.lastError(), FtpTransport::ErrorExtended);
    EXPECT_EQ(transport.lastResponse().code, 550);
    EXPECT_EQ(readBytes(target), QByteArray("old"));
    // Listing hidden files as well catches any temporary file the failed get might have left.
    EXPECT_EQ(QDir(local.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"keep.bin"}));

    // Local trouble has its own codes and the system's description.
    EXPECT_FALSE(transport.getFile(connection, "crlf.txt", local.filePath("no/such/dir/x"), 2));
    EXPECT_EQ(transport.lastError(), FtpTransport::ErrorAccessDenied);
    EXPECT_FALSE(transport.lastErrorText().isEmpty());
    EXPECT_FALSE(transport.putFile(connection, local.filePath("absent"), "absent", 2));
    EXPECT_EQ(transport.lastError(), FtpTransport::ErrorFileNotFound);
}

// Test names take the server kind's name, so the results show which server each one ran against.
INSTANTIATE_TEST_SUITE_P(Servers, TransportTest, ::testing::Values(Kind::Pyftpdlib, Kind::Vsftpd),
                         [](const auto &info) { return FtpTestServer::kindName(info.param).toStdString(); });

TEST(TransportFailures, RefusedAndSilentServersGiveStableCodes)
{
    // A bound, listening socket that never accepts: the greeting never comes.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Port 0 lets the system pick a free port, which getsockname then reads back.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(fd, 4), 0);
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
    const int silentPort = ntohs(address.sin_port);

    CurlFtpTransport transport;
    // Short timeouts, so the silent socket leads to ErrorTimeout well within the 10000 ms bound.
    transport.setTimeouts(1, 1);
    const Handle session = transport.internetOpen(QString());
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(transport.internetConnect(session, {QString("127.0.0.1:%1").arg(silentPort), "u", "p", true}), 0u);
    EXPECT_EQ(transport.lastError(), FtpTransport::ErrorTimeout);
    EXPECT_LT(clock.elapsed(), 10000);
    ::close(fd);

    // The same port, now closed: refused.
    EXPECT_EQ(transport.internetConnect(session, {QString("127.0.0.1:%1").arg(silentPort), "u", "p", true}), 0u);
    EXPECT_EQ(transport.lastError(), FtpTransport::ErrorCannotConnect);
    EXPECT_FALSE(transport.lastErrorText().isEmpty());

    // A host with a space and a non-numeric port is rejected as an invalid server.
    EXPECT_EQ(transport.internetConnect(session, {"bad host:x", "u", "p", true}), 0u);
    EXPECT_EQ(transport.lastError(), FtpTransport::ErrorInvalidServer);
}

TEST(TransportFailures, ServerDroppingMidTransferLeavesNoFile)
{
    // In "drop" mode the server cuts the transfer off partway through.
    FtpTestServer server(Kind::Pyftpdlib, "drop");
    writeBytes(server.root() + "/pub/drop.bin", allByteValues(1200));
    writeBytes(server.root() + "/pub/ok.txt", "fine");
    ASSERT_TRUE(server.start()) << qPrintable(server.error());
    QTemporaryDir local;
    CurlFtpTransport transport;
    const Handle connection = transport.internetConnect(
        transport.internetOpen(QString()), {server.address(), server.user(), server.password(), true});
    ASSERT_NE(connection, 0u);
    ASSERT_TRUE(transport.setCurrentDirectory(connection, "/pub"));
    EXPECT_FALSE(transport.getFile(connection, "drop.bin", local.filePath("drop.bin"), 2));
    // The failure is not a server answer, so it must not be ErrorExtended.
    EXPECT_NE(transport.lastError(), 0u);
    EXPECT_NE(transport.lastError(), FtpTransport::ErrorExtended);
    EXPECT_FALSE(transport.lastErrorText().isEmpty());
    EXPECT_TRUE(QDir(local.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // The connection logs in again by itself for the next call.
    ASSERT_TRUE(transport.getFile(connection, "ok.txt", local.filePath("ok.txt"), 2))
        << transport.lastError() << qPrintable(transport.lastErrorText());
    EXPECT_EQ(readBytes(local.filePath("ok.txt")), QByteArray("fine"));
}

TEST(TransportFailures, CancelledTransfersStopAndLeaveNoLocalFile)
{
    FtpTestServer server(Kind::Pyftpdlib, "slow");
    writeBytes(server.root() + "/big.bin", allByteValues(4096));
    makeFolder(server.root() + "/incoming");
    ASSERT_TRUE(server.start()) << qPrintable(server.error());
    QTemporaryDir local;
    CurlFtpTransport transport;
    const Handle connection = transport.internetConnect(
        transport.internetOpen(QString()), {server.address(), server.user(), server.password(), true});
    ASSERT_NE(connection, 0u);
    // Returning false cancels, so the first report with bytes already received stops the get. The
    // callback stays installed and also cancels the put.
    transport.setProgress([](qint64 done, qint64) { return done == 0; });
    EXPECT_FALSE(transport.getFile(connection, "big.bin", local.filePath("big.bin"), 2));
    EXPECT_EQ(transport.lastError(), FtpTransport::ErrorCancelled);
    // A cancelled get leaves no local file, not even a hidden one.
    EXPECT_TRUE(QDir(local.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    writeBytes(local.filePath("up.bin"), allByteValues(4096));
    ASSERT_TRUE(transport.setCurrentDirectory(connection, "/incoming"));
    EXPECT_FALSE(transport.putFile(connection, local.filePath("up.bin"), "up.bin", 2));
    EXPECT_EQ(transport.lastError(), FtpTransport::ErrorCancelled);
}

TEST(TransportFailures, HostileListingNamesArriveAsListed)
{
    FtpTestServer server(Kind::Pyftpdlib, "hostile");
    ASSERT_TRUE(server.start()) << qPrintable(server.error());
    CurlFtpTransport transport;
    const Handle connection = transport.internetConnect(
        transport.internetOpen(QString()), {server.address(), server.user(), server.password(), true});
    ASSERT_NE(connection, 0u);
    const QStringList listed = names(transport, connection);
    // Names come back exactly as the server listed them, including ".", "..", and ones containing
    // slashes or backslashes; nothing is dropped or rewritten.
    for (const char *name : {"..", ".", "a/b", "../../x", "a\\b", "good.txt"})
        EXPECT_TRUE(listed.contains(QString::fromUtf8(name))) << name;
}

} // namespace
