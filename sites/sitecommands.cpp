#include "sites/sitecommands.h"

#include "platform/services.h"
#include "sites/frmsitecompare.h"
#include "sites/frmsites.h"
#include "sites/passwordstore.h"
#include "sites/sitestore.h"
#include "sites/siteuploader.h"

#include <QFileInfo>

SiteCommands::SiteCommands(QWidget *window)
    : QObject(window), m_window(window), m_uploader(new SiteUploader(&sitePassword, this))
{
    connect(m_uploader, &SiteUploader::note, this, &SiteCommands::note);
    // Asked for again at the next upload instead of failing with it each time.
    connect(m_uploader, &SiteUploader::passwordRefused, this, [](const Site &site) {
        SessionPasswords::instance().forget(SiteRules::passwordKey(site));
    });
}

void SiteCommands::setTrustFiles(const QString &caFile, const QString &knownHostsFile)
{
    m_caFile = caFile;
    m_knownHosts = knownHostsFile;
    m_uploader->setTrustFiles(caFile, knownHostsFile);
}

QString SiteCommands::sitesFile() const
{
    return m_file.isEmpty() ? SiteStore::defaultFile() : m_file;
}

void SiteCommands::showSites()
{
    frmSites dialog(m_window, sitesFile());
    connect(&dialog, &frmSites::showFolderRequested, this, [this, &dialog](const QString &folder) {
        emit showFolder(folder);
        dialog.accept();
    });
    connect(&dialog, &frmSites::compareRequested, this, [this, &dialog](const Site &site) {
        frmSiteCompare window(site, &dialog);
        window.setTrustFiles(m_caFile, m_knownHosts);
        window.show();
        if (window.runComparison())
            window.exec();
    });
    dialog.exec();
}

void SiteCommands::fileSaved(const QString &path)
{
    m_uploader->fileSaved(SiteStore::load(sitesFile()), path);
}

void SiteCommands::upload(const QString &path)
{
    m_uploader->upload(SiteStore::load(sitesFile()), path);
}

void SiteCommands::compare(const QString &path)
{
    const QList<Site> sites = SiteStore::load(sitesFile());
    const Site *site = SiteRules::siteFor(sites, path);
    if (!site) {
        services().message(QStringLiteral("Soubor „%1“ neleží ve složce žádného webu. Weby se zadávají "
                                          "v Nástroje › Weby...").arg(QFileInfo(path).fileName()),
                           Services::Buttons::Ok, Services::Icon::Information);
        return;
    }
    frmSiteCompare window(*site, m_window);
    window.setTrustFiles(m_caFile, m_knownHosts);
    window.show();
    if (window.runComparison())
        window.exec();
}
