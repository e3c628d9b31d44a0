#pragma once

#include "sites/site.h"

#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QThread;

// Sends files saved inside a site's folder to the site's server, one after the other on a
// thread of their own, so typing goes on meanwhile. It only reads the local file: a failed
// upload never touches the saved one.
class SiteUploader : public QObject
{
    Q_OBJECT

public:
    // Asks for the site's password when no store knows it; nothing when the person cancelled.
    using PasswordFor = std::function<std::optional<QString>(const Site &)>;

    explicit SiteUploader(PasswordFor passwordFor, QObject *parent = nullptr);
    ~SiteUploader() override;

    void setTrustFiles(const QString &caFile, const QString &knownHostsFile);

    // A file was saved: sends it when a site of `sites` that uploads on save holds it.
    // True when an upload was started or queued.
    bool fileSaved(const QList<Site> &sites, const QString &path);
    // Sends the file to the site that holds it, whether or not the site uploads on save.
    // False, with a note, when no site holds it.
    bool upload(const QList<Site> &sites, const QString &path);
    bool isBusy() const { return m_thread != nullptr; }

signals:
    // A line for the status bar.
    void note(const QString &text);
    void finished(const QString &path, bool ok, const QString &reason);
    // The server refused the password the upload was given: it is not to be offered again.
    void passwordRefused(const Site &site);

private:
    struct Job
    {
        Site site;
        QString path;
        QString relative;
        QString password;
    };
    void enqueue(const Site &site, const QString &path, const QString &relative);
    void startNext();
    void onThreadDone();

    PasswordFor m_passwordFor;
    QString m_caFile;
    QString m_knownHosts;
    QList<Job> m_queue;
    Job m_running;
    QThread *m_thread = nullptr;
    std::atomic<bool> m_cancel{false};
    bool m_ok = false;          // written by the thread, read after it ended
    bool m_refused = false;
    QString m_reason;
};
