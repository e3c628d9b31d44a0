/*
 * Implements the FTP transport on libcurl for FTP, FTPS and SFTP. Handles from one counter name
 * sessions (a proxy), connections (an easy handle with its own multi handle, the login and the
 * current folder) and listings. Every call goes through perform(), which sets all options afresh,
 * drives the handle with run() in short polling turns and turns the result into m_error and
 * m_errorText. Only one call runs at a time: m_request marks it, closes asked for meanwhile wait
 * until it ends, and abort() from another thread shuts the running connection's sockets. Refused
 * certificates and host keys become m_untrusted until trustServer() pins them.
 */
#include "ftp/curlftptransport.h"

#include "ftp/curlerrortext.h"
#include "ftp/ftplogic.h"
#include "ftp/servercertificate.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QHash>
#include <QUrl>

#include <curl/curl.h>

#include <mutex>
#include <set>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// libcurl's global setup runs once per process, however many transports are made.
void initCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// An SSH host key is checked here: libcurl has matched it against the user's
// ~/.ssh/known_hosts; a key that file does not know is looked up in the program's own file.
struct HostKeyCheck
{
    const ServerTrustStore *store = nullptr;
    QString name;               // the server's name in a known_hosts file
    QString server;             // as shown
    QString userFile;           // ~/.ssh/known_hosts
    QByteArray accepted;        // trusted for this connection only
    ServerIdentity refused;     // what the server showed when its key was refused
};

// Called by libcurl during an SFTP connect with the key the server showed and how it compared with
// the user's known_hosts file. A match there is accepted, and a mismatch there is refused as
// changed. Otherwise a key trusted once for this connection is accepted, and after that the
// program's store decides. Each refusal leaves the shown identity in check->refused for
// internetConnect to report.
int onSshKey(CURL *, const curl_khkey *, const curl_khkey *found, curl_khmatch match, void *data)
{
    auto *check = static_cast<HostKeyCheck *>(data);
    // Cleared first, so a refusal left from an earlier call is never reported for this one.
    check->refused = {};
    if (match == CURLKHMATCH_OK)
        return CURLKHSTAT_FINE;
    if (!found || !found->key)
        return CURLKHSTAT_REJECT;
    // A zero length means the key arrived as base64 text; otherwise len raw bytes are taken.
    const QByteArray key = found->len ? QByteArray(found->key, qsizetype(found->len))
                                      : QByteArray::fromBase64(found->key);
    ServerIdentity identity;
    identity.kind = ServerIdentity::Kind::HostKey;
    identity.server = check->server;
    identity.storeName = check->name;
    identity.keyType = sshKeyType(key);
    identity.fingerprint = sshKeyFingerprint(key);
    identity.pin = key;
    // A key that differs from the user's known_hosts entry is refused at once, without asking the
    // program's store or the once-trusted key, and the user's file is named as the one holding the
    // old key.
    if (match == CURLKHMATCH_MISMATCH) {
        identity.changed = true;
        identity.trustFile = check->userFile;
        identity.sshKnownHosts = true;
        check->refused = identity;
        return CURLKHSTAT_REJECT;
    }
    if (!check->accepted.isEmpty() && key == check->accepted)
        return CURLKHSTAT_FINE;
    // Unknown and Changed both end in a refusal; Changed also names the program's own known-hosts
    // file.
    switch (check->store->hostKey(check->name, key)) {
    case ServerTrustStore::Verdict::Trusted:
        return CURLKHSTAT_FINE;
    case ServerTrustStore::Verdict::Changed:
        identity.changed = true;
        identity.trustFile = check->store->knownHostsFile();
        break;
    case ServerTrustStore::Verdict::Unknown:
        break;
    }
    check->refused = identity;
    return CURLKHSTAT_REJECT;
}

// libcurl's dates ("Dec  3 03:54:22 2026 GMT"); invalid when not in that form.
QDateTime certificateDate(const QString &text)
{
    // The C locale reads English month names whatever the user's locale; simplified() folds the
    // double space before a one-digit day.
    QDateTime when = QLocale::c().toDateTime(text.simplified(), QStringLiteral("MMM d HH:mm:ss yyyy 'GMT'"));
    // libcurl gives these dates in GMT, so the parsed time is marked UTC.
    when.setTimeSpec(Qt::UTC);
    return when;
}

// As a Czech reader writes them.
QString czechDate(const QString &text)
{
    const QDateTime when = certificateDate(text);
    // A date that does not parse is shown as libcurl gave it.
    if (!when.isValid())
        return text.simplified();
    return when.toString(QStringLiteral("d. M. yyyy HH:mm:ss 'UTC'"));
}

// A public key no certificate has: a connection made only to read the certificate stops
// right after the handshake, before anything is sent.
const char kNoKeyPin[] = "sha256//AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=";

const char *schemeOf(FtpProtocol protocol, bool implicitTls)
{
    switch (protocol) {
    case FtpProtocol::Sftp:
        return "sftp://";
    case FtpProtocol::Ftps:
        return implicitTls ? "ftps://" : "ftp://";
    case FtpProtocol::Ftp:
        break;
    }
    return "ftp://";
}

// Every character but letters and digits is escaped, dots included, so that a listed
// name such as ".." reaches the server as it was listed instead of being folded away.
QByteArray encodeSegment(const QString &segment)
{
    // Example: "a b" becomes "a%20b", and ".." becomes "%2E%2E".
    return QUrl::toPercentEncoding(segment, QByteArray(), QByteArrayLiteral(".-_~"));
}

// The sockets libcurl opened for one connection, so that another thread can shut them:
// a TLS handshake waits inside the library and asks the progress function nothing.
std::mutex g_socketsLock;

// open holds every socket the connection's handle has open. Once aborted is set, onOpenSocket
// refuses new sockets until perform() or closeHandle clears it.
struct SocketSet
{
    std::set<curl_socket_t> open;   // guarded by g_socketsLock, as is aborted
    bool aborted = false;
};

// Opens each socket libcurl asks for, close-on-exec, and records it so abort() can reach it. After
// an abort it returns CURL_SOCKET_BAD, so no new connection can start.
curl_socket_t onOpenSocket(void *data, curlsocktype, curl_sockaddr *address)
{
    auto *sockets = static_cast<SocketSet *>(data);
    std::lock_guard<std::mutex> lock(g_socketsLock);
    if (sockets->aborted)
        return CURL_SOCKET_BAD;
    const curl_socket_t fd = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    if (fd != CURL_SOCKET_BAD)
        sockets->open.insert(fd);
    return fd;
}

// Removes the socket from the set and closes it; close()'s result goes back to libcurl.
int onCloseSocket(void *data, curl_socket_t fd)
{
    auto *sockets = static_cast<SocketSet *>(data);
    // Closed under the lock: a shutdown from another thread never meets a reused number.
    std::lock_guard<std::mutex> lock(g_socketsLock);
    sockets->open.erase(fd);
    return ::close(fd);
}

} // namespace

// A session carries only the proxy that every connection made from it uses.
struct CurlFtpTransport::Session
{
    QString proxy;
};

// Everything perform() needs to set up the easy handle again for each call: server, login,
// protocol, trust state and the folder that the next URL is built from.
struct CurlFtpTransport::Connection
{
    Handle session = 0;
    CURLM *multi = nullptr;             // holds the control connection between calls
    CURL *curl = nullptr;
    QString host;
    int port = 21;
    QString user;
    QString password;
    bool passive = true;
    FtpProtocol protocol = FtpProtocol::Ftp;
    bool implicitTls = false;
    HostKeyCheck hostKey;
    // FTPS: the public key the server is held to instead of the system's authorities.
    QByteArray certificatePin;
    bool probe = false;                 // only reading the certificate: no login
    // Set by each successful call that is not a probe and never cleared; describe() uses it to
    // tell a broken connection from one never made.
    bool established = false;           // a call on it has succeeded
    QString libraryText;                // libcurl's words for the last failure
    QStringList folder;                 // current folder below the login folder
    QByteArray entryPath;               // the login folder as the server names it
    // libcurl writes its detailed message here; perform() empties it before each call and prefers
    // it to the generic text of the code.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    SocketSet sockets;

    ~Connection() { close(); }

    // Says goodbye to the server, which waits for its answer.
    void close()
    {
        if (curl)
            curl_easy_cleanup(curl);
        if (multi)
            curl_multi_cleanup(multi);
        curl = nullptr;
        multi = nullptr;
    }
};

// One listing, taken whole by findFirstFile; next is the index that findNextFile returns.
struct CurlFtpTransport::Find
{
    Handle connection = 0;
    QList<FtpFindData> entries;
    int next = 0;
};

// One call's kind and the state its callbacks fill in. onWrite and onRead use out and in, and
// onChunkBegin fills entries. A local file error or a cancel is recorded here, so that perform()
// reports it instead of libcurl's code.
struct CurlFtpTransport::Request
{
    enum Kind { Command, List, Get, Put } kind = Command;
    quint32 transferType = TransferBinary;
    QList<FtpFindData> entries;
    QByteArray listing;                 // SFTP: the folder's long listing
    QSaveFile *out = nullptr;
    QFile *in = nullptr;
    QList<QByteArray> quote;            // sent before the request
    QList<QByteArray> postQuote;        // sent after it succeeded
    bool fileTime = false;
    qint64 modified = -1;               // seconds since 1970, when fileTime asked
    quint32 localError = 0;
    QString localErrorText;
    bool cancelled = false;
};

CurlFtpTransport::CurlFtpTransport()
{
    initCurlOnce();
}

CurlFtpTransport::~CurlFtpTransport() = default;

void CurlFtpTransport::setTrustFiles(const QString &caFile, const QString &knownHostsFile)
{
    m_caFile = caFile;
    m_knownHostsFile = knownHostsFile;
}

void CurlFtpTransport::setTimeouts(int connectSeconds, int responseSeconds)
{
    m_connectTimeout = connectSeconds;
    m_responseTimeout = responseSeconds;
}

// Sessions, connections and listings draw from one counter, so a handle is found in at most one of
// the three maps.
FtpTransport::Handle CurlFtpTransport::newHandle()
{
    return ++m_lastHandle;
}

// Only records the error; callers return their failure value themselves.
void CurlFtpTransport::fail(quint32 error, const QString &text)
{
    m_error = error;
    m_errorText = text;
}

// Clears the last error and returns true, so a success can end with return succeed().
bool CurlFtpTransport::succeed()
{
    m_error = 0;
    m_errorText.clear();
    return true;
}

// An unknown handle, including one already closed, sets ErrorInvalidHandle and gives nullptr.
CurlFtpTransport::Connection *CurlFtpTransport::connection(Handle handle)
{
    const auto it = m_connections.find(handle);
    if (it == m_connections.end()) {
        fail(ErrorInvalidHandle);
        return nullptr;
    }
    return it->second.get();
}

// Builds the URL of name in the current folder. A host with a colon is an IPv6 address and is
// bracketed; any other host goes through toAce, with percent-encoding when that gives nothing.
// Example: folder {"www", "a b"} and name "x.txt" on plain FTP give the path /www/a%20b/x%2Etxt
// after the port.
QString CurlFtpTransport::url(const Connection &conn, const QString &name) const
{
    QByteArray text = schemeOf(conn.protocol, conn.implicitTls);
    if (conn.host.contains(QLatin1Char(':'))) {
        text += '[' + conn.host.toLatin1() + ']';
    } else {
        const QByteArray ace = QUrl::toAce(conn.host);
        text += ace.isEmpty() ? QUrl::toPercentEncoding(conn.host) : ace;
    }
    text += ':' + QByteArray::number(conn.port) + '/';
    // SFTP paths start at the file system's root; the login folder is the home.
    if (conn.protocol == FtpProtocol::Sftp)
        text += "~/";
    for (const QString &segment : conn.folder)
        text += encodeSegment(segment) + '/';
    // "*" asks for a listing: FTP's wildcard match takes the folder's entries, while for SFTP the
    // URL ends in the folder's slash.
    if (name == QLatin1String("*"))
        text += conn.protocol == FtpProtocol::Sftp ? "" : "*"; // SFTP lists a folder by its name
    else
        text += encodeSegment(name);
    return QString::fromLatin1(text);
}

// The proxy is trimmed; an empty one means a direct connection, since perform() passes it to
// CURLOPT_PROXY either way.
FtpTransport::Handle CurlFtpTransport::internetOpen(const QString &proxy)
{
    auto session = std::make_unique<Session>();
    session->proxy = proxy.trimmed();
    const Handle handle = newHandle();
    m_sessions[handle] = std::move(session);
    succeed();
    return handle;
}

FtpTransport::Handle CurlFtpTransport::internetConnect(Handle session, const Login &login)
{
    // A connect while another call runs would drive libcurl from inside that call, so it is
    // refused as busy.
    if (m_request) {
        fail(ErrorBusy);
        return 0;
    }
    if (m_sessions.find(session) == m_sessions.end()) {
        fail(ErrorInvalidHandle);
        return 0;
    }
    const FtpLogic::ServerAddress address = FtpLogic::parseServer(login.server, login.protocol);
    if (!address.valid) {
        fail(ErrorInvalidServer, QStringLiteral("Neplatné jméno FTP serveru"));
        return 0;
    }
    auto conn = std::make_unique<Connection>();
    conn->session = session;
    conn->multi = curl_multi_init();
    conn->curl = curl_easy_init();
    conn->host = address.host;
    conn->port = address.port;
    conn->user = login.user;
    conn->password = login.password;
    conn->passive = login.passive;
    conn->protocol = address.protocol;
    conn->implicitTls = address.implicitTls;
    // A failed init returns with conn freed by its unique_ptr; close() in the destructor cleans up
    // whichever handle was made.
    if (!conn->curl || !conn->multi) {
        fail(ErrorInternal);
        return 0;
    }
    // Cleared so that an identity from an earlier refusal is not offered again for this attempt.
    m_untrusted = {};
    // A pin trusted once serves only the next connect to that server: it is erased as it is taken.
    const auto trustedOnce = [this](ServerIdentity::Kind kind, const QString &name) {
        const auto it = m_trustedOnce.find({int(kind), name});
        if (it == m_trustedOnce.end())
            return QByteArray();
        const QByteArray pin = it->second;
        m_trustedOnce.erase(it);
        return pin;
    };
    // FTPS: a key trusted once wins over the stored pin; with neither, perform() verifies the
    // certificate against the authorities.
    if (conn->protocol == FtpProtocol::Ftps) {
        const QString name = ServerTrustStore::certificateName(conn->host, conn->port);
        conn->certificatePin = trustedOnce(ServerIdentity::Kind::Certificate, name);
        if (conn->certificatePin.isEmpty())
            conn->certificatePin = store().certificatePin(name);
    } else if (conn->protocol == FtpProtocol::Sftp) {
        conn->hostKey.store = &store();
        conn->hostKey.name = ServerTrustStore::hostKeyName(conn->host, conn->port);
        conn->hostKey.server = login.server.trimmed();
        conn->hostKey.userFile = m_knownHostsFile.isEmpty()
                                     ? QDir::homePath() + QStringLiteral("/.ssh/known_hosts")
                                     : m_knownHostsFile;
        // SFTP: onSshKey compares the once-trusted key before it asks the store.
        conn->hostKey.accepted = trustedOnce(ServerIdentity::Kind::HostKey, conn->hostKey.name);
    }
    // Logging in now, as the caller expects a connect to prove the server and account.
    Request request;
    // An empty Command request does only the connect and the login.
    if (!perform(*conn, request)) {
        // Only a certificate refusal gets the probe and the identity; other FTPS failures keep
        // perform()'s error.
        if (conn->protocol == FtpProtocol::Ftps && m_error == ErrorUntrustedServer)
            checkCertificate(*conn);
        // An SFTP host key refused in onSshKey replaces the error with a description of the key
        // the server showed.
        if (conn->hostKey.refused.kind != ServerIdentity::Kind::None) {
            m_untrusted = conn->hostKey.refused;
            fail(ErrorUntrustedServer, ServerIdentityText::refusal(m_untrusted));
        }
        // conn is destroyed here, closing its handles, and no handle is given out.
        return 0;
    }
    const Handle handle = newHandle();
    m_connections[handle] = std::move(conn);
    return handle;
}

bool CurlFtpTransport::setCurrentDirectory(Handle connectionHandle, const QString &path)
{
    Connection *conn = connection(connectionHandle);
    if (!conn)
        return false;
    // A path starting with '/' counts from the login folder, since url() and commandPath both
    // start there; any other path adds its parts to the current folder. Empty parts are dropped,
    // so "a//b/" adds a and b, while ".." stays a segment that is sent to the server.
    QStringList folder = path.startsWith(QLatin1Char('/')) ? QStringList() : conn->folder;
    folder += path.split(QLatin1Char('/'), Qt::SkipEmptyParts);

    const QStringList previous = conn->folder;
    conn->folder = folder;
    // The new folder is proved by a request on it; on failure the previous folder comes back, so
    // the connection stays where it was.
    Request request;
    if (!perform(*conn, request)) {
        conn->folder = previous;
        return false;
    }
    return true;
}

FtpTransport::Handle CurlFtpTransport::findFirstFile(Handle connectionHandle, FtpFindData *data)
{
    Connection *conn = connection(connectionHandle);
    if (!conn)
        return 0;
    Request request;
    request.kind = Request::List;
    if (!perform(*conn, request)) {
        // A listing that matched nothing is an empty folder, not a failure of the server.
        if (m_lastCurlCode == CURLE_REMOTE_FILE_NOT_FOUND && m_error != ErrorExtended
            && !request.cancelled)
            fail(ErrorNoMoreFiles);
        return 0;
    }
    if (request.entries.isEmpty()) {
        fail(ErrorNoMoreFiles);
        return 0;
    }
    auto find = std::make_unique<Find>();
    find->connection = connectionHandle;
    find->entries = request.entries;
    // The first entry goes out now, so findNextFile starts at index 1.
    find->next = 1;
    if (data)
        *data = find->entries.first();
    const Handle handle = newHandle();
    m_finds[handle] = std::move(find);
    return handle;
}

bool CurlFtpTransport::findNextFile(Handle findHandle, FtpFindData *data)
{
    const auto it = m_finds.find(findHandle);
    if (it == m_finds.end()) {
        fail(ErrorInvalidHandle);
        return false;
    }
    Find &find = *it->second;
    // Past the end sets ErrorNoMoreFiles; the listing stays open until closeHandle.
    if (find.next >= find.entries.size()) {
        fail(ErrorNoMoreFiles);
        return false;
    }
    if (data)
        *data = find.entries.at(find.next);
    ++find.next;
    return succeed();
}

bool CurlFtpTransport::getFile(Handle connectionHandle, const QString &remoteName,
                               const QString &localPath, quint32 transferType)
{
    Connection *conn = connection(connectionHandle);
    if (!conn)
        return false;
    // Written beside the target and renamed over it only when the whole file arrived.
    QSaveFile out(localPath);
    if (!out.open(QIODevice::WriteOnly)) {
        fail(ErrorAccessDenied, out.errorString());
        return false;
    }
    Request request;
    request.kind = Request::Get;
    request.transferType = transferType;
    request.out = &out;
    // On any failure the partial file is dropped and the target is left untouched.
    if (!perform(*conn, request, remoteName)) {
        out.cancelWriting();
        return false;
    }
    // commit() puts the file over the target; a failure there is a write fault.
    if (!out.commit()) {
        fail(ErrorWriteFault, out.errorString());
        return false;
    }
    return true;
}

bool CurlFtpTransport::putFile(Handle connectionHandle, const QString &localPath,
                               const QString &remoteName, quint32 transferType)
{
    Connection *conn = connection(connectionHandle);
    if (!conn)
        return false;
    // Uploads straight to remoteName, with no temporary name.
    QFile in(localPath);
    if (!in.exists()) {
        fail(ErrorFileNotFound, QStringLiteral("Soubor %1 neexistuje").arg(localPath));
        return false;
    }
    if (!in.open(QIODevice::ReadOnly)) {
        fail(ErrorReadFault, in.errorString());
        return false;
    }
    Request request;
    request.kind = Request::Put;
    request.transferType = transferType;
    request.in = &in;
    return perform(*conn, request, remoteName);
}

// The temporary upload name. Example: "a.html" becomes ".a.html" followed by the fixed suffix.
QString CurlFtpTransport::passingName(const QString &remoteName)
{
    return QStringLiteral(".") + remoteName + QStringLiteral(".lantora-part");
}

// Path for quote commands, which are not built through the URL. It is the login folder as the
// server reported it, then the current folder, then the name. Before the first success entryPath
// is empty, and the path starts at "/". On SFTP a name a"b is written a\"b, and the whole path is
// wrapped in double quotes.
QByteArray CurlFtpTransport::commandPath(const Connection &conn, const QString &name) const
{
    QByteArray path = conn.entryPath;
    if (!path.endsWith('/'))
        path += '/';
    for (const QString &segment : conn.folder)
        path += segment.toUtf8() + '/';
    path += name.toUtf8();
    if (conn.protocol != FtpProtocol::Sftp)
        return path;
    // SFTP commands take quoted paths with backslash escapes.
    path.replace('\\', "\\\\");
    path.replace('"', "\\\"");
    return '"' + path + '"';
}

// Runs only the quote commands, on an empty Command request; a command's failure fails the call.
bool CurlFtpTransport::command(Connection &conn, const QList<QByteArray> &commands)
{
    Request request;
    request.quote = commands;
    return perform(conn, request);
}

// Uploads under passingName() and renames onto remoteName through post-quote commands, so the
// target is replaced only by a complete file.
bool CurlFtpTransport::putFileWhole(Handle connectionHandle, const QString &localPath, const QString &remoteName)
{
    Connection *conn = connection(connectionHandle);
    if (!conn)
        return false;
    QFile in(localPath);
    if (!in.open(QIODevice::ReadOnly)) {
        fail(in.exists() ? ErrorReadFault : ErrorFileNotFound, in.errorString());
        return false;
    }
    const QString passing = passingName(remoteName);
    Request request;
    request.kind = Request::Put;
    request.in = &in;
    const QByteArray from = commandPath(*conn, passing);
    const QByteArray to = commandPath(*conn, remoteName);
    if (conn->protocol == FtpProtocol::Sftp) {
        // An SFTP rename does not replace a file: the old one goes first ("*": it may not exist).
        request.postQuote = {"*rm " + to, "rename " + from + ' ' + to};
    } else {
        request.postQuote = {"RNFR " + from, "RNTO " + to};
    }
    if (perform(*conn, request, passing))
        return true;
    // Nothing half sent stays behind under the passing name, if the server still listens.
    const quint32 error = m_error;
    const QString text = m_errorText;
    const Response response = m_response;
    // perform() runs pending closes, which may have removed this connection, so conn is used only
    // while its handle is still there. The '*' makes libcurl ignore a failed delete.
    if (m_connections.count(connectionHandle))
        command(*conn, {(conn->protocol == FtpProtocol::Sftp ? "*rm " : "*DELE ") + from});
    // The upload's error and server reply come back, because the cleanup call overwrote them.
    fail(error, text);
    m_response = response;
    return false;
}

bool CurlFtpTransport::makeFolder(Handle connectionHandle, const QString &name, bool mayExist)
{
    Connection *conn = connection(connectionHandle);
    if (!conn)
        return false;
    // A '*' in front makes libcurl ignore the command's failure, so with mayExist an existing
    // folder is no error.
    const QByteArray ignore = mayExist ? "*" : "";
    return command(*conn, {ignore + (conn->protocol == FtpProtocol::Sftp ? "mkdir " : "MKD ") + commandPath(*conn, name)});
}

bool CurlFtpTransport::deleteFile(Handle connectionHandle, const QString &name)
{
    Connection *conn = connection(connectionHandle);
    if (!conn)
        return false;
    return command(*conn, {(conn->protocol == FtpProtocol::Sftp ? "rm " : "DELE ") + commandPath(*conn, name)});
}

bool CurlFtpTransport::fileTime(Handle connectionHandle, const QString &name, QDateTime *modified)
{
    Connection *conn = connection(connectionHandle);
    if (!conn)
        return false;
    Request request;
    request.fileTime = true;
    if (!perform(*conn, request, name))
        return false;
    // A negative time means libcurl got none from the server.
    if (request.modified < 0) {
        fail(ErrorExtended, QStringLiteral("Server neřekl čas změny souboru."));
        return false;
    }
    *modified = QDateTime::fromSecsSinceEpoch(request.modified, Qt::UTC);
    return true;
}

void CurlFtpTransport::closeHandle(Handle handle)
{
    if (m_request) {
        // Closing from inside a running call would pull the easy handle from under libcurl.
        m_pendingCloses << handle;
        return;
    }
    // A handle is looked up as a listing first, then as a connection, then as a session.
    if (m_finds.erase(handle))
        return;
    const auto found = m_connections.find(handle);
    if (found != m_connections.end()) {
        // Listings of the closing connection go with it.
        for (auto it = m_finds.begin(); it != m_finds.end();) {
            it = it->second->connection == handle ? m_finds.erase(it) : std::next(it);
        }
        // Taken out of the map before the goodbye, so the handle is already invalid while close()
        // waits.
        const std::unique_ptr<Connection> closing = std::move(found->second);
        m_connections.erase(found);
        // The goodbye can stall like any call: abort() reaches it too.
        {
            std::lock_guard<std::mutex> lock(g_socketsLock);
            // Reset as perform() does, and m_running set, so abort() can shut the sockets of a
            // goodbye that hangs.
            closing->sockets.aborted = false;
            m_running = closing.get();
        }
        closing->close();
        std::lock_guard<std::mutex> lock(g_socketsLock);
        m_running = nullptr;
        return;
    }
    // Closing a session closes each of its connections. They are collected first because
    // closeHandle erases from m_connections.
    if (m_sessions.erase(handle)) {
        QList<Handle> owned;
        for (const auto &entry : m_connections) {
            if (entry.second->session == handle)
                owned << entry.first;
        }
        for (const Handle conn : owned)
            closeHandle(conn);
    }
}

bool CurlFtpTransport::perform(Connection &conn, Request &request, const QString &name)
{
    // One call at a time: a call made while another runs would drive the same handles inside
    // libcurl.
    if (m_request) {
        fail(ErrorBusy);
        return false;
    }
    CURL *curl = conn.curl;
    // A reset keeps the live control connection; every option is set again below.
    curl_easy_reset(curl);
    // A session closed meanwhile leaves the call without a proxy rather than failing it.
    const Session *session = m_sessions.count(conn.session) ? m_sessions.at(conn.session).get()
                                                            : nullptr;

    QString target;
    switch (request.kind) {
    case Request::Command:
        target = url(conn, name);
        // NOBODY: nothing is downloaded; the request connects, logs in and runs any quote
        // commands.
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        break;
    case Request::List:
        target = url(conn, QStringLiteral("*"));
        if (conn.protocol == FtpProtocol::Sftp)
            break; // the long listing tells folders from files
        // FTP lists through libcurl's wildcard matching, one chunk per entry, each handled by
        // onChunkBegin.
        curl_easy_setopt(curl, CURLOPT_WILDCARDMATCH, 1L);
        curl_easy_setopt(curl, CURLOPT_CHUNK_BGN_FUNCTION, &CurlFtpTransport::onChunkBegin);
        curl_easy_setopt(curl, CURLOPT_CHUNK_DATA, this);
        break;
    case Request::Get:
        target = url(conn, name);
        break;
    case Request::Put:
        target = url(conn, name);
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, &CurlFtpTransport::onRead);
        curl_easy_setopt(curl, CURLOPT_READDATA, this);
        // The declared size is the local file's size when the call starts.
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(request.in->size()));
        break;
    }
    // url() builds the URL from Latin-1 bytes, so this gives them back unchanged.
    const QByteArray urlBytes = target.toLatin1();
    const QByteArray user = conn.user.toUtf8();
    const QByteArray password = conn.password.toUtf8();
    const QByteArray proxy = session ? session->proxy.toUtf8() : QByteArray();

    curl_easy_setopt(curl, CURLOPT_URL, urlBytes.constData());
    const QByteArray caFile = QFile::encodeName(m_caFile);
    const QByteArray knownHosts = QFile::encodeName(conn.hostKey.userFile);
    // The pin option takes a sha256// prefix before the stored base64 key.
    const QByteArray pin = QByteArrayLiteral("sha256//") + conn.certificatePin;
    switch (conn.protocol) {
    case FtpProtocol::Ftp:
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
        break;
    case FtpProtocol::Ftps:
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, conn.implicitTls ? "ftps" : "ftp");
        // TLS or nothing: the password is never sent in the clear.
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        curl_easy_setopt(curl, CURLOPT_FTPSSLAUTH, long(CURLFTPAUTH_TLS));
        curl_easy_setopt(curl, CURLOPT_CERTINFO, 1L);
        if (conn.probe || !conn.certificatePin.isEmpty()) {
            // Held to one public key (the one the user trusted, or none at all for a
            // probe) instead of the authorities; libcurl checks it before the login.
            curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 0L);
            curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 0L);
            curl_easy_setopt(curl, CURLOPT_PINNEDPUBLICKEY, conn.probe ? kNoKeyPin : pin.constData());
        } else {
            // Without a pin the chain must verify and the name must match; caFile, when set,
            // replaces libcurl's default authorities.
            curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
            curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
            if (!caFile.isEmpty())
                curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
        }
        break;
    case FtpProtocol::Sftp:
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "sftp");
        // Only password and keyboard-interactive logins are allowed; no key files are offered.
        curl_easy_setopt(curl, CURLOPT_SSH_AUTH_TYPES, long(CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD));
        // The user's known_hosts file is checked first, and onSshKey decides on what it finds.
        curl_easy_setopt(curl, CURLOPT_SSH_KNOWNHOSTS, knownHosts.constData());
        curl_easy_setopt(curl, CURLOPT_SSH_KEYFUNCTION, &onSshKey);
        curl_easy_setopt(curl, CURLOPT_SSH_KEYDATA, &conn.hostKey);
        break;
    }
    // A probe sends no login, so no credentials are set for it.
    if (!conn.user.isEmpty() && !conn.probe) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    }
    // An empty proxy also keeps libcurl from taking one from the environment.
    curl_easy_setopt(curl, CURLOPT_PROXY, proxy.constData());
    if (!proxy.isEmpty())
        curl_easy_setopt(curl, CURLOPT_HTTPPROXYTUNNEL, 1L);
    // Active mode: "-" lets libcurl pick the local address for the data port.
    if (!conn.passive && conn.protocol != FtpProtocol::Sftp)
        curl_easy_setopt(curl, CURLOPT_FTPPORT, "-");
    // ASCII transfers let libcurl convert line ends; binary leaves the bytes as they are.
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, request.transferType == TransferAscii ? 1L : 0L);
    // NOSIGNAL keeps libcurl from using signals for its timeouts, which matters when it runs off
    // the main thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(m_connectTimeout));
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(m_responseTimeout));
    curl_easy_setopt(curl, CURLOPT_ACCEPTTIMEOUT_MS, long(m_connectTimeout) * 1000L);
    // A rate below one byte per second, kept up for responseSeconds, ends the transfer as stalled.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(m_responseTimeout));
    // Uploads never create missing remote folders.
    curl_easy_setopt(curl, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_NONE));
    // Builds a curl list that the unique_ptr frees after run() returns; an empty input gives a
    // null list, and the option is then left unset.
    const auto slist = [](const QList<QByteArray> &lines) {
        curl_slist *list = nullptr;
        for (const QByteArray &line : lines)
            list = curl_slist_append(list, line.constData());
        return std::unique_ptr<curl_slist, void (*)(curl_slist *)>(list, &curl_slist_free_all);
    };
    const auto quote = slist(request.quote);
    const auto postQuote = slist(request.postQuote);
    if (quote)
        curl_easy_setopt(curl, CURLOPT_QUOTE, quote.get());
    if (postQuote)
        curl_easy_setopt(curl, CURLOPT_POSTQUOTE, postQuote.get());
    if (request.fileTime)
        curl_easy_setopt(curl, CURLOPT_FILETIME, 1L);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &CurlFtpTransport::onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &CurlFtpTransport::onWrite);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &CurlFtpTransport::onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    // Emptied so that a message from an earlier call is never taken for this one.
    conn.errorBuffer[0] = '\0';
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, conn.errorBuffer);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, &onOpenSocket);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, &conn.sockets);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, &onCloseSocket);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, &conn.sockets);

    // The multi-line reply collector starts clean for this call.
    m_pendingResponse.clear();
    m_pendingCode = 0;
    conn.hostKey.refused = {};
    conn.libraryText.clear();
    // m_request marks the call as running, and the static callbacks read the request from it.
    m_request = &request;
    {
        std::lock_guard<std::mutex> lock(g_socketsLock);
        // A previous abort is forgotten; m_running, set under the lock, lets abort() from another
        // thread find this connection.
        conn.sockets.aborted = false;
        m_running = &conn;
    }
    const auto result = CURLcode(run(conn, request));
    {
        std::lock_guard<std::mutex> lock(g_socketsLock);
        // An abort that came during the call counts as a cancel, whatever code libcurl returned.
        if (conn.sockets.aborted)
            request.cancelled = true;
        m_running = nullptr;
    }
    m_request = nullptr;

    long responseCode = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &responseCode);
    // Never leave the password in the handle's options between calls.
    curl_easy_setopt(curl, CURLOPT_PASSWORD, "");

    // Closes asked for during the call are done now that m_request is clear.
    const QList<Handle> closes = std::exchange(m_pendingCloses, {});
    for (const Handle handle : closes)
        closeHandle(handle);

    m_lastCurlCode = int(result);
    if (result == CURLE_OK) {
        // A successful probe does not count as the connection having worked.
        conn.established = !conn.probe;
        const char *entry = nullptr;
        // The login folder is read once, after the first success, and kept for commandPath.
        if (conn.entryPath.isEmpty() && curl_easy_getinfo(curl, CURLINFO_FTP_ENTRY_PATH, &entry) == CURLE_OK && entry)
            conn.entryPath = entry;
        if (request.fileTime) {
            curl_off_t when = -1;
            if (curl_easy_getinfo(curl, CURLINFO_FILETIME_T, &when) == CURLE_OK)
                request.modified = qint64(when);
        }
        if (request.kind == Request::List && conn.protocol == FtpProtocol::Sftp)
            takeSftpListing(request.listing, &request.entries);
        return succeed();
    }
    // Failures are sorted in this order: a cancel, then a local file error from the callbacks,
    // then a server reply of 400 or more on FTP, which becomes ErrorExtended with the reply left
    // in m_response. On FTPS, codes about TLS, the pin or the login go on to CurlErrorText even
    // with such a reply, so they keep their own error numbers; every other failure goes there too.
    if (request.cancelled)
        fail(ErrorCancelled, QString::fromUtf8(curl_easy_strerror(result)));
    else if (request.localError)
        fail(request.localError, request.localErrorText);
    else if (responseCode >= 400 && conn.protocol == FtpProtocol::Ftp)
        fail(ErrorExtended);
    else if (responseCode >= 400 && conn.protocol == FtpProtocol::Ftps && result != CURLE_USE_SSL_FAILED
             && result != CURLE_PEER_FAILED_VERIFICATION && result != CURLE_SSL_CONNECT_ERROR
             && result != CURLE_SSL_PINNEDPUBKEYNOTMATCH && result != CURLE_LOGIN_DENIED)
        fail(ErrorExtended);
    else {
        conn.libraryText = QString::fromUtf8(conn.errorBuffer[0] ? conn.errorBuffer : curl_easy_strerror(result));
        // A refused login is told with the server's own answer, which says more than the library.
        const QString detail = result == CURLE_LOGIN_DENIED && conn.protocol != FtpProtocol::Sftp
                                           && responseCode >= 400 && m_response.code >= 400
                                   ? QString::number(m_response.code) + QLatin1Char(' ') + m_response.text
                                   : conn.libraryText;
        const CurlErrorText::Described described = CurlErrorText::describe(int(result), conn.established, detail);
        fail(described.error, described.text);
    }
    return false;
}

// The trust store is loaded on first use only.
const ServerTrustStore &CurlFtpTransport::store()
{
    if (!m_store)
        m_store = ServerTrustStore::forUser();
    return *m_store;
}

// A certificate that did not verify, or not the key trusted before: what the server
// showed becomes the identity the user is told about.
void CurlFtpTransport::checkCertificate(Connection &conn)
{
    // Saved first, because the probe's perform() overwrites the error.
    const QString refusedText = m_errorText;
    ServerIdentity identity;
    // A pinned key that no longer matches: the certificate read during the failed handshake is
    // reported as changed.
    if (m_lastCurlCode == CURLE_SSL_PINNEDPUBKEYNOTMATCH && !conn.certificatePin.isEmpty()) {
        identity = certificateIdentity(conn);
        identity.changed = true;
        identity.problem = QStringLiteral("server se prokázal jiným klíčem než dříve");
        identity.trustFile = store().certificatesFile();
    } else if (m_lastCurlCode == CURLE_PEER_FAILED_VERIFICATION && conn.certificatePin.isEmpty()) {
        // facts.libraryText is copied before the probe, because perform() clears conn.libraryText.
        CertificateFacts facts;
        facts.libraryText = conn.libraryText;
        // The failed check told only why; a second handshake without a login reads what.
        conn.probe = true;
        Request probe;
        // The probe's own result is ignored; only the certificate info it leaves on the handle is
        // read.
        perform(conn, probe);
        conn.probe = false;
        identity = certificateIdentity(conn, &facts);
        facts.now = QDateTime::currentDateTimeUtc();
        facts.host = conn.host;
        identity.problem = ServerIdentityText::certificateProblems(facts);
    }
    // Any other failure, or no certificate to show, keeps the original message.
    if (identity.kind == ServerIdentity::Kind::None) {
        fail(ErrorUntrustedServer, refusedText);
        return;
    }
    m_untrusted = identity;
    fail(ErrorUntrustedServer, ServerIdentityText::refusal(identity));
}

// Reads the first certificate of the chain that libcurl kept, as "Name:value" lines, and keeps the
// first line of each name. Without a readable PEM certificate the identity stays of kind None.
ServerIdentity CurlFtpTransport::certificateIdentity(const Connection &conn, CertificateFacts *facts) const
{
    ServerIdentity identity;
    curl_certinfo *chain = nullptr;
    if (curl_easy_getinfo(conn.curl, CURLINFO_CERTINFO, &chain) != CURLE_OK || !chain
        || chain->num_of_certs < 1)
        return identity;
    QHash<QString, QString> fields;
    for (const curl_slist *item = chain->certinfo[0]; item; item = item->next) {
        const QString line = QString::fromUtf8(item->data);
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0 && !fields.contains(line.left(colon)))
            fields.insert(line.left(colon), line.mid(colon + 1));
    }
    const ServerCertificate certificate = ServerCertificate::fromPem(fields.value(QStringLiteral("Cert")).toLatin1());
    if (!certificate.isValid())
        return identity;
    identity.kind = ServerIdentity::Kind::Certificate;
    // The port is shown only when it is not the default: 990 for implicit TLS, 21 otherwise.
    identity.server = conn.port == (conn.implicitTls ? 990 : 21)
                          ? conn.host
                          : ServerTrustStore::certificateName(conn.host, conn.port);
    identity.storeName = ServerTrustStore::certificateName(conn.host, conn.port);
    identity.subject = fields.value(QStringLiteral("Subject")).trimmed();
    identity.issuer = fields.value(QStringLiteral("Issuer")).trimmed();
    identity.validFrom = czechDate(fields.value(QStringLiteral("Start date")));
    identity.validTo = czechDate(fields.value(QStringLiteral("Expire date")));
    if (facts) {
        facts->validFrom = certificateDate(fields.value(QStringLiteral("Start date")));
        facts->validTo = certificateDate(fields.value(QStringLiteral("Expire date")));
        // Names for the host check: the Subject Alternative Name entries when present, otherwise
        // each CN of the subject, written in the same DNS: form.
        const QString alternative = fields.value(QStringLiteral("X509v3 Subject Alternative Name")).trimmed();
        if (!alternative.isEmpty()) {
            for (const QString &name : alternative.split(QLatin1Char(','), Qt::SkipEmptyParts))
                facts->names << name.trimmed();
        } else {
            for (const QString &part : identity.subject.split(QLatin1Char(','))) {
                const QString field = part.trimmed();
                if (field.startsWith(QLatin1String("CN")) && field.contains(QLatin1Char('=')))
                    facts->names << QStringLiteral("DNS:") + field.section(QLatin1Char('='), 1).trimmed();
            }
        }
    }
    identity.fingerprint = certificate.fingerprint();
    identity.pin = certificate.publicKeyPin();
    return identity;
}

// Pins the identity for the next connect to that server, and with permanently also writes it to
// the user's store. An identity with no kind or no key is refused as an invalid handle.
bool CurlFtpTransport::trustServer(const ServerIdentity &identity, bool permanently)
{
    if (identity.kind == ServerIdentity::Kind::None || identity.pin.isEmpty()) {
        fail(ErrorInvalidHandle);
        return false;
    }
    m_trustedOnce[{int(identity.kind), identity.storeName}] = identity.pin;
    if (!permanently)
        return succeed();
    QString error;
    const bool kept = identity.kind == ServerIdentity::Kind::Certificate
                          ? store().addCertificate(identity.storeName, identity.fingerprint, identity.pin, &error)
                          : store().addHostKey(identity.storeName, identity.pin, &error);
    if (!kept) {
        fail(ErrorWriteFault, error);
        return false;
    }
    return succeed();
}

// Called from another thread while perform() runs. It marks the connection aborted, which refuses
// new sockets and stops run() at its next turn, and it shuts every open socket, so a wait inside
// libcurl returns.
void CurlFtpTransport::abort()
{
    std::lock_guard<std::mutex> lock(g_socketsLock);
    if (!m_running)
        return;
    m_running->sockets.aborted = true;
    for (const curl_socket_t fd : m_running->sockets.open)
        ::shutdown(fd, SHUT_RDWR);
}

// Each turn lets libcurl work, stops on this handle's done message, checks for an abort or a
// cancel, waits up to 50 ms for activity, then reports progress. A false from the progress
// function cancels, and a cancel ends the loop with CURLE_ABORTED_BY_CALLBACK. The easy handle
// sits in the multi handle only while this runs.
int CurlFtpTransport::run(Connection &conn, Request &request)
{
    // Driven through the connection's own multi handle with short waits: the easy
    // interface waits up to a second whenever libcurl sets itself no timer, and so
    // did after most transfers here.
    if (curl_multi_add_handle(conn.multi, conn.curl) != CURLM_OK)
        return int(CURLE_FAILED_INIT);
    CURLcode result = CURLE_OK;
    bool finished = false;
    while (!finished) {
        int running = 0;
        if (curl_multi_perform(conn.multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        int queued = 0;
        while (CURLMsg *message = curl_multi_info_read(conn.multi, &queued)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == conn.curl) {
                result = message->data.result;
                finished = true;
            }
        }
        if (finished)
            break;
        {
            std::lock_guard<std::mutex> lock(g_socketsLock);
            if (conn.sockets.aborted)
                request.cancelled = true;
        }
        if (request.cancelled) {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        curl_multi_poll(conn.multi, nullptr, 0, 50, nullptr);
        // libcurl calls the progress function only in some states; a wait for a slow
        // answer must keep the caller's window alive too.
        if (m_progress && !request.cancelled) {
            curl_off_t done = 0;
            curl_off_t total = 0;
            const bool up = request.kind == Request::Put;
            curl_easy_getinfo(conn.curl, up ? CURLINFO_SIZE_UPLOAD_T : CURLINFO_SIZE_DOWNLOAD_T, &done);
            curl_easy_getinfo(conn.curl, up ? CURLINFO_CONTENT_LENGTH_UPLOAD_T
                                            : CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
            // A negative total, as for an unknown size, is given as 0.
            if (!m_progress(qint64(done), qint64(qMax<curl_off_t>(total, 0))))
                request.cancelled = true;
        }
    }
    curl_multi_remove_handle(conn.multi, conn.curl);
    return int(result);
}

// Collects FTP replies from header lines into m_response. A line such as "230-Hi" opens a
// multi-line reply, and the lines after it are joined with CR LF until "230 OK" closes it.
// Example: "230-Hi", "welcome", "230 OK" give {230, "Hi\r\nwelcome\r\nOK"}.
void CurlFtpTransport::takeResponseLine(const QByteArray &raw)
{
    QByteArray line = raw;
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    const auto codeOf = [](const QByteArray &text) {
        if (text.size() < 3)
            return 0;
        for (int i = 0; i < 3; ++i) {
            if (text.at(i) < '0' || text.at(i) > '9')
                return 0;
        }
        return text.left(3).toInt();
    };
    const int code = codeOf(line);
    const char mark = line.size() > 3 ? line.at(3) : ' ';
    // Outside a multi-line reply, lines without a three-digit code are ignored.
    if (m_pendingCode == 0) {
        if (code == 0)
            return;
        if (mark == '-') {
            m_pendingCode = code;
            m_pendingResponse = line.mid(4);
            return;
        }
        m_response = {code, QString::fromUtf8(line.mid(4))};
        return;
    }
    m_pendingResponse += "\r\n";
    if (code == m_pendingCode && mark == ' ') {
        m_pendingResponse += line.mid(4);
        m_response = {m_pendingCode, QString::fromUtf8(m_pendingResponse)};
        m_pendingCode = 0;
        m_pendingResponse.clear();
        return;
    }
    // Inner lines that repeat the code with a dash lose it; other lines are kept whole.
    m_pendingResponse += (code == m_pendingCode && mark == '-') ? line.mid(4) : line;
}

// Every header byte counts as taken, so libcurl goes on.
size_t CurlFtpTransport::onHeader(char *data, size_t size, size_t count, void *self)
{
    static_cast<CurlFtpTransport *>(self)->takeResponseLine(QByteArray(data, int(size * count)));
    return size * count;
}

// An SFTP listing collects in request->listing, a download goes to the QSaveFile, and anything
// else is taken and dropped. A short write returns 0, which fails the transfer, and the file's
// error is recorded for perform().
size_t CurlFtpTransport::onWrite(char *data, size_t size, size_t count, void *self)
{
    Request *request = static_cast<CurlFtpTransport *>(self)->m_request;
    const size_t bytes = size * count;
    if (request && request->kind == Request::List) {
        request->listing.append(data, qsizetype(bytes));
        return bytes;
    }
    if (!request || !request->out)
        return bytes; // commands carry nothing we keep
    if (request->out->write(data, qint64(bytes)) != qint64(bytes)) {
        request->localError = ErrorWriteFault;
        request->localErrorText = request->out->errorString();
        return 0;
    }
    return bytes;
}

// Feeds the upload from the local file. A 0 at its end finishes the upload, and a read error
// aborts with the file's error recorded.
size_t CurlFtpTransport::onRead(char *data, size_t size, size_t count, void *self)
{
    Request *request = static_cast<CurlFtpTransport *>(self)->m_request;
    if (!request || !request->in)
        return 0;
    const qint64 got = request->in->read(data, qint64(size * count));
    if (got < 0) {
        request->localError = ErrorReadFault;
        request->localErrorText = request->in->errorString();
        return CURL_READFUNC_ABORT;
    }
    return size_t(got);
}

// Returning 1 makes libcurl stop with CURLE_ABORTED_BY_CALLBACK when the caller's progress
// function says stop.
int CurlFtpTransport::onProgress(void *self, qint64 dlTotal, qint64 dlNow, qint64 ulTotal,
                                 qint64 ulNow)
{
    auto *transport = static_cast<CurlFtpTransport *>(self);
    Request *request = transport->m_request;
    if (!transport->m_progress || !request)
        return 0;
    const bool up = request->kind == Request::Put;
    if (!transport->m_progress(up ? ulNow : dlNow, up ? ulTotal : dlTotal)) {
        request->cancelled = true;
        return 1;
    }
    return 0;
}

// For each entry of an FTP wildcard listing, adds its name and folder flag, plus its size and time
// when known; a time of 0 or less is left unset.
long CurlFtpTransport::onChunkBegin(const void *info, void *self, int)
{
    auto *transport = static_cast<CurlFtpTransport *>(self);
    const auto *file = static_cast<const curl_fileinfo *>(info);
    if (transport->m_request && transport->m_request->kind == Request::List && file) {
        FtpFindData entry;
        entry.fileName = QString::fromUtf8(file->filename ? file->filename : "");
        entry.attributes = file->filetype == CURLFILETYPE_DIRECTORY ? AttributeDirectory
                                                                    : AttributeNormal;
        if (file->flags & CURLFINFOFLAG_KNOWN_SIZE)
            entry.size = qint64(file->size);
        if ((file->flags & CURLFINFOFLAG_KNOWN_TIME) && file->time > 0)
            entry.modified = QDateTime::fromSecsSinceEpoch(qint64(file->time), Qt::UTC);
        transport->m_request->entries << entry;
    }
    // Only the names are wanted, never the files' content.
    return CURL_CHUNK_BGN_FUNC_SKIP;
}

// An SFTP folder arrives as "ls -l" lines: a "d" first marks a folder, the name follows
// the eighth field.
void CurlFtpTransport::takeSftpListing(const QByteArray &listing, QList<FtpFindData> *entries) const
{
    // Example: a line of permissions, link count, owner, group, 4096, three date fields and "my
    // dir" gives the folder "my dir" of size 4096; skipping eight runs of spaces keeps the spaces
    // inside the name.
    for (const QByteArray &rawLine : listing.split('\n')) {
        QByteArray line = rawLine;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        int at = 0;
        // Each turn finds the next space and skips its run of spaces, so at ends on the ninth
        // field.
        for (int field = 0; field < 8 && at >= 0; ++field) {
            at = line.indexOf(' ', at);
            while (at >= 0 && at < line.size() && line.at(at) == ' ')
                ++at;
        }
        // Lines with fewer than nine fields, such as a "total" line, are skipped.
        if (at < 0 || at >= line.size())
            continue;
        QByteArray name = line.mid(at);
        // A link's target after " -> " is cut off, leaving the link's own name.
        if (line.startsWith('l')) {
            const int arrow = name.indexOf(" -> ");
            if (arrow >= 0)
                name.truncate(arrow);
        }
        if (name == "." || name == "..")
            continue;
        FtpFindData entry;
        entry.fileName = QString::fromUtf8(name);
        entry.attributes = line.startsWith('d') ? AttributeDirectory : AttributeNormal;
        const QList<QByteArray> fields = line.simplified().split(' ');
        bool sized = false;
        // The size is the fifth field once spaces are folded; a field that is not a number leaves
        // the size unset.
        const qint64 size = fields.size() > 4 ? fields.at(4).toLongLong(&sized) : -1;
        if (sized && size >= 0)
            entry.size = size;
        *entries << entry;
    }
}
