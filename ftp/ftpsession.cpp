/*
 * Keeps the FTP client's state between the window and a transport: the session and connection
 * handles, the last folder listing and a tree of nodes keyed by path text, the server's key being
 * the server text and each child's its parent key, "/" and its listed name. Each network call goes
 * through blocking(), which marks the session busy around it, while the transport's progress
 * callback fills atomics the window reads and cancel() trips. openSession must come first, then
 * connectServer, which builds the server node that toggleNode, getFile and putFile work under.
 */
#include "ftp/ftpsession.h"

#include "ftp/backgroundcall.h"
#include "ftp/ftplogic.h"
#include "ftp/serveridentity.h"
#include "platform/services.h"

#include <QCoreApplication>

namespace {

void say(const QString &text)
{
    services().message(text);
}

} // namespace

// The callback only stores counts and reads the cancel flag; a false return is how the transport
// learns the call was cancelled.
FtpSession::FtpSession(std::unique_ptr<FtpTransport> transport, QObject *parent)
    : QObject(parent), m_transport(std::move(transport))
{
    // Runs on the call's thread: only atomics cross.
    m_transport->setProgress([this](qint64 done, qint64 total) {
        m_done.store(done);
        m_total.store(total);
        return !m_cancel.load();
    });
}

// The callback is cleared first so the transport keeps nothing that points at this object; the
// connection is closed before its session.
FtpSession::~FtpSession()
{
    m_transport->setProgress({});
    if (m_connectionHandle)
        m_transport->closeHandle(m_connectionHandle);
    if (m_sessionHandle)
        m_transport->closeHandle(m_sessionHandle);
}

// The flag answers the next progress poll, and abort() reaches waits that poll nothing; with no
// call running nothing is touched.
void FtpSession::cancel()
{
    if (!m_busy)
        return;
    m_cancel.store(true);
    m_transport->abort();
}

// Counters and the cancel flag are reset so a new call starts from zero and is not ended by an
// earlier cancel; both busyChanged signals carry the same activity.
template <typename Call>
auto FtpSession::blocking(const FtpActivity &activity, Call &&call)
{
    m_cancel.store(false);
    m_done.store(0);
    m_total.store(0);
    m_busy = true;
    emit busyChanged(true, activity);
    const auto result = BackgroundCall::run(std::forward<Call>(call));
    m_busy = false;
    emit busyChanged(false, activity);
    return result;
}

FtpNodeKind FtpSession::kind(const QString &key) const
{
    const auto it = m_nodes.constFind(key);
    return it == m_nodes.constEnd() ? FtpNodeKind::File : it->kind;
}

QStringList FtpSession::children(const QString &key) const
{
    return m_nodes.value(key).children;
}

// False for a key already present or a parent that is not; ShowListing relies on this, so a name
// listed twice adds one node.
bool FtpSession::addNode(const QString &parentKey, const QString &key, FtpNodeKind kind,
                         const QString &listedName)
{
    if (m_nodes.contains(key))
        return false;
    if (!parentKey.isEmpty() && !m_nodes.contains(parentKey))
        return false;
    Node node;
    node.parent = parentKey;
    node.kind = kind;
    node.listedName = listedName;
    m_nodes.insert(key, node);
    if (parentKey.isEmpty())
        m_topLevel << key;
    else
        m_nodes[parentKey].children << key;
    emit nodeAdded(parentKey, key, kind);
    return true;
}

// Drops the node and its whole subtree from the hash only: no signals, and the parent's child list
// is left to removeNode.
void FtpSession::forget(const QString &key)
{
    const Node node = m_nodes.take(key);
    for (const QString &child : node.children)
        forget(child);
}

// The parent is read before forget() takes the node out of the hash. One nodeRemoved is emitted
// for the top key, none for its descendants.
void FtpSession::removeNode(const QString &key)
{
    const auto it = m_nodes.constFind(key);
    if (it == m_nodes.constEnd())
        return;
    const QString parent = it->parent;
    forget(key);
    if (parent.isEmpty())
        m_topLevel.removeOne(key);
    else if (m_nodes.contains(parent))
        m_nodes[parent].children.removeOne(key);
    emit nodeRemoved(key);
}

void FtpSession::removeChildren(const QString &key)
{
    if (!m_nodes.contains(key))
        return;
    // A copy, since each removeNode edits this list while the loop runs.
    const QStringList children = m_nodes.value(key).children;
    for (const QString &child : children)
        removeNode(child);
}

void FtpSession::setKind(const QString &key, FtpNodeKind kind)
{
    const auto it = m_nodes.find(key);
    if (it == m_nodes.end())
        return;
    it->kind = kind;
    emit nodeKindChanged(key, kind);
}

void FtpSession::openSession(const QString &proxy)
{
    m_sessionHandle = blocking(FtpActivity(), [&] { return m_transport->internetOpen(proxy); });
    if (!m_sessionHandle)
        ErrorOut(m_transport->lastError(), QStringLiteral("InternetOpen"));
    // The session's state follows "&Start" even when opening failed.
    m_started = true;
    emit stateChanged();
}

// A no-op without a session or while connected. After login the empty listing makes ShowListing
// add only the server node, then the login folder is listed without a CD and its entries are added
// under that node; e.g. three entries give keys "srv/a", "srv/b", "srv/c".
void FtpSession::connectServer(const FtpTransport::Login &login)
{
    if (!m_sessionHandle || m_connected)
        return;
    if (login.server.isEmpty()) {
        say(QStringLiteral("Prosím zadejte jméno FTP serveru!"));
        return;
    }
    const auto connectOnce = [&] {
        return blocking(FtpActivity{FtpActivity::Connecting, login.server}, [&] {
            return m_transport->internetConnect(m_sessionHandle, login);
        });
    };
    m_connectionHandle = connectOnce();
    // A server that could not prove who it is: the user decides, before any password is sent.
    // One question per press of the button; a server that shows yet another identity on
    // the second connection is refused.
    if (!m_connectionHandle && m_transport->lastError() == FtpTransport::ErrorUntrustedServer) {
        const ServerIdentity identity = m_transport->untrustedServer();
        // An identity with nothing to show, or one marked changed, is not put to the user; the
        // failure is then reported as usual.
        if (identity.kind != ServerIdentity::Kind::None && !identity.changed) {
            const Services::Trust answer = services().askTrust(ServerIdentityText::question(identity));
            // Once or always, the identity is trusted and the connection tried a second time; a
            // refusal falls through to the error report.
            if (answer != Services::Trust::Refuse) {
                if (!m_transport->trustServer(identity, answer == Services::Trust::Always))
                    say(QStringLiteral("Důvěru serveru nelze uložit natrvalo (%1); platí jen pro toto "
                                       "spojení.")
                            .arg(m_transport->lastErrorText()));
                m_connectionHandle = connectOnce();
            }
        }
    }
    if (!m_connectionHandle) {
        m_connected = false;
        if (m_transport->lastError() == FtpTransport::ErrorCancelled)
            say(QStringLiteral("Připojování k serveru \"%1\" bylo zrušeno.").arg(login.server));
        else
            ErrorOut(m_transport->lastError(), QStringLiteral("InternetConnect"));
        return;
    }
    m_connected = true;
    m_server = login.server;
    emit stateChanged();

    m_listing.clear();
    ShowListing(m_server);
    ListDirectory(QString());
    if (!m_listing.isEmpty())
        ShowListing(m_server);
}

// The session handle stays open, so Connect can be pressed again; removing the server node drops
// the whole remote tree.
void FtpSession::disconnectServer()
{
    if (m_connectionHandle)
        m_transport->closeHandle(m_connectionHandle);
    m_connectionHandle = 0;
    m_listing.clear();
    removeNode(m_server);
    m_connected = false;
    emit stateChanged();
}

void FtpSession::closeAll()
{
    if (m_connectionHandle)
        m_transport->closeHandle(m_connectionHandle);
    if (m_sessionHandle)
        m_transport->closeHandle(m_sessionHandle);
    m_connectionHandle = 0;
    m_sessionHandle = 0;
    if (m_connected)
        removeNode(m_server);
    m_connected = false;
    m_started = false;
    m_listing.clear();
    emit closedAll();
    emit stateChanged();
}

// Returns false only when the user cancelled; an empty path or a reported error returns true, so
// callers go on and check m_connectionHandle to see whether ErrorOut's question closed the
// connection.
bool FtpSession::ChangeDirectory(const QString &path)
{
    if (path.isEmpty()) {
        say(QStringLiteral("Prosím zadejte adresář na CD"));
        return true;
    }
    const QString remote = FtpLogic::remotePath(path, m_server);
    const bool ok = blocking(FtpActivity{FtpActivity::Listing, remote}, [&] {
        return m_transport->setCurrentDirectory(m_connectionHandle, remote);
    });
    if (ok)
        return true;
    if (m_transport->lastError() == FtpTransport::ErrorCancelled) {
        saidCancelled(remote);
        return false;
    }
    ErrorOut(m_transport->lastError(), QStringLiteral("rcd"));
    return true;
}

void FtpSession::saidCancelled(const QString &folder)
{
    say(QStringLiteral("Načítání adresáře \"%1\" bylo zrušeno.").arg(FtpLogic::shortenedName(folder)));
}

// An empty path lists the current folder without a CD, which after a connect is the login folder.
// A failure before the first entry leaves the listing empty; no handle with ErrorNoMoreFiles just
// means an empty folder.
bool FtpSession::ListDirectory(const QString &path)
{
    m_listing.clear();
    if (!path.isEmpty() && !ChangeDirectory(path))
        return false;
    if (!m_connectionHandle)
        return true; // the user closed the connection after a failed step

    const QString folder = FtpLogic::remotePath(path, m_server);
    FtpFindData entry;
    const FtpTransport::Handle find = blocking(FtpActivity{FtpActivity::Listing, folder}, [&] {
        return m_transport->findFirstFile(m_connectionHandle, &entry);
    });
    if (!find) {
        const quint32 error = m_transport->lastError();
        if (error == FtpTransport::ErrorNoMoreFiles) {
            say(QStringLiteral("Tento adresář je prázdný!"));
        } else if (error == FtpTransport::ErrorCancelled) {
            saidCancelled(folder);
            return false;
        } else {
            ErrorOut(error, QStringLiteral("FtpFindFirstFile"));
        }
        return true;
    }
    // The entry findFirstFile filled is kept first; the loop stops at the first failed
    // findNextFile, and ErrorNoMoreFiles there is the normal end. Other errors are reported,
    // keeping the entries read so far.
    do {
        m_listing << entry;
    } while (m_transport->findNextFile(find, &entry));
    const quint32 error = m_transport->lastError();
    m_transport->closeHandle(find);
    if (error != FtpTransport::ErrorNoMoreFiles)
        ErrorOut(error, QStringLiteral("InternetFindNextFile"));
    return true;
}

void FtpSession::ShowListing(const QString &parent)
{
    // An empty listing under the server still makes the server node, which is how connectServer
    // creates it.
    if (m_listing.isEmpty() && parent == m_server) {
        addNode(QString(), parent, FtpNodeKind::Server);
        return;
    }
    // A long listing is drawn in slices, the window painting between them; it counts as
    // busy meanwhile, so nothing closes the session under it.
    constexpr int kSlice = 2000;
    // Example: 4500 entries are sliced, and events are processed after the 2000th and 4000th
    // entry.
    const bool sliced = m_listing.size() > kSlice;
    if (sliced) {
        m_busy = true;
        emit busyChanged(true, FtpActivity());
    }
    // The loop walks a copy, so a change to m_listing while events are processed cannot disturb
    // it.
    const QList<FtpFindData> listing = m_listing;
    QString last;
    int shown = 0;
    for (const FtpFindData &entry : listing) {
        const QString key = parent + QLatin1Char('/') + entry.fileName;
        // Only the plain folder attribute makes a folder.
        const FtpNodeKind kind = entry.attributes == FtpTransport::AttributeDirectory
                                     ? FtpNodeKind::ClosedFolder
                                     : FtpNodeKind::File;
        if (addNode(parent, key, kind, entry.fileName))
            last = key;
        if (sliced && ++shown % kSlice == 0)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    if (sliced) {
        m_busy = false;
        emit busyChanged(false, FtpActivity());
    }
    if (!last.isEmpty())
        emit listingShown(last);
}

// The node turns open before its listing is fetched and back to closed on cancel; closing drops
// its children, so each reopening lists the folder afresh. Server and file nodes do nothing.
void FtpSession::toggleNode(const QString &key)
{
    if (!m_connected) {
        say(QStringLiteral("Není v Internetovém zasedání!"));
        return;
    }
    if (key.isEmpty()) {
        say(QStringLiteral("Žádný výběr pro vyjmenování"));
        return;
    }
    if (!m_nodes.contains(key))
        return;
    switch (kind(key)) {
    case FtpNodeKind::ClosedFolder:
        setKind(key, FtpNodeKind::OpenFolder);
        if (!ListDirectory(key)) {
            // Cancelled: closed again, so that the next double-click lists it.
            setKind(key, FtpNodeKind::ClosedFolder);
            break;
        }
        ShowListing(key);
        break;
    case FtpNodeKind::OpenFolder:
        setKind(key, FtpNodeKind::ClosedFolder);
        removeChildren(key);
        break;
    case FtpNodeKind::Server:
    case FtpNodeKind::File:
        break;
    }
}

// The key's last segment must equal the name stored at listing, and that name must be a plain
// local file name, before the disk or network is touched. Example: key "srv/pub/a.txt" changes to
// "/pub/" and writes localFolder + "/a.txt".
void FtpSession::getFile(const QString &key, const QString &localFolder)
{
    if (key.isEmpty()) {
        say(QStringLiteral("Prosím vyberte si položku, kterou chcete přesunout na počítač!"));
        return;
    }
    const FtpLogic::NodePath node = FtpLogic::splitNodePath(key);
    const QString listed = m_nodes.value(key).listedName;
    const QString name = listed.isEmpty() ? node.name : listed;
    // A name the server made up must never pick the local file that gets written.
    if (!FtpLogic::isSafeLocalName(name) || name != node.name) {
        say(QStringLiteral("Položku \"%1\" nelze uložit na počítač: její jméno není platné "
                           "jméno souboru!")
                .arg(FtpLogic::shortenedName(name)));
        return;
    }
    // Refused before anything is fetched: the file could never be written.
    if (!FtpLogic::fitsLocalFolder(localFolder, name)) {
        say(QStringLiteral("Položku \"%1\" nelze uložit na počítač: její jméno je pro místní "
                           "systém souborů příliš dlouhé!")
                .arg(FtpLogic::shortenedName(name)));
        return;
    }
    if (!ChangeDirectory(node.folder) || !m_connectionHandle)
        return;
    const QString local = localFolder + QLatin1Char('/') + name;
    const bool ok = blocking(FtpActivity{FtpActivity::Transfer, name}, [&] {
        return m_transport->getFile(m_connectionHandle, name, local, m_transferType);
    });
    if (ok)
        return;
    if (m_transport->lastError() == FtpTransport::ErrorCancelled)
        say(QStringLiteral("Přenos souboru \"%1\" byl zrušen.").arg(name));
    else
        ErrorOut(m_transport->lastError(), QStringLiteral("FtpGetFile"));
}

void FtpSession::putFile(const QString &key, const QString &localFolder, const QString &localName)
{
    if (!m_connected)
        return;
    if (key.isEmpty() || !m_nodes.contains(key) || kind(key) == FtpNodeKind::File) {
        say(QStringLiteral("Prosím vyberte si adresář na FTP serveru!"));
        return;
    }
    if (localName.isEmpty()) {
        say(QStringLiteral("Prosím vyberte si soubor na počítači pro přemístění na FTP server"));
        return;
    }
    // The key with the server text cut off: "srv/pub" gives "/pub", the server node gives "/".
    QString folder = key.mid(m_server.size());
    if (folder.isEmpty())
        folder = QStringLiteral("/");
    if (!ChangeDirectory(folder) || !m_connectionHandle)
        return;
    const QString local = localFolder + QLatin1Char('/') + localName;
    const bool ok = blocking(FtpActivity{FtpActivity::Transfer, localName}, [&] {
        return m_transport->putFile(m_connectionHandle, local, localName, m_transferType);
    });
    // After an upload the folder is shown open and relisted, so the new file appears; a cancelled
    // relist leaves it open but empty.
    if (ok) {
        removeChildren(key);
        if (kind(key) == FtpNodeKind::ClosedFolder)
            setKind(key, FtpNodeKind::OpenFolder);
        if (ListDirectory(key))
            ShowListing(key);
    } else if (m_transport->lastError() == FtpTransport::ErrorCancelled) {
        say(QStringLiteral("Přenos souboru \"%1\" na server byl zrušen. Na serveru může zůstat "
                           "jeho neúplná část.")
                .arg(localName));
    } else {
        ErrorOut(m_transport->lastError(), QStringLiteral("FtpPutFile"));
    }
}

// A server answer (ErrorExtended) is shown first with its code and text, and the question then
// leaves out the description; any other error carries the transport's text. Yes closes the
// connection and session.
void FtpSession::ErrorOut(quint32 dError, const QString &szCallFunction)
{
    if (dError == FtpTransport::ErrorExtended) {
        const FtpTransport::Response response = m_transport->lastResponse();
        say(FtpLogic::extendedErrorText(szCallFunction, response.code, response.text));
    }
    const QString description = dError == FtpTransport::ErrorExtended ? QString()
                                                                      : m_transport->lastErrorText();
    const Services::Answer answer = services().message(
        FtpLogic::errorQuestionText(szCallFunction, dError, description), Services::Buttons::YesNo);
    if (answer == Services::Answer::Yes)
        closeAll();
}
