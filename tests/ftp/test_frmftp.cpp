/*
 * Tests the FTP window frmFTP end to end by working its controls through the Window helper. The
 * servers are real pyftpdlib and vsftpd servers started per test, a scripted transport, a socket
 * that never speaks, and stalling servers. Messages and questions the window would show go to
 * ScopedFakeServices. Its recorded messages let a test read what a user would see, and its queued
 * answers choose Yes, No or a trust decision in advance. Tree nodes are found by key, which is the
 * server address followed by the remote path. Progress-window tests rely on a QTimer firing inside
 * the event loop that the blocking network call keeps turning.
 */
#include "ftp/curlftptransport.h"
#include "ftp/dirlistbox.h"
#include "ftp/filelistbox.h"
#include "ftp/frmftp.h"
#include "ftp/ftptestserver.h"
#include "ftp/ftptree.h"
#include "scriptedtransport.h"
#include "stallingserver.h"
#include "sites/site.h"
#include "support/fakeservices.h"
#include "support/memorykeyring.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QElapsedTimer>
#include <QDirIterator>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <iostream>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using Kind = FtpTestServer::Kind;

// gtest picks up this overload to print QString arguments of a failed EXPECT_EQ as quoted text
// instead of raw bytes.
void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// The message the window shows when a listed folder has no entries. Several tests compare it word
// for word.
const QString kEmpty = QStringLiteral("Tento adresář je prázdný!");

// The standard login folder holds a binary file with every byte value and a CRLF text file for
// ASCII gets. It also has a nested folder, the writable incoming folder and a folder with nothing
// in it. The root therefore lists exactly empty, incoming and pub.
void fillStandard(const QString &root)
{
    writeBytes(root + "/pub/all256.bin", allByteValues(256));
    writeBytes(root + "/pub/crlf.txt", "one\r\ntwo\r\n");
    writeBytes(root + "/pub/sub/inner.txt", "inner");
    makeFolder(root + "/incoming");
    makeFolder(root + "/empty");
}

// Every file below a folder, relative to it.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    // Hidden and System widen the search so that dot files and special files written by a get are
    // counted too.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// Drives a real frmFTP by its controls, as a person would.
class Window
{
public:
    // m_passwords is declared before m_window, so the in-memory keyring exists before frmFTP is
    // built. With no transport, frmFTP is made with its default constructor. keyringAnswers goes
    // to ScopedPasswords; the last test passes false to run with a keyring that does not respond.
    explicit Window(std::unique_ptr<FtpTransport> transport = nullptr, bool keyringAnswers = true)
        : m_passwords(keyringAnswers), m_window(transport ? new frmFTP(std::move(transport)) : new frmFTP())
    {
        m_window->show();
        // Waiting for exposure makes later mouse clicks land on a mapped window.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window));
    }
    // m_window is a QPointer, so if the window has already been destroyed this deletes a null
    // pointer and does nothing.
    ~Window() { delete m_window.data(); }

    frmFTP *window() const { return m_window; }
    // The passwords the window keeps: a keyring in memory, never the desktop's.
    ScopedPasswords &passwords() { return m_passwords; }
    // Looks up a child widget by object name. A missing widget adds a non-fatal failure naming it
    // and returns null.
    template <typename T>
    T *find(const char *name) const
    {
        T *widget = m_window->findChild<T *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void click(const char *name) { QTest::mouseClick(find<QPushButton>(name), Qt::LeftButton); }
    bool enabled(const char *name) const { return find<QWidget>(name)->isEnabled(); }
    // Clears the field, then types key by key, so the window's text handlers run as they would for
    // a person. The protocol choice following a typed prefix depends on this.
    void type(const char *name, const QString &text)
    {
        QLineEdit *edit = find<QLineEdit>(name);
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    FtpTree *tree() const { return find<FtpTree>("TreeView1"); }

    void start() { click("cmdInternetOpen"); }
    // A null password means the server's own. Passing a non-null string such as "wrong" types that
    // instead.
    void connectTo(const FtpTestServer &server, bool passive = true, const QString &password = {})
    {
        type("txtServer", server.address());
        type("txtUser", server.user());
        type("txtPassword", password.isNull() ? server.password() : password);
        find<QCheckBox>("chkPassive")->setChecked(passive);
        click("cmdConnect");
    }

    // Walks every item, expanded or not, and returns the first whose KeyRole equals key, or null.
    QTreeWidgetItem *item(const QString &key) const
    {
        for (QTreeWidgetItemIterator it(tree()); *it; ++it) {
            if ((*it)->data(0, FtpTree::KeyRole).toString() == key)
                return *it;
        }
        return nullptr;
    }
    void select(const QString &key)
    {
        QTreeWidgetItem *node = item(key);
        ASSERT_NE(node, nullptr) << qPrintable(key);
        tree()->setCurrentItem(node);
    }
    // Scrolls to the item first, because the double click is sent to the centre of its visual
    // rectangle, which is only meaningful once the item is in view.
    void doubleClick(const QString &key)
    {
        select(key);
        tree()->scrollToItem(item(key));
        QTest::mouseDClick(tree()->viewport(), Qt::LeftButton, {},
                           tree()->visualItemRect(item(key)).center());
    }
    // Sorted so that comparisons do not depend on the order the server lists entries in. An
    // unknown key gives an empty list.
    QStringList children(const QString &key) const
    {
        QStringList keys;
        if (QTreeWidgetItem *node = item(key)) {
            for (int i = 0; i < node->childCount(); ++i)
                keys << node->child(i)->data(0, FtpTree::KeyRole).toString();
        }
        keys.sort();
        return keys;
    }
    void setLocalFolder(const QString &path) { find<DirListBox>("Dir1")->setPath(path); }
    // Refreshes the list first, so a file written after the list was filled can still be selected.
    void selectLocalFile(const QString &name)
    {
        FileListBox *files = find<FileListBox>("File1");
        files->refresh();
        EXPECT_TRUE(files->selectFile(name)) << qPrintable(name);
    }

private:
    ScopedPasswords m_passwords;
    QPointer<frmFTP> m_window;
};

// The texts of the shown messages in order, for comparisons and failure output.
QStringList texts(FakeServices &fake)
{
    QStringList shown;
    for (const FakeServices::Shown &message : fake.messages)
        shown << message.text;
    return shown;
}

// Each WindowTest runs once for each server kind given to INSTANTIATE_TEST_SUITE_P below.
class WindowTest : public ::testing::TestWithParam<Kind>
{
protected:
    // fill writes the login folder before start(), so the server serves it from the first listing.
    // The ASSERT returns only from this helper; gtest still records the failure.
    void startServer(const std::function<void(const QString &)> &fill = fillStandard)
    {
        server = std::make_unique<FtpTestServer>(GetParam());
        fill(server->root());
        ASSERT_TRUE(server->start()) << qPrintable(server->error());
    }
    QString node(const QString &path) const { return server->address() + path; }

    ScopedFakeServices fake;
    std::unique_ptr<FtpTestServer> server;
    QTemporaryDir local;
};

TEST_P(WindowTest, ConnectListsTheLoginFolderAndFoldersOpenAndClose)
{
    startServer();
    Window w;
    w.start();
    w.connectTo(*server);
    EXPECT_TRUE(fake->messages.isEmpty()) << qPrintable(texts(fake.get()).join('|'));
    // The tree reports its icon names: "root" for the server node, "closed" and "open" for
    // folders, "leaf" for files.
    EXPECT_EQ(w.tree()->image(node("")), "root");
    EXPECT_EQ(w.children(node("")), QStringList({node("/empty"), node("/incoming"), node("/pub")}));
    EXPECT_EQ(w.tree()->image(node("/pub")), "closed");
    EXPECT_FALSE(w.enabled("cmdConnect"));
    EXPECT_TRUE(w.enabled("cmdDisconnect"));

    // A double click on a closed folder lists it and opens it. A second double click, further
    // down, closes it and drops its children.
    w.doubleClick(node("/pub"));
    EXPECT_EQ(w.tree()->image(node("/pub")), "open");
    EXPECT_EQ(w.children(node("/pub")),
              QStringList({node("/pub/all256.bin"), node("/pub/crlf.txt"), node("/pub/sub")}));
    EXPECT_EQ(w.tree()->image(node("/pub/all256.bin")), "leaf");
    EXPECT_EQ(w.tree()->image(node("/pub/sub")), "closed");
    w.doubleClick(node("/pub/sub"));
    EXPECT_EQ(w.children(node("/pub/sub")), QStringList({node("/pub/sub/inner.txt")}));

    w.doubleClick(node("/pub"));
    EXPECT_EQ(w.tree()->image(node("/pub")), "closed");
    EXPECT_TRUE(w.children(node("/pub")).isEmpty());
    EXPECT_TRUE(fake->messages.isEmpty());

    // An empty folder still opens, but the window shows kEmpty once.
    w.doubleClick(node("/empty"));
    EXPECT_EQ(texts(fake.get()), QStringList({kEmpty}));
    EXPECT_EQ(w.tree()->image(node("/empty")), "open");

    // A leaf and the server's node do nothing.
    w.doubleClick(node("/incoming"));
    w.doubleClick(node(""));
    EXPECT_EQ(w.tree()->image(node("")), "root");
}

TEST_P(WindowTest, EmptyLoginFolderKeepsOnlyTheServersNode)
{
    // With nothing in the login folder, the connect still succeeds and shows only the server node,
    // after the kEmpty message.
    startServer([](const QString &) {});
    Window w;
    w.start();
    w.connectTo(*server);
    EXPECT_EQ(texts(fake.get()), QStringList({kEmpty}));
    EXPECT_EQ(w.tree()->topLevelItemCount(), 1);
    EXPECT_EQ(w.tree()->image(node("")), "root");
    EXPECT_TRUE(w.children(node("")).isEmpty());
}

TEST_P(WindowTest, GetsKeepEveryByteAndAsciiTurnsLineEnds)
{
    startServer();
    // Tries passive and then active data connections, each with a fresh local folder and window.
    // The log check at the end proves an active transfer reached the server.
    for (const bool passive : {true, false}) {
        SCOPED_TRACE(passive ? "passive" : "active");
        QTemporaryDir folder;
        Window w;
        w.setLocalFolder(folder.path());
        w.start();
        w.connectTo(*server, passive);
        w.doubleClick(node("/pub"));
        w.select(node("/pub/all256.bin"));
        w.click("cmdGet");
        w.select(node("/pub/crlf.txt"));
        // ASCII applies to the following get only. CRLF becomes LF in the written file, while the
        // earlier binary get kept all 65,536 bytes (256 repeats of 256 byte values) unchanged.
        w.find<QRadioButton>("optAscii")->click();
        w.click("cmdGet");
        EXPECT_TRUE(fake->messages.isEmpty()) << qPrintable(texts(fake.get()).join('|'));
        EXPECT_EQ(readBytes(folder.filePath("all256.bin")), allByteValues(256));
        EXPECT_EQ(readBytes(folder.filePath("crlf.txt")), QByteArray("one\ntwo\n"));
        // The new file shows in the local file list.
        EXPECT_FALSE(w.find<FileListBox>("File1")->findItems("all256.bin", Qt::MatchExactly).isEmpty());
    }
    const QString log = server->log();
    EXPECT_TRUE(log.contains("EPRT") || log.contains("PORT"));
}

TEST_P(WindowTest, PutIntoAFolderAndOntoTheServersNode)
{
    startServer();
    writeBytes(local.filePath("up.bin"), allByteValues(16));
    Window w;
    w.setLocalFolder(local.path());
    w.start();
    w.connectTo(*server);
    w.select(node("/incoming"));
    // The remote target is a folder node and the local file is the selection in File1. A put needs
    // both.
    w.selectLocalFile("up.bin");
    w.click("cmdPut");
    EXPECT_TRUE(fake->messages.isEmpty()) << qPrintable(texts(fake.get()).join('|'));
    // After the upload the target folder shows as "open" and lists the new file.
    EXPECT_EQ(readBytes(server->root() + "/incoming/up.bin"), allByteValues(16));
    EXPECT_EQ(w.tree()->image(node("/incoming")), "open");
    EXPECT_EQ(w.children(node("/incoming")), QStringList({node("/incoming/up.bin")}));

    // A leaf is no folder to put into.
    w.select(node("/incoming/up.bin"));
    w.click("cmdPut");
    // A put onto a file node is refused with a message before any transfer.
    EXPECT_EQ(texts(fake.get()), QStringList({"Prosím vyberte si adresář na FTP serveru!"}));
    fake->messages.clear();

    w.select(node(""));
    w.selectLocalFile("up.bin");
    w.click("cmdPut");
    // rootWritable() tells which outcome to expect. vsftpd's anonymous root takes no uploads, so
    // there the put fails with a 553 reply and the window asks whether to close.
    if (server->rootWritable()) {
        EXPECT_TRUE(fake->messages.isEmpty()) << qPrintable(texts(fake.get()).join('|'));
        EXPECT_EQ(readBytes(server->root() + "/up.bin"), allByteValues(16));
        EXPECT_TRUE(w.children(node("")).contains(node("/up.bin")));
        EXPECT_EQ(w.tree()->image(node("")), "root");
    } else {
        // The server refuses: its answer, then the question, answered No.
        ASSERT_EQ(fake->messages.size(), 2);
        EXPECT_TRUE(fake->messages[0].text.startsWith("FtpPutFile Extd Chyba: 553 "));
        EXPECT_EQ(fake->messages[1].text, "FtpPutFile Chyba: 12003\r\nClose Connection and Session?");
        EXPECT_EQ(fake->messages[1].buttons, Services::Buttons::YesNo);
        EXPECT_TRUE(w.enabled("cmdDisconnect"));
    }

}

// Each failed login shows two messages: the server's 530 reply and the question. The first answer,
// No, keeps the session and leaves Connect enabled. The second, Yes, closes the session and takes
// the window back to its state before start().
TEST_P(WindowTest, WrongPasswordAskedToCloseAnsweredNoThenYes)
{
    startServer();
    const QString password = "Wr0ngPassw0rd";
    Window w;
    w.start();
    fake->messageAnswers.enqueue(Services::Answer::No);
    w.type("txtServer", server->address());
    w.type("txtUser", server->kind() == Kind::Vsftpd ? "bob" : "tester");
    w.type("txtPassword", password);
    w.click("cmdConnect");
    ASSERT_EQ(fake->messages.size(), 2);
    EXPECT_TRUE(fake->messages[0].text.startsWith("InternetConnect Extd Chyba: 530 "));
    EXPECT_EQ(fake->messages[1].text, "InternetConnect Chyba: 12003\r\nClose Connection and Session?");
    // No: the session stays, ready for another try.
    EXPECT_TRUE(w.enabled("cmdConnect"));
    EXPECT_FALSE(w.enabled("cmdDisconnect"));
    EXPECT_EQ(w.find<QLineEdit>("txtServer")->text(), server->address());
    EXPECT_EQ(w.tree()->topLevelItemCount(), 0);

    fake->messageAnswers.enqueue(Services::Answer::Yes);
    w.click("cmdConnect");
    ASSERT_EQ(fake->messages.size(), 4);
    // Yes: session and fields are gone.
    EXPECT_TRUE(w.enabled("cmdInternetOpen"));
    EXPECT_TRUE(w.enabled("txtProxy"));
    EXPECT_FALSE(w.enabled("txtServer"));
    EXPECT_TRUE(w.find<QLineEdit>("txtServer")->text().isEmpty());
    EXPECT_TRUE(w.find<QLineEdit>("txtPassword")->text().isEmpty());
    // Neither message may contain the typed password.
    for (const QString &text : texts(fake.get()))
        EXPECT_FALSE(text.contains(password)) << qPrintable(text);
}

TEST_P(WindowTest, MissingFolderIsReportedAndTheListingGoesOnWhereItWas)
{
    startServer();
    Window w;
    w.start();
    w.connectTo(*server);
    w.doubleClick(node("/pub"));
    // The folder is removed on the server after its parent was listed, so changing into it fails
    // with 550.
    ASSERT_TRUE(QDir(server->root() + "/pub/sub").removeRecursively());
    w.doubleClick(node("/pub/sub"));
    ASSERT_GE(fake->messages.size(), 2);
    EXPECT_TRUE(fake->messages[0].text.startsWith("rcd Extd Chyba: 550 ")) << qPrintable(fake->messages[0].text);
    EXPECT_EQ(fake->messages[1].text, "rcd Chyba: 12003\r\nClose Connection and Session?");
    EXPECT_TRUE(w.enabled("cmdDisconnect"));
    // As the listing ran on in the folder it was in, the node shows that folder.
    EXPECT_TRUE(w.children(node("/pub/sub")).contains(node("/pub/sub/crlf.txt")));
}

TEST_P(WindowTest, NamesThatEscapeTheLocalFolderAreNeverWritten)
{
    // A name a Linux server can really hold that still is no safe local name; a lying
    // listing needs a server of our own, with the files a naive client would fetch.
    const auto fill = [](const QString &root) {
        writeBytes(root + "/a\\b", "evil");
        writeBytes(root + "/good.txt", "good");
        writeBytes(root + "/x", "evil");
        writeBytes(root + "/a/b", "evil");
    };
    // Only the pyftpdlib run uses its "hostile" mode, and only that run is checked against the
    // extra names below. vsftpd lists just the real "a\b" file.
    if (GetParam() == Kind::Pyftpdlib) {
        server = std::make_unique<FtpTestServer>(Kind::Pyftpdlib, "hostile");
        fill(server->root());
        ASSERT_TRUE(server->start()) << qPrintable(server->error());
    } else {
        startServer(fill);
    }
    // Three levels deep, so a name climbing with "../.." would still land inside local. "/../../x"
    // would become local/one/x, and filesBelow(local) would find it.
    const QString folder = local.filePath("one/two/here");
    makeFolder(folder);
    Window w;
    w.setLocalFolder(folder);
    w.start();
    w.connectTo(*server);

    QStringList hostile{"/a\\b"};
    if (GetParam() == Kind::Pyftpdlib)
        hostile << "/.." << "/." << "/a/b" << "/../../x";
    for (const QString &path : hostile) {
        fake->messages.clear();
        w.select(node(path));
        w.click("cmdGet");
        // Each refused name must give exactly one message, naming the item, and write nothing.
        ASSERT_EQ(fake->messages.size(), 1) << qPrintable(path);
        EXPECT_TRUE(fake->messages[0].text.startsWith("Položku \"")) << qPrintable(fake->messages[0].text);
    }
    // Checks the whole temporary folder, not just the target, so writes that escaped upward count
    // too.
    EXPECT_TRUE(filesBelow(local.path()).isEmpty()) << qPrintable(filesBelow(local.path()).join(' '));

    fake->messages.clear();
    w.select(node("/good.txt"));
    w.click("cmdGet");
    EXPECT_TRUE(fake->messages.isEmpty()) << qPrintable(texts(fake.get()).join('|'));
    // The one good name is written in the target folder and nowhere else.
    EXPECT_EQ(filesBelow(local.path()), QStringList({"one/two/here/good.txt"}));
}

// The name generator appends each kind's kindName, so every test's name shows which server it ran
// against.
INSTANTIATE_TEST_SUITE_P(Servers, WindowTest, ::testing::Values(Kind::Pyftpdlib, Kind::Vsftpd),
                         [](const auto &info) { return FtpTestServer::kindName(info.param).toStdString(); });

TEST(FtpWindow, StatesAndMessagesBeforeAConnection)
{
    ScopedFakeServices fake;
    Window w;
    EXPECT_EQ(w.window()->windowTitle(), "Lantora FTP klient");
    EXPECT_TRUE(w.enabled("cmdInternetOpen"));
    EXPECT_TRUE(w.find<QPushButton>("cmdInternetOpen")->isDefault());
    EXPECT_TRUE(w.enabled("txtProxy"));
    EXPECT_TRUE(w.enabled("cbCancel"));
    for (const char *name : {"txtServer", "txtUser", "txtPassword", "chkPassive", "cmdClosehOpen",
                             "cmdConnect", "cmdDisconnect", "cmdGet", "cmdPut", "optBin", "optAscii"})
        EXPECT_FALSE(w.enabled(name)) << name;
    // Passive mode and binary are the defaults before a session exists.
    EXPECT_TRUE(w.find<QCheckBox>("chkPassive")->isChecked());
    EXPECT_TRUE(w.find<QRadioButton>("optBin")->isChecked());
    EXPECT_EQ(w.find<QLineEdit>("txtPassword")->echoMode(), QLineEdit::Password);

    // A double click with no session gives a message instead of a listing.
    QTest::mouseDClick(w.tree()->viewport(), Qt::LeftButton);
    EXPECT_EQ(texts(fake.get()), QStringList({"Není v Internetovém zasedání!"}));

    fake->messages.clear();
    w.start();
    // start() opens the session: the login fields and Connect become usable, and the proxy field
    // and Open button lock.
    for (const char *name : {"txtServer", "txtUser", "txtPassword", "chkPassive", "cmdClosehOpen",
                             "cmdConnect", "optBin", "optAscii"})
        EXPECT_TRUE(w.enabled(name)) << name;
    for (const char *name : {"cmdInternetOpen", "txtProxy", "cmdDisconnect", "cmdGet", "cmdPut"})
        EXPECT_FALSE(w.enabled(name)) << name;

    // Connect with an empty server field is refused with a message and leaves Connect enabled.
    w.click("cmdConnect");
    EXPECT_EQ(texts(fake.get()), QStringList({"Prosím zadejte jméno FTP serveru!"}));
    EXPECT_TRUE(w.enabled("cmdConnect"));

    w.type("txtServer", "somewhere");
    // cmdClosehOpen closes the session: Open is enabled again and the server field is emptied.
    w.click("cmdClosehOpen");
    EXPECT_TRUE(w.enabled("cmdInternetOpen"));
    EXPECT_TRUE(w.find<QLineEdit>("txtServer")->text().isEmpty());
}

TEST(FtpWindow, DisconnectAndQuitCloseEverything)
{
    ScopedFakeServices fake;
    FtpTestServer server(Kind::Vsftpd);
    fillStandard(server.root());
    ASSERT_TRUE(server.start()) << qPrintable(server.error());
    Window w;
    w.start();
    w.connectTo(server);
    ASSERT_EQ(w.tree()->topLevelItemCount(), 1);

    // Disconnect removes the server node and disables Get, but keeps the session so Connect works
    // again.
    w.click("cmdDisconnect");
    EXPECT_EQ(w.tree()->topLevelItemCount(), 0);
    EXPECT_TRUE(w.enabled("cmdConnect"));
    EXPECT_FALSE(w.enabled("cmdGet"));
    EXPECT_TRUE(w.enabled("cmdClosehOpen"));

    w.tree()->clearSelection();
    w.click("cmdConnect");
    ASSERT_EQ(w.tree()->topLevelItemCount(), 1);
    // cbCancel hides the window and clears the tree without asking anything.
    w.click("cbCancel");
    EXPECT_FALSE(w.window()->isVisible());
    EXPECT_EQ(w.tree()->topLevelItemCount(), 0);
    EXPECT_TRUE(fake->messages.isEmpty()) << qPrintable(texts(fake.get()).join('|'));
}

TEST(FtpWindow, ServerDroppingMidTransferLeavesNoPartialFile)
{
    ScopedFakeServices fake;
    FtpTestServer server(Kind::Pyftpdlib, "drop");
    // 1,200 repeats of 256 byte values make 307,200 bytes, enough for the transfer to be cut
    // partway.
    writeBytes(server.root() + "/drop.bin", allByteValues(1200));
    writeBytes(server.root() + "/ok.txt", "fine");
    ASSERT_TRUE(server.start()) << qPrintable(server.error());
    QTemporaryDir local;
    Window w;
    w.setLocalFolder(local.path());
    w.start();
    w.connectTo(server);
    w.select(server.address() + "/drop.bin");
    w.click("cmdGet");
    ASSERT_EQ(fake->messages.size(), 1) << qPrintable(texts(fake.get()).join('|'));
    // One 12030 message and no file in local: the partial download must be removed. The following
    // get of ok.txt shows the connection still works.
    EXPECT_TRUE(fake->messages[0].text.startsWith("FtpGetFile Chyba: 12030 ("))
        << qPrintable(fake->messages[0].text);
    EXPECT_TRUE(filesBelow(local.path()).isEmpty());

    // Still usable afterwards.
    fake->messages.clear();
    w.select(server.address() + "/ok.txt");
    w.click("cmdGet");
    EXPECT_TRUE(fake->messages.isEmpty()) << qPrintable(texts(fake.get()).join('|'));
    EXPECT_EQ(readBytes(local.filePath("ok.txt")), QByteArray("fine"));
}

TEST(FtpWindow, LongTransfersShowProgressAndCanBeCancelled)
{
    ScopedFakeServices fake;
    FtpTestServer server(Kind::Pyftpdlib, "slow");
    // 4,096 repeats of 256 bytes make 1,048,576 bytes for each direction, so the "slow" server
    // keeps the transfer running long enough for the timer to act.
    writeBytes(server.root() + "/big.bin", allByteValues(4096));
    makeFolder(server.root() + "/incoming");
    ASSERT_TRUE(server.start()) << qPrintable(server.error());
    QTemporaryDir local;
    writeBytes(local.filePath("up.bin"), allByteValues(4096));
    QTemporaryDir target;
    Window w;
    w.setLocalFolder(target.path());
    w.start();
    w.connectTo(server);

    // Runs inside the event loop the transfer keeps turning.
    bool windowWasBlocked = false;
    QString progressText;
    QTimer canceller;
    // Fires every 50 ms. Once the progress dialog is visible, it records whether Get and Put were
    // disabled and the label text, then clicks the dialog's first push button.
    QObject::connect(&canceller, &QTimer::timeout, [&] {
        auto *progress = w.window()->findChild<QProgressDialog *>("dlgProgress");
        if (!progress || !progress->isVisible())
            return;
        windowWasBlocked = !w.find<QPushButton>("cmdGet")->isEnabled()
                           && !w.find<QPushButton>("cmdPut")->isEnabled();
        progressText = progress->labelText();
        if (auto *cancel = progress->findChild<QPushButton *>())
            QTest::mouseClick(cancel, Qt::LeftButton);
    });
    canceller.start(50);

    w.select(server.address() + "/big.bin");
    w.click("cmdGet");
    // Cancelling leaves nothing in target and Get enabled again.
    EXPECT_TRUE(windowWasBlocked);
    EXPECT_TRUE(progressText.contains("Přeneseno")) << qPrintable(progressText);
    EXPECT_EQ(texts(fake.get()), QStringList({"Přenos souboru \"big.bin\" byl zrušen."}));
    EXPECT_TRUE(filesBelow(target.path()).isEmpty());
    EXPECT_TRUE(w.enabled("cmdGet"));

    fake->messages.clear();
    // The same timer, still running, cancels the upload too.
    w.setLocalFolder(local.path());
    w.select(server.address() + "/incoming");
    w.selectLocalFile("up.bin");
    w.click("cmdPut");
    ASSERT_EQ(fake->messages.size(), 1);
    EXPECT_TRUE(fake->messages[0].text.startsWith("Přenos souboru \"up.bin\" na server byl zrušen."));
}

// Accepts connections (the system does, from its backlog) and never says a word.
class SilentServer
{
public:
    // Binds to port 0 on loopback and listens with a backlog of 4. The kernel completes
    // connections from the backlog, so a client connects but never gets a greeting. On any failure
    // m_port stays 0, which the test checks.
    SilentServer()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
            || ::listen(m_fd, 4) != 0
            || ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
    }
    ~SilentServer()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
};

TEST(FtpWindow, AServerThatNeverAnswersShowsTheProgressWindowAndCanBeCancelled)
{
    ScopedFakeServices fake;
    SilentServer silent;
    ASSERT_GT(silent.port(), 0);
    Window w;
    w.start();

    bool windowWasBlocked = false;
    QString progressText;
    QTimer canceller;
    QObject::connect(&canceller, &QTimer::timeout, [&] {
        auto *progress = w.window()->findChild<QProgressDialog *>("dlgProgress");
        if (!progress || !progress->isVisible())
            return;
        windowWasBlocked = !w.find<QPushButton>("cmdConnect")->isEnabled();
        progressText = progress->labelText();
        if (auto *cancel = progress->findChild<QPushButton *>())
            QTest::mouseClick(cancel, Qt::LeftButton);
    });
    canceller.start(50);

    const QString address = QStringLiteral("127.0.0.1:%1").arg(silent.port());
    w.type("txtServer", address);
    w.type("txtUser", "someone");
    w.type("txtPassword", "Secr3tWord");
    QElapsedTimer clock;
    clock.start();
    // The connect waits on the greeting until the timer presses cancel. The click must return
    // within 10 s.
    w.click("cmdConnect");
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_TRUE(windowWasBlocked);
    EXPECT_TRUE(progressText.contains(address)) << qPrintable(progressText);
    EXPECT_EQ(texts(fake.get()), QStringList({QStringLiteral("Připojování k serveru \"%1\" bylo zrušeno.").arg(address)}));
    // Back where it was: the session is open, ready for another try.
    EXPECT_TRUE(w.enabled("cmdConnect"));
    EXPECT_FALSE(w.enabled("cmdDisconnect"));
    EXPECT_EQ(w.tree()->topLevelItemCount(), 0);
}

TEST(FtpWindow, ProtocolChoiceFollowsTheAddressAndDisablesWhatSftpLacks)
{
    ScopedFakeServices fake;
    Window w;
    auto *protocol = w.find<QComboBox>("cboProtocol");
    QStringList items;
    for (int i = 0; i < protocol->count(); ++i)
        items << protocol->itemText(i);
    // Index 0 is FTP, 1 is FTPS and 2 is SFTP. Later tests pick FTPS by index 1.
    EXPECT_EQ(items, QStringList({"FTP", "FTPS (TLS)", "SFTP (SSH)"}));
    EXPECT_EQ(protocol->currentText(), "FTP");
    EXPECT_EQ(w.find<QLabel>("lblProtocol")->text(), "Protokol:");
    EXPECT_EQ(w.find<QLabel>("lblProtocol")->buddy(), protocol);
    // The combo stays disabled until start() opens a session.
    EXPECT_FALSE(protocol->isEnabled());

    w.start();
    EXPECT_TRUE(protocol->isEnabled());
    w.type("txtServer", "sftp://host:2222");
    EXPECT_EQ(protocol->currentText(), "SFTP (SSH)");
    EXPECT_FALSE(w.enabled("chkPassive"));
    EXPECT_FALSE(w.enabled("optAscii"));
    EXPECT_TRUE(w.find<QRadioButton>("optBin")->isChecked());
    w.type("txtServer", "ftps://host");
    EXPECT_EQ(protocol->currentText(), "FTPS (TLS)");
    EXPECT_TRUE(w.enabled("chkPassive"));
    EXPECT_TRUE(w.enabled("optAscii"));
    // Typed without a prefix, the choice stays.
    w.type("txtServer", "host");
    EXPECT_EQ(protocol->currentText(), "FTPS (TLS)");
}

TEST(FtpWindow, FtpsChosenAgainstAPlainServerIsRefusedBeforeThePassword)
{
    ScopedFakeServices fake;
    FtpTestServer server(Kind::Vsftpd);
    fillStandard(server.root());
    ASSERT_TRUE(server.start()) << qPrintable(server.error());
    const QString password = "Secr3tWord";
    Window w;
    w.start();
    // Index 1 picks FTPS. The plain vsftpd refuses TLS, so the connect fails with 12157 before any
    // login.
    w.find<QComboBox>("cboProtocol")->setCurrentIndex(1);
    fake->messageAnswers.enqueue(Services::Answer::No);
    w.type("txtServer", server.address());
    w.type("txtUser", "anonymous");
    w.type("txtPassword", password);
    w.click("cmdConnect");
    ASSERT_EQ(fake->messages.size(), 1) << qPrintable(texts(fake.get()).join('|'));
    EXPECT_TRUE(fake->messages[0].text.startsWith(QStringLiteral("InternetConnect Chyba: 12157 (Šifrované spojení")))
        << qPrintable(fake->messages[0].text);
    EXPECT_FALSE(fake->messages[0].text.contains(password));
    // No PASS in the server log shows the password never left the client.
    EXPECT_FALSE(server.log().contains("\"PASS")) << qPrintable(server.log());
    EXPECT_TRUE(w.enabled("cmdConnect"));
    EXPECT_EQ(w.tree()->topLevelItemCount(), 0);
}

TEST(FtpWindow, FtpsWithACertificateNobodyVouchesForShowsTheFoldersAfterOneQuestion)
{
    ScopedFakeServices fake;
    FtpTestServer server(Kind::Vsftpd, "tls");
    fillStandard(server.root());
    ASSERT_TRUE(server.start()) << qPrintable(server.error());
    QTemporaryDir trust;
    // Both windows get a transport with the same trust folder. The second window therefore finds
    // the certificate the first one stored.
    const auto transport = [&] {
        auto curl = std::make_unique<CurlFtpTransport>();
        curl->setTrustStore(ServerTrustStore(trust.filePath("ftps_certificates"), trust.filePath("sftp_known_hosts")));
        return curl;
    };
    // One Always answer is queued, so only one trust question can be answered.
    fake->trustAnswers.enqueue(Services::Trust::Always);
    {
        // The inner scope destroys the first window before the second is made.
        Window w(transport());
        w.start();
        w.find<QComboBox>("cboProtocol")->setCurrentIndex(1);
        w.connectTo(server);
        ASSERT_EQ(fake->trustQuestions.size(), 1);
        // The question shows the certificate's SHA-256 fingerprint.
        EXPECT_TRUE(fake->trustQuestions[0].contains(QStringLiteral("Otisk SHA-256: ")));
        EXPECT_TRUE(fake->messages.isEmpty()) << qPrintable(texts(fake.get()).join('|'));
        EXPECT_EQ(w.children(server.address()),
                  QStringList({server.address() + "/empty", server.address() + "/incoming", server.address() + "/pub"}));
        EXPECT_TRUE(w.enabled("cmdDisconnect"));
    }
    // A new window later: the server is trusted, nobody is asked.
    Window w(transport());
    w.start();
    w.find<QComboBox>("cboProtocol")->setCurrentIndex(1);
    w.connectTo(server);
    // Still one question in total: the second connect trusted the stored certificate.
    EXPECT_EQ(fake->trustQuestions.size(), 1);
    EXPECT_EQ(w.children(server.address()).size(), 3);
    EXPECT_TRUE(fake->messages.isEmpty()) << qPrintable(texts(fake.get()).join('|'));
}

TEST(FtpWindow, OnlyAPlainFolderAttributeMakesAFolderAndTheTopIsSlash)
{
    ScopedFakeServices fake;
    auto transport = std::make_unique<ScriptedTransport>();
    ScriptedTransport *script = transport.get();
    // 16 alone is the folder attribute; 16|1 adds the read-only bit and 128 is a plain file. Only
    // the first entry must become a folder.
    script->listing = {{16, "folder"}, {16 | 1, "readonly"}, {128, "file.txt"}};
    QTemporaryDir local;
    writeBytes(local.filePath("up.txt"), "x");
    Window w(std::move(transport));
    w.setLocalFolder(local.path());
    w.start();
    // The typed server "srv" becomes the key prefix: the server node is "srv" and its entries are
    // "srv/...".
    w.type("txtServer", "srv");
    w.click("cmdConnect");
    EXPECT_EQ(w.tree()->image("srv/folder"), "closed");
    EXPECT_EQ(w.tree()->image("srv/readonly"), "leaf");
    EXPECT_EQ(w.tree()->image("srv/file.txt"), "leaf");

    script->folders.clear();
    w.select("srv");
    w.selectLocalFile("up.txt");
    w.click("cmdPut");
    ASSERT_FALSE(script->folders.isEmpty());
    // A put onto the server node changes to "/" first, and onto a folder to its path.
    EXPECT_EQ(script->folders.first(), "/");

    script->folders.clear();
    w.select("srv/folder");
    // No new local file is chosen; up.txt is still selected from the first put.
    w.click("cmdPut");
    ASSERT_FALSE(script->folders.isEmpty());
    EXPECT_EQ(script->folders.first(), "/folder");
    EXPECT_TRUE(fake->messages.isEmpty()) << qPrintable(texts(fake.get()).join('|'));
}


TEST(FtpWindow, AFolderOfFiftyThousandEntriesListsFullyWithOneIconPerKind)
{
    ScopedFakeServices fake;
    FtpTestServer server(Kind::Vsftpd);
    const int files = 50000;
    const QString big = server.root() + "/big";
    makeFolder(big + "/sub1");
    makeFolder(big + "/sub2");
    // 50,000 empty files named soubor00000 to soubor49999, zero-padded to five digits, plus two
    // folders give 50,002 children.
    for (int i = 0; i < files; ++i)
        writeBytes(big + QStringLiteral("/soubor%1.htm").arg(i, 5, 10, QLatin1Char('0')), QByteArray());
    ASSERT_TRUE(server.start()) << qPrintable(server.error());
    Window w;
    w.start();
    w.connectTo(server);
    w.doubleClick(server.address() + "/big");
    EXPECT_TRUE(fake->messages.isEmpty()) << qPrintable(texts(fake.get()).join('|'));
    QTreeWidgetItem *folder = w.item(server.address() + "/big");
    ASSERT_NE(folder, nullptr);
    ASSERT_EQ(folder->childCount(), files + 2);
    QSet<qint64> fileIcons;
    QSet<qint64> folderIcons;
    QStringList names;
    for (int i = 0; i < folder->childCount(); ++i) {
        QTreeWidgetItem *child = folder->child(i);
        // QIcon copies of one icon share a cacheKey. One key per kind therefore means one shared
        // icon per kind rather than one per entry.
        const bool isFolder = child->data(0, FtpTree::ImageRole).toString() == "closed";
        (isFolder ? folderIcons : fileIcons).insert(child->icon(0).cacheKey());
        names << child->data(0, FtpTree::KeyRole).toString();
    }
    // Every file shares one icon, every folder another.
    EXPECT_EQ(fileIcons.size(), 1);
    EXPECT_EQ(folderIcons.size(), 1);
    names.sort();
    // "soubor" sorts before "sub", so the files come first: soubor49999 at index 49,999, sub1 next
    // and sub2 last.
    EXPECT_EQ(names.first(), server.address() + "/big/soubor00000.htm");
    EXPECT_EQ(names.at(files - 1), server.address() + "/big/soubor49999.htm");
    EXPECT_EQ(names.last(), server.address() + "/big/sub2");
}

// Watches a window while its network call runs: notes when the progress window first
// shows and what it says, then presses its "Zrušit".
struct ProgressWatch
{
    // Ticks every 20 ms. shownAfterMs stays -1 until the dialog is first visible, and only that
    // first sighting records the blocked state and the label. Every later tick presses cancel
    // again until the dialog is gone.
    explicit ProgressWatch(Window &w)
    {
        QObject::connect(&timer, &QTimer::timeout, [this, &w] {
            ++ticks;
            auto *progress = w.window()->findChild<QProgressDialog *>("dlgProgress");
            if (!progress || !progress->isVisible())
                return;
            if (shownAfterMs < 0) {
                shownAfterMs = clock.elapsed();
                windowWasBlocked = !w.find<QPushButton>("cmdConnect")->isEnabled();
                text = progress->labelText();
            }
            auto *cancel = progress->findChild<QPushButton *>();
            // Matched by its text, so no other push button in the dialog is pressed.
            if (cancel && cancel->text() == QStringLiteral("&Zrušit"))
                QTest::mouseClick(cancel, Qt::LeftButton);
        });
        timer.start(20);
        clock.start();
    }

    QTimer timer;
    QElapsedTimer clock;
    qint64 shownAfterMs = -1;
    int ticks = 0;
    bool windowWasBlocked = false;
    QString text;
};

TEST(FtpWindow, AServerStallingTheTlsHandshakeShowsTheProgressWindowAndCancelEndsIt)
{
    ScopedFakeServices fake;
    StallingServer server(StallingServer::Stall::Control);
    ASSERT_TRUE(server.start()) << qPrintable(server.error());
    Window w;
    w.start();
    // Index 1 picks FTPS. In Control mode the TLS handshake never finishes, so only cancel can end
    // the connect.
    w.find<QComboBox>("cboProtocol")->setCurrentIndex(1);
    w.type("txtServer", server.address());
    w.type("txtUser", "someone");
    w.type("txtPassword", "Secr3tWord");
    ProgressWatch watch(w);
    w.click("cmdConnect");
    // Prints the measured delay to the test output.
    std::cout << "[ figure ] stalled TLS handshake: progress window shown after " << watch.shownAfterMs
              << " ms" << std::endl;
    ASSERT_GE(watch.shownAfterMs, 0) << "no progress window";
    EXPECT_TRUE(watch.windowWasBlocked);
    EXPECT_TRUE(watch.text.contains(server.address())) << qPrintable(watch.text);
    EXPECT_EQ(texts(fake.get()),
              QStringList({QStringLiteral("Připojování k serveru \"%1\" bylo zrušeno.").arg(server.address())}));
    EXPECT_TRUE(w.enabled("cmdConnect"));
    EXPECT_FALSE(w.enabled("cmdDisconnect"));
}

TEST(FtpWindow, AServerStallingTheDataConnectionShowsTheProgressWindowAndCancelEndsIt)
{
    ScopedFakeServices fake;
    StallingServer server(StallingServer::Stall::Data);
    ASSERT_TRUE(server.start()) << qPrintable(server.error());
    auto transport = std::make_unique<CurlFtpTransport>();
    // Trusting the script's CA lets the login pass, so only the data connection of the listing of
    // "/" stalls.
    transport->setTrustFiles(server.caFile(), QString());
    Window w(std::move(transport));
    w.start();
    w.find<QComboBox>("cboProtocol")->setCurrentIndex(1);
    w.type("txtServer", server.address());
    w.type("txtUser", "someone");
    w.type("txtPassword", "Secr3tWord");
    ProgressWatch watch(w);
    w.click("cmdConnect");
    std::cout << "[ figure ] stalled data connection: progress window shown after " << watch.shownAfterMs
              << " ms" << std::endl;
    ASSERT_GE(watch.shownAfterMs, 0) << "no progress window";
    // Cancelling gives up only the listing: the connection and the server node stay.
    EXPECT_TRUE(watch.text.contains(QStringLiteral("Načítám adresář /"))) << qPrintable(watch.text);
    EXPECT_EQ(texts(fake.get()), QStringList({QStringLiteral("Načítání adresáře \"/\" bylo zrušeno.")}));
    // Connected still: only the listing was given up.
    EXPECT_TRUE(w.enabled("cmdDisconnect"));
    EXPECT_EQ(w.tree()->topLevelItemCount(), 1);
}

TEST(FtpWindow, AServerThatNeverAnswersTheGoodbyeShowsTheProgressWindowAndCancelEndsIt)
{
    ScopedFakeServices fake;
    StallingServer server(StallingServer::Stall::Quit);
    ASSERT_TRUE(server.start()) << qPrintable(server.error());
    auto transport = std::make_unique<CurlFtpTransport>();
    transport->setTrustFiles(server.caFile(), QString());
    Window w(std::move(transport));
    w.start();
    w.find<QComboBox>("cboProtocol")->setCurrentIndex(1);
    w.type("txtServer", server.address());
    w.type("txtUser", "someone");
    w.type("txtPassword", "Secr3tWord");
    w.click("cmdConnect");
    // A normal connect first; the listing holds a single file, a.txt.
    ASSERT_EQ(w.children(server.address()), QStringList({server.address() + "/a.txt"}))
        << qPrintable(texts(fake.get()).join('|'));

    ProgressWatch watch(w);
    // The disconnect waits on the server's reply. Cancel must end it with no message, the tree
    // empty and Connect enabled.
    w.click("cmdDisconnect");
    std::cout << "[ figure ] unanswered goodbye: progress window shown after " << watch.shownAfterMs << " ms"
              << std::endl;
    ASSERT_GE(watch.shownAfterMs, 0) << "no progress window";
    EXPECT_TRUE(watch.text.startsWith(QStringLiteral("Odpojování od serveru ") + server.address()))
        << qPrintable(watch.text);
    EXPECT_TRUE(fake->messages.isEmpty()) << qPrintable(texts(fake.get()).join('|'));
    EXPECT_EQ(w.tree()->topLevelItemCount(), 0);
    EXPECT_TRUE(w.enabled("cmdConnect"));
}

} // namespace

TEST(FtpWindow, SavePasswordKeepsItInTheKeyringAndFillsItInNextTime)
{
    FtpTestServer server(Kind::Pyftpdlib);
    fillStandard(server.root());
    ASSERT_TRUE(server.start()) << qPrintable(server.error());
    ScopedFakeServices fake;
    // The key joins protocol, host, port and user, so another user of the same server finds no
    // password.
    const QString key = SiteRules::passwordKey(FtpProtocol::Ftp, "127.0.0.1", server.port(), server.user());
    QHash<QString, QString> keyring;
    {
        Window w;
        auto *save = w.find<QCheckBox>("chkSavePassword");
        // The label's access key is the letter after "&".
        EXPECT_EQ(save->text(), QStringLiteral("&Uložit heslo"));
        EXPECT_FALSE(save->accessibleName().isEmpty());
        EXPECT_FALSE(w.enabled("chkSavePassword"));
        // Its key is free in the window.
        QStringList keys;
        // Collects each button's access key in lower case. "u" must appear once and no two keys
        // may repeat.
        for (QAbstractButton *button : w.window()->findChildren<QAbstractButton *>()) {
            const int amp = int(button->text().indexOf('&'));
            if (amp >= 0)
                keys << button->text().mid(amp + 1, 1).toLower();
        }
        EXPECT_EQ(keys.count("u"), 1) << qPrintable(keys.join(' '));
        EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), keys.size()) << qPrintable(keys.join(' '));

        // Not ticked: a login keeps nothing.
        w.start();
        EXPECT_TRUE(w.enabled("chkSavePassword"));
        EXPECT_FALSE(save->isChecked());
        w.connectTo(server);
        ASSERT_TRUE(w.enabled("cmdDisconnect")) << qPrintable(texts(fake.get()).join('\n'));
        // Unticked, the login keeps no password.
        EXPECT_TRUE(w.passwords().kept.isEmpty());
        w.click("cmdDisconnect");

        // Ticked, with a wrong password: nothing kept either; with the right one it is.
        save->setChecked(true);
        // Yes answers the close question after the wrong password. If the session closed, start()
        // is needed before the next try.
        fake->messageAnswers << Services::Answer::Yes;
        w.connectTo(server, true, QStringLiteral("wrong"));
        ASSERT_FALSE(w.enabled("cmdDisconnect"));
        EXPECT_TRUE(w.passwords().kept.isEmpty());
        if (!w.enabled("txtServer"))
            w.start();
        save->setChecked(true);
        w.connectTo(server);
        ASSERT_TRUE(w.enabled("cmdDisconnect")) << qPrintable(texts(fake.get()).join('\n'));
        // With the right password, exactly one entry under the login's key is kept.
        EXPECT_EQ(w.passwords().kept, (QHash<QString, QString>{{key, server.password()}}));
        keyring = w.passwords().kept;
    }

    // The next run: the same server and user bring the password back, ticked.
    Window w;
    // Seeds a new window's keyring with what the first window kept, as a later run would find it.
    w.passwords().kept = keyring;
    w.start();
    w.type("txtServer", server.address());
    w.type("txtUser", server.user());
    // Return in the user field makes the window look up a kept password for this server and user.
    QTest::keyClick(w.find<QLineEdit>("txtUser"), Qt::Key_Return);
    EXPECT_EQ(w.find<QLineEdit>("txtPassword")->text(), server.password());
    EXPECT_TRUE(w.find<QCheckBox>("chkSavePassword")->isChecked());
    // Another user of the server gets none.
    w.find<QLineEdit>("txtPassword")->clear();
    w.type("txtUser", QStringLiteral("someone-else"));
    QTest::keyClick(w.find<QLineEdit>("txtUser"), Qt::Key_Return);
    EXPECT_TRUE(w.find<QLineEdit>("txtPassword")->text().isEmpty());

    // Unticked at the next login: the kept password goes.
    w.type("txtUser", server.user());
    QTest::keyClick(w.find<QLineEdit>("txtUser"), Qt::Key_Return);
    ASSERT_EQ(w.find<QLineEdit>("txtPassword")->text(), server.password());
    // Unticked before the login, the kept entry is removed from the keyring.
    w.find<QCheckBox>("chkSavePassword")->setChecked(false);
    w.click("cmdConnect");
    ASSERT_TRUE(w.enabled("cmdDisconnect")) << qPrintable(texts(fake.get()).join('\n'));
    EXPECT_TRUE(w.passwords().kept.isEmpty());
    QString found;
    EXPECT_FALSE(w.passwords().passwords.find(key, &found));
}

TEST(FtpWindow, WithoutAKeyringASavedPasswordLastsTheRunAndIsExplainedOnce)
{
    FtpTestServer server(Kind::Pyftpdlib);
    fillStandard(server.root());
    ASSERT_TRUE(server.start()) << qPrintable(server.error());
    ScopedFakeServices fake;
    const QString key = SiteRules::passwordKey(FtpProtocol::Ftp, "127.0.0.1", server.port(), server.user());
    // false makes the keyring unresponsive, so a saved password lasts only for this run.
    Window w(nullptr, false);
    w.start();
    for (int round = 0; round < 2; ++round) {
        w.find<QCheckBox>("chkSavePassword")->setChecked(true);
        w.connectTo(server);
        ASSERT_TRUE(w.enabled("cmdDisconnect")) << qPrintable(texts(fake.get()).join('\n'));
        w.click("cmdDisconnect");
    }
    const QStringList shown = texts(fake.get());
    // Two saved logins produce one explanation, and it never contains the password.
    ASSERT_EQ(shown.size(), 1) << qPrintable(shown.join('\n'));
    EXPECT_TRUE(shown[0].contains(QStringLiteral("pamatuje jen do svého ukončení"))) << qPrintable(shown[0]);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("Klíčenka neodpovídá.")));
    EXPECT_FALSE(shown[0].contains(server.password()));
    QString found;
    // The password can still be looked up for the rest of the run, while the keyring's kept
    // entries stay empty.
    ASSERT_TRUE(w.passwords().passwords.find(key, &found));
    EXPECT_EQ(found, server.password());
    EXPECT_TRUE(w.passwords().kept.isEmpty());
}
