/*
 * Connects the frame's site commands to the sites dialog, the comparison window and one uploader,
 * and remembers what the last comparisons said of each local file. Every command loads the site
 * list again from sitesFile(), so changes made in the sites dialog apply to the next command.
 * m_states maps a local path to a SiteState: takeStates fills it after a comparison, fileSaved
 * drops a saved file's entry, and a successful upload sets it to Same. Each change is followed by
 * statesChanged, so the side panel can read stateTexts() again.
 */
#include "sites/sitecommands.h"

#include "platform/services.h"
#include "sites/frmsitecompare.h"
#include "sites/frmsites.h"
#include "sites/passwordstore.h"
#include "sites/sitestore.h"
#include "sites/siteuploader.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A file's key in the states: the folder with its links resolved, as the side panel shows it,
// and the name as it is.
QString stateKey(const QString &path)
{
    const QFileInfo info(path);
    // When the folder does not exist, canonicalFilePath() is empty and so is the key. Only the
    // folder is resolved, so a file that is itself a link keeps its own name.
    const QString folder = QFileInfo(info.path()).canonicalFilePath();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(info.fileName());
}

} // namespace

SiteCommands::SiteCommands(QWidget *window)
    : QObject(window), m_window(window), m_uploader(new SiteUploader(&sitePassword, this))
{
    connect(m_uploader, &SiteUploader::note, this, &SiteCommands::note);
    // Asked for again at the next upload instead of failing with it each time.
    connect(m_uploader, &SiteUploader::passwordRefused, this, [](const Site &site) {
        SessionPasswords::instance().forget(SiteRules::passwordKey(site));
    });
    // The server has what was saved: the same as here.
    connect(m_uploader, &SiteUploader::finished, this, [this](const QString &path, bool ok, const QString &) {
        const QString key = stateKey(path);
        // A failed send tells nothing new about the file, and an empty key names no file.
        if (!ok || key.isEmpty())
            return;
        m_states.insert(key, SiteState::Same);
        emit statesChanged();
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
    // An empty m_file, which is how it starts until setSitesFile is called, falls back to
    // SiteStore's default file.
    return m_file.isEmpty() ? SiteStore::defaultFile() : m_file;
}

void SiteCommands::showSites()
{
    frmSites dialog(m_window, sitesFile());
    // The lambdas hold a reference to the dialog. They run only inside exec(), while the dialog is
    // still alive in this frame.
    connect(&dialog, &frmSites::showFolderRequested, this, [this, &dialog](const QString &folder) {
        emit showFolder(folder);
        dialog.accept();
    });
    connect(&dialog, &frmSites::compareRequested, this,
            [this, &dialog](const Site &site) { runComparison(site, QString(), &dialog); });
    dialog.exec();
}

void SiteCommands::fileSaved(const QString &path)
{
    // What the comparison said of the file no longer holds.
    if (m_states.remove(stateKey(path)))
        emit statesChanged();
    // The state is dropped before the uploader runs. If the uploader sends the file and reports
    // success, the finished handler sets it to Same again.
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
    // An empty folder means the whole site, and runComparison turns it into "/".
    runComparison(*site, QString(), m_window);
}

void SiteCommands::compareFolder(const QString &folder)
{
    const Site *best = nullptr;
    QString relative;
    const QList<Site> sites = SiteStore::load(sitesFile());
    for (const Site &site : sites) {
        QString problem;
        const std::optional<QString> inside = SiteRules::siteFolderOfLocal(site, folder, &problem);
        // The deepest site when sites nest.
        if (inside && (!best || inside->size() < relative.size())) {
            // A shorter relative path means the folder is nearer that site's root. For /w/a/b, a
            // site at /w/a gives "b", which beats "a/b" from a site at /w.
            best = &site;
            relative = *inside;
        }
    }
    if (!best) {
        services().message(QStringLiteral("Složka „%1“ neleží ve složce žádného webu. Weby se zadávají "
                                          "v Nástroje › Weby...").arg(QDir::toNativeSeparators(folder)),
                           Services::Buttons::Ok, Services::Icon::Information);
        return;
    }
    runComparison(*best, relative, m_window);
}

void SiteCommands::runComparison(const Site &site, const QString &folder, QWidget *parent)
{
    frmSiteCompare window(site, parent);
    window.setTrustFiles(m_caFile, m_knownHosts);
    // "" becomes "/", and "img" becomes "/img".
    window.setFolder(QLatin1Char('/') + folder);
    connect(&window, &frmSiteCompare::compared, this, &SiteCommands::takeStates);
    // The window is shown before the comparison runs. exec() follows only when runComparison()
    // returns true.
    window.show();
    if (window.runComparison())
        window.exec();
}

void SiteCommands::takeStates(const Site &site, const QString &folder, const QList<SiteRow> &rows)
{
    // Keys are built from the resolved site folder, as stateKey builds them. A site folder that is
    // gone leaves nothing to record.
    const QString root = QFileInfo(site.localFolder).canonicalFilePath();
    if (root.isEmpty())
        return;
    // Old entries under the compared folder are cleared first, so files that have vanished lose
    // their state. With root /w and folder "img" the prefix is "/w/img/", and the trailing slash
    // keeps /w/images/ untouched.
    const QString below = (folder.isEmpty() ? root : root + QLatin1Char('/') + folder) + QLatin1Char('/');
    for (auto it = m_states.begin(); it != m_states.end();) {
        if (it.key().startsWith(below))
            it = m_states.erase(it);
        else
            ++it;
    }
    for (const SiteRow &row : rows) {
        // Row paths are relative to the site even when only one folder was compared. Files that
        // exist only on the server have no local file to mark.
        if (row.state != SiteState::OnlyRemote)
            m_states.insert(root + QLatin1Char('/') + row.path, row.state);
    }
    emit statesChanged();
}

QHash<QString, QString> SiteCommands::stateTexts() const
{
    QHash<QString, QString> texts;
    for (auto it = m_states.cbegin(); it != m_states.cend(); ++it)
        texts.insert(it.key(), SiteComparison::stateText(it.value()));
    return texts;
}
