// Comparing a site of 5,000 files in 200 folders with the local SFTP server: the whole
// comparison (listing both sides with each server file's time to the second) beside the bare
// listing of the same folders through the same transport, and the longest pause of the
// window's event loop meanwhile. Needs root (a throw-away account for the SSH login).
#include "ftp/backgroundcall.h"
#include "ftp/ftptestserver.h"
#include "ftp/sshtestserver.h"
#include "ftp/throwawayaccount.h"
#include "sites/siteconnection.h"
#include "support/testsite.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int kFolders = 200;
constexpr int kFilesPerFolder = 25;

void fill(const QString &root)
{
    for (int f = 0; f < kFolders; ++f) {
        for (int i = 0; i < kFilesPerFolder; ++i)
            writeBytes(QStringLiteral("%1/d%2/f%3.htm").arg(root).arg(f).arg(i), QByteArray(100 + i, 'x'));
    }
}

// Longest gap between two ticks of a 10 ms timer while `work` runs on its own thread.
template <typename Work>
qint64 longestPause(Work work)
{
    QElapsedTimer since;
    qint64 longest = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = qMax(longest, since.restart());
    });
    since.start();
    tick.start(10);
    BackgroundCall::run([&] { work(); return true; });
    return longest;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!ThrowAwayAccount::possible()) {
        std::printf("skipped: an SSH login needs a throw-away account, which only root can make\n");
        return 0;
    }
    ThrowAwayAccount account;
    SshTestServer server;
    if (!account.create() || !server.start()) {
        std::printf("skipped: %s%s\n", qPrintable(account.error()), qPrintable(server.error()));
        return 0;
    }
    QTemporaryDir local;
    QTemporaryDir trust;
    fill(local.path());
    fill(account.home() + "/www");
    // The account writes there too (the clock probe), as on a real server.
    QProcess::execute(QStringLiteral("chown"), {QStringLiteral("-R"), account.user(), account.home() + "/www"});
    const QString knownHosts = trust.filePath("known_hosts");
    writeBytes(knownHosts, server.knownHostsLine().toUtf8() + '\n');

    const Site site = testSite(FtpProtocol::Sftp, server.address().section(':', 1).toInt(), account.user(), local.path());

    // The bare listing: every folder's names, sizes and minutes, no time per file.
    QElapsedTimer clock;
    clock.start();
    int bareFiles = 0;
    {
        CurlFtpTransport transport;
        transport.setTrustFiles(QString(), knownHosts);
        const auto session = transport.internetOpen(QString());
        const auto connection = transport.internetConnect(
            session, {server.address(), account.user(), account.password(), true, FtpProtocol::Sftp});
        for (int f = 0; f < kFolders && connection; ++f) {
            transport.setCurrentDirectory(connection, QStringLiteral("/www/d%1/").arg(f));
            FtpFindData data;
            const auto find = transport.findFirstFile(connection, &data);
            if (!find)
                continue;
            do
                ++bareFiles;
            while (transport.findNextFile(find, &data));
            transport.closeHandle(find);
        }
    }
    const qint64 bareMs = clock.elapsed();

    qint64 compareMs = 0;
    int rows = 0;
    bool ok = false;
    QString error;
    const qint64 pause = longestPause([&] {
        QElapsedTimer timer;
        timer.start();
        SiteConnection connection(site);
        connection.setTrustFiles(QString(), knownHosts);
        QList<SiteEntry> remote;
        qint64 skew = 0;
        ok = connection.open(account.password()) && connection.measureSkew(&skew) && connection.listRemote(&remote);
        error = connection.error();
        rows = int(SiteComparison::compare(SiteConnection::listLocal(site), remote, skew).size());
        compareMs = timer.elapsed();
    });
    if (!ok) {
        std::printf("comparison failed: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("site of %d files in %d folders over local SFTP\n", kFolders * kFilesPerFolder, kFolders);
    std::printf("  comparison (times to the second): %8lld ms, %d rows\n", static_cast<long long>(compareMs), rows);
    std::printf("  bare listing, same transport:     %8lld ms, %d files\n", static_cast<long long>(bareMs), bareFiles);
    std::printf("  ratio: %.1f\n", bareMs > 0 ? double(compareMs) / double(bareMs) : 0.0);
    std::printf("  longest pause of the event loop meanwhile: %lld ms\n", static_cast<long long>(pause));
    return 0;
}
