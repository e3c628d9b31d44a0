#pragma once

#include "sites/passwordstore.h"

#include <QHash>

// A keyring in memory: what was kept can be read back by the test. One that does not answer
// stands for a desktop without a keyring.
class MemoryKeyring : public PasswordStore
{
public:
    explicit MemoryKeyring(QHash<QString, QString> *kept, bool answers = true) : m_kept(kept), m_answers(answers) {}
    Result read(const QString &key, QString *password) override
    {
        if (!m_answers)
            return Result::Unavailable;
        if (!m_kept->contains(key))
            return Result::NotFound;
        *password = m_kept->value(key);
        return Result::Found;
    }
    bool write(const QString &key, const QString &password) override
    {
        if (!m_answers)
            return false;
        m_kept->insert(key, password);
        return true;
    }
    void remove(const QString &key) override
    {
        if (m_answers)
            m_kept->remove(key);
    }
    QString lastError() const override { return m_answers ? QString() : QStringLiteral("Klíčenka neodpovídá."); }

private:
    QHash<QString, QString> *m_kept;
    bool m_answers;
};

// The program's passwords over a MemoryKeyring for the test's time.
struct ScopedPasswords
{
    explicit ScopedPasswords(bool keyringAnswers = true)
        : passwords(std::make_unique<MemoryKeyring>(&kept, keyringAnswers))
    {
        SessionPasswords::install(&passwords);
    }
    ~ScopedPasswords() { SessionPasswords::install(nullptr); }
    QHash<QString, QString> kept;
    SessionPasswords passwords;
};

