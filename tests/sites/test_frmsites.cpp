// The sites window and upload on save, driven as a person would.
#include "app/frmmdi.h"
#include "editor/frmdoc.h"
#include "editor/richtextbox.h"
#include "ftp/ftptestserver.h"
#include "ftp/sshtestserver.h"
#include "ftp/throwawayaccount.h"
#include "panel/filebrowserpanel.h"
#include "panel/filelistmodel.h"
#include "panel/webpanel.h"
#include "sites/frmsitecompare.h"
#include "sites/frmsites.h"
#include "sites/passwordstore.h"
#include "sites/sitestore.h"
#include "support/framefixture.h"
#include "support/memorykeyring.h"
#include "support/testsite.h"

#include <QAbstractButton>
#include <QMap>
#include <QTimer>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QStatusBar>
#include <QDirIterator>
#include <QTest>
#include <QTreeWidget>

#include <utime.h>

namespace {

// Finds a named descendant of the given type. When none is found, it records a failure naming the
// widget and returns null.
template <typename T>
T *child(QWidget &parent, const char *name)
{
    T *widget = parent.findChild<T *>(QLatin1String(name));
    EXPECT_TRUE(widget) << name;
    return widget;
}

// Selecting all and pressing Delete clears the field. The text is then entered one key at a time,
// so the widget's own key handling and change signals run as they would for a person.
void type(QWidget &parent, const char *name, const QString &text)
{
    auto *edit = child<QLineEdit>(parent, name);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    // Qt Test types only ASCII keys; the rest goes in as an input method would put it.
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(edit, c.toLatin1());
        else
            edit->insert(QString(c));
    }
}

} // namespace

// The first save is refused because the local folder is the disk root. The second is refused
// because the remote folder contains "..". Each refusal shows one message and writes nothing. Only
// the corrected form is saved, and the password ends up in the password store, never in the JSON
// file.
TEST(SitesWindow, BadInputIsRefusedAndTheFileNeverHoldsThePassword)
{
    // The window's messages are read from fake->messages, and answers to its questions are queued
    // in fake->messageAnswers.
    ScopedFakeServices fake;
    ScopedPasswords passwords;
    QTemporaryDir dir;
    const QString file = dir.filePath("config/weby.json");
    frmSites window(nullptr, file);
    window.show();

    type(window, "txtName", QStringLiteral("Můj web"));
    type(window, "txtLocal", QStringLiteral("/"));
    type(window, "txtServer", QStringLiteral("127.0.0.1"));
    type(window, "txtUser", QStringLiteral("autor"));
    type(window, "txtPassword", QStringLiteral("Tajne-Heslo-42"));
    type(window, "txtRemote", QStringLiteral("../.."));
    QTest::mouseClick(child<QAbstractButton>(window, "cmdSave"), Qt::LeftButton);
    ASSERT_EQ(fake->messages.size(), 1);
    EXPECT_TRUE(fake->messages.last().text.contains(QStringLiteral("Kořen disku")));
    // With a valid local folder, checking goes on to the remote folder, whose ".." gives the
    // second message.
    type(window, "txtLocal", dir.path());
    QTest::mouseClick(child<QAbstractButton>(window, "cmdSave"), Qt::LeftButton);
    ASSERT_EQ(fake->messages.size(), 2);
    EXPECT_TRUE(fake->messages.last().text.contains(QStringLiteral("„..“")));
    // Neither refusal created the sites file or kept a password.
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(passwords.kept.isEmpty());

    type(window, "txtRemote", QStringLiteral("/www"));
    type(window, "txtIgnore", QStringLiteral("*.bak .git/"));
    // Index 2 of the protocol box is the choice that is saved as Sftp.
    child<QComboBox>(window, "cboProtocol")->setCurrentIndex(2);
    QTest::mouseClick(child<QAbstractButton>(window, "chkUpload"), Qt::LeftButton);
    QTest::mouseClick(child<QAbstractButton>(window, "cmdSave"), Qt::LeftButton);
    // The count staying at 2 means this save raised no message; if it did, the streamed text shows
    // it.
    EXPECT_EQ(fake->messages.size(), 2) << qPrintable(fake->messages.last().text);
    const QList<Site> saved = SiteStore::load(file);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].name, QStringLiteral("Můj web"));
    EXPECT_EQ(saved[0].protocol, FtpProtocol::Sftp);
    // The ignore field is split at blanks into separate patterns.
    EXPECT_EQ(saved[0].ignore, (QStringList{"*.bak", ".git/"}));
    EXPECT_TRUE(saved[0].uploadOnSave);
    EXPECT_EQ(child<QListWidget>(window, "lstSites")->count(), 1);
    // The password is kept under the passwordKey of the saved site. The file's bytes do not
    // contain it, and the field is cleared once saved.
    EXPECT_EQ(passwords.kept.value(SiteRules::passwordKey(saved[0])), QStringLiteral("Tajne-Heslo-42"));
    EXPECT_FALSE(readBytes(file).contains("Tajne-Heslo-42"));
    EXPECT_TRUE(child<QLineEdit>(window, "txtPassword")->text().isEmpty());

    // Removing asks first; No keeps the site.
    fake->messageAnswers << Services::Answer::No;
    QTest::mouseClick(child<QAbstractButton>(window, "cmdRemove"), Qt::LeftButton);
    // The queued No answer keeps the site in the file.
    EXPECT_EQ(SiteStore::load(file).size(), 1);
}

// Every label with an & mnemonic must have a buddy, so its key reaches a control. Every
// interactive control needs an accessible name and must be able to take focus.
TEST(SitesWindow, EveryControlIsNamedAndReachedFromItsLabel)
{
    ScopedFakeServices fake;
    QTemporaryDir dir;
    frmSites window(nullptr, dir.filePath("weby.json"));
    for (QLabel *label : window.findChildren<QLabel *>()) {
        if (label->text().contains('&'))
            EXPECT_TRUE(label->buddy()) << qPrintable(label->text());
    }
    for (QWidget *widget : window.findChildren<QWidget *>()) {
        if (qobject_cast<QLineEdit *>(widget) || qobject_cast<QAbstractButton *>(widget)
            || qobject_cast<QComboBox *>(widget) || qobject_cast<QSpinBox *>(widget)
            || qobject_cast<QListWidget *>(widget)) {
            if (widget->parentWidget() && qobject_cast<QSpinBox *>(widget->parentWidget()))
                continue; // the spin box's own editor
            EXPECT_FALSE(widget->accessibleName().isEmpty()) << qPrintable(widget->objectName());
            EXPECT_NE(widget->focusPolicy(), Qt::NoFocus) << qPrintable(widget->objectName());
        }
    }
}

class SiteUploadFrame : public FrameFixture
{
};

// With upload on save, Ctrl+S writes the file locally at once, then sends it to /www on the test
// FTP server. The password is asked for on the first upload only. Afterwards no file under the
// test folder may contain it.
TEST_F(SiteUploadFrame, CtrlSInsideTheSiteSendsTheFileAndAsksThePasswordOnce)
{
    FtpTestServer server(FtpTestServer::Kind::Pyftpdlib);
    ASSERT_TRUE(server.start()) << qPrintable(server.error());
    ScopedPasswords passwords;
    Site site = testSite(FtpProtocol::Ftp, server.port(), server.user(), filePath("web"));
    site.uploadOnSave = true;
    QDir().mkpath(site.localFolder);
    ASSERT_TRUE(SiteStore::save(SiteStore::defaultFile(), {site}));
    // Only one password answer is queued; the prompt counts below check that a single prompt was
    // shown.
    m_fake->passwordAnswers << server.password();

    frmDoc *doc = openFile("web/index.htm", "<p>old</p>");
    ASSERT_TRUE(doc);
    activateFrame();
    QTest::keyClicks(doc->rtbText(), QStringLiteral("new "));
    QTest::keyClick(doc->rtbText(), Qt::Key_S, Qt::ControlModifier);
    // Saved at once; the upload follows while the window goes on.
    EXPECT_TRUE(readBytes(filePath("web/index.htm")).startsWith("new "));
    // kHangGuardMs bounds each wait, so a stuck upload fails the test instead of hanging it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return readBytes(server.root() + "/www/index.htm").startsWith("new "); }, kHangGuardMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame().statusBar()->currentMessage().contains(QStringLiteral("je nahrán")); }, kHangGuardMs));
    EXPECT_EQ(m_fake->passwordPrompts.size(), 1);

    // The second save reuses the password from the first upload, so the prompt count stays at 1.
    QTest::keyClicks(doc->rtbText(), QStringLiteral("again "));
    QTest::keyClick(doc->rtbText(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return readBytes(server.root() + "/www/index.htm").startsWith("new again "); }, kHangGuardMs));
    EXPECT_EQ(m_fake->passwordPrompts.size(), 1);
    // No password in any file the program wrote.
    QDirIterator it(m_folder.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        EXPECT_FALSE(readBytes(path).contains(server.password().toUtf8())) << qPrintable(path);
    }
}

// The server's index.htm is made ten minutes newer, so its row defaults to download, while the
// local-only new.htm defaults to upload. Ticking upload for index.htm clears its download tick.
// The run first asks for confirmation, naming index.htm, with No as the default button.
TEST(SiteCompareWindow, ANewerRemoteFileIsOverwrittenOnlyAfterTheConfirmationNamesIt)
{
    if (!ThrowAwayAccount::possible())
        GTEST_SKIP() << "an SSH login needs a real account, and only root can make a throw-away one";
    ThrowAwayAccount account;
    ASSERT_TRUE(account.create()) << qPrintable(account.error());
    SshTestServer server;
    ASSERT_TRUE(server.start()) << qPrintable(server.error());
    ScopedFakeServices fake;
    ScopedPasswords passwords;
    QTemporaryDir local;
    QTemporaryDir trust;
    const QString knownHosts = trust.filePath("known_hosts");
    // The known_hosts file passed to the window holds only the test server's line.
    writeBytes(knownHosts, server.knownHostsLine().toUtf8() + '\n');
    // The port is the part of the server's address after the colon.
    Site site = testSite(FtpProtocol::Sftp, server.address().section(':', 1).toInt(), account.user(), local.path(),
                         QStringLiteral("/"));
    passwords.passwords.keep(SiteRules::passwordKey(site), account.password());
    writeBytes(local.filePath("index.htm"), "<p>local</p>");
    writeBytes(local.filePath("new.htm"), "<p>new</p>");
    writeBytes(account.home() + "/index.htm", "<p>server</p>");
    // Setting both access and modification time 600 seconds ahead makes the server copy newer than
    // the local file just written.
    const time_t later = time(nullptr) + 600;
    utimbuf times{later, later};
    ::utime(QFile::encodeName(account.home() + "/index.htm").constData(), &times);

    frmSiteCompare window(site);
    window.setTrustFiles(QString(), knownHosts);
    window.show();
    // If the comparison fails, the first recorded message is shown with the failure.
    ASSERT_TRUE(window.runComparison()) << qPrintable(fake->messages.value(0).text);
    auto *tree = child<QTreeWidget>(window, "trvFiles");
    QTreeWidgetItem *index = nullptr;
    QTreeWidgetItem *fresh = nullptr;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = tree->topLevelItem(i);
        if (item->text(frmSiteCompare::ColPath) == "index.htm")
            index = item;
        if (item->text(frmSiteCompare::ColPath) == "new.htm")
            fresh = item;
    }
    ASSERT_TRUE(index && fresh);
    EXPECT_EQ(index->text(frmSiteCompare::ColState), QStringLiteral("novější na webu"));
    EXPECT_EQ(index->checkState(frmSiteCompare::ColUpload), Qt::Unchecked);
    EXPECT_EQ(index->checkState(frmSiteCompare::ColDownload), Qt::Checked);
    EXPECT_EQ(fresh->checkState(frmSiteCompare::ColUpload), Qt::Checked);
    EXPECT_TRUE(child<QLabel>(window, "lblSummary")->text().contains(QStringLiteral("vybráno k provedení: 2")));

    // The person ticks "Nahrát" for the newer server file: one action a file.
    index->setCheckState(frmSiteCompare::ColUpload, Qt::Checked);
    EXPECT_EQ(index->checkState(frmSiteCompare::ColDownload), Qt::Unchecked);
    fake->messageAnswers << Services::Answer::No;
    // With No queued, nothing is transferred, not even new.htm, which shows the confirmation comes
    // before any transfer starts.
    QTest::mouseClick(child<QAbstractButton>(window, "cmdRun"), Qt::LeftButton);
    ASSERT_FALSE(fake->messages.isEmpty());
    EXPECT_TRUE(fake->messages.last().text.startsWith(QStringLiteral("POZOR, přepíše nebo smaže novější soubor (1):\n  index.htm")))
        << qPrintable(fake->messages.last().text);
    EXPECT_EQ(fake->messages.last().buttons, Services::Buttons::YesNoDefaultNo);
    EXPECT_EQ(readBytes(account.home() + "/index.htm"), QByteArray("<p>server</p>"));
    EXPECT_FALSE(QFile::exists(account.home() + "/new.htm"));

    fake->messageAnswers << Services::Answer::Yes;
    QTest::mouseClick(child<QAbstractButton>(window, "cmdRun"), Qt::LeftButton);
    EXPECT_EQ(readBytes(account.home() + "/index.htm"), QByteArray("<p>local</p>"));
    EXPECT_EQ(readBytes(account.home() + "/new.htm"), QByteArray("<p>new</p>"));
    // The result message is looked for among all messages, not only the last one.
    bool told = false;
    for (const auto &shown : fake->messages)
        told = told || shown.text.startsWith(QStringLiteral("Provedeno: 2 z 2."));
    EXPECT_TRUE(told);
}

namespace {

// A site over plain FTP on the test server, its folders made.
Site ftpSite(const FtpTestServer &server, const QString &folder)
{
    Site site = testSite(FtpProtocol::Ftp, server.port(), server.user(), folder);
    QDir().mkpath(folder);
    // The remote /www folder is made up front, since these tests expect uploads to land under it.
    QDir().mkpath(server.root() + "/www");
    return site;
}

// Sets both access and modification time the given number of seconds in the past. A failed utime
// stops only this helper, with the failure recorded.
void makeOlder(const QString &path, int seconds)
{
    const time_t when = time(nullptr) - seconds;
    utimbuf times{when, when};
    ASSERT_EQ(::utime(QFile::encodeName(path).constData(), &times), 0);
}

// Path and state of each row the comparison window lists, hidden ones too.
QMap<QString, QString> listed(QTreeWidget *tree)
{
    // Rows are keyed by path, so they come out sorted by path, and a repeated path keeps only its
    // last state.
    QMap<QString, QString> rows;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        rows.insert(tree->topLevelItem(i)->text(frmSiteCompare::ColPath),
                    tree->topLevelItem(i)->text(frmSiteCompare::ColState));
    return rows;
}

} // namespace

// The folder box offers the site root and its subfolders. Comparing /img lists only the files
// under img, one local and one remote. A hand-typed path that climbs out of the site gives a
// message and keeps the previous list. The compared signal reports the folder relative to the
// site, and an empty string for the whole site.
TEST(SiteCompareWindow, AChosenFolderIsComparedAloneAndOneOutsideTheSiteIsRefused)
{
    FtpTestServer server(FtpTestServer::Kind::Pyftpdlib);
    ASSERT_TRUE(server.start()) << qPrintable(server.error());
    ScopedFakeServices fake;
    ScopedPasswords passwords;
    QTemporaryDir local;
    const Site site = ftpSite(server, local.path());
    passwords.passwords.keep(SiteRules::passwordKey(site), server.password());
    writeBytes(local.filePath("index.htm"), "<p>home</p>");
    writeBytes(local.filePath("img/a.txt"), "a");
    writeBytes(local.filePath("css/styl.css"), "body{}");
    writeBytes(server.root() + "/www/img/b.txt", "b");
    writeBytes(server.root() + "/www/index.htm", "<p>server</p>");

    frmSiteCompare window(site);
    QList<QString> comparedFolders;
    QObject::connect(&window, &frmSiteCompare::compared, [&](const Site &, const QString &folder, const QList<SiteRow> &) {
        comparedFolders << folder;
    });
    window.show();
    auto *folder = child<QComboBox>(window, "cboFolder");
    QStringList offered;
    for (int i = 0; i < folder->count(); ++i)
        offered << folder->itemText(i);
    EXPECT_EQ(offered, (QStringList{"/", "/css", "/img"}));
    EXPECT_EQ(folder->currentText(), QStringLiteral("/"));
    EXPECT_FALSE(folder->accessibleName().isEmpty());
    for (QLabel *label : window.findChildren<QLabel *>()) {
        if (label->text().contains('&'))
            EXPECT_TRUE(label->buddy()) << qPrintable(label->text());
    }

    folder->setCurrentIndex(folder->findText("/img"));
    QTest::mouseClick(child<QAbstractButton>(window, "cmdCompare"), Qt::LeftButton);
    auto *tree = child<QTreeWidget>(window, "trvFiles");
    EXPECT_EQ(listed(tree), (QMap<QString, QString>{{"img/a.txt", QStringLiteral("jen v počítači")},
                                                    {"img/b.txt", QStringLiteral("jen na webu")}}))
        << qPrintable(fake->messages.value(0).text);
    EXPECT_TRUE(child<QLabel>(window, "lblSummary")->text().startsWith(QStringLiteral("Složka „/img“: Souborů: 2")))
        << qPrintable(child<QLabel>(window, "lblSummary")->text());
    EXPECT_EQ(comparedFolders, QList<QString>{"img"});

    // Typed by hand: a way out of the site is refused in words, and the list stays.
    QTest::keyClick(folder->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(folder->lineEdit(), "/img/../..");
    QTest::mouseClick(child<QAbstractButton>(window, "cmdCompare"), Qt::LeftButton);
    ASSERT_EQ(fake->messages.size(), 1);
    EXPECT_TRUE(fake->messages[0].text.contains(QStringLiteral("neleží ve složce webu „Web“"))) << qPrintable(fake->messages[0].text);
    // Still two rows and one compared signal, so the refused folder ran no comparison.
    EXPECT_EQ(listed(tree).size(), 2);
    EXPECT_EQ(comparedFolders.size(), 1);

    // The whole site again.
    folder->setCurrentIndex(0);
    QTest::mouseClick(child<QAbstractButton>(window, "cmdCompare"), Qt::LeftButton);
    EXPECT_EQ(listed(tree).keys(), (QList<QString>{"css/styl.css", "img/a.txt", "img/b.txt", "index.htm"}));
    EXPECT_EQ(comparedFolders, (QList<QString>{"img", ""}));
}

class SitePanelFrame : public FrameFixture
{
protected:
    // "Porovnat s webem" through the side panel's folder list; the window that opens is closed
    // once it waits for the person.
    void compareFromPanel(const QString &folder)
    {
        // compareFolder returns only after the window closes, so this timer fires inside it every
        // 20 ms and rejects the window once it is modal. When no window opens, the timer does
        // nothing until it is destroyed at the end of this function.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [this] {
            // Modal only once the comparison is done and the window waits.
            auto *window = frame().findChild<frmSiteCompare *>();
            if (window && window->isVisible() && window->windowModality() != Qt::NonModal)
                window->reject();
        });
        closer.start(20);
        frame().webPanel()->fileBrowser()->compareFolder(folder);
    }
    // What the side panel's file list shows for a file, and what it says to a screen reader.
    QString shown(const QString &name, int role = Qt::DisplayRole)
    {
        // rowOf maps a file name to its row; the role picks the display text, tooltip or
        // accessible text.
        FileListModel *files = frame().webPanel()->fileBrowser()->fileModel();
        return files->data(files->index(files->rowOf(name)), role).toString();
    }
};

TEST_F(SitePanelFrame, TheFileBrowserShowsEachFilesStateAfterAComparisonUntilItIsSavedOrSent)
{
    FtpTestServer server(FtpTestServer::Kind::Pyftpdlib);
    ASSERT_TRUE(server.start()) << qPrintable(server.error());
    ScopedPasswords passwords;
    const Site site = ftpSite(server, filePath("web"));
    ASSERT_TRUE(SiteStore::save(SiteStore::defaultFile(), {site}));
    passwords.passwords.keep(SiteRules::passwordKey(site), server.password());
    writeFile("web/index.htm", "<p>here</p>");
    writeFile("web/new.htm", "<p>new</p>");
    writeFile("web/img/logo.txt", "logo");
    // Making the local copy ten minutes older, with different server content, gives index.htm the
    // state "newer on the web".
    makeOlder(filePath("web/index.htm"), 600);
    writeBytes(server.root() + "/www/index.htm", "<p>changed on the server</p>");
    writeBytes(server.root() + "/www/img/logo.txt", "logo");

    ASSERT_TRUE(frame().showFolderInPanel(filePath("web")));
    FileListModel *files = frame().webPanel()->fileBrowser()->fileModel();
    // The panel lists the folder asynchronously, so the test waits until both files have rows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return files->rowOf("new.htm") >= 0 && files->rowOf("index.htm") >= 0; }, kHangGuardMs));
    EXPECT_EQ(shown("index.htm"), QStringLiteral("index.htm"));

    // One folder first: only its files get a state.
    compareFromPanel(filePath("web/img"));
    EXPECT_EQ(shown("index.htm"), QStringLiteral("index.htm"));
    compareFromPanel(filePath("web"));
    // No message means both comparisons found the site.
    EXPECT_TRUE(m_fake->messages.isEmpty()) << qPrintable(m_fake->messages.value(0).text);
    EXPECT_EQ(shown("index.htm"), QStringLiteral("index.htm  (novější na webu)"));
    EXPECT_EQ(shown("new.htm"), QStringLiteral("new.htm  (jen v počítači)"));
    EXPECT_EQ(shown("index.htm", Qt::ToolTipRole), QStringLiteral("Proti webu: novější na webu"));
    EXPECT_EQ(shown("new.htm", Qt::AccessibleTextRole), QStringLiteral("new.htm, jen v počítači"));
    // Moving the panel into img shows logo.txt with the state found by the earlier comparisons,
    // where it matched the server copy.
    ASSERT_TRUE(frame().showFolderInPanel(filePath("web/img")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return files->rowOf("logo.txt") >= 0; }, kHangGuardMs));
    EXPECT_EQ(shown("logo.txt"), QStringLiteral("logo.txt  (stejné)"));
    ASSERT_TRUE(frame().showFolderInPanel(filePath("web")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return files->rowOf("new.htm") >= 0; }, kHangGuardMs));

    // Saved: the comparison no longer holds for it. Sent: the same as the server's.
    frmDoc *doc = openFile("web/new.htm", "<p>new</p>");
    ASSERT_TRUE(doc);
    activateFrame();
    QTest::keyClicks(doc->rtbText(), QStringLiteral("more "));
    QTest::keyClick(doc->rtbText(), Qt::Key_S, Qt::ControlModifier);
    // The saved file loses its state at once, while the untouched index.htm keeps its own.
    EXPECT_EQ(shown("new.htm"), QStringLiteral("new.htm"));
    EXPECT_EQ(shown("index.htm"), QStringLiteral("index.htm  (novější na webu)"));
    // Triggering the mTsiteUpload action sends the file; its state changes only after the upload
    // ends, hence the wait.
    action("mTsiteUpload")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("new.htm") == QStringLiteral("new.htm  (stejné)"); }, kHangGuardMs))
        << qPrintable(shown("new.htm"));
    EXPECT_TRUE(readBytes(server.root() + "/www/new.htm").startsWith("more "));

    // A folder of no site is told so.
    QDir().mkpath(filePath("elsewhere"));
    // A folder under no saved site gives exactly one message.
    compareFromPanel(filePath("elsewhere"));
    ASSERT_EQ(m_fake->messages.size(), 1);
    EXPECT_TRUE(m_fake->messages[0].text.contains(QStringLiteral("neleží ve složce žádného webu")))
        << qPrintable(m_fake->messages[0].text);
}
