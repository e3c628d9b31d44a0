/*
 * Runs uploads one at a time. enqueue asks for the password and appends a Job, and startNext takes
 * the first job and runs it in a QThread made from a lambda. The thread's finished signal comes
 * back queued to onThreadDone on the owner's thread, which reports the result and starts the next
 * job. m_thread stays set from the start of a job until onThreadDone has handled it. The worker
 * writes m_ok, m_reason and m_refused, and the owner reads them only after wait; m_cancel is the
 * one value both sides touch during a run.
 */
#include "sites/siteuploader.h"

#include "sites/siteconnection.h"

#include <QFileInfo>
#include <QThread>

SiteUploader::SiteUploader(PasswordFor passwordFor, QObject *parent)
    : QObject(parent), m_passwordFor(std::move(passwordFor))
{
}

SiteUploader::~SiteUploader()
{
    // With the queue empty nothing more can start. The cancel flag asks the running connection to
    // stop, and wait keeps the thread from writing into members that are about to be destroyed.
    m_queue.clear();
    if (m_thread) {
        m_cancel = true;
        m_thread->wait();
        delete m_thread;
    }
}

void SiteUploader::setTrustFiles(const QString &caFile, const QString &knownHostsFile)
{
    m_caFile = caFile;
    m_knownHosts = knownHostsFile;
}

bool SiteUploader::fileSaved(const QList<Site> &sites, const QString &path)
{
    const Site *site = SiteRules::siteFor(sites, path);
    if (!site || !site->uploadOnSave)
        return false;
    enqueue(*site, path, *SiteRules::relativePathOf(*site, path));
    return true;
}

bool SiteUploader::upload(const QList<Site> &sites, const QString &path)
{
    const Site *site = SiteRules::siteFor(sites, path);
    if (!site) {
        emit note(QStringLiteral("Soubor „%1“ neleží ve složce žádného webu (Nástroje › Weby...).")
                      .arg(QFileInfo(path).fileName()));
        return false;
    }
    enqueue(*site, path, *SiteRules::relativePathOf(*site, path));
    return true;
}

void SiteUploader::enqueue(const Site &site, const QString &path, const QString &relative)
{
    // A file saved again before its upload began goes once, as it is then.
    for (const Job &job : std::as_const(m_queue)) {
        if (job.path == path)
            return;
    }
    // Only waiting jobs were compared above, so a file saved again while its own upload runs is
    // queued again. The password is asked for here, on the caller's thread, before anything is
    // queued; a cancelled prompt drops the file with a note.
    const std::optional<QString> password = m_passwordFor(site);
    if (!password) {
        emit note(QStringLiteral("Soubor „%1“ nebyl nahrán na web „%2“: heslo nebylo zadáno.")
                      .arg(relative, site.name));
        return;
    }
    m_queue << Job{site, path, relative, *password};
    startNext();
}

void SiteUploader::startNext()
{
    if (m_thread || m_queue.isEmpty())
        return;
    m_running = m_queue.takeFirst();
    emit note(QStringLiteral("Nahrávám „%1“ na web „%2“...").arg(m_running.relative, m_running.site.name));
    // The previous job's results are reset before the thread starts, because onThreadDone reads
    // them as this job's.
    m_ok = false;
    m_refused = false;
    m_reason.clear();
    m_cancel = false;
    // The thread sees only its own copy of the job and the two results.
    const Job job = m_running;
    const QString caFile = m_caFile;
    const QString knownHosts = m_knownHosts;
    m_thread = QThread::create([this, job, caFile, knownHosts] {
        SiteConnection connection(job.site);
        connection.setTrustFiles(caFile, knownHosts);
        connection.setCancelFlag(&m_cancel);
        // upload is tried only after open succeeded; error and loginRefused are read only on
        // failure.
        m_ok = connection.open(job.password) && connection.upload(job.relative);
        if (!m_ok) {
            m_reason = connection.error();
            m_refused = connection.loginRefused();
        }
    });
    // Queued, so that onThreadDone runs in the owner's thread rather than in the worker.
    connect(m_thread, &QThread::finished, this, &SiteUploader::onThreadDone, Qt::QueuedConnection);
    m_thread->start();
}

void SiteUploader::onThreadDone()
{
    if (!m_thread)
        return;
    // finished can be emitted before the thread has fully ended, so wait comes before delete.
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    const Job job = std::exchange(m_running, Job());
    if (m_ok)
        emit note(QStringLiteral("Soubor „%1“ je nahrán na web „%2“.").arg(job.relative, job.site.name));
    else
        emit note(QStringLiteral("Soubor „%1“ se nepodařilo nahrát na web „%2“: %3. Uložený soubor "
                                 "zůstává v počítači; znovu: Nástroje › Nahrát na web.")
                      .arg(job.relative, job.site.name, m_reason));
    if (m_refused)
        emit passwordRefused(job.site);
    emit finished(job.path, m_ok, m_reason);
    // startNext goes last because it resets m_ok and m_reason, which the signals above still read.
    startNext();
}
