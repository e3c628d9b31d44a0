// Site passwords in a real keyring: GNOME Keyring on a D-Bus session of the test's own, and
// no password in any file the program wrote. Each case runs in a child process of this test
// so that it gets a session bus (or none) of its own.
#include "settings/programfolder.h"
#include "sites/passwordstore.h"
#include "sites/site.h"
#include "sites/sitestore.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kPassword = QStringLiteral("Kl1čenka-heslo-7f3a");
const QString kService = QStringLiteral("Lantora Web test");

bool inChild()
{
    return qEnvironmentVariableIsSet("LANTORA_KEYRING_CHILD");
}

// Runs one case of this program in a child with a home of its own; the child's verdict.
struct Child
{
    int exitCode = -1;
    QString output;
};

Child runChild(const QString &filter, const QString &home, bool privateBus)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LANTORA_KEYRING_CHILD", "1");
    env.insert("HOME", home);
    env.insert("XDG_DATA_HOME", home + "/data");
    env.insert("XDG_CONFIG_HOME", home + "/config");
    env.insert("XDG_CACHE_HOME", home + "/cache");
    env.insert("XDG_RUNTIME_DIR", home + "/run");
    QDir().mkpath(home + "/run");
    QFile::setPermissions(home + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!privateBus)
        env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + home + "/no-bus");
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    const QString self = QCoreApplication::applicationFilePath();
    const QStringList args{"--gtest_filter=" + filter};
    if (privateBus)
        process.start("dbus-run-session", QStringList{"--", self} + args);
    else
        process.start(self, args);
    process.waitForFinished(120000);
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

// Every file below the folder that holds the password, as UTF-8 or UTF-16.
QStringList filesHolding(const QString &folder, const QString &password)
{
    QStringList found;
    const QByteArray utf8 = password.toUtf8();
    const QByteArray utf16(reinterpret_cast<const char *>(password.utf16()), password.size() * 2);
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        if (bytes.contains(utf8) || bytes.contains(utf16))
            found << file.fileName();
    }
    return found;
}

Site site()
{
    Site s;
    s.name = QStringLiteral("Web");
    s.localFolder = QDir::homePath();
    s.server = QStringLiteral("127.0.0.1");
    s.user = QStringLiteral("autor");
    return s;
}

} // namespace

// The child's part: the keyring started on the child's own bus keeps the password.
TEST(SiteKeyringChild, KeptInTheKeyring)
{
    if (!inChild())
        GTEST_SKIP() << "runs only as the child of SiteKeyring.PasswordIsFoundInTheKeyringAndInNoFile";
    QProcess daemon;
    daemon.start("gnome-keyring-daemon", {"--unlock", "--components=secrets", "--daemonize"});
    daemon.write("unlock-keyring-pw");
    daemon.closeWriteChannel();
    if (!daemon.waitForFinished(30000) || daemon.exitCode() != 0)
        GTEST_SKIP() << "gnome-keyring-daemon did not start: " << daemon.readAll().toStdString();

    ProgramFolder::setRoot(QDir::homePath() + "/program");
    QDir().mkpath(ProgramFolder::root());
    ASSERT_TRUE(SiteStore::save(SiteStore::defaultFile(), {site()}));
    const QString key = SiteRules::passwordKey(site());
    {
        SessionPasswords passwords(std::make_unique<KeychainPasswordStore>(kService));
        passwords.keep(key, kPassword);
        ASSERT_TRUE(passwords.keyringAnswers()) << passwords.keyringError().toStdString();
        EXPECT_FALSE(passwords.takeFallbackNote());
    }
    // A new run knows it from the keyring alone.
    SessionPasswords next(std::make_unique<KeychainPasswordStore>(kService));
    QString found;
    ASSERT_TRUE(next.find(key, &found)) << next.keyringError().toStdString();
    EXPECT_EQ(found, kPassword);
}

// The child's part without any session bus: kept for the run only, with one note.
TEST(SiteKeyringChild, KeptInMemoryWithoutAKeyring)
{
    if (!inChild())
        GTEST_SKIP() << "runs only as the child of SiteKeyring.WithoutAKeyringThePasswordStaysInMemory";
    const QString key = SiteRules::passwordKey(site());
    SessionPasswords passwords(std::make_unique<KeychainPasswordStore>(kService));
    passwords.keep(key, kPassword);
    EXPECT_FALSE(passwords.keyringAnswers());
    EXPECT_TRUE(passwords.takeFallbackNote());
    EXPECT_FALSE(passwords.takeFallbackNote());
    QString found;
    ASSERT_TRUE(passwords.find(key, &found));
    EXPECT_EQ(found, kPassword);
    SessionPasswords next(std::make_unique<KeychainPasswordStore>(kService));
    EXPECT_FALSE(next.find(key, &found));
}

TEST(SiteKeyring, PasswordIsFoundInTheKeyringAndInNoFile)
{
    if (inChild())
        return;
    for (const char *program : {"dbus-run-session", "gnome-keyring-daemon"}) {
        if (QStandardPaths::findExecutable(program).isEmpty())
            GTEST_SKIP() << program << " is not installed (scripts/setup.sh installs it)";
    }
    QTemporaryDir home;
    const Child child = runChild("SiteKeyringChild.KeptInTheKeyring", home.path(), true);
    if (child.output.contains("[  SKIPPED ]") && !child.output.contains("[  PASSED  ] 1"))
        GTEST_SKIP() << child.output.toStdString();
    ASSERT_EQ(child.exitCode, 0) << child.output.toStdString();
    ASSERT_TRUE(child.output.contains("[  PASSED  ] 1 test")) << child.output.toStdString();
    // The keyring's own file is there, and nothing the program or the keyring wrote holds the
    // password in the clear.
    EXPECT_TRUE(QFile::exists(home.path() + "/data/keyrings/login.keyring"));
    EXPECT_TRUE(QFile::exists(home.path() + "/program/weby.json"));
    EXPECT_EQ(filesHolding(home.path(), kPassword), QStringList());
}

TEST(SiteKeyring, WithoutAKeyringThePasswordStaysInMemory)
{
    if (inChild())
        return;
    QTemporaryDir home;
    const Child child = runChild("SiteKeyringChild.KeptInMemoryWithoutAKeyring", home.path(), false);
    ASSERT_EQ(child.exitCode, 0) << child.output.toStdString();
    ASSERT_TRUE(child.output.contains("[  PASSED  ] 1 test")) << child.output.toStdString();
    EXPECT_EQ(filesHolding(home.path(), kPassword), QStringList());
}
