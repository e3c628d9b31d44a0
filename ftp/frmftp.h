#pragma once

#include "ftp/ftpsession.h"

#include <QDialog>
#include <QElapsedTimer>

#include <memory>

class DirListBox;
class FileListBox;
class FtpTree;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressDialog;
class QPushButton;
class QRadioButton;
class QTimer;

// "Lantora FTP klient": copies files between a local folder and an FTP server. Not modal;
// works by itself and never touches the documents. The window draws an FtpSession and
// hands it its commands. While a network call runs (on a thread of the session's) the
// window takes no input but keeps painting; a call that takes a while shows a progress
// window whose "Zrušit" ends it.
class frmFTP : public QDialog
{
    Q_OBJECT

public:
    explicit frmFTP(QWidget *parent = nullptr);
    // For tests: the window over another transport.
    explicit frmFTP(std::unique_ptr<FtpTransport> transport, QWidget *parent = nullptr);
    ~frmFTP() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void buildUi();
    void wire();

    void SetUiState(bool open);
    void ClearFields();

    void connectServer();
    // The keyring's entry for the server and user typed now; empty while either is missing.
    QString passwordKey() const;
    // Fills in the password kept for the server and user typed, when the field is empty.
    void fillKeptPassword();
    // After a login: keeps the password when "Uložit heslo" is ticked, else forgets it.
    void keepPassword(const QString &key, const QString &password);
    void serverTextChanged(const QString &text);
    FtpProtocol protocol() const;
    void quit();
    void getFile();
    void putFile();
    void driveChosen(int index);

    void setBusy(bool busy, const FtpActivity &activity);
    void showProgress();
    int tw(int twips) const;

    FtpSession *m_session = nullptr;

    bool m_busy = false;
    FtpActivity m_activity;
    QElapsedTimer m_callClock;
    QTimer *m_progressTimer = nullptr;
    QProgressDialog *m_progress = nullptr;

    QWidget *m_body = nullptr;
    QGroupBox *Frame1 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *txtProxy = nullptr;
    QPushButton *cmdInternetOpen = nullptr;
    QPushButton *cmdClosehOpen = nullptr;
    QGroupBox *Frame2 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *txtServer = nullptr;
    QLabel *lblProtocol = nullptr;
    QComboBox *cboProtocol = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *txtUser = nullptr;
    QLabel *label4 = nullptr;
    QLineEdit *txtPassword = nullptr;
    QCheckBox *chkPassive = nullptr;
    QCheckBox *chkSavePassword = nullptr;
    QPushButton *cmdConnect = nullptr;
    QPushButton *cmdDisconnect = nullptr;
    QComboBox *Drive1 = nullptr;
    DirListBox *Dir1 = nullptr;
    FileListBox *File1 = nullptr;
    FtpTree *TreeView1 = nullptr;
    QPushButton *cbCancel = nullptr;
    QPushButton *cmdGet = nullptr;
    QPushButton *cmdPut = nullptr;
    QRadioButton *optBin = nullptr;
    QRadioButton *optAscii = nullptr;
};
