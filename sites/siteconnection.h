#pragma once

#include "ftp/curlftptransport.h"
#include "sites/site.h"
#include "sites/sitecomparison.h"

#include <QString>

#include <atomic>

// One connection to a site's server for the site's own work: sending and fetching files by
// their path in the site, listing the whole site, deleting. Blocking; run it off the window's
// thread. Remote names are held to the rules the FTP window holds them to, and nothing is
// written outside the site's local folder.
class SiteConnection
{
public:
    explicit SiteConnection(const Site &site);
    ~SiteConnection();

    SiteConnection(const SiteConnection &) = delete;
    SiteConnection &operator=(const SiteConnection &) = delete;

    // Tests point these at their own authority and known_hosts file.
    void setTrustFiles(const QString &caFile, const QString &knownHostsFile);
    // Set from another thread to end the running call and every one after it.
    void setCancelFlag(const std::atomic<bool> *cancel);

    bool open(const QString &password);
    // Sends a file of the site's folder to its place on the server, making missing folders.
    bool upload(const QString &relativePath);
    // The same, only when the server's file is still as a comparison saw it (`seen` has no
    // time when it saw none): a file changed there since is left alone.
    bool uploadIfUnchanged(const QString &relativePath, const SiteEntry &seen);
    bool download(const QString &relativePath);
    bool removeRemote(const QString &relativePath);
    // Every file below the remote folder, or below one of its folders (`folder` as
    // SiteRules::siteFolder gives it), with sizes and times to the second; paths are the
    // site's all the same. A folder missing on the server has no files. `progress` gets the
    // number of files found so far.
    bool listRemote(QList<SiteEntry> *entries, const std::function<void(int)> &progress = {},
                    const QString &folder = QString());
    // The server's clock minus this machine's, in seconds, from a file made and removed there.
    bool measureSkew(qint64 *skewSeconds);

    // Why the last call failed, in words for the user.
    QString error() const { return m_error; }
    // open() failed because the server refused the user name or password.
    bool loginRefused() const { return m_loginRefused; }

    // Every file of the site's local folder: symbolic links to folders are not followed (no
    // loops), ignored and unsendable names are left out.
    // `folder` as for listRemote.
    static QList<SiteEntry> listLocal(const Site &site, const QString &folder = QString());
    // The site's local folders below its own, as paths in the site ("img", "img/big"), sorted;
    // at most `limit` of them.
    static QStringList localFolders(const Site &site, int limit = 2000);
    static QString localPath(const Site &site, const QString &relativePath);

private:
    bool checkedParts(const QString &relativePath, const QString &refusal, QStringList *parts);
    bool enter(const QStringList &folders, bool make);
    bool listFolder(const QStringList &folders, const QString &prefix, int depth,
                    QList<SiteEntry> *entries, const std::function<void(int)> &progress);
    bool failed(const QString &what);
    bool cancelled() const;

    Site m_site;
    CurlFtpTransport m_transport;
    FtpTransport::Handle m_session = 0;
    FtpTransport::Handle m_connection = 0;
    const std::atomic<bool> *m_cancel = nullptr;
    QString m_error;
    bool m_loginRefused = false;
};
