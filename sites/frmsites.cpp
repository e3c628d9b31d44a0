/*
 * Runs the site-list dialog: a list of saved sites on the left, a form for the selected one, and
 * buttons to add, save, remove, compare or show the folder. The constructor loads the list from
 * the sites' file into m_sites, which stays the one copy the list widget and the form are built
 * from. fillList and showSite copy m_sites into the widgets, fields reads the form back into a
 * Site, and saveSite and removeSite change m_sites, write it with store and then refill the list.
 * Passwords go only to SessionPasswords, never into a Site or the file.
 */
#include "sites/frmsites.h"

#include "platform/services.h"
#include "sites/passwordstore.h"
#include "sites/sitestore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The combo's index is used directly as the FtpProtocol value in both showSite and fields, so this
// order must stay in step with that enum.
const char *const kProtocolTexts[] = {"FTP", "FTPS (TLS)", "SFTP (SSH)"};

// Sets both names and hands the widget back, so a widget can be created, named and assigned in one
// expression.
template <typename Widget>
Widget *named(Widget *widget, const char *objectName, const QString &accessibleName)
{
    widget->setObjectName(QLatin1String(objectName));
    widget->setAccessibleName(accessibleName);
    return widget;
}

} // namespace

// An empty file argument means the store's default file.
frmSites::frmSites(QWidget *parent, const QString &file)
    : QDialog(parent), m_file(file.isEmpty() ? SiteStore::defaultFile() : file)
{
    setObjectName(QStringLiteral("frmSites"));
    setWindowTitle(QStringLiteral("Weby"));
    buildUi();
    QString error;
    // A load error is reported as a warning but not fatal; the dialog goes on with whatever load
    // returned.
    m_sites = SiteStore::load(m_file, &error);
    if (!error.isEmpty())
        services().message(error, Services::Buttons::Ok, Services::Icon::Warning);
    // Row 0 is selected when there are sites; -1 shows an empty form.
    fillList(m_sites.isEmpty() ? -1 : 0);
    // With no sites at all the form is prepared for a first one and the name field gets focus.
    if (m_sites.isEmpty())
        newSite();
}

void frmSites::buildUi()
{
    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    lstSites = named(new QListWidget(this), "lstSites", QStringLiteral("Weby"));
    auto *lblSites = new QLabel(QStringLiteral("&Weby:"), this);
    lblSites->setBuddy(lstSites);
    left->addWidget(lblSites);
    left->addWidget(lstSites);
    // The stretch factors give the list one part of the width and the form two.
    layout->addLayout(left, 1);

    auto *form = new QFormLayout;
    // Each label is made the buddy of its field, so the label's & shortcut focuses that field.
    const auto row = [this, form](const QString &label, QWidget *field) {
        auto *l = new QLabel(label, this);
        l->setBuddy(field);
        form->addRow(l, field);
    };
    txtName = named(new QLineEdit(this), "txtName", QStringLiteral("Jméno webu"));
    row(QStringLiteral("&Jméno:"), txtName);
    txtLocal = named(new QLineEdit(this), "txtLocal", QStringLiteral("Místní složka"));
    cmdLocal = named(new QPushButton(QStringLiteral("Vy&brat..."), this), "cmdLocal",
                     QStringLiteral("Vybrat místní složku"));
    // A form row takes one field widget, so the folder edit and its button share a container; the
    // label's buddy is still the edit itself.
    auto *localRow = new QWidget(this);
    auto *localLayout = new QHBoxLayout(localRow);
    localLayout->setContentsMargins(0, 0, 0, 0);
    localLayout->addWidget(txtLocal);
    localLayout->addWidget(cmdLocal);
    auto *lblLocal = new QLabel(QStringLiteral("&Místní složka:"), this);
    lblLocal->setBuddy(txtLocal);
    form->addRow(lblLocal, localRow);
    cboProtocol = named(new QComboBox(this), "cboProtocol", QStringLiteral("Protokol"));
    for (const char *text : kProtocolTexts)
        cboProtocol->addItem(QLatin1String(text));
    row(QStringLiteral("&Protokol:"), cboProtocol);
    txtServer = named(new QLineEdit(this), "txtServer", QStringLiteral("Server"));
    row(QStringLiteral("&Server:"), txtServer);
    // The minimum 0 is shown as the special text instead of a number; 0 is what Site uses for the
    // protocol's usual port.
    spnPort = named(new QSpinBox(this), "spnPort", QStringLiteral("Port"));
    spnPort->setRange(0, 65535);
    spnPort->setSpecialValueText(QStringLiteral("obvyklý"));
    row(QStringLiteral("P&ort:"), spnPort);
    txtUser = named(new QLineEdit(this), "txtUser", QStringLiteral("Uživatel"));
    row(QStringLiteral("&Uživatel:"), txtUser);
    txtPassword = named(new QLineEdit(this), "txtPassword", QStringLiteral("Heslo"));
    txtPassword->setEchoMode(QLineEdit::Password);
    // The field is always cleared when a site is shown, so an empty field on save leaves the kept
    // password alone.
    txtPassword->setPlaceholderText(QStringLiteral("beze změny"));
    row(QStringLiteral("&Heslo:"), txtPassword);
    txtRemote = named(new QLineEdit(this), "txtRemote", QStringLiteral("Vzdálená složka"));
    row(QStringLiteral("&Vzdálená složka:"), txtRemote);
    txtIgnore = named(new QLineEdit(this), "txtIgnore", QStringLiteral("Vynechat soubory"));
    txtIgnore->setPlaceholderText(QStringLiteral("*.bak .git/"));
    row(QStringLiteral("Vyne&chat:"), txtIgnore);
    chkPassive = named(new QCheckBox(QStringLiteral("Pasiv&ní FTP"), this), "chkPassive", QStringLiteral("Pasivní FTP"));
    form->addRow(QString(), chkPassive);
    chkUpload = named(new QCheckBox(QStringLiteral("Nahrávat při ulo&žení"), this), "chkUpload",
                      QStringLiteral("Nahrávat při uložení"));
    form->addRow(QString(), chkUpload);
    layout->addLayout(form, 2);

    auto *buttons = new QVBoxLayout;
    cmdNew = named(new QPushButton(QStringLiteral("Nov&ý"), this), "cmdNew", QStringLiteral("Nový web"));
    cmdSave = named(new QPushButton(QStringLiteral("Uloži&t"), this), "cmdSave", QStringLiteral("Uložit web"));
    cmdRemove = named(new QPushButton(QStringLiteral("Odeb&rat"), this), "cmdRemove", QStringLiteral("Odebrat web"));
    cmdCompare = named(new QPushButton(QStringLiteral("Porovnat s w&ebem"), this), "cmdCompare",
                       QStringLiteral("Porovnat s webem"));
    cmdShowFolder = named(new QPushButton(QStringLiteral("Otevřít v pane&lu"), this), "cmdShowFolder",
                          QStringLiteral("Otevřít složku webu v souborovém panelu"));
    cmdClose = named(new QPushButton(QStringLiteral("&Zavřít"), this), "cmdClose", QStringLiteral("Zavřít"));
    for (QPushButton *b : {cmdNew, cmdSave, cmdRemove, cmdCompare, cmdShowFolder})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);
    // Enter anywhere in the dialog presses Save.
    cmdSave->setDefault(true);

    // Selecting another row refills the form; unsaved edits in the form are dropped.
    connect(lstSites, &QListWidget::currentRowChanged, this, &frmSites::showSite);
    connect(cmdLocal, &QPushButton::clicked, this, [this] {
        const QString folder = services().chooseFolder(QStringLiteral("Místní složka webu"), txtLocal->text());
        // An empty result means the folder chooser was cancelled, so the typed text stays.
        if (!folder.isEmpty())
            txtLocal->setText(folder);
    });
    connect(cmdNew, &QPushButton::clicked, this, &frmSites::newSite);
    connect(cmdSave, &QPushButton::clicked, this, &frmSites::saveSite);
    connect(cmdRemove, &QPushButton::clicked, this, &frmSites::removeSite);
    connect(cmdCompare, &QPushButton::clicked, this, &frmSites::compare);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdShowFolder, &QPushButton::clicked, this, [this] {
        const int row = lstSites->currentRow();
        // The saved folder is sent, not the text in the form.
        if (row >= 0 && row < m_sites.size())
            emit showFolderRequested(m_sites.at(row).localFolder);
    });
}

void frmSites::fillList(int select)
{
    // Signals are blocked so clearing and refilling the list does not call showSite for each
    // change; it is called once at the end instead.
    const QSignalBlocker block(lstSites);
    lstSites->clear();
    for (const Site &site : std::as_const(m_sites))
        lstSites->addItem(site.name);
    lstSites->setCurrentRow(select);
    showSite(select);
}

void frmSites::showSite(int row)
{
    // Any row outside m_sites, including -1, shows a default Site: the SFTP protocol, port 0 and
    // remote folder "/".
    const Site site = row >= 0 && row < m_sites.size() ? m_sites.at(row) : Site();
    txtName->setText(site.name);
    txtLocal->setText(site.localFolder);
    cboProtocol->setCurrentIndex(int(site.protocol));
    txtServer->setText(site.server);
    spnPort->setValue(site.port);
    txtUser->setText(site.user);
    // A kept password is never shown; the field only takes a new one.
    txtPassword->clear();
    txtRemote->setText(site.remoteFolder);
    txtIgnore->setText(site.ignore.join(QLatin1Char(' ')));
    chkPassive->setChecked(site.passive);
    chkUpload->setChecked(site.uploadOnSave);
    // Remove, Compare and Show folder need a saved site, so they are off while the form describes
    // a new one.
    cmdRemove->setEnabled(row >= 0);
    cmdCompare->setEnabled(row >= 0);
    cmdShowFolder->setEnabled(row >= 0);
}

Site frmSites::fields() const
{
    Site site;
    site.name = txtName->text().trimmed();
    site.localFolder = txtLocal->text().trimmed();
    // currentIndex is -1 for an empty combo; qBound turns that into 0 and anything past the last
    // protocol into 2.
    site.protocol = FtpProtocol(qBound(0, cboProtocol->currentIndex(), 2));
    site.server = txtServer->text().trimmed();
    site.port = spnPort->value();
    // The user name is taken untrimmed, unlike the other text fields.
    site.user = txtUser->text();
    // An empty or blank remote folder is stored as "/".
    site.remoteFolder = txtRemote->text().trimmed().isEmpty() ? QStringLiteral("/") : txtRemote->text().trimmed();
    // Patterns are split on spaces, so one pattern cannot contain a space; repeated spaces give no
    // empty patterns.
    site.ignore = txtIgnore->text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    site.passive = chkPassive->isChecked();
    site.uploadOnSave = chkUpload->isChecked();
    return site;
}

void frmSites::newSite()
{
    // Blocking signals keeps the row change from calling showSite before the explicit call below.
    const QSignalBlocker block(lstSites);
    lstSites->setCurrentRow(-1);
    lstSites->clearSelection();
    showSite(-1);
    txtName->setFocus();
}

// Writes all of m_sites; on failure it tells the user with the file name and reason and returns
// false so the caller stops before refilling the list.
bool frmSites::store()
{
    QString error;
    if (SiteStore::save(m_file, m_sites, &error))
        return true;
    services().message(QStringLiteral("Seznam webů nelze uložit do „%1“: %2").arg(m_file, error),
                       Services::Buttons::Ok, Services::Icon::Critical);
    return false;
}

void frmSites::saveSite()
{
    const Site site = fields();
    // The validation rules return the first problem found; an empty string means the site may be
    // saved.
    const QString problem = SiteRules::problem(site);
    if (!problem.isEmpty()) {
        services().message(problem, Services::Buttons::Ok, Services::Icon::Warning);
        return;
    }
    // Row -1 means the form describes a new site.
    int row = lstSites->currentRow();
    for (int i = 0; i < m_sites.size(); ++i) {
        // Names must be unique; the site's own row is skipped so saving it unchanged does not
        // count as a duplicate.
        if (i != row && m_sites.at(i).name == site.name) {
            services().message(QStringLiteral("Web jménem „%1“ už je v seznamu.").arg(site.name),
                               Services::Buttons::Ok, Services::Icon::Warning);
            return;
        }
    }
    if (row >= 0 && row < m_sites.size()) {
        m_sites[row] = site;
    } else {
        m_sites << site;
        row = int(m_sites.size()) - 1;
    }
    // The password is kept only after the list was written, and the list is not refilled when
    // writing failed.
    if (!store())
        return;
    // An empty password field means the kept password stays as it is.
    if (!txtPassword->text().isEmpty()) {
        SessionPasswords &passwords = SessionPasswords::instance();
        passwords.keep(SiteRules::passwordKey(site), txtPassword->text());
        // The note that the keyring did not answer is shown at most once per run.
        if (passwords.takeFallbackNote())
            services().message(SessionPasswords::fallbackNote(passwords.keyringError()), Services::Buttons::Ok,
                               Services::Icon::Information);
    }
    // Refilling selects the saved row again; a new site is selected as the last row.
    fillList(row);
}

void frmSites::removeSite()
{
    const int row = lstSites->currentRow();
    if (row < 0 || row >= m_sites.size())
        return;
    const Site site = m_sites.at(row);
    // The default answer is No; anything other than Yes leaves the list unchanged.
    if (services().message(QStringLiteral("Odebrat web „%1“ ze seznamu? Soubory v počítači ani na serveru "
                                          "se nemažou.").arg(site.name),
                           Services::Buttons::YesNoDefaultNo, Services::Icon::Question)
        != Services::Answer::Yes)
        return;
    m_sites.removeAt(row);
    if (!store())
        return;
    // The password goes with the last site of its account.
    const QString key = SiteRules::passwordKey(site);
    // Sites for the same account share one key, so the password is forgotten only when no
    // remaining site uses it.
    if (std::none_of(m_sites.cbegin(), m_sites.cend(), [&key](const Site &s) { return SiteRules::passwordKey(s) == key; }))
        SessionPasswords::instance().forget(key);
    // The same row stays selected, clamped to the new end: removing row 2 of three sites leaves
    // two, and qMin(2, 1) selects row 1.
    fillList(m_sites.isEmpty() ? -1 : qMin(row, int(m_sites.size()) - 1));
}

void frmSites::compare()
{
    // The saved site is sent, not unsaved changes in the form; a new, unsaved site emits nothing.
    const int row = lstSites->currentRow();
    if (row >= 0 && row < m_sites.size())
        emit compareRequested(m_sites.at(row));
}
