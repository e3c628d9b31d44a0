/*
 * Tests the pure FtpLogic helpers: parsing the server field into host, port and protocol, deriving
 * remote paths and node names, vetting names received from a server before local use, computing
 * which controls are enabled, and formatting error texts. Each test calls a function directly with
 * literal input, so no network or window is involved.
 */
#include "ftp/ftplogic.h"

#include <gtest/gtest.h>

using namespace FtpLogic;

TEST(FtpLogic, ParsesServerText)
{
    struct Row
    {
        const char *text;
        const char *host;
        int port;
        bool valid;
    };
    // For invalid rows only valid is checked; host and port are compared only when parsing
    // succeeded. A bracketed IPv6 address may carry a port, while a bare "::1" is taken whole with
    // the default 21. Ports 0 and 70000 and non-numeric ports are rejected, and so are user info,
    // a path or a space.
    const Row rows[] = {
        {"ftp.example.com", "ftp.example.com", 21, true},
        {"  127.0.0.1:2121 ", "127.0.0.1", 2121, true},
        {"ftp://server/", "server", 21, true},
        {"[::1]:2100", "::1", 2100, true},
        {"::1", "::1", 21, true},
        {"", "", 21, false},
        {"host:0", "host", 21, false},
        {"host:70000", "host", 21, false},
        {"host:abc", "host", 21, false},
        {"user@host", "user@host", 21, false},
        {"host/pub", "host/pub", 21, false},
        {"ho st", "ho st", 21, false},
    };
    for (const Row &row : rows) {
        const ServerAddress address = parseServer(QString::fromUtf8(row.text));
        EXPECT_EQ(address.valid, row.valid) << row.text;
        if (row.valid) {
            EXPECT_EQ(address.host, QString::fromUtf8(row.host)) << row.text;
            EXPECT_EQ(address.port, row.port) << row.text;
        }
    }
}

TEST(FtpLogic, RemotePathCutsTheServerAndNeverGivesBackslash)
{
    // The server text is stripped only as a leading prefix, keeping the slash after it. When
    // nothing remains, the result is "/".
    EXPECT_EQ(remotePath("server/pub/", "server"), "/pub/");
    EXPECT_EQ(remotePath("server", "server"), "/");
    EXPECT_EQ(remotePath("/incoming", "server"), "/incoming");
    // A server text that merely occurs inside a path is not cut out of it.
    EXPECT_EQ(remotePath("/pub/server", "pub"), "/pub/server");
    EXPECT_EQ(remotePath("", "server"), "/");
}

TEST(FtpLogic, SplitsNodeTextAtTheLastSlash)
{
    const NodePath node = splitNodePath("server/pub/a.txt");
    EXPECT_EQ(node.folder, "server/pub/");
    EXPECT_EQ(node.name, "a.txt");
    const NodePath top = splitNodePath("server");
    EXPECT_EQ(top.folder, "");
    EXPECT_EQ(top.name, "server");
}

TEST(FtpLogic, LocalNamesFromAServerAreCheckedForEscapes)
{
    // Rejected names are the empty name, "." and "..", any slash or backslash, and an embedded
    // NUL. Dots are allowed when they are not a whole "." or ".." name, as "..." and "a..b" show.
    for (const char *bad : {"", ".", "..", "a/b", "../../x", "a\\b", "/etc/passwd", "..\\x"})
        EXPECT_FALSE(isSafeLocalName(QString::fromUtf8(bad))) << bad;
    EXPECT_FALSE(isSafeLocalName(QString(QChar(0)) + "x"));
    for (const char *good : {"a.txt", "...", ".profile", "soubor čeština.htm", "a..b"})
        EXPECT_TRUE(isSafeLocalName(QString::fromUtf8(good))) << good;
}

TEST(FtpLogic, EnabledStatesFollowSessionAndConnection)
{
    struct Row
    {
        bool open, connected;
        bool fields, connect, connectedGroup, start;
    };
    // Columns are: session open, connected, then the expected server fields, Connect, connected
    // group and Start. Start is enabled only while no session is open. The last row shows that
    // being connected without an open session still enables nothing but Start.
    const Row rows[] = {
        {false, false, false, false, false, true},
        {true, false, true, true, false, false},
        {true, true, true, false, true, false},
        {false, true, false, false, false, true},
    };
    for (const Row &row : rows) {
        const UiState state = uiState(row.open, row.connected);
        EXPECT_EQ(state.serverFields, row.fields);
        EXPECT_EQ(state.connect, row.connect);
        EXPECT_EQ(state.connected, row.connectedGroup);
        EXPECT_EQ(state.start, row.start);
    }
}

TEST(FtpLogic, ErrorTexts)
{
    // Numeric codes pass through verbatim. errorQuestionText puts the optional library text in
    // parentheses and puts a CRLF before the question.
    EXPECT_EQ(extendedErrorText("rcd", 550, "Failed to change directory."),
              "rcd Extd Chyba: 550 Failed to change directory.");
    EXPECT_EQ(errorQuestionText("rcd", 12003, QString()),
              "rcd Chyba: 12003\r\nClose Connection and Session?");
    EXPECT_EQ(errorQuestionText("InternetConnect", 12029, "Connection refused"),
              "InternetConnect Chyba: 12029 (Connection refused)\r\nClose Connection and Session?");
}

TEST(FtpLogic, VolumeRootsStartWithTheFileSystemRoot)
{
    const QStringList roots = volumeRoots();
    ASSERT_FALSE(roots.isEmpty());
    // The filesystem root must come first and appear exactly once.
    EXPECT_EQ(roots.first(), "/");
    EXPECT_EQ(roots.count("/"), 1);
}

TEST(FtpLogic, PrefixesNameTheProtocolAndItsPort)
{
    struct Row
    {
        const char *text;
        FtpProtocol chosen;
        FtpProtocol protocol;
        int port;
        bool implicitTls;
    };
    const Row rows[] = {
        {"host", FtpProtocol::Ftp, FtpProtocol::Ftp, 21, false},
        {"host", FtpProtocol::Ftps, FtpProtocol::Ftps, 21, false}, // explicit TLS on the FTP port
        {"host", FtpProtocol::Sftp, FtpProtocol::Sftp, 22, false},
        {"host:2121", FtpProtocol::Ftps, FtpProtocol::Ftps, 2121, false},
        {"ftps://host", FtpProtocol::Ftp, FtpProtocol::Ftps, 990, true},
        {"FTPS://host:2990/", FtpProtocol::Ftp, FtpProtocol::Ftps, 2990, true},
        {"sftp://host", FtpProtocol::Ftp, FtpProtocol::Sftp, 22, false},
        {"sftp://[::1]:2222", FtpProtocol::Ftps, FtpProtocol::Sftp, 2222, false},
        {"ftp://host", FtpProtocol::Sftp, FtpProtocol::Ftp, 21, false},
    };
    for (const Row &row : rows) {
        const ServerAddress address = parseServer(QString::fromUtf8(row.text), row.chosen);
        EXPECT_TRUE(address.valid) << row.text;
        EXPECT_EQ(address.protocol, row.protocol) << row.text;
        EXPECT_EQ(address.port, row.port) << row.text;
        EXPECT_EQ(address.implicitTls, row.implicitTls) << row.text;
    }
    FtpProtocol named = FtpProtocol::Ftp;
    // Leading spaces before the scheme are tolerated. Text without a scheme returns false, and the
    // out parameter is checked only after a true result.
    EXPECT_TRUE(protocolOfPrefix(" sftp://h", &named));
    EXPECT_EQ(named, FtpProtocol::Sftp);
    EXPECT_FALSE(protocolOfPrefix("h", &named));
}
