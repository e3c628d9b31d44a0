/*
 * Pure helpers for the FTP window: parsing server text into host, port and protocol, mapping tree
 * keys to remote folders and local names, enabled states and error texts. One scheme table feeds
 * both protocolOfPrefix and parseServer, so both read a prefix the same way. Only fitsLocalFolder
 * and volumeRoots ask the system.
 */
#include "ftp/ftplogic.h"

#include <QFile>
#include <QStorageInfo>

#include <climits>
#include <unistd.h>

namespace FtpLogic {

namespace {

struct Scheme
{
    const char *prefix;
    FtpProtocol protocol;
    int port;
    bool implicitTls;
};

const Scheme kSchemes[] = {
    {"ftp://", FtpProtocol::Ftp, 21, false},
    {"ftps://", FtpProtocol::Ftps, 990, true},
    {"sftp://", FtpProtocol::Sftp, 22, false},
};

// Case-insensitive, first match in table order; null when no prefix fits.
const Scheme *schemeOf(const QString &text)
{
    for (const Scheme &scheme : kSchemes) {
        if (text.startsWith(QLatin1String(scheme.prefix), Qt::CaseInsensitive))
            return &scheme;
    }
    return nullptr;
}

} // namespace

bool protocolOfPrefix(const QString &text, FtpProtocol *protocol)
{
    const Scheme *scheme = schemeOf(text.trimmed());
    if (scheme && protocol)
        *protocol = scheme->protocol;
    return scheme != nullptr;
}

ServerAddress parseServer(const QString &text, FtpProtocol chosen)
{
    ServerAddress address;
    QString rest = text.trimmed();
    address.protocol = chosen;
    address.port = chosen == FtpProtocol::Sftp ? 22 : 21;
    if (const Scheme *scheme = schemeOf(rest)) {
        rest = rest.mid(int(qstrlen(scheme->prefix)));
        address.protocol = scheme->protocol;
        address.port = scheme->port;
        address.implicitTls = scheme->implicitTls;
    }
    while (rest.endsWith(QLatin1Char('/')))
        rest.chop(1);
    if (rest.isEmpty())
        return address;

    QString portText;
    // Brackets keep an IPv6 host's colons from being read as a port; otherwise exactly one colon
    // means host:port, and more than one means a bare IPv6 address.
    if (rest.startsWith(QLatin1Char('['))) {
        const int close = rest.indexOf(QLatin1Char(']'));
        if (close < 0)
            return address;
        address.host = rest.mid(1, close - 1);
        const QString after = rest.mid(close + 1);
        if (!after.isEmpty()) {
            if (!after.startsWith(QLatin1Char(':')))
                return address;
            portText = after.mid(1);
        }
    } else if (rest.count(QLatin1Char(':')) == 1) {
        const int colon = rest.indexOf(QLatin1Char(':'));
        address.host = rest.left(colon);
        portText = rest.mid(colon + 1);
    } else {
        address.host = rest; // a name, or a bare IPv6 address
    }

    // Null when no port was written, which keeps the default; anything outside 1 to 65535 leaves
    // the address invalid.
    if (!portText.isNull()) {
        bool ok = false;
        const int port = portText.toInt(&ok);
        if (!ok || port < 1 || port > 65535)
            return address;
        address.port = port;
    }
    for (const QChar c : address.host) {
        // Anything that could leave the host part of an address.
        if (c.isSpace() || c == QLatin1Char('/') || c == QLatin1Char('@') || c == QLatin1Char('?')
            || c == QLatin1Char('#') || c == QLatin1Char('\\') || c.unicode() < 32)
            return address;
    }
    address.valid = !address.host.isEmpty();
    return address;
}

// Example: "srv/pub" with server "srv" gives "/pub"; "srv" itself gives "/".
QString remotePath(const QString &path, const QString &server)
{
    QString remote = path;
    if (!server.isEmpty() && path.startsWith(server))
        remote = path.mid(server.size());
    if (remote.isEmpty())
        remote = QStringLiteral("/");
    return remote;
}

// With no slash, lastIndexOf gives -1, so the folder is empty and the name is the whole text;
// "srv/pub/a.txt" gives "srv/pub/" and "a.txt".
NodePath splitNodePath(const QString &text)
{
    const int slash = text.lastIndexOf(QLatin1Char('/'));
    return {text.left(slash + 1), text.mid(slash + 1)};
}

bool isSafeLocalName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() == 0)
            return false;
    }
    return true;
}

// pathconf gives -1 when there is no limit or it cannot ask, so NAME_MAX is used then. The whole
// path must stay below PATH_MAX, leaving room for the terminating NUL: folder "/tmp" and a 10-byte
// name need 15 bytes.
bool fitsLocalFolder(const QString &folder, const QString &name)
{
    const QByteArray folderBytes = QFile::encodeName(folder);
    long nameMax = ::pathconf(folderBytes.constData(), _PC_NAME_MAX);
    if (nameMax <= 0)
        nameMax = NAME_MAX;
    const qsizetype pathBytes = folderBytes.size() + 1 + QFile::encodeName(name).size();
    return QFile::encodeName(name).size() <= nameMax && pathBytes < PATH_MAX;
}

// The cut moves back one when it would split a surrogate pair, then the ellipsis follows.
QString shortenedName(const QString &name, int length)
{
    if (name.size() <= length)
        return name;
    int cut = length;
    if (name.at(cut - 1).isHighSurrogate())
        --cut;
    return name.left(cut) + QChar(0x2026);
}

UiState uiState(bool sessionOpen, bool isConnected)
{
    UiState state;
    state.serverFields = sessionOpen;
    state.connect = sessionOpen && !isConnected;
    state.connected = sessionOpen && isConnected;
    state.start = !sessionOpen;
    return state;
}

QString extendedErrorText(const QString &call, int responseCode, const QString &responseText)
{
    return call + QLatin1String(" Extd Chyba: ") + QString::number(responseCode) + QLatin1Char(' ')
        + responseText;
}

QString errorQuestionText(const QString &call, quint32 error, const QString &description)
{
    QString text = call + QLatin1String(" Chyba: ") + QString::number(error);
    if (!description.isEmpty())
        text += QLatin1String(" (") + description + QLatin1Char(')');
    return text + QLatin1String("\r\nClose Connection and Session?");
}

// Invalid volumes are skipped, and a root already listed, such as "/", is not added twice.
QStringList volumeRoots()
{
    QStringList roots{QStringLiteral("/")};
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid())
            continue;
        const QString root = volume.rootPath();
        if (!roots.contains(root))
            roots << root;
    }
    return roots;
}

} // namespace FtpLogic
