#pragma once

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

// Where passwords are kept between runs. Never a file of ours.
class PasswordStore
{
public:
    enum class Result { Found, NotFound, Unavailable };

    virtual ~PasswordStore() = default;
    virtual Result read(const QString &key, QString *password) = 0;
    // False when the store could not keep it.
    virtual bool write(const QString &key, const QString &password) = 0;
    virtual void remove(const QString &key) = 0;
    // Why the last call found the store unavailable, for the user.
    virtual QString lastError() const { return QString(); }
};

// The desktop's keyring through the Secret Service (GNOME Keyring, KWallet). Each call waits
// for the keyring's answer with the caller's events running, as the keyring may ask the
// person to unlock it.
class KeychainPasswordStore : public PasswordStore
{
public:
    explicit KeychainPasswordStore(const QString &service = QStringLiteral("Lantora Web"));
    Result read(const QString &key, QString *password) override;
    bool write(const QString &key, const QString &password) override;
    void remove(const QString &key) override;
    QString lastError() const override { return m_error; }

private:
    QString m_service;
    QString m_error;
};

// The passwords of this run: the keyring's when it answers, else kept only in memory for the
// session. Whoever asks the person tells them once (fallbackNoteDue) why they will be asked
// again next time.
class SessionPasswords
{
public:
    explicit SessionPasswords(std::unique_ptr<PasswordStore> keyring);

    // Empty optional-like: found is false when neither memory nor keyring has it.
    bool find(const QString &key, QString *password);
    // Kept in the keyring, or in memory when the keyring does not answer.
    void keep(const QString &key, const QString &password);
    void forget(const QString &key);
    bool keyringAnswers() const { return !m_unavailable; }
    // True once, after the keyring first failed to answer.
    bool takeFallbackNote();
    static QString fallbackNote(const QString &why);
    QString keyringError() const { return m_keyring ? m_keyring->lastError() : QString(); }

    // The program's one instance.
    static SessionPasswords &instance();
    static void install(SessionPasswords *passwords);

private:
    std::unique_ptr<PasswordStore> m_keyring;
    QHash<QString, QString> m_memory;
    bool m_unavailable = false;
    bool m_noteDue = false;
    bool m_noted = false;
};

struct Site;
// The site's password: from this run or the keyring, else asked for (and kept). Tells the
// person once when the keyring does not answer. Nothing when they cancelled.
std::optional<QString> sitePassword(const Site &site);
