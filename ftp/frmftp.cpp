#include "ftp/frmftp.h"

#include "ftp/curlftptransport.h"
#include "ftp/dirlistbox.h"
#include "ftp/filelistbox.h"
#include "ftp/ftplogic.h"
#include "ftp/ftptree.h"
#include "platform/services.h"
#include "platform/twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStorageInfo>

namespace {

const QString kRoot = QStringLiteral("root");
const QString kClosed = QStringLiteral("closed");
const QString kOpen = QStringLiteral("open");
const QString kLeaf = QStringLiteral("leaf");

// A transfer shorter than this shows no progress window.
constexpr int kProgressDelayMs = 500;

void say(const QString &text)
{
    services().message(text);
}

} // namespace

frmFTP::frmFTP(QWidget *parent)
    : frmFTP(std::make_unique<CurlFtpTransport>(), parent)
{
}

frmFTP::frmFTP(std::unique_ptr<FtpTransport> transport, QWidget *parent)
    : QDialog(parent), m_transport(std::move(transport))
{
    setObjectName(QStringLiteral("frmFTP"));
    setWindowTitle(QStringLiteral("Lantora FTP klient"));
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint
                   & ~Qt::WindowContextHelpButtonHint);
    buildUi();
    wire();
    m_transport->setProgress([this](qint64 done, qint64 total) { return onProgress(done, total); });

    IsConnected = false;
    SessionHandle = 0;
    ConnectionHandle = 0;
    chkPassive->setChecked(true);
    optBin->setChecked(true);
    TransferType = FtpTransport::TransferBinary;
    SetUiState(false);
}

frmFTP::~frmFTP()
{
    m_transport->setProgress({});
    if (ConnectionHandle)
        m_transport->closeHandle(ConnectionHandle);
    if (SessionHandle)
        m_transport->closeHandle(SessionHandle);
}

int frmFTP::tw(int twips) const
{
    return Twips::toPixels(twips, logicalDpiX());
}

void frmFTP::buildUi()
{
    setFixedSize(tw(9495), tw(6615));
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, windowPalette.color(QPalette::Highlight));
    windowPalette.setColor(QPalette::WindowText, windowPalette.color(QPalette::Base));
    setPalette(windowPalette);
    setAutoFillBackground(true);

    m_body = new QWidget(this);
    m_body->setGeometry(0, 0, tw(9495), tw(6615));

    const auto place = [this](QWidget *widget, const char *name, int x, int y, int w, int h) {
        widget->setObjectName(QLatin1String(name));
        widget->setGeometry(tw(x), tw(y), tw(w), tw(h));
    };
    const auto button = [&](QWidget *parent, const char *name, const QString &text, int x, int y,
                            int w, int h) {
        auto *b = new QPushButton(text, parent);
        QPalette grey = b->palette();
        grey.setColor(QPalette::Button, QColor(0xC0, 0xC0, 0xC0));
        grey.setColor(QPalette::ButtonText, Qt::black);
        b->setPalette(grey);
        b->setAutoDefault(false);
        place(b, name, x, y, w, h);
        return b;
    };
    const auto label = [&](QWidget *parent, const char *name, const QString &text, int x, int y,
                           int w) {
        auto *l = new QLabel(text, parent);
        place(l, name, x, y, w, 255);
        // The twips were measured for a narrower font than ours: shrink until it fits.
        QFont fitted = l->font();
        while (QFontMetrics(fitted).horizontalAdvance(text) > l->width() && fitted.pointSizeF() > 6)
            fitted.setPointSizeF(fitted.pointSizeF() - 0.5);
        l->setFont(fitted);
        return l;
    };
    const auto edit = [&](QWidget *parent, const char *name, int x, int y, int w, int h) {
        auto *e = new QLineEdit(parent);
        place(e, name, x, y, w, h);
        return e;
    };

    Frame1 = new QGroupBox(QStringLiteral("Internetové zasedání:"), m_body);
    place(Frame1, "Frame1", 240, 120, 9015, 975);
    Label1 = label(Frame1, "Label1", QStringLiteral("Kompatibilní Proxy TIS (Ne CERN):"), 240, 400,
                   2620);
    txtProxy = edit(Frame1, "txtProxy", 2880, 360, 1935, 315);
    cmdInternetOpen = button(Frame1, "cmdInternetOpen", QStringLiteral("&Start"), 5640, 280, 1455,
                             495);
    cmdInternetOpen->setDefault(true);
    cmdClosehOpen = button(Frame1, "cmdClosehOpen", QStringLiteral("&Zavřít"), 7320, 280, 1455,
                           495);

    Frame2 = new QGroupBox(m_body);
    place(Frame2, "Frame2", 240, 1200, 9015, 1695);
    Label2 = label(Frame2, "Label2", QStringLiteral("Jméno FTP serveru:"), 240, 405, 1540);
    txtServer = edit(Frame2, "txtServer", 1800, 360, 5295, 285);
    Label3 = label(Frame2, "Label3", QStringLiteral("Uživatelské jméno:"), 240, 885, 1540);
    txtUser = edit(Frame2, "txtUser", 1800, 840, 2055, 285);
    label4 = label(Frame2, "label4", QStringLiteral("Heslo:"), 4080, 885, 900);
    txtPassword = edit(Frame2, "txtPassword", 5040, 840, 2055, 285);
    txtPassword->setEchoMode(QLineEdit::Password);
    chkPassive = new QCheckBox(QStringLiteral("Pasiv&ní FTP syntaxe"), Frame2);
    place(chkPassive, "chkPassive", 1800, 1300, 3000, 255);
    cmdConnect = button(Frame2, "cmdConnect", QStringLiteral("S&pojit"), 7320, 360, 1455, 495);
    cmdDisconnect = button(Frame2, "cmdDisconnect", QStringLiteral("&Odpojit"), 7320, 960, 1455,
                           495);

    Drive1 = new QComboBox(m_body);
    place(Drive1, "Drive1", 240, 3120, 2160, 315);
    Dir1 = new DirListBox(m_body);
    place(Dir1, "Dir1", 240, 3600, 2160, 2160);
    File1 = new FileListBox(m_body);
    place(File1, "File1", 2520, 3120, 2160, 2640);
    TreeView1 = new FtpTree(m_body);
    place(TreeView1, "TreeView1", 4800, 3120, 4455, 2625);

    cbCancel = button(m_body, "cbCancel", QStringLiteral("&Konec"), 240, 5880, 1695, 495);
    cmdGet = button(m_body, "cmdGet", QStringLiteral("<<-- Na počít&ač"), 3120, 5880, 1575, 495);
    cmdPut = button(m_body, "cmdPut", QStringLiteral("Na s&erver -->>"), 4800, 5880, 1695, 495);
    optBin = new QRadioButton(QStringLiteral("&Binární"), m_body);
    place(optBin, "optBin", 7080, 6000, 960, 255);
    optAscii = new QRadioButton(QStringLiteral("As&cii"), m_body);
    place(optAscii, "optAscii", 8040, 6020, 1300, 255);

    Drive1->addItems(FtpLogic::volumeRoots());
    const QString start = QDir::currentPath();
    const int drive = Drive1->findText(QStorageInfo(start).rootPath());
    Drive1->setCurrentIndex(drive >= 0 ? drive : 0);
    Dir1->setPath(start);
    File1->setPath(Dir1->path());
}

void frmFTP::wire()
{
    connect(cmdInternetOpen, &QPushButton::clicked, this, &frmFTP::startSession);
    connect(cmdClosehOpen, &QPushButton::clicked, this, &frmFTP::CloseAll);
    connect(cmdConnect, &QPushButton::clicked, this, &frmFTP::connectServer);
    connect(cmdDisconnect, &QPushButton::clicked, this, &frmFTP::disconnectServer);
    connect(cbCancel, &QPushButton::clicked, this, &frmFTP::quit);
    connect(cmdGet, &QPushButton::clicked, this, &frmFTP::getFile);
    connect(cmdPut, &QPushButton::clicked, this, &frmFTP::putFile);
    connect(TreeView1, &FtpTree::doubleClicked, this, &frmFTP::treeDoubleClicked);
    connect(optAscii, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            TransferType = FtpTransport::TransferAscii;
    });
    connect(optBin, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            TransferType = FtpTransport::TransferBinary;
    });
    connect(Drive1, &QComboBox::activated, this, &frmFTP::driveChosen);
    connect(Dir1, &DirListBox::pathChanged, File1, &FileListBox::setPath);
}

template <typename Call>
auto frmFTP::blocking(const QString &transfer, Call &&call)
{
    // The window takes no input while the network is busy; only the progress window
    // (a child of the dialog, not of the body) stays usable.
    m_busy = true;
    m_cancelRequested = false;
    m_transferName = transfer;
    m_callClock.start();
    m_body->setEnabled(false);
    const auto result = call();
    m_busy = false;
    // Deleted at once: a later deletion would wait for an event loop that may not run.
    delete m_progress;
    m_progress = nullptr;
    m_body->setEnabled(true);
    return result;
}

bool frmFTP::onProgress(qint64 done, qint64 total)
{
    if (!m_busy)
        return true;
    if (!m_transferName.isEmpty() && !m_progress && m_callClock.elapsed() >= kProgressDelayMs) {
        m_progress = new QProgressDialog(this);
        m_progress->setObjectName(QStringLiteral("dlgProgress"));
        m_progress->setWindowTitle(windowTitle());
        m_progress->setCancelButtonText(QStringLiteral("&Zrušit"));
        m_progress->setAutoClose(false);
        m_progress->setAutoReset(false);
        m_progress->setMinimumDuration(0);
        m_progress->setRange(0, 1000);
        connect(m_progress, &QProgressDialog::canceled, this, [this] { m_cancelRequested = true; });
        m_progress->show();
    }
    if (m_progress && m_progress->wasCanceled())
        m_cancelRequested = true;
    if (m_progress) {
        const QString moved = total > 0 ? QStringLiteral("Přeneseno %1 z %2 bajtů").arg(done).arg(total)
                                        : QStringLiteral("Přeneseno %1 bajtů").arg(done);
        m_progress->setLabelText(m_transferName + QLatin1Char('\n') + moved);
        m_progress->setValue(total > 0 ? int(done * 1000 / total) : 0);
    }
    QCoreApplication::processEvents();
    return !m_cancelRequested;
}

void frmFTP::SetUiState(bool open)
{
    const FtpLogic::UiState state = FtpLogic::uiState(open, IsConnected);
    for (QWidget *w : {static_cast<QWidget *>(txtServer), static_cast<QWidget *>(txtUser),
                       static_cast<QWidget *>(txtPassword), static_cast<QWidget *>(chkPassive),
                       static_cast<QWidget *>(cmdClosehOpen), static_cast<QWidget *>(optBin),
                       static_cast<QWidget *>(optAscii)})
        w->setEnabled(state.serverFields);
    cmdConnect->setEnabled(state.connect);
    cmdDisconnect->setEnabled(state.connected);
    cmdGet->setEnabled(state.connected);
    cmdPut->setEnabled(state.connected);
    cmdInternetOpen->setEnabled(state.start);
    txtProxy->setEnabled(state.start);
}

void frmFTP::ClearFields()
{
    txtServer->clear();
    txtUser->clear();
    txtPassword->clear();
    txtProxy->clear();
    ListNames.clear();
    ListAttributes.clear();
}

void frmFTP::CloseAll()
{
    if (ConnectionHandle)
        m_transport->closeHandle(ConnectionHandle);
    if (SessionHandle)
        m_transport->closeHandle(SessionHandle);
    ConnectionHandle = 0;
    SessionHandle = 0;
    if (IsConnected)
        TreeView1->removeNode(m_server);
    IsConnected = false;
    ClearFields();
    SetUiState(false);
}

void frmFTP::startSession()
{
    const QString proxy = txtProxy->text();
    SessionHandle = blocking(QString(), [&] { return m_transport->internetOpen(proxy); });
    if (!SessionHandle)
        ErrorOut(m_transport->lastError(), QStringLiteral("InternetOpen"));
    SetUiState(true);
}

void frmFTP::connectServer()
{
    if (!SessionHandle || IsConnected)
        return;
    if (txtServer->text().isEmpty()) {
        say(QStringLiteral("Prosím zadejte jméno FTP serveru!"));
        return;
    }
    FtpTransport::Login login;
    login.server = txtServer->text();
    login.user = txtUser->text();
    login.password = txtPassword->text();
    login.passive = chkPassive->isChecked();
    ConnectionHandle = blocking(QString(), [&] {
        return m_transport->internetConnect(SessionHandle, login);
    });
    if (!ConnectionHandle) {
        IsConnected = false;
        ErrorOut(m_transport->lastError(), QStringLiteral("InternetConnect"));
        return;
    }
    IsConnected = true;
    m_server = login.server;
    SetUiState(true);

    ListNames.clear();
    ListAttributes.clear();
    ShowListing(m_server);
    ListDirectory(QString());
    if (!ListNames.isEmpty())
        ShowListing(m_server);
}

void frmFTP::disconnectServer()
{
    if (ConnectionHandle)
        m_transport->closeHandle(ConnectionHandle);
    ConnectionHandle = 0;
    ListNames.clear();
    ListAttributes.clear();
    TreeView1->removeNode(m_server);
    IsConnected = false;
    SetUiState(true);
}

void frmFTP::quit()
{
    if (cmdDisconnect->isEnabled())
        disconnectServer();
    close();
}

void frmFTP::reject()
{
    // Esc is "&Konec".
    if (!m_busy)
        quit();
}

void frmFTP::closeEvent(QCloseEvent *event)
{
    if (m_busy) {
        // Closing now would pull the window from under the running call: stop it first.
        m_cancelRequested = true;
        event->ignore();
        return;
    }
    CloseAll();
    // Not QDialog's own handling: it would go round through reject().
    event->accept();
}

void frmFTP::ChangeDirectory(const QString &path)
{
    if (path.isEmpty()) {
        say(QStringLiteral("Prosím zadejte adresář na CD"));
        return;
    }
    const QString remote = FtpLogic::remotePath(path, m_server);
    const bool ok = blocking(QString(), [&] {
        return m_transport->setCurrentDirectory(ConnectionHandle, remote);
    });
    if (!ok)
        ErrorOut(m_transport->lastError(), QStringLiteral("rcd"));
}

void frmFTP::ListDirectory(const QString &path)
{
    ListNames.clear();
    ListAttributes.clear();
    if (!path.isEmpty())
        ChangeDirectory(path);
    if (!ConnectionHandle)
        return; // the user closed the connection after a failed step

    FtpFindData entry;
    const FtpTransport::Handle find = blocking(QString(), [&] {
        return m_transport->findFirstFile(ConnectionHandle, &entry);
    });
    if (!find) {
        const quint32 error = m_transport->lastError();
        if (error == FtpTransport::ErrorNoMoreFiles)
            say(QStringLiteral("Tento adresář je prázdný!"));
        else
            ErrorOut(error, QStringLiteral("FtpFindFirstFile"));
        return;
    }
    do {
        ListAttributes << entry.attributes;
        ListNames << entry.fileName;
    } while (m_transport->findNextFile(find, &entry));
    const quint32 error = m_transport->lastError();
    m_transport->closeHandle(find);
    if (error != FtpTransport::ErrorNoMoreFiles)
        ErrorOut(error, QStringLiteral("InternetFindNextFile"));
}

void frmFTP::ShowListing(const QString &parent)
{
    if (ListNames.isEmpty() && parent == m_server) {
        TreeView1->addNode(QString(), parent, kRoot);
        return;
    }
    QString last;
    for (int i = 0; i < ListNames.size(); ++i) {
        const QString key = parent + QLatin1Char('/') + ListNames.at(i);
        const QString image = ListAttributes.value(i) == FtpTransport::AttributeDirectory ? kClosed
                                                                                        : kLeaf;
        if (TreeView1->addNode(parent, key, image, ListNames.at(i)))
            last = key;
    }
    if (!last.isEmpty())
        TreeView1->ensureVisible(last);
}

void frmFTP::treeDoubleClicked()
{
    if (!IsConnected) {
        say(QStringLiteral("Není v Internetovém zasedání!"));
        return;
    }
    const QString key = TreeView1->selectedKey();
    if (key.isEmpty()) {
        say(QStringLiteral("Žádný výběr pro vyjmenování"));
        return;
    }
    const QString image = TreeView1->image(key);
    if (image == kClosed) {
        TreeView1->setImage(key, kOpen);
        ListDirectory(key);
        ShowListing(key);
    } else if (image == kOpen) {
        TreeView1->setImage(key, kClosed);
        TreeView1->removeChildren(key);
    }
}

void frmFTP::getFile()
{
    const QString key = TreeView1->selectedKey();
    if (key.isEmpty()) {
        say(QStringLiteral("Prosím vyberte si položku, kterou chcete přesunout na počítač!"));
        return;
    }
    const FtpLogic::NodePath node = FtpLogic::splitNodePath(key);
    const QString listed = TreeView1->listedName(key);
    const QString name = listed.isEmpty() ? node.name : listed;
    // A name the server made up must never pick the local file that gets written.
    if (!FtpLogic::isSafeLocalName(name) || name != node.name) {
        say(QStringLiteral("Položku \"%1\" nelze uložit na počítač: její jméno není platné "
                           "jméno souboru!")
                .arg(name));
        return;
    }
    ChangeDirectory(node.folder);
    if (!ConnectionHandle)
        return;
    const QString local = File1->path() + QLatin1Char('/') + name;
    const bool ok = blocking(name, [&] {
        return m_transport->getFile(ConnectionHandle, name, local, TransferType);
    });
    File1->refresh();
    if (ok)
        return;
    if (m_transport->lastError() == FtpTransport::ErrorCancelled)
        reportCancelled(name, false);
    else
        ErrorOut(m_transport->lastError(), QStringLiteral("FtpGetFile"));
}

void frmFTP::putFile()
{
    if (!IsConnected)
        return;
    const QString key = TreeView1->selectedKey();
    if (key.isEmpty() || TreeView1->image(key) == kLeaf) {
        say(QStringLiteral("Prosím vyberte si adresář na FTP serveru!"));
        return;
    }
    const QString name = File1->fileName();
    if (name.isEmpty()) {
        say(QStringLiteral("Prosím vyberte si soubor na počítači pro přemístění na FTP server"));
        return;
    }
    QString folder = key.mid(m_server.size());
    if (folder.isEmpty())
        folder = QStringLiteral("/");
    ChangeDirectory(folder);
    if (!ConnectionHandle)
        return;
    const QString local = File1->path() + QLatin1Char('/') + name;
    const bool ok = blocking(name, [&] {
        return m_transport->putFile(ConnectionHandle, local, name, TransferType);
    });
    if (ok) {
        TreeView1->removeChildren(key);
        if (TreeView1->image(key) == kClosed)
            TreeView1->setImage(key, kOpen);
        ListDirectory(key);
        ShowListing(key);
    } else if (m_transport->lastError() == FtpTransport::ErrorCancelled) {
        reportCancelled(name, true);
    } else {
        ErrorOut(m_transport->lastError(), QStringLiteral("FtpPutFile"));
    }
}

void frmFTP::reportCancelled(const QString &fileName, bool toServer)
{
    if (toServer)
        say(QStringLiteral("Přenos souboru \"%1\" na server byl zrušen. Na serveru může zůstat "
                           "jeho neúplná část.")
                .arg(fileName));
    else
        say(QStringLiteral("Přenos souboru \"%1\" byl zrušen.").arg(fileName));
}

void frmFTP::ErrorOut(quint32 dError, const QString &szCallFunction)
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
        CloseAll();
}

void frmFTP::driveChosen(int index)
{
    const QString root = Drive1->itemText(index);
    if (Dir1->setPath(root))
        return;
    // A volume that cannot be read: back to the root of the file system.
    Drive1->setCurrentIndex(Drive1->findText(QStringLiteral("/")));
    Dir1->setPath(QStringLiteral("/"));
}
