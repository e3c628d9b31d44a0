#pragma once

#include "ftp/ftptransport.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QList>
#include <QStringList>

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

// "Lantora FTP klient": copies files between a local folder and an FTP server. Not modal;
// works by itself and never touches the documents. Each network call blocks the window;
// a transfer that takes a while shows its progress and can be cancelled.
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
    void CloseAll();
    void ChangeDirectory(const QString &path);
    void ListDirectory(const QString &path);
    void ShowListing(const QString &parent);
    void ErrorOut(quint32 dError, const QString &szCallFunction);

    void startSession();
    void connectServer();
    void disconnectServer();
    void quit();
    void treeDoubleClicked();
    void getFile();
    void putFile();
    void reportCancelled(const QString &fileName, bool toServer);
    void driveChosen(int index);

    template <typename Call>
    auto blocking(const QString &transfer, Call &&call);
    bool onProgress(qint64 done, qint64 total);
    int tw(int twips) const;

    std::unique_ptr<FtpTransport> m_transport;

    FtpTransport::Handle SessionHandle = 0;
    FtpTransport::Handle ConnectionHandle = 0;
    bool IsConnected = false;
    quint32 TransferType = FtpTransport::TransferBinary;
    QStringList ListNames;
    QList<quint32> ListAttributes;

    // The server text the connection was made with: the key of its node.
    QString m_server;

    bool m_busy = false;
    bool m_cancelRequested = false;
    QString m_transferName;
    QElapsedTimer m_callClock;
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
    QLabel *Label3 = nullptr;
    QLineEdit *txtUser = nullptr;
    QLabel *label4 = nullptr;
    QLineEdit *txtPassword = nullptr;
    QCheckBox *chkPassive = nullptr;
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
