/*
 * Makes and removes a throwaway system user. The name comes from the process id and a counter, and
 * the password pattern holds the process id. create() runs useradd, gives the temporary home
 * folder to the new user, then sets the password with chpasswd. The destructor deletes the user
 * only once useradd has succeeded. Every command goes through run(), which stores the tool's
 * output as the error message on failure.
 */
#include "throwawayaccount.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <pwd.h>
#include <unistd.h>

namespace {

// One name per account, even when an earlier one of this process is not gone yet.
QString nextUserName()
{
    // For example, the second account made in process 4242 gets a name ending in 4242x2. The count
    // never resets, so an account still being deleted cannot clash.
    static int made = 0;
    return QStringLiteral("lantora%1x%2").arg(QCoreApplication::applicationPid()).arg(++made);
}

} // namespace

ThrowAwayAccount::ThrowAwayAccount()
    : m_user(nextUserName()),
      m_password(QStringLiteral("Tr0ub4dor&3-%1").arg(QCoreApplication::applicationPid()))
{
}

ThrowAwayAccount::~ThrowAwayAccount()
{
    // -f: a server's session of the account may still be ending.
    if (m_created)
        run(QStringLiteral("userdel"), {QStringLiteral("-f"), m_user});
}

bool ThrowAwayAccount::possible()
{
    return ::geteuid() == 0 && QFile::exists(QStringLiteral("/usr/sbin/useradd"));
}

bool ThrowAwayAccount::run(const QString &program, const QStringList &arguments, const QByteArray &input)
{
    QProcess process;
    // Merging the channels lets readAll capture the tool's error output for m_error.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Closing the write channel gives the tool end of input, so chpasswd finishes after the one
    // line.
    if (!input.isEmpty()) {
        process.write(input);
        process.closeWriteChannel();
    }
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        m_error = program + QStringLiteral(": ") + QString::fromUtf8(process.readAll());
        return false;
    }
    return true;
}

bool ThrowAwayAccount::create()
{
    if (!possible() || !m_home.isValid()) {
        m_error = QStringLiteral("only root can make an account");
        return false;
    }
    // -M keeps useradd from creating a home folder. The account uses the temporary folder, which
    // is then given to the new user.
    if (!run(QStringLiteral("useradd"), {"-M", "-d", m_home.path(), "-s", "/bin/sh", m_user}))
        return false;
    // Set before the later steps, so a failing chown or chpasswd still leaves the account to be
    // deleted.
    m_created = true;
    const passwd *entry = ::getpwnam(m_user.toLocal8Bit().constData());
    if (!entry || ::chown(QFile::encodeName(m_home.path()).constData(), entry->pw_uid, entry->pw_gid) != 0) {
        m_error = QStringLiteral("cannot give the home folder to the account");
        return false;
    }
    // chpasswd reads "user:password" lines from standard input.
    return run(QStringLiteral("chpasswd"), {}, (m_user + QLatin1Char(':') + m_password + QLatin1Char('\n')).toUtf8());
}
