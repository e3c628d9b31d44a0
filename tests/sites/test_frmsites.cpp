// The sites window and upload on save, driven as a person would.
#include "app/frmmdi.h"
#include "editor/frmdoc.h"
#include "editor/richtextbox.h"
#include "ftp/ftptestserver.h"
#include "ftp/sshtestserver.h"
#include "ftp/throwawayaccount.h"
#include "sites/frmsitecompare.h"
#include "sites/frmsites.h"
#include "sites/passwordstore.h"
#include "sites/sitestore.h"
#include "support/framefixture.h"
#include "support/memorykeyring.h"

#include <QAbstractButton>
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

template <typename T>
T *child(QWidget &parent, const char *name)
{
    T *widget = parent.findChild<T *>(QLatin1String(name));
    EXPECT_TRUE(widget) << name;
    return widget;
}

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

TEST(SitesWindow, BadInputIsRefusedAndTheFileNeverHoldsThePassword)
{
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
    type(window, "txtLocal", dir.path());
    QTest::mouseClick(child<QAbstractButton>(window, "cmdSave"), Qt::LeftButton);
    ASSERT_EQ(fake->messages.size(), 2);
    EXPECT_TRUE(fake->messages.last().text.contains(QStringLiteral("„..“")));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(passwords.kept.isEmpty());

    type(window, "txtRemote", QStringLiteral("/www"));
    type(window, "txtIgnore", QStringLiteral("*.bak .git/"));
    child<QComboBox>(window, "cboProtocol")->setCurrentIndex(2);
    QTest::mouseClick(child<QAbstractButton>(window, "chkUpload"), Qt::LeftButton);
    QTest::mouseClick(child<QAbstractButton>(window, "cmdSave"), Qt::LeftButton);
    EXPECT_EQ(fake->messages.size(), 2) << qPrintable(fake->messages.last().text);
    const QList<Site> saved = SiteStore::load(file);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].name, QStringLiteral("Můj web"));
    EXPECT_EQ(saved[0].protocol, FtpProtocol::Sftp);
    EXPECT_EQ(saved[0].ignore, (QStringList{"*.bak", ".git/"}));
    EXPECT_TRUE(saved[0].uploadOnSave);
    EXPECT_EQ(child<QListWidget>(window, "lstSites")->count(), 1);
    EXPECT_EQ(passwords.kept.value(SiteRules::passwordKey(saved[0])), QStringLiteral("Tajne-Heslo-42"));
    EXPECT_FALSE(readBytes(file).contains("Tajne-Heslo-42"));
    EXPECT_TRUE(child<QLineEdit>(window, "txtPassword")->text().isEmpty());

    // Removing asks first; No keeps the site.
    fake->messageAnswers << Services::Answer::No;
    QTest::mouseClick(child<QAbstractButton>(window, "cmdRemove"), Qt::LeftButton);
    EXPECT_EQ(SiteStore::load(file).size(), 1);
}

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

TEST_F(SiteUploadFrame, CtrlSInsideTheSiteSendsTheFileAndAsksThePasswordOnce)
{
    FtpTestServer server(FtpTestServer::Kind::Pyftpdlib);
    ASSERT_TRUE(server.start()) << qPrintable(server.error());
    ScopedPasswords passwords;
    Site site;
    site.name = QStringLiteral("Web");
    site.localFolder = filePath("web");
    site.protocol = FtpProtocol::Ftp;
    site.server = QStringLiteral("127.0.0.1");
    site.port = server.port();
    site.user = server.user();
    site.remoteFolder = QStringLiteral("/www");
    site.uploadOnSave = true;
    QDir().mkpath(site.localFolder);
    ASSERT_TRUE(SiteStore::save(SiteStore::defaultFile(), {site}));
    m_fake->passwordAnswers << server.password();

    frmDoc *doc = openFile("web/index.htm", "<p>old</p>");
    ASSERT_TRUE(doc);
    activateFrame();
    QTest::keyClicks(doc->rtbText(), QStringLiteral("new "));
    QTest::keyClick(doc->rtbText(), Qt::Key_S, Qt::ControlModifier);
    // Saved at once; the upload follows while the window goes on.
    EXPECT_TRUE(readBytes(filePath("web/index.htm")).startsWith("new "));
    ASSERT_TRUE(QTest::qWaitFor([&] { return readBytes(server.root() + "/www/index.htm").startsWith("new "); }, kHangGuardMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame().statusBar()->currentMessage().contains(QStringLiteral("je nahrán")); }, kHangGuardMs));
    EXPECT_EQ(m_fake->passwordPrompts.size(), 1);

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
    writeBytes(knownHosts, server.knownHostsLine().toUtf8() + '\n');
    Site site;
    site.name = QStringLiteral("Web");
    site.localFolder = local.path();
    site.protocol = FtpProtocol::Sftp;
    site.server = QStringLiteral("127.0.0.1");
    site.port = server.address().section(':', 1).toInt();
    site.user = account.user();
    passwords.passwords.keep(SiteRules::passwordKey(site), account.password());
    writeBytes(local.filePath("index.htm"), "<p>local</p>");
    writeBytes(local.filePath("new.htm"), "<p>new</p>");
    writeBytes(account.home() + "/index.htm", "<p>server</p>");
    const time_t later = time(nullptr) + 600;
    utimbuf times{later, later};
    ::utime(QFile::encodeName(account.home() + "/index.htm").constData(), &times);

    frmSiteCompare window(site);
    window.setTrustFiles(QString(), knownHosts);
    window.show();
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
    bool told = false;
    for (const auto &shown : fake->messages)
        told = told || shown.text.startsWith(QStringLiteral("Provedeno: 2 z 2."));
    EXPECT_TRUE(told);
}
