// Sites against real servers on 127.0.0.1: upload on save, the comparison, and what an
// interrupted transfer leaves behind.
#include "ftp/ftptestserver.h"
#include "ftp/sshtestserver.h"
#include "ftp/throwawayaccount.h"
#include "sites/siteconnection.h"
#include "sites/siteuploader.h"
#include "support/hangguard.h"
#include "support/testsite.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

#include <utime.h>

namespace {

template <typename Condition>
bool waitFor(Condition condition)
{
    // Polls in 20 ms slices so this thread's events, such as the uploader's signals, run while
    // waiting. It gives up after kHangGuardMs.
    QDeadlineTimer deadline(kHangGuardMs);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The condition is checked once more, so one that became true just at the deadline still
    // counts.
    return condition();
}

void setModified(const QString &path, qint64 secondsFromNow)
{
    // Sets both access and modification times to now plus the offset. For example, +600 puts a
    // copy ten minutes ahead of one left untouched. An ASSERT failure returns only from this
    // helper.
    const time_t when = time_t(QDateTime::currentSecsSinceEpoch() + secondsFromNow);
    utimbuf times{when, when};
    ASSERT_EQ(::utime(QFile::encodeName(path).constData(), &times), 0);
}

// A site over SFTP on a throw-away account, or a reason to skip.
struct SftpSite
{
    // Fails with a reason in skip when no throw-away account can be made or when the account or
    // the server does not start. Callers skip the test on false.
    bool start()
    {
        if (!ThrowAwayAccount::possible()) {
            skip = "an SSH login needs a real account, and only root can make a throw-away one";
            return false;
        }
        if (!account.create() || !server.start()) {
            skip = (account.error() + server.error()).toStdString();
            return false;
        }
        // The known_hosts file is written beside the local folder, not inside it. That keeps it
        // out of the site's listing, which one test expects to stay empty.
        knownHosts = local.filePath("../known_hosts_" + QFileInfo(local.path()).fileName());
        writeBytes(knownHosts, server.knownHostsLine().toUtf8() + '\n');
        // The port is taken from the text after the first ':' of the server's address.
        site = testSite(FtpProtocol::Sftp, server.address().section(':', 1).toInt(), account.user(), local.path());
        site.name = QStringLiteral("Zkušební web");
        site.ignore = {"*.bak"};
        site.uploadOnSave = true;
        return true;
    }
    // Removed by hand because the file lies outside the temporary folder, which cleans up only
    // itself.
    ~SftpSite() { QFile::remove(knownHosts); }
    // The server runs on this machine, so the test reads and writes the server's files straight on
    // disk under the account's www folder.
    QString remote(const QString &relative) const { return account.home() + "/www/" + relative; }

    ThrowAwayAccount account;
    SshTestServer server;
    QTemporaryDir local;
    QString knownHosts;
    Site site;
    std::string skip;
};

} // namespace

TEST(SitesOnServer, SavingInsideTheSiteUploadsInTheBackground)
{
    FtpTestServer server(FtpTestServer::Kind::Pyftpdlib);
    ASSERT_TRUE(server.start()) << qPrintable(server.error());
    QTemporaryDir local;
    Site site = testSite(FtpProtocol::Ftp, server.port(), server.user(), local.path());
    // Only this site uploads on save. other has its own folder and uploadOnSave off.
    site.uploadOnSave = true;
    Site other = site;
    other.name = QStringLiteral("Bez nahrávání");
    other.uploadOnSave = false;
    QTemporaryDir otherFolder;
    other.localFolder = otherFolder.path();

    int asked = 0;
    QString password = server.password();
    // The password is read from the variable on each request, so changing it later makes the next
    // upload use another password.
    SiteUploader uploader([&](const Site &) { ++asked; return std::optional<QString>(password); });
    QStringList notes;
    QList<bool> results;
    QObject::connect(&uploader, &SiteUploader::note, [&](const QString &text) { notes << text; });
    QObject::connect(&uploader, &SiteUploader::finished, [&](const QString &, bool ok, const QString &) { results << ok; });
    int refused = 0;
    QObject::connect(&uploader, &SiteUploader::passwordRefused, [&](const Site &) { ++refused; });

    writeBytes(local.filePath("css/styl.css"), "body{}\n");
    // Returns true at once because the file lies in an uploading site. The transfer itself runs on
    // while the test waits.
    ASSERT_TRUE(uploader.fileSaved({site, other}, local.filePath("css/styl.css")));
    // The call returned at once: the upload runs while the window goes on.
    EXPECT_TRUE(uploader.isBusy());
    ASSERT_TRUE(waitFor([&] { return results.size() == 1; }));
    EXPECT_TRUE(results.at(0)) << qPrintable(notes.join('\n'));
    EXPECT_EQ(readBytes(server.root() + "/www/css/styl.css"), QByteArray("body{}\n"));
    EXPECT_EQ(notes.first(), QStringLiteral("Nahrávám „css/styl.css“ na web „Web“..."));
    EXPECT_EQ(notes.last(), QStringLiteral("Soubor „css/styl.css“ je nahrán na web „Web“."));
    // The upload goes through a hidden part file next to the target, and that file is gone once
    // the upload succeeds.
    EXPECT_FALSE(QFileInfo::exists(server.root() + "/www/css/.styl.css.lantora-part"));

    // Files outside every uploading site stay where they are.
    writeBytes(otherFolder.filePath("a.htm"), "a");
    // A file in the non-uploading site and one in no site both give false, and no upload starts.
    EXPECT_FALSE(uploader.fileSaved({site, other}, otherFolder.filePath("a.htm")));
    EXPECT_FALSE(uploader.fileSaved({site, other}, QDir::temp().filePath("elsewhere.htm")));

    // A refused password: told with the reason, the saved file untouched, the upload offered again.
    password = QStringLiteral("wrong");
    writeBytes(local.filePath("index.htm"), "<p>new</p>");
    // With the wrong password the upload fails with a note giving the server's reason and an offer
    // to upload again. The note never contains the password, the local file is kept, and
    // passwordRefused fires once.
    ASSERT_TRUE(uploader.fileSaved({site}, local.filePath("index.htm")));
    ASSERT_TRUE(waitFor([&] { return results.size() == 2; }));
    EXPECT_FALSE(results.at(1));
    EXPECT_TRUE(notes.last().contains(QStringLiteral("se nepodařilo nahrát"))) << qPrintable(notes.last());
    EXPECT_TRUE(notes.last().contains(QStringLiteral("530")) || notes.last().contains(QStringLiteral("Přihlášení")))
        << qPrintable(notes.last());
    EXPECT_TRUE(notes.last().contains(QStringLiteral("Nahrát na web")));
    EXPECT_EQ(readBytes(local.filePath("index.htm")), QByteArray("<p>new</p>"));
    EXPECT_FALSE(notes.last().contains(QStringLiteral("wrong")));
    EXPECT_EQ(refused, 1);
    password = server.password();
    // An explicit upload with the right password succeeds without another refusal.
    ASSERT_TRUE(uploader.upload({site}, local.filePath("index.htm")));
    ASSERT_TRUE(waitFor([&] { return results.size() == 3; }));
    EXPECT_TRUE(results.at(2)) << qPrintable(notes.last());
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(readBytes(server.root() + "/www/index.htm"), QByteArray("<p>new</p>"));
}

TEST(SitesOnServer, ComparisonOverSftpKeepsAFileChangedOnTheServer)
{
    SftpSite s;
    if (!s.start())
        GTEST_SKIP() << s.skip;
    writeBytes(s.local.filePath("index.htm"), "<p>v1</p>");
    writeBytes(s.local.filePath("img/logo.txt"), "logo");
    writeBytes(s.local.filePath("only-here.htm"), "here");
    writeBytes(s.local.filePath("old.bak"), "ignored");

    SiteConnection connection(s.site);
    connection.setTrustFiles(QString(), s.knownHosts);
    ASSERT_TRUE(connection.open(s.account.password())) << qPrintable(connection.error());
    ASSERT_TRUE(connection.upload("index.htm")) << qPrintable(connection.error());
    ASSERT_TRUE(connection.upload("img/logo.txt")) << qPrintable(connection.error());
    // Written straight on the server, so only the remote side has this file.
    writeBytes(s.remote("only-there.htm"), "there");
    // Behind the program's back: the server's copy changes later than the local one.
    writeBytes(s.remote("index.htm"), "<p>changed on the server</p>");
    setModified(s.remote("index.htm"), 600);
    // Both copies of logo.txt get the same time, 600 s back, so they compare Same. index.htm on
    // the server is 600 s ahead and compares NewerRemote.
    setModified(s.local.filePath("img/logo.txt"), -600);
    setModified(s.remote("img/logo.txt"), -600);

    // Starts at 99 so the check below notices if measureSkew leaves the value unwritten.
    qint64 skew = 99;
    ASSERT_TRUE(connection.measureSkew(&skew)) << qPrintable(connection.error());
    EXPECT_LE(qAbs(skew), 2); // one machine, one clock
    QList<SiteEntry> remote;
    int progressed = 0;
    ASSERT_TRUE(connection.listRemote(&remote, [&](int n) { progressed = n; })) << qPrintable(connection.error());
    // The last progress count is 3: index.htm, img/logo.txt and only-there.htm are on the server.
    EXPECT_EQ(progressed, 3);
    QHash<QString, SiteState> states;
    const QList<SiteRow> rows = SiteComparison::compare(SiteConnection::listLocal(s.site), remote, skew);
    for (const SiteRow &row : rows)
        states.insert(row.path, row.state);
    const QHash<QString, SiteState> expected = {
        {"index.htm", SiteState::NewerRemote},
        {"img/logo.txt", SiteState::Same},
        {"only-here.htm", SiteState::OnlyLocal},
        {"only-there.htm", SiteState::OnlyRemote},
    };
    // old.bak is ignored by the site, so it has no row.
    EXPECT_EQ(states, expected);

    // "Upload everything that is newer here": the newer remote file is not among it.
    QList<SiteAction> chosen;
    for (const SiteRow &row : rows)
        chosen << (SiteComparison::proposedAction(row.state) == SiteAction::Upload ? SiteAction::Upload : SiteAction::None);
    for (const SiteStep &step : SiteComparison::plan(rows, chosen))
        ASSERT_TRUE(connection.upload(step.path)) << qPrintable(connection.error());
    EXPECT_EQ(readBytes(s.remote("index.htm")), QByteArray("<p>changed on the server</p>"));
    EXPECT_EQ(readBytes(s.remote("only-here.htm")), QByteArray("here"));

    // Changed on the server once more after the comparison: an upload of the file now leaves it.
    SiteEntry seen;
    for (const SiteEntry &entry : remote) {
        if (entry.path == "index.htm")
            seen = entry;
    }
    // The server's copy changes again after the listing. uploadIfUnchanged compares against the
    // entry seen then and refuses.
    setModified(s.remote("index.htm"), 1200);
    EXPECT_FALSE(connection.uploadIfUnchanged("index.htm", seen));
    EXPECT_TRUE(connection.error().contains(QStringLiteral("od porovnání změnil"))) << qPrintable(connection.error());
    EXPECT_EQ(readBytes(s.remote("index.htm")), QByteArray("<p>changed on the server</p>"));
    // A file that appeared there since a comparison that saw none is left alone too.
    writeBytes(s.remote("new-there.htm"), "new");
    writeBytes(s.local.filePath("new-there.htm"), "mine");
    // An empty entry stands for "seen nowhere", so a file that now exists on the server is not
    // overwritten.
    EXPECT_FALSE(connection.uploadIfUnchanged("new-there.htm", SiteEntry{}));
    EXPECT_EQ(readBytes(s.remote("new-there.htm")), QByteArray("new"));

    // Fetching and deleting stay inside the site.
    ASSERT_TRUE(connection.download("only-there.htm")) << qPrintable(connection.error());
    EXPECT_EQ(readBytes(s.local.filePath("only-there.htm")), QByteArray("there"));
    ASSERT_TRUE(connection.removeRemote("only-there.htm")) << qPrintable(connection.error());
    EXPECT_FALSE(QFileInfo::exists(s.remote("only-there.htm")));
    // A path climbing out of the site is refused before anything is written.
    EXPECT_FALSE(connection.download("../escape.htm"));
    // A link inside the site pointing out of it is not written through.
    QTemporaryDir outside;
    writeBytes(outside.filePath("victim.htm"), "outside");
    writeBytes(s.remote("victim.htm"), "from the server");
    QFile::link(outside.filePath("victim.htm"), s.local.filePath("victim.htm"));
    // The local victim.htm is a link leading outside. The download is refused, so the outside file
    // keeps its text.
    EXPECT_FALSE(connection.download("victim.htm"));
    EXPECT_EQ(readBytes(outside.filePath("victim.htm")), QByteArray("outside"));
    // A name with a line break is refused as a path.
    EXPECT_FALSE(connection.upload(QStringLiteral("a\nb.htm")));
    EXPECT_FALSE(QFileInfo::exists(s.local.filePath("../escape.htm")));
}

TEST(SitesOnServer, AnInterruptedUploadLeavesNoHalfFile)
{
    FtpTestServer server(FtpTestServer::Kind::Pyftpdlib, QStringLiteral("slow"));
    ASSERT_TRUE(server.start()) << qPrintable(server.error());
    QTemporaryDir local;
    // The remote folder is "/", so the file and its part file sit directly in the server's root.
    Site site = testSite(FtpProtocol::Ftp, server.port(), server.user(), local.path(), QStringLiteral("/"));
    // The server sends 128 KB a second: 2 MB take long enough to be cut off.
    const QByteArray big(2 * 1024 * 1024, 'x');
    writeBytes(local.filePath("big.bin"), big);
    // A whole older copy on the server, which must survive the interrupted upload.
    writeBytes(server.root() + "/big.bin", "old whole file");

    // Atomic because the worker thread reads it while this thread sets it.
    std::atomic<bool> cancel{false};
    bool ok = true;
    QString error;
    // The lambda captures locals by reference. This is sound only because the thread is waited for
    // before the test's locals go away.
    QThread *thread = QThread::create([&] {
        SiteConnection connection(site);
        connection.setCancelFlag(&cancel);
        ok = connection.open(server.password()) && connection.upload("big.bin");
        error = connection.error();
    });
    thread->start();
    // Waits until bytes have reached the part file, so the cancel lands mid-transfer.
    ASSERT_TRUE(waitFor([&] { return QFileInfo(server.root() + "/.big.bin.lantora-part").size() > 0; }));
    cancel = true;
    thread->wait();
    delete thread;
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, QStringLiteral("zrušeno"));
    // The target still holds the old file, because the upload wrote only into the part file.
    EXPECT_EQ(readBytes(server.root() + "/big.bin"), QByteArray("old whole file"));
    // The part that did arrive was taken away again.
    EXPECT_TRUE(waitFor([&] { return !QFileInfo::exists(server.root() + "/.big.bin.lantora-part"); }));
    EXPECT_EQ(readBytes(local.filePath("big.bin")), big);
}

TEST(SitesOnServer, AServerThatDropsTheConnectionMidComparisonIsToldAndNothingChanges)
{
    SftpSite s;
    if (!s.start())
        GTEST_SKIP() << s.skip;
    for (int i = 0; i < 400; ++i)
        writeBytes(s.remote(QStringLiteral("d%1/f%2.htm").arg(i / 20).arg(i)), "x");
    // The files were created by the test process, so ownership is handed to the account for the
    // server to list them.
    QProcess::execute("chown", {"-R", s.account.user(), s.account.home() + "/www"});
    std::atomic<int> found{0};
    bool ok = true;
    QString error;
    QList<SiteEntry> remote;
    QThread *thread = QThread::create([&] {
        SiteConnection connection(s.site);
        connection.setTrustFiles(QString(), s.knownHosts);
        ok = connection.open(s.account.password()) && connection.listRemote(&remote, [&](int n) { found = n; });
        error = connection.error();
    });
    thread->start();
    // Waits for at least 20 files listed, or for the thread to end, before the server goes away.
    ASSERT_TRUE(waitFor([&] { return found.load() >= 20 || thread->isFinished(); }));
    // Gone for good: a reconnection finds nobody either.
    s.server.dropSessions();
    s.server.stop();
    thread->wait();
    delete thread;
    // A listing that finished first leaves nothing to test, so the case is skipped rather than
    // failed.
    if (ok && remote.size() == 400)
        GTEST_SKIP() << "the listing ended before the server went away";
    EXPECT_FALSE(ok);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(error.contains(QStringLiteral("Výpis složky")) || error.contains(QStringLiteral("Čas souboru"))
                || error.contains(QStringLiteral("Složka")))
        << qPrintable(error);
    // Nothing was downloaded or created locally while the listing failed.
    EXPECT_EQ(QDir(s.local.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

namespace {

// The comparison of one folder of a site, as the comparison window runs it: path and state.
QMap<QString, SiteState> compareFolder(SiteConnection &connection, const Site &site, const QString &folder,
                                       QString *error)
{
    // Lists only the given folder remotely and compares it with the same folder locally, using
    // skew 0 because both sides share one clock. On failure it fills error and returns an empty
    // map. On success error is left as it was.
    QMap<QString, SiteState> states;
    QList<SiteEntry> remote;
    if (!connection.listRemote(&remote, {}, folder)) {
        *error = connection.error();
        return states;
    }
    for (const SiteRow &row : SiteComparison::compare(SiteConnection::listLocal(site, folder), remote, 0))
        states.insert(row.path, row.state);
    return states;
}

// The same site on both sides, then one folder compared: only its files are listed.
void checkFolderComparison(SiteConnection &connection, const Site &site, const std::function<QString(QString)> &remote)
{
    // remote maps a site-relative path to where the server keeps that file.
    const QString local = site.localFolder;
    writeBytes(local + "/index.htm", "<p>home</p>");
    writeBytes(local + "/img/logo.txt", "logo");
    writeBytes(local + "/img/big/photo.txt", "photo");
    writeBytes(local + "/img/here.txt", "only here");
    writeBytes(local + "/css/styl.css", "body{}");
    writeBytes(local + "/new/page.htm", "not sent yet");
    for (const QString &path : {"index.htm", "img/logo.txt", "img/big/photo.txt", "css/styl.css"})
        ASSERT_TRUE(connection.upload(path)) << qPrintable(connection.error());
    writeBytes(remote("img/there.txt"), "only there");
    writeBytes(remote("img/big/photo.txt"), "changed on the server");
    setModified(remote("img/big/photo.txt"), 600);
    // index.htm lies outside img and changes only on the server. It must not show up in the
    // folder's rows, and it must not be overwritten.
    writeBytes(remote("index.htm"), "changed on the server too");
    setModified(remote("index.htm"), 600);
    // img2 starts with the same letters as img, and a folder comparison of img must not list it.
    writeBytes(remote("img2/x.txt"), "a folder whose name starts the same");

    QString error;
    const QMap<QString, SiteState> img = compareFolder(connection, site, "img", &error);
    const QMap<QString, SiteState> expected = {
        {"img/logo.txt", SiteState::Same},
        {"img/big/photo.txt", SiteState::NewerRemote},
        {"img/here.txt", SiteState::OnlyLocal},
        {"img/there.txt", SiteState::OnlyRemote},
    };
    EXPECT_EQ(img, expected) << qPrintable(error);
    const QMap<QString, SiteState> big = compareFolder(connection, site, "img/big", &error);
    EXPECT_EQ(big, (QMap<QString, SiteState>{{"img/big/photo.txt", SiteState::NewerRemote}})) << qPrintable(error);
    // A folder not yet on the server: its files are only here, and that is no failure.
    error.clear();
    const QMap<QString, SiteState> fresh = compareFolder(connection, site, "new", &error);
    // A folder missing on the server is not a failure: its file is only here.
    EXPECT_EQ(fresh, (QMap<QString, SiteState>{{"new/page.htm", SiteState::OnlyLocal}})) << qPrintable(error);
    EXPECT_TRUE(error.isEmpty()) << qPrintable(error);
    // The upload of what is newer here, for the folder's rows only, sends the folder's file
    // and nothing else.
    const QList<SiteRow> rows = SiteComparison::compare(SiteConnection::listLocal(site, "new"), {}, 0);
    ASSERT_EQ(rows.size(), 1);
    // rows[0].remote is empty because the server had no copy. So uploadIfUnchanged accepts, the
    // file still being absent there.
    ASSERT_TRUE(connection.uploadIfUnchanged(rows[0].path, rows[0].remote)) << qPrintable(connection.error());
    EXPECT_EQ(readBytes(remote("new/page.htm")), QByteArray("not sent yet"));
    // The server's changed index.htm is untouched: only the folder's file was sent.
    EXPECT_EQ(readBytes(remote("index.htm")), QByteArray("changed on the server too"));
}

} // namespace

TEST(SitesOnServer, OneFolderIsComparedOnItsOwnOverFtp)
{
    FtpTestServer server(FtpTestServer::Kind::Pyftpdlib);
    ASSERT_TRUE(server.start()) << qPrintable(server.error());
    QTemporaryDir local;
    Site site = testSite(FtpProtocol::Ftp, server.port(), server.user(), local.path());
    SiteConnection connection(site);
    ASSERT_TRUE(connection.open(server.password())) << qPrintable(connection.error());
    const QString root = server.root() + "/www/";
    checkFolderComparison(connection, site, [&](const QString &path) { return root + path; });
}

TEST(SitesOnServer, OneFolderIsComparedOnItsOwnOverSftp)
{
    SftpSite s;
    if (!s.start())
        GTEST_SKIP() << s.skip;
    SiteConnection connection(s.site);
    connection.setTrustFiles(QString(), s.knownHosts);
    ASSERT_TRUE(connection.open(s.account.password())) << qPrintable(connection.error());
    // The same check over SFTP, where the files live under the throw-away account's www folder.
    checkFolderComparison(connection, s.site, [&](const QString &path) { return s.remote(path); });
}
