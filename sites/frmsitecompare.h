#pragma once

#include "sites/site.h"
#include "sites/sitecomparison.h"

#include <QDialog>
#include <QList>

#include <atomic>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Porovnat s webem": what differs between a site's folder and its server, with ticks for
// what to upload, download or delete; nothing happens before the person confirms the list.
class frmSiteCompare : public QDialog
{
    Q_OBJECT

public:
    enum Column { ColPath, ColState, ColLocal, ColRemote, ColUpload, ColDownload, ColDelete, ColumnCount };

    explicit frmSiteCompare(const Site &site, QWidget *parent = nullptr);

    // Tests point the connection at their own authority and known_hosts file.
    void setTrustFiles(const QString &caFile, const QString &knownHostsFile);
    // The folder to compare, as a path below the site's folder; "/" (the start) is the whole site.
    void setFolder(const QString &folder);
    QString folder() const;
    // Lists both sides and fills the table; false when it failed, was refused or was
    // cancelled (told).
    bool runComparison();
    // Asks to confirm the ticked steps, then carries them out.
    void runSteps();
    const QList<SiteRow> &rows() const { return m_rows; }

    void reject() override;

signals:
    // A comparison ended: the states of the files below `folder` (a path in the site, empty
    // for the whole site) are those of `rows`.
    void compared(const Site &site, const QString &folder, const QList<SiteRow> &rows);

private:
    void buildUi();
    void fillTable();
    void onTick(QTreeWidgetItem *item, int column);
    void updateSummary();
    QList<SiteAction> chosenActions() const;
    // Runs work on a thread of its own while the window stays responsive; "Zrušit" ends it.
    void inBackground(const std::function<void()> &work);
    void setBusy(bool busy);

    Site m_site;
    QString m_caFile;
    QString m_knownHosts;
    QList<SiteRow> m_rows;
    QString m_comparedFolder;
    std::atomic<bool> m_cancel{false};
    std::atomic<int> m_found{0};
    bool m_busy = false;
    bool m_filling = false;
    QLabel *lblSummary = nullptr;
    QComboBox *cboFolder = nullptr;
    QTreeWidget *trvFiles = nullptr;
    QPushButton *cmdCompare = nullptr;
    QPushButton *cmdRun = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdClose = nullptr;
};
