#pragma once

#include <QString>
#include <QTemporaryDir>

// A system account with a password, made for one test and removed after it, so that a
// real SSH server has someone to log in. Only root can make one.
class ThrowAwayAccount
{
public:
    ThrowAwayAccount();
    ~ThrowAwayAccount();

    ThrowAwayAccount(const ThrowAwayAccount &) = delete;
    ThrowAwayAccount &operator=(const ThrowAwayAccount &) = delete;

    static bool possible();
    bool create();

    QString user() const { return m_user; }
    QString password() const { return m_password; }
    QString home() const { return m_home.path(); }
    QString error() const { return m_error; }

private:
    bool run(const QString &program, const QStringList &arguments, const QByteArray &input = {});

    QTemporaryDir m_home;
    QString m_user;
    QString m_password;
    QString m_error;
    bool m_created = false;
};
