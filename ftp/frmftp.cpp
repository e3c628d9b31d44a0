/*
 * Builds the FTP dialog by hand at fixed twip positions and hands every network action to an
 * FtpSession, which owns the transport (CurlFtpTransport unless another is passed in). The
 * session's signals drive the window: stateChanged recomputes the enabled controls through
 * FtpLogic::uiState, busyChanged locks the body and starts a timer that opens a progress window
 * once a call has run for half a second, and closedAll empties the fields. Local files are picked
 * through the volume combo, DirListBox and FileListBox, remote ones through FtpTree's selected
 * key. Passwords are filled from and kept in SessionPasswords under a key of protocol, host, port
 * and user.
 */
#include "ftp/frmftp.h"

#include "ftp/curlftptransport.h"
#include "ftp/dirlistbox.h"
#include "ftp/filelistbox.h"
#include "ftp/ftplogic.h"
#include "ftp/ftptree.h"
#include "platform/services.h"
#include "platform/twips.h"
#include "sites/passwordstore.h"
#include "sites/site.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStorageInfo>
#include <QTimer>

namespace {

// Pairs a protocol with its combo text; the protocol goes in as the item's int data and protocol()
// reads it back.
struct ProtocolChoice
{
    FtpProtocol protocol;
    const char *text;
};

// The order here is the combo's order; the constructor relies on index 0 being plain FTP.
const ProtocolChoice kProtocols[] = {
    {FtpProtocol::Ftp, "FTP"},
    {FtpProtocol::Ftps, "FTPS (TLS)"},
    {FtpProtocol::Sftp, "SFTP (SSH)"},
};

// A call shorter than this shows no progress window.
constexpr int kProgressDelayMs = 500;
// How often the progress window follows the running call.
constexpr int kProgressTickMs = 100;

} // namespace

frmFTP::frmFTP(QWidget *parent)
    : frmFTP(std::make_unique<CurlFtpTransport>(), parent)
{
}

frmFTP::frmFTP(std::unique_ptr<FtpTransport> transport, QWidget *parent)
    : QDialog(parent), m_session(new FtpSession(std::move(transport), this))
{
    setObjectName(QStringLiteral("frmFTP"));
    setWindowTitle(QStringLiteral("Lantora FTP klient"));
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint
                   & ~Qt::WindowContextHelpButtonHint);
    buildUi();
    wire();

    // Set after wire(), so the radio's toggled handler reaches the session as well.
    chkPassive->setChecked(true);
    optBin->setChecked(true);
    m_session->setTransferType(FtpTransport::TransferBinary);
    // No session is open yet; FtpLogic::uiState decides what that leaves enabled.
    SetUiState(false);
}

frmFTP::~frmFTP()
{
    // Hiding the fields as the window goes would end their editing: no keyring look-up then.
    disconnect(txtServer, nullptr, this, nullptr);
    disconnect(txtUser, nullptr, this, nullptr);
    // The session goes first: its handles close while the window is whole.
    delete m_session;
}

int frmFTP::tw(int twips) const
{
    // Twips are 1/1440 inch; the horizontal DPI is used for heights too, so at 96 DPI 9495 twips
    // come to about 633 pixels either way.
    return Twips::toPixels(twips, logicalDpiX());
}

void frmFTP::buildUi()
{
    // A fixed size keeps the absolute positions below valid.
    setFixedSize(tw(9495), tw(6615));
    QPalette windowPalette = palette();
    // The window takes the highlight colour with text in the base colour, unlike the buttons,
    // which get their own grey.
    windowPalette.setColor(QPalette::Window, windowPalette.color(QPalette::Highlight));
    windowPalette.setColor(QPalette::WindowText, windowPalette.color(QPalette::Base));
    setPalette(windowPalette);
    setAutoFillBackground(true);

    m_body = new QWidget(this);
    // Covers the whole dialog, and every control lives inside it, so one setEnabled call locks
    // them all.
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
        // Without this, Enter would click whichever button has focus; only Start is made the
        // default.
        b->setAutoDefault(false);
        place(b, name, x, y, w, h);
        return b;
    };
    const auto label = [&](QWidget *parent, const char *name, const QString &text, int x, int y,
                           int w) {
        auto *l = new QLabel(text, parent);
        // Every label is one fixed 255-twip line high.
        place(l, name, x, y, w, 255);
        // The twips were measured for a narrower font than ours: shrink until it fits.
        QFont fitted = l->font();
        // Steps down half a point at a time until the text fits the label's width; it stops at 6
        // points even if the text still overflows.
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
    // Enter anywhere in the dialog starts the session.
    cmdInternetOpen->setDefault(true);
    cmdClosehOpen = button(Frame1, "cmdClosehOpen", QStringLiteral("&Zavřít"), 7320, 280, 1455,
                           495);

    Frame2 = new QGroupBox(m_body);
    place(Frame2, "Frame2", 240, 1200, 9015, 1695);
    Label2 = label(Frame2, "Label2", QStringLiteral("Jméno FTP serveru:"), 240, 405, 1540);
    txtServer = edit(Frame2, "txtServer", 1800, 360, 2895, 285);
    lblProtocol = label(Frame2, "lblProtocol", QStringLiteral("Protokol:"), 4800, 405, 820);
    cboProtocol = new QComboBox(Frame2);
    place(cboProtocol, "cboProtocol", 5640, 330, 1455, 345);
    for (const ProtocolChoice &choice : kProtocols)
        cboProtocol->addItem(QString::fromUtf8(choice.text), int(choice.protocol));
    cboProtocol->setCurrentIndex(0); // plain FTP, as before
    lblProtocol->setBuddy(cboProtocol);
    cboProtocol->setAccessibleName(QStringLiteral("Protokol"));
    txtServer->setAccessibleName(QStringLiteral("Jméno FTP serveru"));
    Label3 = label(Frame2, "Label3", QStringLiteral("Uživatelské jméno:"), 240, 885, 1540);
    txtUser = edit(Frame2, "txtUser", 1800, 840, 2055, 285);
    label4 = label(Frame2, "label4", QStringLiteral("Heslo:"), 4080, 885, 900);
    txtPassword = edit(Frame2, "txtPassword", 5040, 840, 2055, 285);
    txtPassword->setEchoMode(QLineEdit::Password);
    chkPassive = new QCheckBox(QStringLiteral("Pasiv&ní FTP syntaxe"), Frame2);
    place(chkPassive, "chkPassive", 1800, 1300, 3000, 255);
    // Kept in the desktop's keyring with the sites' passwords, never in a file.
    chkSavePassword = new QCheckBox(QStringLiteral("&Uložit heslo"), Frame2);
    place(chkSavePassword, "chkSavePassword", 5040, 1300, 2055, 255);
    chkSavePassword->setAccessibleName(QStringLiteral("Uložit heslo do klíčenky"));
    txtUser->setAccessibleName(QStringLiteral("Uživatelské jméno"));
    txtPassword->setAccessibleName(QStringLiteral("Heslo"));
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

    // Picks the volume root of the working folder, or the first entry when that root is not
    // listed.
    Drive1->addItems(FtpLogic::volumeRoots());
    const QString start = QDir::currentPath();
    const int drive = Drive1->findText(QStorageInfo(start).rootPath());
    Drive1->setCurrentIndex(drive >= 0 ? drive : 0);
    // If the working folder cannot be read, Dir1 keeps an empty path and File1 then shows nothing.
    Dir1->setPath(start);
    File1->setPath(Dir1->path());
}

void frmFTP::wire()
{
    // The tree shows what the session lists.
    TreeView1->follow(m_session);
    // Any change of session state recomputes which controls are enabled.
    connect(m_session, &FtpSession::stateChanged, this, [this] { SetUiState(m_session->sessionStarted()); });
    connect(m_session, &FtpSession::closedAll, this, &frmFTP::ClearFields);
    connect(m_session, &FtpSession::busyChanged, this, &frmFTP::setBusy);
    m_progressTimer = new QTimer(this);
    m_progressTimer->setInterval(kProgressTickMs);
    connect(m_progressTimer, &QTimer::timeout, this, &frmFTP::showProgress);

    connect(cmdInternetOpen, &QPushButton::clicked, this, [this] { m_session->openSession(txtProxy->text()); });
    connect(cmdClosehOpen, &QPushButton::clicked, m_session, &FtpSession::closeAll);
    connect(cmdConnect, &QPushButton::clicked, this, &frmFTP::connectServer);
    connect(txtServer, &QLineEdit::textChanged, this, &frmFTP::serverTextChanged);
    // Either field can complete the key, so leaving either one tries to fill a kept password.
    connect(txtServer, &QLineEdit::editingFinished, this, &frmFTP::fillKeptPassword);
    connect(txtUser, &QLineEdit::editingFinished, this, &frmFTP::fillKeptPassword);
    // Choosing SFTP must disable passive mode and ASCII at once, not only at the next state
    // change.
    connect(cboProtocol, &QComboBox::currentIndexChanged, this, [this] { SetUiState(m_session->sessionStarted()); });
    connect(cmdDisconnect, &QPushButton::clicked, m_session, &FtpSession::disconnectServer);
    connect(cbCancel, &QPushButton::clicked, this, &frmFTP::quit);
    connect(cmdGet, &QPushButton::clicked, this, &frmFTP::getFile);
    connect(cmdPut, &QPushButton::clicked, this, &frmFTP::putFile);
    // A double click opens or closes the selected remote node through the session.
    connect(TreeView1, &FtpTree::doubleClicked, this, [this] { m_session->toggleNode(TreeView1->selectedKey()); });
    // Both radios emit toggled; only the one being switched on sets the type.
    connect(optAscii, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_session->setTransferType(FtpTransport::TransferAscii);
    });
    connect(optBin, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_session->setTransferType(FtpTransport::TransferBinary);
    });
    // activated fires only on the user's choice, so driveChosen setting the index itself does not
    // call it again.
    connect(Drive1, &QComboBox::activated, this, &frmFTP::driveChosen);
    // Each folder change in Dir1 reloads the file list.
    connect(Dir1, &DirListBox::pathChanged, File1, &FileListBox::setPath);
}

void frmFTP::setBusy(bool busy, const FtpActivity &activity)
{
    // The window takes no input while the network is busy; only the progress window
    // (a child of the dialog, not of the body) stays usable.
    m_busy = busy;
    if (busy) {
        // Kept for showProgress, which words the window by its kind.
        m_activity = activity;
        // Measured from the start of the call for the half-second delay.
        m_callClock.start();
        m_body->setEnabled(false);
        // Quiet calls lock the window but never start the timer, so they show no progress window.
        if (activity.kind != FtpActivity::Quiet)
            m_progressTimer->start();
        return;
    }
    m_progressTimer->stop();
    // Deleted at the end of each call; the next slow call creates a fresh one.
    delete m_progress;
    m_progress = nullptr;
    m_body->setEnabled(true);
}

void frmFTP::showProgress()
{
    // With 100 ms ticks, the ticks at 100 to 400 ms do nothing and the window first appears at the
    // 500 ms tick.
    if (!m_busy || m_callClock.elapsed() < kProgressDelayMs)
        return;
    if (!m_progress) {
        m_progress = new QProgressDialog(this);
        m_progress->setObjectName(QStringLiteral("dlgProgress"));
        m_progress->setWindowTitle(windowTitle());
        m_progress->setCancelButtonText(QStringLiteral("&Zrušit"));
        // Reaching the maximum must neither hide nor reset the window; only the end of the call
        // removes it.
        m_progress->setAutoClose(false);
        m_progress->setAutoReset(false);
        m_progress->setMinimumDuration(0);
        // Cancel stops the running call through the session.
        connect(m_progress, &QProgressDialog::canceled, m_session, &FtpSession::cancel);
        m_progress->show();
    }
    const qint64 done = m_session->transferred();
    const qint64 total = m_session->transferTotal();
    switch (m_activity.kind) {
    case FtpActivity::Connecting:
        m_progress->setLabelText(QStringLiteral("Připojování k serveru %1...\nČekám na odpověď serveru.")
                                     .arg(m_activity.name));
        // A 0..0 range shows a busy indicator, since these phases move no counted bytes.
        m_progress->setRange(0, 0);
        return;
    case FtpActivity::Closing:
        m_progress->setLabelText(QStringLiteral("Odpojování od serveru %1...\nČekám na odpověď serveru.")
                                     .arg(m_activity.name));
        m_progress->setRange(0, 0);
        return;
    case FtpActivity::Listing:
        m_progress->setLabelText(QStringLiteral("Načítám adresář %1...\nČekám na odpověď serveru.")
                                     .arg(FtpLogic::shortenedName(m_activity.name)));
        m_progress->setRange(0, 0);
        return;
    case FtpActivity::Transfer:
    case FtpActivity::Quiet:
        break;
    }
    // With total 0 or less only the bytes moved so far are shown and the bar stays at 0.
    const QString moved = total > 0 ? QStringLiteral("Přeneseno %1 z %2 bajtů").arg(done).arg(total)
                                    : QStringLiteral("Přeneseno %1 bajtů").arg(done);
    m_progress->setLabelText(m_activity.name + QLatin1Char('\n') + moved);
    m_progress->setRange(0, 1000);
    // Per mille in qint64, so large files do not overflow: 250 of 1000 bytes gives 250.
    m_progress->setValue(total > 0 ? int(done * 1000 / total) : 0);
}

void frmFTP::SetUiState(bool open)
{
    // Combines whether a session is open with whether a server is connected.
    const FtpLogic::UiState state = FtpLogic::uiState(open, m_session->isConnected());
    for (QWidget *w : {static_cast<QWidget *>(txtServer), static_cast<QWidget *>(txtUser),
                       static_cast<QWidget *>(txtPassword), static_cast<QWidget *>(chkPassive),
                       static_cast<QWidget *>(chkSavePassword),
                       static_cast<QWidget *>(cmdClosehOpen), static_cast<QWidget *>(optBin),
                       static_cast<QWidget *>(optAscii)})
        w->setEnabled(state.serverFields);
    cboProtocol->setEnabled(state.serverFields);
    // SFTP knows no passive mode and no text transfers.
    if (protocol() == FtpProtocol::Sftp) {
        chkPassive->setEnabled(false);
        optAscii->setEnabled(false);
        // Checking binary fires its toggled handler, so the session switches to binary too.
        optBin->setChecked(true);
    }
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
}

void frmFTP::connectServer()
{
    // A kept password for an empty field, leaving the tick as the person set it.
    const bool save = chkSavePassword->isChecked();
    fillKeptPassword();
    chkSavePassword->setChecked(save);
    FtpTransport::Login login;
    login.server = txtServer->text();
    login.user = txtUser->text();
    login.password = txtPassword->text();
    login.passive = chkPassive->isChecked();
    login.protocol = protocol();
    // Taken from the fields as they were sent, before the call runs.
    const QString key = passwordKey();
    m_session->connectServer(login);
    // The password is kept or forgotten only after a connection that worked.
    if (m_session->isConnected())
        keepPassword(key, login.password);
}

QString frmFTP::passwordKey() const
{
    // The trimmed server text is read with the combo's protocol; no user or an invalid address
    // gives an empty key, which makes filling and keeping do nothing.
    const FtpLogic::ServerAddress address = FtpLogic::parseServer(txtServer->text().trimmed(), protocol());
    if (!address.valid || txtUser->text().isEmpty())
        return QString();
    return SiteRules::passwordKey(address.protocol, address.host, address.port, txtUser->text());
}

void frmFTP::fillKeptPassword()
{
    const QString key = passwordKey();
    // A typed password is never replaced, and a disabled field is left alone.
    if (key.isEmpty() || !txtPassword->text().isEmpty() || !txtPassword->isEnabled())
        return;
    QString password;
    if (!SessionPasswords::instance().find(key, &password))
        return;
    txtPassword->setText(password);
    // The tick shows that this password came from the store.
    chkSavePassword->setChecked(true);
}

void frmFTP::keepPassword(const QString &key, const QString &password)
{
    if (key.isEmpty())
        return;
    SessionPasswords &passwords = SessionPasswords::instance();
    // An unticked box removes any password kept under this key.
    if (!chkSavePassword->isChecked()) {
        passwords.forget(key);
        return;
    }
    // An empty password with the box ticked neither keeps nor forgets anything.
    if (password.isEmpty())
        return;
    passwords.keep(key, password);
    // When SessionPasswords reports it had to fall back, the user is shown its note with the
    // keyring error.
    if (passwords.takeFallbackNote())
        services().message(SessionPasswords::fallbackNote(passwords.keyringError()), Services::Buttons::Ok,
                           Services::Icon::Information);
}

FtpProtocol frmFTP::protocol() const
{
    return FtpProtocol(cboProtocol->currentData().toInt());
}

void frmFTP::serverTextChanged(const QString &text)
{
    FtpProtocol named;
    // A protocol prefix typed into the server field switches the combo, whose change then runs
    // SetUiState.
    if (FtpLogic::protocolOfPrefix(text, &named))
        cboProtocol->setCurrentIndex(cboProtocol->findData(int(named)));
}

void frmFTP::quit()
{
    // An enabled Disconnect button means a server is connected.
    if (cmdDisconnect->isEnabled())
        m_session->disconnectServer();
    // close() goes through closeEvent, which closes the whole session.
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
        m_session->cancel();
        event->ignore();
        return;
    }
    // Closes every handle while the window is still whole.
    m_session->closeAll();
    // Not QDialog's own handling: it would go round through reject().
    event->accept();
}

void frmFTP::getFile()
{
    // Downloads into the folder File1 shows, then reloads it so the new file appears.
    m_session->getFile(TreeView1->selectedKey(), File1->path());
    File1->refresh();
}

void frmFTP::putFile()
{
    // Sends the file selected in File1 to the selected remote node; with no file selected the name
    // is empty.
    m_session->putFile(TreeView1->selectedKey(), File1->path(), File1->fileName());
}

void frmFTP::driveChosen(int index)
{
    // The item text is the volume's root path.
    const QString root = Drive1->itemText(index);
    // setPath refuses unreadable folders and leaves the current one in place.
    if (Dir1->setPath(root))
        return;
    // A volume that cannot be read: back to the root of the file system.
    Drive1->setCurrentIndex(Drive1->findText(QStringLiteral("/")));
    Dir1->setPath(QStringLiteral("/"));
}
