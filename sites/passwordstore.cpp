/*
 * Gives the program one place for site passwords: a keyring store reached through blocking
 * QtKeychain jobs, and an in-memory cache over it. KeychainPasswordStore runs each read, write or
 * delete job to its end in a local event loop. SessionPasswords looks in memory first, then the
 * keyring, and once a keyring call fails it marks the keyring unavailable and keeps passwords only
 * in memory for the rest of the run. A flag pair makes the explanation for the user due once, and
 * sitePassword ties these together with a prompt for a password that was found nowhere.
 */
#include "sites/passwordstore.h"

#include "platform/services.h"
#include "sites/site.h"

#include <QEventLoop>

#include <qt6keychain/keychain.h>

namespace {

// Waits for a keyring job; a job that never answers ends with the D-Bus timeout.
bool runJob(QKeychain::Job &job, QString *error)
{
    // The job lives on the caller's stack, so it must not delete itself when it finishes.
    job.setAutoDelete(false);
    QEventLoop loop;
    // Queued, so a finished signal sent inside start() is delivered only once exec is running and
    // cannot be missed.
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    job.start();
    loop.exec();
    if (job.error() == QKeychain::NoError)
        return true;
    *error = job.errorString();
    return false;
}

// Set by install, else pointed by instance() at its own static object on first use.
SessionPasswords *g_instance = nullptr;

} // namespace

KeychainPasswordStore::KeychainPasswordStore(const QString &service) : m_service(service) {}

PasswordStore::Result KeychainPasswordStore::read(const QString &key, QString *password)
{
    QKeychain::ReadPasswordJob job(m_service);
    job.setKey(key);
    // Never the plain-text file QtKeychain falls back to without a keyring.
    job.setInsecureFallback(false);
    QString error;
    if (runJob(job, &error)) {
        *password = job.textData();
        return Result::Found;
    }
    // A missing entry is a normal answer, not a keyring failure, so it leaves m_error and the
    // keyring's state untouched.
    if (job.error() == QKeychain::EntryNotFound)
        return Result::NotFound;
    m_error = error;
    return Result::Unavailable;
}

bool KeychainPasswordStore::write(const QString &key, const QString &password)
{
    QKeychain::WritePasswordJob job(m_service);
    job.setKey(key);
    job.setInsecureFallback(false);
    job.setTextData(password);
    QString error;
    if (runJob(job, &error))
        return true;
    m_error = error;
    return false;
}

void KeychainPasswordStore::remove(const QString &key)
{
    QKeychain::DeletePasswordJob job(m_service);
    job.setKey(key);
    job.setInsecureFallback(false);
    QString error;
    // Errors from deleting are ignored.
    runJob(job, &error);
}

SessionPasswords::SessionPasswords(std::unique_ptr<PasswordStore> keyring) : m_keyring(std::move(keyring)) {}

bool SessionPasswords::find(const QString &key, QString *password)
{
    // Memory comes first, so a password typed or read earlier this run never goes to the keyring
    // again.
    const auto it = m_memory.constFind(key);
    if (it != m_memory.constEnd()) {
        *password = it.value();
        return true;
    }
    // After one failure the keyring is not asked again this run.
    if (!m_keyring || m_unavailable)
        return false;
    switch (m_keyring->read(key, password)) {
    case PasswordStore::Result::Found:
        // Cached so later lookups of the key stay in memory.
        m_memory.insert(key, *password);
        return true;
    case PasswordStore::Result::NotFound:
        return false;
    case PasswordStore::Result::Unavailable:
        break;
    }
    m_unavailable = true;
    // The note becomes due only if it was never taken before.
    m_noteDue = !m_noted;
    return false;
}

void SessionPasswords::keep(const QString &key, const QString &password)
{
    // Memory is written first, so the password works for this run even if the keyring write fails
    // below.
    m_memory.insert(key, password);
    if (!m_keyring || m_unavailable)
        return;
    if (!m_keyring->write(key, password)) {
        m_unavailable = true;
        m_noteDue = !m_noted;
    }
}

void SessionPasswords::forget(const QString &key)
{
    m_memory.remove(key);
    // Once the keyring is unavailable, only memory is cleared.
    if (m_keyring && !m_unavailable)
        m_keyring->remove(key);
}

bool SessionPasswords::takeFallbackNote()
{
    if (!m_noteDue)
        return false;
    m_noteDue = false;
    // m_noted keeps find and keep from making the note due a second time.
    m_noted = true;
    return true;
}

QString SessionPasswords::fallbackNote(const QString &why)
{
    QString text = QStringLiteral("Heslo nelze uložit do klíčenky systému, proto si ho program "
                                  "pamatuje jen do svého ukončení a příště se na něj zeptá znovu. "
                                  "Do souboru se heslo nikdy neukládá.");
    if (!why.isEmpty())
        text += QStringLiteral("\n\nDůvod: ") + why;
    return text;
}

SessionPasswords &SessionPasswords::instance()
{
    if (!g_instance) {
        // Made on first use only when install has set nothing.
        static SessionPasswords own(std::make_unique<KeychainPasswordStore>());
        g_instance = &own;
    }
    return *g_instance;
}

void SessionPasswords::install(SessionPasswords *passwords)
{
    // A null pointer makes the next instance() fall back to the own static object.
    g_instance = passwords;
}

std::optional<QString> sitePassword(const Site &site)
{
    SessionPasswords &passwords = SessionPasswords::instance();
    const QString key = SiteRules::passwordKey(site);
    QString password;
    if (passwords.find(key, &password))
        return password;
    const std::optional<QString> typed = services().inputPassword(
        QStringLiteral("Heslo pro %1 na serveru %2 (web „%3“):").arg(site.user, site.server, site.name),
        QStringLiteral("Heslo"));
    // A cancelled prompt keeps nothing and returns no password.
    if (!typed)
        return std::nullopt;
    passwords.keep(key, *typed);
    if (passwords.takeFallbackNote())
        services().message(SessionPasswords::fallbackNote(passwords.keyringError()), Services::Buttons::Ok,
                           Services::Icon::Information);
    return typed;
}
