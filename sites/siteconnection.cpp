/*
 * Carries out a site's work over one CurlFtpTransport connection. open() logs in, and enter()
 * walks to a folder below the site's remote folder by absolute paths. Upload, download, removal,
 * listing and measuring the clock all build on enter(). Each failure goes through failed(), which
 * fills m_error and returns false, and a set cancel flag turns any error into a cancellation. Path
 * parts are checked with isSendableName before use. The static listLocal and localFolders read the
 * resolved local folder without following folder links.
 */
#include "sites/siteconnection.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QUuid>

namespace {

// The deepest folder level listFolder descends to before it gives up.
constexpr int kMaxDepth = 64;

bool isSendableName(const QString &name)
{
    // Empty parts, such as those from a doubled or leading slash, fail here, as does a name
    // SiteRules finds a problem with.
    return SiteRules::remoteFolderProblem(name).isEmpty() && !name.isEmpty()
           && !name.contains(QLatin1Char('/'));
}

} // namespace

SiteConnection::SiteConnection(const Site &site) : m_site(site)
{
    m_transport.setTimeouts(20, 30);
}

SiteConnection::~SiteConnection()
{
    if (m_session)
        m_transport.closeHandle(m_session);
}

void SiteConnection::setTrustFiles(const QString &caFile, const QString &knownHostsFile)
{
    m_transport.setTrustFiles(caFile, knownHostsFile);
}

void SiteConnection::setCancelFlag(const std::atomic<bool> *cancel)
{
    m_cancel = cancel;
    // Once the flag is set, the transport's progress callback returns false. With no flag it
    // always returns true.
    m_transport.setProgress([cancel](qint64, qint64) { return !cancel || !cancel->load(); });
}

bool SiteConnection::cancelled() const
{
    return m_cancel && m_cancel->load();
}

bool SiteConnection::failed(const QString &what)
{
    // A cancellation is reported as such, whatever the transport says.
    if (cancelled()) {
        m_error = QStringLiteral("zrušeno");
        return false;
    }
    QString reason = m_transport.lastErrorText();
    const FtpTransport::Response response = m_transport.lastResponse();
    // An extended error with a server code reads as that code plus the reply text, with whitespace
    // collapsed. If there is no text at all, the bare error number is given.
    if (m_transport.lastError() == FtpTransport::ErrorExtended && response.code)
        reason = QStringLiteral("server odpověděl %1 %2").arg(response.code).arg(response.text.simplified());
    if (reason.isEmpty())
        reason = QStringLiteral("chyba %1").arg(m_transport.lastError());
    // It always returns false, so callers can write return failed(...). An empty what leaves only
    // the reason.
    m_error = what.isEmpty() ? reason : what + QStringLiteral(": ") + reason;
    return false;
}

bool SiteConnection::open(const QString &password)
{
    const QString problem = SiteRules::problem(m_site);
    if (!problem.isEmpty()) {
        m_error = problem;
        return false;
    }
    m_session = m_transport.internetOpen(QString());
    FtpTransport::Login login;
    login.server = SiteRules::loginServer(m_site);
    login.user = m_site.user;
    login.password = password;
    login.passive = m_site.passive;
    login.protocol = m_site.protocol;
    m_connection = m_transport.internetConnect(m_session, login);
    if (!m_connection) {
        // Both a login failure and an extended error with reply code 530 count as a refused login,
        // for loginRefused().
        m_loginRefused = m_transport.lastError() == FtpTransport::ErrorLoginFailed
                         || (m_transport.lastError() == FtpTransport::ErrorExtended
                             && m_transport.lastResponse().code == 530);
        return failed(QStringLiteral("Spojení se serverem %1 selhalo").arg(login.server));
    }
    return true;
}

// Goes to a folder below the site's remote folder, making each missing one when asked.
bool SiteConnection::enter(const QStringList &folders, bool make)
{
    // Paths are built from "/", and each step ends in a slash. Remote segments {"www"} plus
    // folders {"img"} visit "/www/" and then "/www/img/".
    QString path = QStringLiteral("/");
    // makeFolder is given a bare segment name, so the current folder must be its parent. The first
    // segment therefore needs a change to "/" first.
    if (make && !m_transport.setCurrentDirectory(m_connection, path))
        return failed(QStringLiteral("Přihlašovací složka na serveru"));
    // With no segments at all the loop is skipped, and when make is false nothing is sent to the
    // server.
    for (const QString &segment : SiteRules::remoteSegments(m_site) + folders) {
        if (cancelled())
            return failed(QString());
        const QString next = path + segment + QLatin1Char('/');
        // An SFTP server may accept a change into a folder that is not there: a missing one is
        // made first when asked, and one already there is no failure.
        if (make && !m_transport.makeFolder(m_connection, segment, true))
            return failed(QStringLiteral("Složka „%1“ na serveru").arg(FtpLogic::shortenedName(next)));
        if (!m_transport.setCurrentDirectory(m_connection, next))
            return failed(QStringLiteral("Složka „%1“ na serveru").arg(FtpLogic::shortenedName(next)));
        path = next;
    }
    return true;
}

QString SiteConnection::localPath(const Site &site, const QString &relativePath)
{
    return QDir(site.localFolder).filePath(relativePath);
}

// The parts of a path below the site's folders, each a name the server and the disk may take;
// otherwise false, and the error names the first part that is not.
bool SiteConnection::checkedParts(const QString &relativePath, const QString &refusal, QStringList *parts)
{
    *parts = relativePath.split(QLatin1Char('/'));
    // For example, "img/a.png" gives {"img", "a.png"}, and "img//a.png" fails on its empty middle
    // part.
    for (const QString &part : std::as_const(*parts)) {
        if (!isSendableName(part)) {
            m_error = refusal.arg(FtpLogic::shortenedName(part));
            return false;
        }
    }
    return true;
}

bool SiteConnection::upload(const QString &relativePath)
{
    QStringList parts;
    if (!checkedParts(relativePath, QStringLiteral("Jméno „%1“ nelze poslat na server."), &parts))
        return false;
    const QString name = parts.takeLast();
    if (!enter(parts, true))
        return false;
    // The file is sent under its plain name into the current folder, where enter() has just left
    // the connection.
    if (m_transport.putFileWhole(m_connection, localPath(m_site, relativePath), name))
        return true;
    failed(QString());
    if (cancelled()) {
        // The part that arrived is taken away once more, past the cancel that stopped the rest.
        const QString error = m_error;
        // The progress callback is cleared so the same flag does not stop the delete. Afterwards
        // the flag is set back and the saved error restored.
        m_transport.setProgress({});
        m_transport.deleteFile(m_connection, CurlFtpTransport::passingName(name));
        setCancelFlag(m_cancel);
        m_error = error;
    }
    return false;
}

bool SiteConnection::uploadIfUnchanged(const QString &relativePath, const SiteEntry &seen)
{
    QStringList parts = relativePath.split(QLatin1Char('/'));
    const QString name = parts.takeLast();
    // Folders are entered, and made, here as well, because the time check below reads the bare
    // name in the file's folder.
    if (!isSendableName(name) || !enter(parts, true))
        return upload(relativePath); // says what is wrong
    QDateTime now;
    const bool exists = m_transport.fileTime(m_connection, name, &now);
    if (cancelled())
        return failed(QString());
    // Any of three cases stops the send: a file the comparison did not see is now there, a file it
    // saw is gone, or the file's time differs from the one it saw.
    if (exists != seen.modified.isValid() || (exists && now != seen.modified)) {
        m_error = QStringLiteral("soubor „%1“ se na serveru od porovnání změnil, zůstal beze změny")
                      .arg(FtpLogic::shortenedName(relativePath));
        return false;
    }
    return upload(relativePath);
}

bool SiteConnection::download(const QString &relativePath)
{
    QStringList parts;
    if (!checkedParts(relativePath, QStringLiteral("Jméno „%1“ ze serveru nelze použít."), &parts))
        return false;
    const QString name = parts.takeLast();
    // Inside the site's folder only: each part was checked, and a folder on the way that is a
    // link pointing elsewhere is refused.
    const QString root = QFileInfo(m_site.localFolder).canonicalFilePath();
    // Starting at the resolved site folder, each folder on the way is checked and made one level
    // at a time. QDir::mkdir makes only the last level, so its parent must already exist.
    QString folder = root;
    for (const QString &part : parts) {
        folder += QLatin1Char('/') + part;
        const QFileInfo info(folder);
        // A link, or a file standing where a folder belongs, stops the download.
        if (info.isSymLink() || (info.exists() && !info.isDir())) {
            m_error = QStringLiteral("Složka „%1“ v počítači není obyčejná složka.").arg(folder);
            return false;
        }
        if (!info.exists() && !QDir().mkdir(folder)) {
            m_error = QStringLiteral("Složku „%1“ nelze vytvořit.").arg(folder);
            return false;
        }
    }
    // The download is refused when the site folder cannot be resolved or FtpLogic finds the name
    // will not fit the local folder.
    if (root.isEmpty() || !FtpLogic::fitsLocalFolder(folder, name)) {
        m_error = QStringLiteral("Jméno „%1“ se do místní složky nevejde.").arg(FtpLogic::shortenedName(name));
        return false;
    }
    // A link in the site's folder would carry the download to wherever it points.
    if (QFileInfo(folder + QLatin1Char('/') + name).isSymLink()) {
        m_error = QStringLiteral("„%1“ v počítači je odkaz, nepřepíše se.").arg(FtpLogic::shortenedName(relativePath));
        return false;
    }
    // For a download, remote folders are only entered and never made.
    if (!enter(parts, false))
        return false;
    if (!m_transport.getFile(m_connection, name, folder + QLatin1Char('/') + name, FtpTransport::TransferBinary))
        return failed(QString());
    return true;
}

bool SiteConnection::removeRemote(const QString &relativePath)
{
    QStringList parts;
    if (!checkedParts(relativePath, QStringLiteral("Jméno „%1“ nelze poslat na server."), &parts))
        return false;
    const QString name = parts.takeLast();
    if (!enter(parts, false))
        return false;
    if (!m_transport.deleteFile(m_connection, name))
        return failed(QString());
    return true;
}

bool SiteConnection::listFolder(const QStringList &folders, const QString &prefix, int depth,
                                QList<SiteEntry> *entries, const std::function<void(int)> &progress)
{
    // depth counts levels below the site's remote folder, so a listing started at a subfolder
    // starts above 0.
    if (depth > kMaxDepth) {
        m_error = QStringLiteral("Složky na serveru jsou vnořeny příliš hluboko.");
        return false;
    }
    // Each call enters its folder by absolute path, because the recursion below has moved the
    // current folder.
    if (!enter(folders, false))
        return false;
    QList<FtpFindData> listed;
    FtpFindData data;
    const FtpTransport::Handle find = m_transport.findFirstFile(m_connection, &data);
    // ErrorNoMoreFiles on the first find means an empty folder: a success that adds nothing.
    if (!find) {
        if (m_transport.lastError() == FtpTransport::ErrorNoMoreFiles)
            return true;
        return failed(QStringLiteral("Výpis složky „%1“").arg(prefix.isEmpty() ? QStringLiteral("/") : prefix));
    }
    // The whole listing is read and its handle closed before fileTime or any folder change goes
    // over the connection.
    do
        listed << data;
    while (m_transport.findNextFile(find, &data));
    m_transport.closeHandle(find);

    QList<QString> subfolders;
    for (const FtpFindData &entry : std::as_const(listed)) {
        // A name no local file could carry is left out, as the FTP window leaves it.
        if (!isSendableName(entry.fileName))
            continue;
        const QString path = prefix + entry.fileName;
        const bool folder = entry.attributes == FtpTransport::AttributeDirectory;
        // Ignored paths and ".lantora-part" files are skipped, and a skipped folder is not
        // descended into.
        if (SiteRules::isIgnored(m_site.ignore, path, folder)
            || entry.fileName.endsWith(QLatin1String(".lantora-part")))
            continue;
        // Subfolders wait until this folder's files are done, because descending changes the
        // current folder that fileTime's bare names depend on.
        if (folder) {
            subfolders << entry.fileName;
            continue;
        }
        SiteEntry file;
        file.path = path;
        file.size = entry.size;
        file.modified = entry.modified;
        // The listing's time is only a starting value that fileTime replaces. A file whose time
        // cannot be read fails the whole listing.
        if (!m_transport.fileTime(m_connection, entry.fileName, &file.modified))
            return failed(QStringLiteral("Čas souboru „%1“").arg(FtpLogic::shortenedName(path)));
        *entries << file;
        // progress gets the running total across all folders, because the recursion shares
        // entries.
        if (progress)
            progress(int(entries->size()));
    }
    for (const QString &sub : std::as_const(subfolders)) {
        // Example: inside "img/", a subfolder "big" is listed with prefix "img/big/", so its paths
        // stay relative to the site. The first failure ends the whole listing.
        if (!listFolder(folders + QStringList{sub}, prefix + sub + QLatin1Char('/'), depth + 1, entries, progress))
            return false;
    }
    return true;
}

bool SiteConnection::listRemote(QList<SiteEntry> *entries, const std::function<void(int)> &progress,
                                const QString &folder)
{
    entries->clear();
    if (folder.isEmpty())
        return listFolder({}, QString(), 0, entries, progress);
    // For "img/big", the listing starts with parts {"img", "big"}, prefix "img/big/" and depth 2.
    const QStringList parts = folder.split(QLatin1Char('/'));
    if (enter(parts, false))
        return listFolder(parts, folder + QLatin1Char('/'), int(parts.size()), entries, progress);
    // Not there while the site's own folder is: a folder not sent yet, with no files there.
    const QString error = m_error;
    // Entering the plain remote folder tells a folder missing on the server apart from a site that
    // cannot be reached. In the second case the first error is kept.
    if (cancelled() || !enter({}, false)) {
        m_error = cancelled() ? QStringLiteral("zrušeno") : error;
        return false;
    }
    // A folder that is not on the server is a success with no entries.
    m_error.clear();
    return true;
}

bool SiteConnection::measureSkew(qint64 *skewSeconds)
{
    if (!enter({}, false))
        return false;
    // The probe's name takes its suffix from the first 8 characters of a random UUID.
    const QString name = QStringLiteral(".lantora-cas-") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    // An empty file, read from the null device: nothing is written on this machine.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    // The two clock readings bracket the upload, and the server's time stamp is compared with
    // their midpoint.
    const bool sent = m_transport.putFileWhole(m_connection, QStringLiteral("/dev/null"), name);
    const qint64 after = QDateTime::currentSecsSinceEpoch();
    if (!sent)
        return failed(QStringLiteral("Zkušební soubor na serveru"));
    QDateTime remote;
    const bool timed = m_transport.fileTime(m_connection, name, &remote);
    // The probe is removed whether or not its time was read, and a failed delete is not reported.
    m_transport.deleteFile(m_connection, name);
    if (!timed)
        return failed(QStringLiteral("Čas serveru"));
    *skewSeconds = remote.toSecsSinceEpoch() - (before + after) / 2;
    return true;
}

QList<SiteEntry> SiteConnection::listLocal(const Site &site, const QString &folder)
{
    QList<SiteEntry> entries;
    const QString root = QFileInfo(site.localFolder).canonicalFilePath();
    // A folder that cannot be resolved, or the filesystem root, gives no files.
    if (root.isEmpty() || root == QLatin1String("/"))
        return entries;
    // start joins the resolved root and the folder. If any part of the folder is a link, or the
    // folder is missing, its resolved path differs and nothing is listed.
    const QString start = folder.isEmpty() ? root : root + QLatin1Char('/') + folder;
    // A folder that is a link is not followed here either, as the whole site's listing skips it.
    if (start != root && QFileInfo(start).canonicalFilePath() != start)
        return entries;
    // Without FollowSymlinks the iterator does not descend into linked folders, and Hidden keeps
    // dot files.
    QDirIterator it(start, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // A link to a file outside the site is not the site's file.
        if (info.isSymLink() && !info.canonicalFilePath().startsWith(root + QLatin1Char('/')))
            continue;
        // The root and its slash are cut off: root "/w" and "/w/img/a.png" give "img/a.png".
        const QString relative = info.filePath().mid(root.size() + 1);
        bool sendable = true;
        // Every part of the path must be sendable, not only the file name.
        for (const QString &part : relative.split(QLatin1Char('/')))
            sendable = sendable && isSendableName(part);
        if (!sendable || SiteRules::isIgnored(site.ignore, relative, false)
            || relative.endsWith(QLatin1String(".lantora-part")))
            continue;
        SiteEntry entry;
        entry.path = relative;
        entry.size = info.size();
        entry.modified = info.lastModified().toUTC();
        entries << entry;
    }
    return entries;
}

QStringList SiteConnection::localFolders(const Site &site, int limit)
{
    QStringList folders;
    const QString root = QFileInfo(site.localFolder).canonicalFilePath();
    if (root.isEmpty() || root == QLatin1String("/"))
        return folders;
    // NoSymLinks leaves linked folders out of the results.
    QDirIterator it(root, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    // The limit counts accepted folders in the order the iterator finds them, and sorting happens
    // afterwards. With more folders than the limit, that order decides which ones are kept.
    while (it.hasNext() && folders.size() < limit) {
        const QString relative = it.next().mid(root.size() + 1);
        QString problem;
        // Only folders that SiteRules::siteFolder accepts for the site are kept, and its problem
        // text is not used.
        if (SiteRules::siteFolder(site, relative, &problem))
            folders << relative;
    }
    folders.sort();
    return folders;
}
