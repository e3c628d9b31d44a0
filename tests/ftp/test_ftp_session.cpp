/*
 * Tests FtpSession's tree of server, folder and file nodes, and its messages, over a
 * ScriptedTransport that serves a set listing and records the gets and folder changes asked of it.
 * The Fixture hands the transport to the session but keeps a raw pointer, so tests can change the
 * listing or the connect error between calls. Messages the session shows land in
 * ScopedFakeServices, where tests read them back.
 */
#include "ftp/ftpsession.h"
#include "scriptedtransport.h"

#include "support/fakeservices.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The raw pointer stays valid as long as session lives, since session owns the transport. fake is
// declared first, so it is destroyed after the session.
struct Fixture
{
    Fixture()
    {
        auto owned = std::make_unique<ScriptedTransport>();
        transport = owned.get();
        session = std::make_unique<FtpSession>(std::move(owned));
    }
    // The listing must be set before connectServer, because connecting lists the login folder. A
    // login with only the server "srv" makes "srv" the root node's key.
    void connect(const QList<FtpFindData> &listing)
    {
        transport->listing = listing;
        session->openSession(QString());
        FtpTransport::Login login;
        login.server = QStringLiteral("srv");
        session->connectServer(login);
    }

    ScopedFakeServices fake;
    ScriptedTransport *transport = nullptr;
    std::unique_ptr<FtpSession> session;
};

TEST(FtpSession, ListingsBuildTheTreeWithKindsAndFoldersOpenAndClose)
{
    Fixture f;
    QStringList added;
    QObject::connect(f.session.get(), &FtpSession::nodeAdded,
                     [&](const QString &parent, const QString &key, FtpNodeKind) { added << parent + '>' + key; });
    // Attribute 16 is a folder, 16|1 adds a read-only bit, and 128 is a plain file. Child keys are
    // the parent key, "/" and the name.
    f.connect({{16, "folder"}, {16 | 1, "readonly"}, {128, "file.txt"}});
    EXPECT_TRUE(f.session->isConnected());
    EXPECT_EQ(added, QStringList({">srv", "srv>srv/folder", "srv>srv/readonly", "srv>srv/file.txt"}));
    EXPECT_EQ(f.session->kind("srv"), FtpNodeKind::Server);
    // Only the plain folder attribute makes a folder.
    EXPECT_EQ(f.session->kind("srv/folder"), FtpNodeKind::ClosedFolder);
    EXPECT_EQ(f.session->kind("srv/readonly"), FtpNodeKind::File);
    EXPECT_EQ(f.session->kind("srv/file.txt"), FtpNodeKind::File);

    // The new listing is what the folder's opening fetches. Closing the folder drops its children,
    // so reopening lists it again.
    f.transport->listing = {{128, "inner.txt"}};
    f.session->toggleNode("srv/folder");
    EXPECT_EQ(f.session->kind("srv/folder"), FtpNodeKind::OpenFolder);
    EXPECT_EQ(f.session->children("srv/folder"), QStringList({"srv/folder/inner.txt"}));
    f.session->toggleNode("srv/folder");
    EXPECT_EQ(f.session->kind("srv/folder"), FtpNodeKind::ClosedFolder);
    EXPECT_TRUE(f.session->children("srv/folder").isEmpty());
    EXPECT_FALSE(f.session->hasNode("srv/folder/inner.txt"));
    EXPECT_TRUE(f.fake->messages.isEmpty());

    // Disconnecting removes the server's node but keeps the session started for another connect.
    f.session->disconnectServer();
    EXPECT_FALSE(f.session->hasNode("srv"));
    EXPECT_FALSE(f.session->isConnected());
    EXPECT_TRUE(f.session->sessionStarted());
}

TEST(FtpSession, ANameTooLongForTheLocalFolderIsRefusedBeforeAnythingIsFetched)
{
    QTemporaryDir local;
    // U+010D takes 2 bytes in UTF-8, so 128 of them make 256 bytes. The limit works on bytes: 255
    // 'a' (255 bytes) and twoByte.left(127) (254 bytes) pass, while 256 'a' and twoByte (256
    // bytes) are refused.
    const QString twoByte(128, QChar(0x010D)); // 256 bytes in UTF-8
    const struct
    {
        QString name;
        bool fetched;
    } rows[] = {
        {QString(5000, u'a'), false},
        {QString(256, u'a'), false},
        {twoByte, false},
        {QString(255, u'a'), true},
        {twoByte.left(127), true},
    };
    for (const auto &row : rows) {
        // A fresh fixture for each row, so gets and messages from one row cannot count in another.
        Fixture f;
        f.connect({{128, row.name}});
        // Cleared after the connect's own folder changes, so an empty list shows that the refused
        // name caused no folder change.
        f.transport->folders.clear();
        f.session->getFile("srv/" + row.name, local.path());
        EXPECT_EQ(f.transport->gets.size(), row.fetched ? 1 : 0) << row.name.size();
        if (row.fetched) {
            EXPECT_TRUE(f.fake->messages.isEmpty());
            continue;
        }
        EXPECT_TRUE(f.transport->folders.isEmpty());
        ASSERT_EQ(f.fake->messages.size(), 1);
        const QString text = f.fake->messages[0].text;
        EXPECT_TRUE(text.endsWith(QStringLiteral("její jméno je pro místní systém souborů příliš dlouhé!")));
        // Even the 5000-character name must give a short message.
        EXPECT_LT(text.size(), 200) << "the message shows the name shortened";
    }
}

TEST(FtpSession, ACancelledConnectSaysSoAndLeavesTheSessionOpen)
{
    Fixture f;
    // The scripted transport fails the connect with ErrorCancelled, and the session must report
    // this in its own message without adding a server node.
    f.transport->connectError = FtpTransport::ErrorCancelled;
    f.connect({});
    EXPECT_FALSE(f.session->isConnected());
    EXPECT_TRUE(f.session->sessionStarted());
    ASSERT_EQ(f.fake->messages.size(), 1);
    EXPECT_EQ(f.fake->messages[0].text, QStringLiteral("Připojování k serveru \"srv\" bylo zrušeno."));
    EXPECT_FALSE(f.session->hasNode("srv"));
}

} // namespace
