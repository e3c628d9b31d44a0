#pragma once

#include "sites/site.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

// "Weby": the list of sites with the fields of the one selected; adds, changes and removes
// sites and keeps their passwords in the keyring, never in the sites' file.
class frmSites : public QDialog
{
    Q_OBJECT

public:
    explicit frmSites(QWidget *parent = nullptr, const QString &file = QString());

    // The site the fields describe now.
    Site fields() const;
    const QList<Site> &sites() const { return m_sites; }

signals:
    // "Porovnat s webem" for a saved site.
    void compareRequested(const Site &site);
    // "Otevřít v panelu": the site's folder for the side panel.
    void showFolderRequested(const QString &folder);

private:
    void buildUi();
    void showSite(int row);
    void newSite();
    void saveSite();
    void removeSite();
    void compare();
    bool store();
    void fillList(int select);

    QString m_file;
    QList<Site> m_sites;
    QListWidget *lstSites = nullptr;
    QLineEdit *txtName = nullptr;
    QLineEdit *txtLocal = nullptr;
    QPushButton *cmdLocal = nullptr;
    QComboBox *cboProtocol = nullptr;
    QLineEdit *txtServer = nullptr;
    QSpinBox *spnPort = nullptr;
    QLineEdit *txtUser = nullptr;
    QLineEdit *txtPassword = nullptr;
    QLineEdit *txtRemote = nullptr;
    QCheckBox *chkPassive = nullptr;
    QCheckBox *chkUpload = nullptr;
    QLineEdit *txtIgnore = nullptr;
    QPushButton *cmdNew = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdRemove = nullptr;
    QPushButton *cmdCompare = nullptr;
    QPushButton *cmdShowFolder = nullptr;
    QPushButton *cmdClose = nullptr;
};
