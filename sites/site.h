#pragma once

#include "ftp/ftplogic.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A web site: a local folder that mirrors a folder on a server. Never holds a password.
struct Site
{
    QString name;
    QString localFolder;
    FtpProtocol protocol = FtpProtocol::Sftp;
    QString server;             // host name or address, without a port
    int port = 0;               // 0: the protocol's usual port
    QString user;
    QString remoteFolder = QStringLiteral("/"); // below the login folder
    bool passive = true;
    QStringList ignore;         // "*.bak", ".git/": a trailing "/" names folders
    bool uploadOnSave = false;

    bool operator==(const Site &other) const;
};

namespace SiteRules {

// What is wrong with a site, in words for its user; empty when nothing is.
QString problem(const Site &site);
// The same for a remote folder alone ("/", "/www", "www/a").
QString remoteFolderProblem(const QString &folder);
// The port a connection uses.
int effectivePort(const Site &site);
// "host:port" as the transport takes it.
QString loginServer(const Site &site);
// Where the keyring keeps the site's password: one entry per account on a server.
QString passwordKey(const Site &site);
// The same entry for an account the FTP window logs in to, so both find one password.
QString passwordKey(FtpProtocol protocol, const QString &host, int port, const QString &user);
// The remote folder as path segments below the login folder.
QStringList remoteSegments(const Site &site);

// True when a path relative to the site's folder ("img/a.bak", "cache/") is to be left out.
bool isIgnored(const QStringList &patterns, const QString &relativePath, bool isFolder);
// The path of a local file relative to the site's folder, with "/" between parts; nothing
// when the file is outside it, ignored, or has a part a server could not take.
std::optional<QString> relativePathOf(const Site &site, const QString &localFile);
// A folder of the site to compare on its own, typed as a path below the site's folder ("/",
// "img", "/css/sub/"): its parts joined by "/", empty for the whole site. A folder outside the
// site or a name a server could not take is refused with the reason in *problem.
std::optional<QString> siteFolder(const Site &site, const QString &typed, QString *problem);
// The same for a folder on this machine ("/home/a/web/img"); refused when outside the site.
std::optional<QString> siteFolderOfLocal(const Site &site, const QString &localFolder, QString *problem);

// The site whose folder holds the file (the deepest one when folders nest).
const Site *siteFor(const QList<Site> &sites, const QString &localFile);

} // namespace SiteRules
