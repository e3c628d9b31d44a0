/*
 * Holds the rules for Site values: validation that returns the first problem in words for the
 * user, the port and login address, the password key one account shares, and the ignore patterns.
 * It also maps local files and folders to paths relative to the site's folder, resolving links on
 * both sides and refusing anything outside the site, ignored or with a part a server could not
 * take. siteFor uses that mapping to pick the site holding a file.
 */
#include "sites/site.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

bool Site::operator==(const Site &o) const
{
    // Compares every field of Site.
    return name == o.name && localFolder == o.localFolder && protocol == o.protocol
           && server == o.server && port == o.port && user == o.user
           && remoteFolder == o.remoteFolder && passive == o.passive && ignore == o.ignore
           && uploadOnSave == o.uploadOnSave;
}

namespace SiteRules {
namespace {

constexpr int kMaxName = 200;
// Measured in UTF-8 bytes: 127 two-byte letters make 254 bytes and pass, 128 make 256 and do not.
constexpr int kMaxNameBytes = 255; // a file name on the servers we meet

bool hasControl(const QString &text)
{
    for (const QChar c : text) {
        // Code points below 0x20 and 0x7f, plus Unicode format characters (category Cf, such as
        // zero-width and direction marks).
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Format)
            return true;
    }
    return false;
}

// A part of a path as a server takes it, the rules the FTP window holds listed names to,
// and nothing that would break a command line sent to the server.
bool isSafeSegment(const QString &segment)
{
    return FtpLogic::isSafeLocalName(segment) && !hasControl(segment)
           && segment.toUtf8().size() <= kMaxNameBytes;
}

QString cleanFolder(const QString &folder)
{
    // Backslashes become "/" and "//", "." and ".." are folded, so "/home/.." becomes "/".
    return QDir::cleanPath(QDir::fromNativeSeparators(folder));
}

} // namespace

QString remoteFolderProblem(const QString &folder)
{
    if (hasControl(folder))
        return QStringLiteral("Vzdálená složka obsahuje řídicí znaky.");
    if (folder.size() > 1000)
        return QStringLiteral("Vzdálená složka je příliš dlouhá.");
    // Empty segments are skipped, so "", "/" and "a//b" pass this loop.
    for (const QString &segment : folder.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (segment == QLatin1String(".") || segment == QLatin1String(".."))
            return QStringLiteral("Vzdálená složka nesmí obsahovat „.“ ani „..“.");
        if (!isSafeSegment(segment))
            return QStringLiteral("Vzdálená složka obsahuje neplatné jméno „%1“.")
                .arg(FtpLogic::shortenedName(segment));
    }
    return QString();
}

QString problem(const Site &site)
{
    // Checks run in this order and the first problem found is returned.
    if (site.name.trimmed().isEmpty())
        return QStringLiteral("Zadejte jméno webu.");
    if (hasControl(site.name))
        return QStringLiteral("Jméno webu obsahuje řídicí znaky.");
    if (site.name.size() > kMaxName)
        return QStringLiteral("Jméno webu je příliš dlouhé (nejvýše %1 znaků).").arg(kMaxName);
    if (site.localFolder.trimmed().isEmpty())
        return QStringLiteral("Zadejte místní složku webu.");
    const QFileInfo local(site.localFolder);
    // Checked before the root and existence tests, which need a full path.
    if (!local.isAbsolute())
        return QStringLiteral("Místní složka musí být zadána celou cestou.");
    // Both the cleaned text and the link-resolved path are compared, so a link that leads to "/"
    // is refused too.
    if (cleanFolder(site.localFolder) == QLatin1String("/")
        || local.canonicalFilePath() == QLatin1String("/"))
        return QStringLiteral("Kořen disku „/“ nemůže být složkou webu.");
    if (!local.isDir())
        return QStringLiteral("Místní složka „%1“ neexistuje.").arg(FtpLogic::shortenedName(site.localFolder));
    if (site.server.trimmed().isEmpty())
        return QStringLiteral("Prosím zadejte jméno FTP serveru!");
    // A port belongs in its own field, so neither a slash nor a space is accepted in the server
    // name.
    if (hasControl(site.server) || site.server.contains(QLatin1Char('/'))
        || site.server.contains(QLatin1Char(' ')) || !FtpLogic::parseServer(site.server).valid)
        return QStringLiteral("Jméno serveru „%1“ není platné.").arg(FtpLogic::shortenedName(site.server));
    if (site.port < 0 || site.port > 65535)
        return QStringLiteral("Port musí být číslo od 1 do 65535.");
    if (hasControl(site.user) || site.user.size() > kMaxName)
        return QStringLiteral("Uživatelské jméno není platné.");
    const QString remote = remoteFolderProblem(site.remoteFolder);
    if (!remote.isEmpty())
        return remote;
    for (const QString &pattern : site.ignore) {
        if (hasControl(pattern) || pattern.size() > kMaxName)
            return QStringLiteral("Vzor „%1“ není platný.").arg(FtpLogic::shortenedName(pattern));
    }
    return QString();
}

int effectivePort(const Site &site)
{
    if (site.port > 0)
        return site.port;
    // Port 0 means the usual port: 22 for SFTP, 21 for FTP and FTPS.
    return site.protocol == FtpProtocol::Sftp ? 22 : 21;
}

QString loginServer(const Site &site)
{
    // An address with ":" is bracketed so its colons are not read as the port: "::1" over SFTP
    // gives "[::1]:22".
    const QString host = site.server.contains(QLatin1Char(':')) ? QLatin1Char('[') + site.server + QLatin1Char(']')
                                                                : site.server;
    return host + QLatin1Char(':') + QString::number(effectivePort(site));
}

QString passwordKey(const Site &site)
{
    // Goes through effectivePort, so port 0 and an explicit 22 for SFTP give the same key and
    // share one password.
    return passwordKey(site.protocol, site.server, effectivePort(site), site.user);
}

QString passwordKey(FtpProtocol protocol, const QString &host, int port, const QString &user)
{
    static const char *const kScheme[] = {"ftp", "ftps", "sftp"};
    const QString bracketed = host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
    return QStringLiteral("%1://%2@%3:%4").arg(QLatin1String(kScheme[int(protocol)]), user, bracketed).arg(port);
}

QStringList remoteSegments(const Site &site)
{
    return site.remoteFolder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

bool isIgnored(const QStringList &patterns, const QString &relativePath, bool isFolder)
{
    const QStringList parts = relativePath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (QString pattern : patterns) {
        // Surrounding spaces are dropped and blank patterns skipped.
        pattern = pattern.trimmed();
        if (pattern.isEmpty())
            continue;
        const bool folderOnly = pattern.endsWith(QLatin1Char('/'));
        if (folderOnly)
            pattern.chop(1);
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(
            pattern, QRegularExpression::UnanchoredWildcardConversion));
        // The converted pattern is anchored so it must match a whole path part: "*.bak" matches
        // "a.bak" but "a" does not match "ab".
        const QRegularExpression whole(QRegularExpression::anchoredPattern(re.pattern()));
        // A pattern matches any part of the path: "*.bak" anywhere, ".git/" at any depth.
        for (int i = 0; i < parts.size(); ++i) {
            // Every part except the last is a folder; the last one is only when isFolder says so.
            // For "src/.git/x", ".git/" matches the middle part, but it never matches a file named
            // ".git".
            const bool partIsFolder = i + 1 < parts.size() || isFolder;
            if (folderOnly && !partIsFolder)
                continue;
            if (whole.match(parts.at(i)).hasMatch())
                return true;
        }
    }
    return false;
}

std::optional<QString> relativePathOf(const Site &site, const QString &localFile)
{
    if (site.localFolder.isEmpty())
        return std::nullopt;
    // Symbolic links resolved on both sides, so a file reached through a link to the folder
    // is found and a link out of it is not taken for a file inside.
    QString folder = QFileInfo(site.localFolder).canonicalFilePath();
    QString file = QFileInfo(localFile).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, so missing files or folders give
    // nothing.
    if (folder.isEmpty() || file.isEmpty() || folder == QLatin1String("/"))
        return std::nullopt;
    // The "/" after the folder keeps "/web2/a" from counting as inside "/web".
    if (!file.startsWith(folder + QLatin1Char('/')))
        return std::nullopt;
    const QString relative = file.mid(folder.size() + 1);
    // Split without skipping empties; after canonical resolution there should be none, but any
    // empty part would go to isSafeSegment.
    for (const QString &segment : relative.split(QLatin1Char('/'))) {
        if (!isSafeSegment(segment))
            return std::nullopt;
    }
    if (isIgnored(site.ignore, relative, false))
        return std::nullopt;
    return relative;
}

namespace {

QString outsideText(const Site &site, const QString &folder)
{
    return QStringLiteral("Složka „%1“ neleží ve složce webu „%2“; porovnat lze jen celý web nebo jeho složku.")
        .arg(FtpLogic::shortenedName(folder), site.name);
}

} // namespace

std::optional<QString> siteFolder(const Site &site, const QString &typed, QString *problem)
{
    const QString text = QDir::fromNativeSeparators(typed.trimmed());
    QStringList parts;
    for (const QString &part : text.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        // No way up: the compared folder is always the site's own.
        if (part == QLatin1String("..")) {
            *problem = outsideText(site, text);
            return std::nullopt;
        }
        if (!isSafeSegment(part)) {
            *problem = QStringLiteral("Složka „%1“ obsahuje neplatné jméno „%2“.")
                           .arg(FtpLogic::shortenedName(text), FtpLogic::shortenedName(part));
            return std::nullopt;
        }
        parts << part;
    }
    const QString relative = parts.join(QLatin1Char('/'));
    // The whole site, an empty path, is never refused as ignored.
    if (!relative.isEmpty() && isIgnored(site.ignore, relative, true)) {
        *problem = QStringLiteral("Složka „%1“ patří k souborům, které web vynechává.").arg(FtpLogic::shortenedName(text));
        return std::nullopt;
    }
    return relative;
}

std::optional<QString> siteFolderOfLocal(const Site &site, const QString &localFolder, QString *problem)
{
    // Links resolved on both sides, as for a file: a link out of the site is outside it.
    const QString root = QFileInfo(site.localFolder).canonicalFilePath();
    const QString folder = QFileInfo(localFolder).canonicalFilePath();
    if (root.isEmpty() || root == QLatin1String("/") || folder.isEmpty()
        || (folder != root && !folder.startsWith(root + QLatin1Char('/')))) {
        *problem = outsideText(site, QDir::toNativeSeparators(localFolder));
        return std::nullopt;
    }
    // The part after the root is checked like a typed path: root "/w" and folder "/w/img" give
    // "/img" and then "img"; the root itself gives "" for the whole site.
    return siteFolder(site, folder.mid(root.size()), problem);
}

const Site *siteFor(const QList<Site> &sites, const QString &localFile)
{
    const Site *best = nullptr;
    int bestLength = -1;
    for (const Site &site : sites) {
        // Only sites that actually take the file count, so an ignored or unsafe path does not pick
        // a site.
        if (!relativePathOf(site, localFile))
            continue;
        const int length = QFileInfo(site.localFolder).canonicalFilePath().size();
        // Strictly longer wins, so among folders of equal length the first site in the list is
        // kept.
        if (length > bestLength) {
            best = &site;
            bestLength = length;
        }
    }
    return best;
}

} // namespace SiteRules
