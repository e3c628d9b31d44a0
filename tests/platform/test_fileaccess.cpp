// Reading only regular files, replacing a file safely, and the words a failure is told in.
#include "platform/fileaccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <cstring>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Kind = FileProblem::Kind;

class FileAccessTest : public ::testing::Test
{
protected:
    QString file(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    static void put(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    static QByteArray disk(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QTemporaryDir m_dir;
};

} // namespace

TEST(FileProblem, ReasonsAreCzechWithTheSystemTextInBrackets)
{
    struct Case
    {
        FileProblem problem;
        const char *starts;
        const char *system; // nullptr: no bracket
    };
    const Case cases[] = {
        {FileProblem::system(ENOSPC), "Disk je plný (", "No space left on device"},
        {FileProblem::system(EACCES), "Přístup odepřen (", "Permission denied"},
        {FileProblem::system(EPERM), "Přístup odepřen (", "Operation not permitted"},
        {FileProblem::system(EROFS), "Disk je jen pro čtení (", "Read-only file system"},
        {FileProblem::system(EDQUOT), "Byla překročena disková kvóta (", "Disk quota exceeded"},
        {FileProblem::system(ENOENT), "Soubor nebo složka neexistuje (", "No such file or directory"},
        {FileProblem::system(EIO), "Chyba vstupu nebo výstupu disku (", "Input/output error"},
        {FileProblem::system(EOWNERDEAD), "Systémová chyba ", "Owner died"},
        {{Kind::ShortWrite, 0, 10, 300}, "Zapsala se jen část souboru (10 z 300 bajtů)", nullptr},
        {{Kind::TooLarge, 0, 600 * 1024 * 1024 + 1, kMaxDocumentBytes}, "Soubor je příliš velký (601 MB, nejvýše 512 MB)", nullptr},
        {{Kind::Folder}, "Je to složka, ne soubor", nullptr},
        {{Kind::NotRegular, S_IFIFO}, "Je to roura (FIFO), ne obyčejný soubor", nullptr},
        {{Kind::NotRegular, S_IFCHR}, "Je to zařízení, ne obyčejný soubor", nullptr},
    };
    for (const Case &c : cases) {
        const QString reason = c.problem.reason();
        SCOPED_TRACE(reason.toStdString());
        EXPECT_TRUE(reason.startsWith(QString::fromUtf8(c.starts)));
        if (c.system)
            EXPECT_TRUE(reason.endsWith(QStringLiteral("(%1)").arg(QString::fromUtf8(c.system))));
    }
}

TEST_F(FileAccessTest, OnlyRegularFilesAreRead)
{
    const QString fifo = file("roura");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zeroLink = file("nuly.htm");
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zeroLink));
    const QString socketPath = file("sock");
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, QFile::encodeName(socketPath).constData(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);

    struct Case
    {
        const char *name;
        QString path;
        Kind kind;
    };
    const Case cases[] = {
        {"folder", m_dir.path(), Kind::Folder},
        {"FIFO without a writer (would wait for ever)", fifo, Kind::NotRegular},
        {"link to /dev/zero (would fill the memory)", zeroLink, Kind::NotRegular},
        {"/dev/urandom", QStringLiteral("/dev/urandom"), Kind::NotRegular},
        {"socket", socketPath, Kind::NotRegular},
        {"missing", file("nic.htm"), Kind::System},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const FileBytes read = readRegularFile(c.path);
        EXPECT_EQ(read.problem.kind, c.kind);
        EXPECT_TRUE(read.bytes.isEmpty());
        EXPECT_FALSE(read.problem.reason().isEmpty());
    }
    ::close(s);
}

TEST_F(FileAccessTest, FilesOverTheLimitAreRefusedBeforeReading)
{
    const QString path = file("velky.htm");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(kMaxDocumentBytes + 1)); // sparse: no disk space needed
    }
    qint64 calls = 0;
    const FileBytes read = readRegularFile(path, kMaxDocumentBytes, [&](qint64, qint64) {
        ++calls;
        return true;
    });
    EXPECT_EQ(read.problem.kind, Kind::TooLarge);
    EXPECT_EQ(calls, 0) << "nothing is read of a file that is too large";
    EXPECT_EQ(read.problem.reason(), QStringLiteral("Soubor je příliš velký (513 MB, nejvýše 512 MB)"));

    put(path, QByteArray(100, 'x'));
    EXPECT_EQ(readRegularFile(path, 99).problem.kind, Kind::TooLarge);
    EXPECT_EQ(readRegularFile(path, 100).bytes, QByteArray(100, 'x'));
}

TEST_F(FileAccessTest, ReadingReportsProgressAndCanBeCancelled)
{
    const QString path = file("stredni.htm");
    const QByteArray bytes(3 * 1024 * 1024 + 5, 'a');
    put(path, bytes);
    qint64 last = -1;
    int calls = 0;
    const FileBytes read = readRegularFile(path, kMaxDocumentBytes, [&](qint64 done, qint64 total) {
        EXPECT_EQ(total, bytes.size());
        EXPECT_GE(done, last);
        last = done;
        ++calls;
        return true;
    });
    EXPECT_TRUE(read.problem.ok());
    EXPECT_EQ(read.bytes, bytes);
    EXPECT_EQ(last, bytes.size());
    EXPECT_GE(calls, 4);

    const FileBytes cancelled = readRegularFile(path, kMaxDocumentBytes, [](qint64 done, qint64) {
        return done == 0;
    });
    EXPECT_EQ(cancelled.problem.kind, Kind::Cancelled);
    EXPECT_TRUE(cancelled.bytes.isEmpty());
}

TEST_F(FileAccessTest, CancelledOrFailedReplaceLeavesTheOldFile)
{
    const QString path = file("stary.htm");
    put(path, "stary obsah");
    const QByteArray big(3 * 1024 * 1024, 'n');
    int calls = 0;
    const FileProblem cancelled = replaceFile(path, big, [&](qint64, qint64) { return ++calls < 2; });
    EXPECT_EQ(cancelled.kind, Kind::Cancelled);
    EXPECT_EQ(disk(path), QByteArray("stary obsah"));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("stary.htm")})
        << "no temporary file left behind";

    // A file size limit makes the write stop part way, as a full disk does.
    struct sigaction ignore {};
    struct sigaction before {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &before);
    rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 1024 * 1024 + 17;
    setrlimit(RLIMIT_FSIZE, &small);
    const FileProblem failed = replaceFile(path, big);
    setrlimit(RLIMIT_FSIZE, &old);
    sigaction(SIGXFSZ, &before, nullptr);
    EXPECT_EQ(failed.kind, Kind::System);
    EXPECT_EQ(failed.code, EFBIG);
    EXPECT_TRUE(failed.reason().startsWith(QStringLiteral("Soubor je příliš velký (")));
    EXPECT_EQ(disk(path), QByteArray("stary obsah"));

    EXPECT_TRUE(replaceFile(path, big).ok());
    EXPECT_EQ(disk(path), big);
}

TEST_F(FileAccessTest, ReplaceKeepsOwnerGroupAndMode)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    const QString path = file("cizi.htm");
    put(path, "old");
    const QByteArray name = QFile::encodeName(path);
    ASSERT_EQ(::chown(name.constData(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(name.constData(), 02640), 0);
    ASSERT_TRUE(replaceFile(path, "new").ok());
    struct stat st {};
    ASSERT_EQ(::stat(name.constData(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 02640u);
    EXPECT_EQ(disk(path), QByteArray("new"));
}

TEST_F(FileAccessTest, NoFifoOrDeviceIsReplacedByASave)
{
    const QString fifo = file("roura");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString nullLink = file("nic.htm");
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), nullLink));
    for (const QString &path : {fifo, nullLink}) {
        SCOPED_TRACE(path.toStdString());
        const FileProblem problem = replaceFile(path, "text");
        EXPECT_EQ(problem.kind, Kind::NotRegular);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_FALSE(S_ISREG(st.st_mode));
    }
    EXPECT_TRUE(QFileInfo(QStringLiteral("/dev/null")).exists());
}
