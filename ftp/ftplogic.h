#pragma once

#include <QString>
#include <QStringList>

// Decisions of the FTP window that need no window: paths, names, enabled states, texts.
// Plain FTP, FTP over TLS, or SFTP over SSH.
enum class FtpProtocol { Ftp, Ftps, Sftp };

namespace FtpLogic {

struct ServerAddress
{
    QString host;       // without brackets for IPv6
    int port = 21;
    bool valid = false;
    FtpProtocol protocol = FtpProtocol::Ftp;
    bool implicitTls = false;   // "ftps://": TLS from the first byte
};

// "host", "host:port", "[v6]:port" or a bare IPv6 address, and a trailing "/". A prefix
// names the protocol: "ftp://", "ftps://" (TLS from the first byte, port 990) or
// "sftp://" (port 22); without one the chosen protocol holds (FTPS then asks for TLS
// on the FTP port 21).
ServerAddress parseServer(const QString &text, FtpProtocol chosen = FtpProtocol::Ftp);
// The protocol the text's prefix names; false when it has none.
bool protocolOfPrefix(const QString &text, FtpProtocol *protocol);

// The remote folder a tree path names: the server's name (when the path starts with it)
// is cut off, and an empty result is the login folder "/".
QString remotePath(const QString &path, const QString &server);

struct NodePath
{
    QString folder;     // up to and including the last "/"
    QString name;       // after it
};
NodePath splitNodePath(const QString &text);

// True when a name from a server listing may be used as a local file name.
bool isSafeLocalName(const QString &name);

// True when a file of that name can be made in the folder: the name, in the bytes the
// system spells it with, fits the folder's file system, and the whole path fits a path.
bool fitsLocalFolder(const QString &folder, const QString &name);

// A name short enough for a message: its beginning and "…" when it is long.
QString shortenedName(const QString &name, int length = 60);

// Enabled state of the window's controls for a session state.
struct UiState
{
    bool serverFields = false;  // server, user, password, passive, close session, bin/ascii
    bool connect = false;
    bool connected = false;     // disconnect, get, put
    bool start = false;         // start and proxy field
};
UiState uiState(bool sessionOpen, bool isConnected);

QString extendedErrorText(const QString &call, int responseCode, const QString &responseText);
QString errorQuestionText(const QString &call, quint32 error, const QString &description);

// Roots of the mounted volumes, "/" first, no duplicates.
QStringList volumeRoots();

} // namespace FtpLogic
