#pragma once

#include "sites/sitecomparison.h"

#include <QHash>
#include <QObject>
#include <QString>

struct Site;
class SiteUploader;
class QWidget;

// The frame's site commands: the sites window, the upload of a saved file, the comparison.
// Notes for the status bar come out of note().
class SiteCommands : public QObject
{
    Q_OBJECT

public:
    explicit SiteCommands(QWidget *window);

    // Where the sites are kept (tests give their own).
    void setSitesFile(const QString &file) { m_file = file; }
    void setTrustFiles(const QString &caFile, const QString &knownHostsFile);

    // "Weby...".
    void showSites();
    // A document was saved: sends it when its site uploads on save.
    void fileSaved(const QString &path);
    // "Nahrát na web": sends the file now.
    void upload(const QString &path);
    // "Porovnat s webem" for the site that holds the file.
    void compare(const QString &path);
    // "Porovnat s webem" for one folder of a site (a folder on this machine).
    void compareFolder(const QString &folder);
    SiteUploader &uploader() { return *m_uploader; }

    // What the last comparison said of each local file, by its full path ("stejné", "novější
    // na webu"...); a file saved since has none until it is sent or compared again.
    QHash<QString, QString> stateTexts() const;

signals:
    void note(const QString &text);
    // A site's folder to be shown in the side panel's file browser.
    void showFolder(const QString &folder);
    void statesChanged();

private:
    QString sitesFile() const;
    void runComparison(const Site &site, const QString &folder, QWidget *parent);
    void takeStates(const Site &site, const QString &folder, const QList<SiteRow> &rows);

    QWidget *m_window;
    SiteUploader *m_uploader;
    QString m_file;
    QString m_caFile;
    QString m_knownHosts;
    QHash<QString, SiteState> m_states;
};
