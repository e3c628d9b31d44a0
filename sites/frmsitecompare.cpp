/*
 * Dialog that lists the differences between a site's local folder and its server and carries out
 * the actions the person ticks. runComparison checks the folder and asks for the password. Then,
 * on a background thread, it opens a SiteConnection, measures the server's clock skew once per
 * account key per run, and lists both sides. SiteComparison turns the two lists into rows, which
 * fillTable shows with a box for each allowed action. runSteps plans the ticked actions, asks for
 * confirmation, performs them over a new connection and compares again. m_cancel and m_found are
 * shared with the background work, and m_filling keeps tick changes made by code out of onTick.
 */
#include "sites/frmsitecompare.h"

#include "ftp/backgroundcall.h"
#include "platform/services.h"
#include "sites/passwordstore.h"
#include "sites/siteconnection.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The server's clock against ours, measured once per run for each account on a server.
QHash<QString, qint64> &measuredSkews()
{
    // Keyed by SiteRules::passwordKey and kept until the program ends; a failed comparison stores
    // nothing.
    static QHash<QString, qint64> skews;
    return skews;
}

QString sideText(const SiteEntry &entry)
{
    // An entry without a path shows as an empty cell.
    if (entry.path.isEmpty())
        return QString();
    // Size in bytes, then the local modification time in a fixed C-locale day.month.year and time
    // format, so the layout does not follow the system locale.
    return QStringLiteral("%1 B, %2").arg(entry.size).arg(
        QLocale::c().toString(entry.modified.toLocalTime(), QStringLiteral("d.M.yyyy HH:mm:ss")));
}

// Maps the three tick columns, from ColUpload on, to their actions; the order must match the
// Column enum and the header labels.
const SiteAction kColumnAction[] = {SiteAction::Upload, SiteAction::Download, SiteAction::DeleteRemote};

} // namespace

frmSiteCompare::frmSiteCompare(const Site &site, QWidget *parent) : QDialog(parent), m_site(site)
{
    setObjectName(QStringLiteral("frmSiteCompare"));
    setWindowTitle(QStringLiteral("Porovnat s webem – %1").arg(site.name));
    buildUi();
    setBusy(false);
}

void frmSiteCompare::setTrustFiles(const QString &caFile, const QString &knownHostsFile)
{
    m_caFile = caFile;
    m_knownHosts = knownHostsFile;
}

void frmSiteCompare::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    auto *folderRow = new QHBoxLayout;
    cboFolder = new QComboBox(this);
    cboFolder->setObjectName(QStringLiteral("cboFolder"));
    cboFolder->setAccessibleName(QStringLiteral("Porovnávaná složka"));
    cboFolder->setToolTip(QStringLiteral("„/“ je celý web; jinak složka webu, např. /img"));
    // Editable, so any folder can be typed; NoInsert keeps typed text out of the list.
    cboFolder->setEditable(true);
    cboFolder->setInsertPolicy(QComboBox::NoInsert);
    cboFolder->addItem(QStringLiteral("/"));
    // Local folders are offered with a leading slash, the same form that setFolder receives.
    for (const QString &folder : SiteConnection::localFolders(m_site))
        cboFolder->addItem(QLatin1Char('/') + folder);
    auto *lblFolder = new QLabel(QStringLiteral("S&ložka:"), this);
    lblFolder->setBuddy(cboFolder);
    folderRow->addWidget(lblFolder);
    folderRow->addWidget(cboFolder, 1);
    layout->addLayout(folderRow);
    lblSummary = new QLabel(this);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    lblSummary->setWordWrap(true);
    layout->addWidget(lblSummary);
    trvFiles = new QTreeWidget(this);
    trvFiles->setObjectName(QStringLiteral("trvFiles"));
    trvFiles->setAccessibleName(QStringLiteral("Rozdíly mezi počítačem a webem"));
    trvFiles->setRootIsDecorated(false);
    trvFiles->setColumnCount(ColumnCount);
    trvFiles->setHeaderLabels({QStringLiteral("Soubor"), QStringLiteral("Stav"), QStringLiteral("V počítači"),
                               QStringLiteral("Na webu"), QStringLiteral("Nahrát"), QStringLiteral("Stáhnout"),
                               QStringLiteral("Smazat na webu")});
    trvFiles->header()->setSectionResizeMode(ColPath, QHeaderView::Stretch);
    auto *lblFiles = new QLabel(QStringLiteral("&Soubory:"), this);
    lblFiles->setBuddy(trvFiles);
    layout->addWidget(lblFiles);
    layout->addWidget(trvFiles, 1);
    auto *buttons = new QHBoxLayout;
    const auto button = [this, buttons](const QString &text, const char *name, const QString &accessible) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAccessibleName(accessible);
        buttons->addWidget(b);
        return b;
    };
    cmdCompare = button(QStringLiteral("&Porovnat"), "cmdCompare", QStringLiteral("Porovnat"));
    cmdRun = button(QStringLiteral("Pro&vést..."), "cmdRun", QStringLiteral("Provést vybrané"));
    buttons->addStretch();
    cmdCancel = button(QStringLiteral("Zrušit"), "cmdCancel", QStringLiteral("Zrušit"));
    cmdClose = button(QStringLiteral("&Zavřít"), "cmdClose", QStringLiteral("Zavřít"));
    layout->addLayout(buttons);
    resize(820, 480);

    connect(cmdCompare, &QPushButton::clicked, this, [this] { runComparison(); });
    connect(cmdRun, &QPushButton::clicked, this, &frmSiteCompare::runSteps);
    // Only raises the flag. The connection watches it through setCancelFlag, and runSteps checks
    // it between steps.
    connect(cmdCancel, &QPushButton::clicked, this, [this] { m_cancel = true; });
    connect(cmdClose, &QPushButton::clicked, this, &frmSiteCompare::reject);
    // itemChanged also fires for items built in fillTable, which onTick ignores through m_filling.
    connect(trvFiles, &QTreeWidget::itemChanged, this, &frmSiteCompare::onTick);
}

void frmSiteCompare::setFolder(const QString &folder)
{
    cboFolder->setEditText(folder.isEmpty() ? QStringLiteral("/") : folder);
}

QString frmSiteCompare::folder() const
{
    return cboFolder->currentText();
}

void frmSiteCompare::reject()
{
    // Closing while a call runs only cancels it: the call's wait still holds this window.
    if (m_busy) {
        m_cancel = true;
        return;
    }
    QDialog::reject();
}

void frmSiteCompare::setBusy(bool busy)
{
    m_busy = busy;
    cmdCompare->setEnabled(!busy);
    cboFolder->setEnabled(!busy);
    // Run stays off while there are no rows; updateSummary later narrows this to at least one
    // planned step.
    cmdRun->setEnabled(!busy && !m_rows.isEmpty());
    cmdClose->setEnabled(!busy);
    cmdCancel->setEnabled(busy);
    trvFiles->setEnabled(!busy);
}

void frmSiteCompare::inBackground(const std::function<void()> &work)
{
    // Reset before every run, so an earlier cancel or count does not carry into this one.
    m_cancel = false;
    m_found = 0;
    setBusy(true);
    QTimer progress;
    // Every 100 ms the label shows m_found, which the listing callback sets from the other thread.
    connect(&progress, &QTimer::timeout, this, [this] {
        lblSummary->setText(QStringLiteral("Pracuji... souborů na webu: %1").arg(m_found.load()));
    });
    progress.start(100);
    BackgroundCall::run([&] { work(); return true; });
    progress.stop();
    setBusy(false);
}

bool frmSiteCompare::runComparison()
{
    QString problem;
    // On failure, problem holds the reason, shown in both the label and a message box. The folder
    // comes back without a leading slash, as the '/' added in updateSummary and runSteps shows.
    const std::optional<QString> folder = SiteRules::siteFolder(m_site, cboFolder->currentText(), &problem);
    if (!folder) {
        lblSummary->setText(problem);
        services().message(problem, Services::Buttons::Ok, Services::Icon::Warning);
        return false;
    }
    const std::optional<QString> password = sitePassword(m_site);
    // Without a password the comparison ends here, with no message from this window.
    if (!password)
        return false;
    const QString key = SiteRules::passwordKey(m_site);
    // A skew already measured for this account is reused; otherwise measureSkew fills skew before
    // the listing.
    const bool skewKnown = measuredSkews().contains(key);
    qint64 skew = measuredSkews().value(key);
    bool ok = false;
    QString error;
    QList<SiteEntry> remote;
    QList<SiteEntry> local;
    inBackground([&] {
        SiteConnection connection(m_site);
        connection.setTrustFiles(m_caFile, m_knownHosts);
        connection.setCancelFlag(&m_cancel);
        // && stops at the first failure, so error holds that step's reason. The local side is
        // listed only after the remote listing succeeded, and the callback passes the running
        // count to m_found for the progress label.
        ok = connection.open(*password) && (skewKnown || connection.measureSkew(&skew))
             && connection.listRemote(&remote, [this](int n) { m_found = n; }, *folder);
        if (ok)
            local = SiteConnection::listLocal(m_site, *folder);
        error = connection.error();
    });
    if (!ok) {
        lblSummary->setText(QStringLiteral("Porovnání se nepodařilo: %1").arg(error));
        services().message(QStringLiteral("Porovnání webu „%1“ se nepodařilo: %2.\n\nNic se nezměnilo.")
                               .arg(m_site.name, error),
                           Services::Buttons::Ok, Services::Icon::Warning);
        return false;
    }
    // Stored only after success, so after a failed or cancelled run the skew is measured again
    // next time.
    measuredSkews().insert(key, skew);
    m_rows = SiteComparison::compare(local, remote, skew);
    m_comparedFolder = *folder;
    fillTable();
    setBusy(false);
    emit compared(m_site, *folder, m_rows);
    return true;
}

void frmSiteCompare::fillTable()
{
    // m_filling keeps onTick quiet while items and their boxes are set.
    m_filling = true;
    trvFiles->clear();
    for (const SiteRow &row : std::as_const(m_rows)) {
        auto *item = new QTreeWidgetItem(trvFiles);
        item->setText(ColPath, row.path);
        item->setText(ColState, SiteComparison::stateText(row.state));
        item->setText(ColLocal, sideText(row.local));
        item->setText(ColRemote, sideText(row.remote));
        // The proposed action starts ticked and other allowed actions get an empty box. Disallowed
        // actions get no box at all, which chosenActions and onTick detect as an invalid
        // CheckStateRole.
        const SiteAction proposed = SiteComparison::proposedAction(row.state);
        for (int i = 0; i < 3; ++i) {
            if (!SiteComparison::allows(row.state, kColumnAction[i]))
                continue;
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(ColUpload + i, proposed == kColumnAction[i] ? Qt::Checked : Qt::Unchecked);
        }
        // Unchanged files stay in the tree but hidden, so item i still matches m_rows[i] when
        // chosenActions builds its list for plan.
        if (row.state == SiteState::Same)
            item->setHidden(true);
    }
    m_filling = false;
    updateSummary();
}

void frmSiteCompare::onTick(QTreeWidgetItem *item, int column)
{
    // Only a box being turned on matters; unticking needs no follow-up.
    if (m_filling || column < ColUpload || item->checkState(column) != Qt::Checked)
        return;
    // One action a file.
    m_filling = true;
    // Example: ticking Download on a row whose Upload is ticked clears Upload; columns with no box
    // are left as they are.
    for (int c = ColUpload; c <= ColDelete; ++c) {
        if (c != column && item->data(c, Qt::CheckStateRole).isValid())
            item->setCheckState(c, Qt::Unchecked);
    }
    m_filling = false;
    updateSummary();
}

QList<SiteAction> frmSiteCompare::chosenActions() const
{
    QList<SiteAction> chosen;
    // One entry for each top-level item, hidden ones included, in m_rows order; when several boxes
    // are ticked, the last column wins.
    for (int i = 0; i < trvFiles->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = trvFiles->topLevelItem(i);
        SiteAction action = SiteAction::None;
        for (int c = 0; c < 3; ++c) {
            if (item->data(ColUpload + c, Qt::CheckStateRole).isValid() && item->checkState(ColUpload + c) == Qt::Checked)
                action = kColumnAction[c];
        }
        chosen << action;
    }
    return chosen;
}

void frmSiteCompare::updateSummary()
{
    int differ = 0;
    for (const SiteRow &row : std::as_const(m_rows))
        differ += row.state != SiteState::Same;
    // The "selected" count is the number of planned steps, not the number of ticked boxes.
    const QList<SiteStep> steps = SiteComparison::plan(m_rows, chosenActions());
    const QString where = m_comparedFolder.isEmpty()
                              ? QString()
                              : QStringLiteral("Složka „/%1“: ").arg(FtpLogic::shortenedName(m_comparedFolder));
    lblSummary->setText(where + QStringLiteral("Souborů: %1, rozdílných: %2, vybráno k provedení: %3.")
                                    .arg(m_rows.size()).arg(differ).arg(steps.size()));
    // Run is enabled only when the plan holds at least one step.
    cmdRun->setEnabled(!m_busy && !steps.isEmpty());
}

void frmSiteCompare::runSteps()
{
    const QList<SiteStep> steps = SiteComparison::plan(m_rows, chosenActions());
    if (steps.isEmpty())
        return;
    // No is the default, so Enter alone does not start changes.
    if (services().message(SiteComparison::planText(steps), Services::Buttons::YesNoDefaultNo,
                           Services::Icon::Question)
        != Services::Answer::Yes)
        return;
    const std::optional<QString> password = sitePassword(m_site);
    if (!password)
        return;
    // The remote entries as last listed, by path; uploadIfUnchanged gets the one the comparison
    // saw, or an empty entry for a path with none.
    QHash<QString, SiteEntry> seen;
    for (const SiteRow &row : std::as_const(m_rows))
        seen.insert(row.path, row.remote);
    QStringList failures;
    int done = 0;
    inBackground([&] {
        SiteConnection connection(m_site);
        connection.setTrustFiles(m_caFile, m_knownHosts);
        connection.setCancelFlag(&m_cancel);
        // A failed connect records only its error, so the result reads 0 of the planned count.
        if (!connection.open(*password)) {
            failures << connection.error();
            return;
        }
        for (const SiteStep &step : steps) {
            // Cancel takes effect between steps; steps not reached count as neither done nor
            // failed.
            if (m_cancel)
                break;
            bool ok = false;
            switch (step.action) {
            case SiteAction::Upload:
                ok = connection.uploadIfUnchanged(step.path, seen.value(step.path));
                break;
            case SiteAction::Download:
                ok = connection.download(step.path);
                break;
            case SiteAction::DeleteRemote:
                ok = connection.removeRemote(step.path);
                break;
            case SiteAction::DeleteLocal:
            case SiteAction::None:
                break;
            }
            if (ok)
                ++done;
            else
                failures << step.path + QStringLiteral(": ") + connection.error();
        }
    });
    QString text = QStringLiteral("Provedeno: %1 z %2.").arg(done).arg(steps.size());
    if (!failures.isEmpty())
        text += QStringLiteral("\n\nNepodařilo se:\n") + failures.mid(0, 20).join(QLatin1Char('\n'));
    services().message(text, Services::Buttons::Ok,
                       failures.isEmpty() ? Services::Icon::Information : Services::Icon::Warning);
    // The folder the list was of, whatever the box says by now.
    setFolder(QLatin1Char('/') + m_comparedFolder);
    // Compares again, so the table shows the state after the steps.
    runComparison();
}
