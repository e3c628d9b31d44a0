// Reading only regular files, replacing a file safely, and the words a failure is told in.
#include "platform/fileaccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <cstring>
#include <functional>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

using Kind = FileProblem::Kind;

// Each test gets its own temporary folder, which is removed with the fixture; file() names a path
// inside it.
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
    // Returns "<missing>" when the file cannot be opened, so an absent file never equals any
    // expected content.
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
    // System problems are built from errno codes and expect a Czech sentence followed by the C
    // library's message for that code in brackets. The other kinds carry their numbers in the
    // fields after the code and expect no bracket; for NotRegular the second field holds the
    // file-type bits that pick the wording.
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
    // An error without its own wording, EOWNERDEAD here, is expected to start with the general
    // prefix and still end with the system text.
    for (const Case &c : cases) {
        const QString reason = c.problem.reason();
        SCOPED_TRACE(reason.toStdString());
        // For TooLarge the expected text rounds sizes up to whole MiB: 600 × 1024 × 1024 + 1 bytes
        // reads as 601, and the limit as 512.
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
    // The socket is only bound, never listened on; binding a Unix socket is what creates its file
    // at the path.
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address is zero-filled and at most its size minus one is copied, so the path stays
    // terminated.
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
    // The link to /dev/zero is expected as NotRegular rather than refused as a link, so its target
    // is judged after the link is followed; every row returns no bytes and a non-empty reason.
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
    // The file is one byte over the limit, and the expected reason rounds it up to 513.
    const FileBytes read = readRegularFile(path, kMaxDocumentBytes, [&](qint64, qint64) {
        ++calls;
        return true;
    });
    EXPECT_EQ(read.problem.kind, Kind::TooLarge);
    EXPECT_EQ(calls, 0) << "nothing is read of a file that is too large";
    EXPECT_EQ(read.problem.reason(), QStringLiteral("Soubor je příliš velký (513 MB, nejvýše 512 MB)"));

    put(path, QByteArray(100, 'x'));
    // The limit is inclusive: 100 bytes are refused under a limit of 99 and read in full under a
    // limit of 100.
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
    // The total always equals the file size, and done never falls and ends at the size; just over
    // 3 MiB must give at least four calls.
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

    // Only a call reporting zero bytes done continues; the first call after data arrives cancels,
    // and no part of what was read is returned.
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
    // The first progress call continues and the second cancels part way through the 3 MiB write,
    // which must leave the old content and no other file in the folder.
    const FileProblem cancelled = replaceFile(path, big, [&](qint64, qint64) { return ++calls < 2; });
    EXPECT_EQ(cancelled.kind, Kind::Cancelled);
    EXPECT_EQ(disk(path), QByteArray("stary obsah"));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("stary.htm")})
        << "no temporary file left behind";

    // A file size limit makes the write stop part way, as a full disk does.
    struct sigaction ignore {};
    struct sigaction before {};
    ignore.sa_handler = SIG_IGN;
    // SIGXFSZ is ignored while the limit holds, so crossing it makes the write fail with EFBIG
    // instead of ending the test process.
    sigaction(SIGXFSZ, &ignore, &before);
    rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Just over 1 MiB, so the 3 MiB write stops part way.
    small.rlim_cur = 1024 * 1024 + 17;
    setrlimit(RLIMIT_FSIZE, &small);
    const FileProblem failed = replaceFile(path, big);
    // Limit and handler are put back at once, before the next replacement needs to write 3 MiB.
    setrlimit(RLIMIT_FSIZE, &old);
    sigaction(SIGXFSZ, &before, nullptr);
    EXPECT_EQ(failed.kind, Kind::System);
    EXPECT_EQ(failed.code, EFBIG);
    // EFBIG is reported with the same opening words as the TooLarge kind.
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
    // chmod comes after chown because changing the owner can clear the setgid bit; 02640 includes
    // that bit, and the 07777 mask below compares the special bits too.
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
        // A FIFO and a link to /dev/null are refused as NotRegular, and stat, which follows the
        // link, still finds no regular file, so neither name was turned into an ordinary file.
        const FileProblem problem = replaceFile(path, "text");
        EXPECT_EQ(problem.kind, Kind::NotRegular);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_FALSE(S_ISREG(st.st_mode));
    }
    // The device the link pointed to must still be there after the attempted save.
    EXPECT_TRUE(QFileInfo(QStringLiteral("/dev/null")).exists());
}

namespace {

// Runs `work` in a child process as the user nobody (root writes into any folder), or here
// when the test is not root. Its answer is the child's exit status.
int asOrdinaryUser(const std::function<int()> &work)
{
    if (::geteuid() != 0)
        return work();
    const pid_t child = ::fork();
    if (child == 0) {
        // The group is dropped before the user, since after setuid the process could no longer
        // change its group; 99 marks that failure, and _exit leaves without running exit handlers
        // copied from the parent.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(99);
        ::_exit(work());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal, not by an exit, answers 98.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

QStringList userAttributes(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    QByteArray names(4096, '\0');
    // Attribute names come back as zero-terminated strings one after another in the 4096-byte
    // buffer; on failure size is −1 and the loop does not run.
    const ssize_t size = ::listxattr(name.constData(), names.data(), size_t(names.size()));
    QStringList found;
    for (qsizetype at = 0; size > 0 && at < size; at += qstrlen(names.constData() + at) + 1) {
        const QByteArray attribute(names.constData() + at);
        if (!attribute.startsWith("user."))
            continue;
        QByteArray value(256, '\0');
        // The value goes into 256 bytes; a failing read gives a negative length, which becomes an
        // empty value.
        const ssize_t length = ::getxattr(name.constData(), attribute.constData(), value.data(), size_t(value.size()));
        found << QString::fromUtf8(attribute + '=' + value.left(std::max<ssize_t>(length, 0)));
    }
    // Sorted so the file system's listing order does not matter.
    found.sort();
    return found;
}

} // namespace

// A writable file in a folder that refuses a new file, and a file with two names: both are
// written in place, after a copy of the old content that goes once the write succeeded.
TEST_F(FileAccessTest, FilesThatCannotBeReplacedAreWrittenInPlaceAfterASafetyCopy)
{
    ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755); // reachable for the other user
    const QString folder = file("jen-cteni");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/sdileny.htm");
    put(path, "stary obsah souboru");
    const QString safety = file("kopie");
    ASSERT_TRUE(QDir().mkpath(safety));
    ::chmod(QFile::encodeName(path).constData(), 0666);
    ::chmod(QFile::encodeName(safety).constData(), 0777);
    ::chmod(QFile::encodeName(folder).constData(), 0555);
    // Mode 0555 refuses a new file in the folder while the file itself stays writable (0666) and
    // the safety folder too (0777). The work answers 0 on success, 2 for unexpected WriteInfo and
    // 10 plus the error code mod 100 on failure, which keeps the exit status below 256: EACCES,
    // 13, answers 23.
    const int answer = asOrdinaryUser([&] {
        WriteInfo info;
        const FileProblem problem = replaceFile(path, "novy", {}, safety, &info);
        if (!problem.ok())
            return 10 + problem.code % 100;
        // The reported stamp must match the file as it now stands on disk.
        return info.inPlace == WriteInfo::InPlace::FolderRefused && info.stamp == FileStamp::of(path) ? 0 : 2;
    });
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    // The folder mode was restored first, so the temporary folder can be removed whatever the
    // checks find.
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(disk(path), QByteArray("novy"));
    // An empty safety folder shows the copy was deleted after the write succeeded.
    EXPECT_TRUE(QDir(safety).entryList(QDir::Files).isEmpty());

    // Two names: both see the new content; a cancel half way puts the old content back.
    const QString second = file("druhy-nazev.htm");
    // A hard link in the test folder gives the file two names; the folder no longer refuses new
    // files, and HardLinks is the reason expected below.
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(second).constData()), 0);
    WriteInfo info;
    const QByteArray big(3 * 1024 * 1024, 'v');
    int calls = 0;
    EXPECT_EQ(replaceFile(second, big, [&](qint64, qint64) { return ++calls < 2; }, safety, &info).kind,
              Kind::Cancelled);
    // After the cancel the first name still reads the old content, so it was put back in place.
    EXPECT_EQ(disk(path), QByteArray("novy"));
    EXPECT_TRUE(QDir(safety).entryList(QDir::Files).isEmpty());
    ASSERT_TRUE(replaceFile(second, "oba nazvy", {}, safety, &info).ok());
    EXPECT_EQ(info.inPlace, WriteInfo::InPlace::HardLinks);
    EXPECT_EQ(disk(path), QByteArray("oba nazvy"));
    EXPECT_EQ(disk(second), QByteArray("oba nazvy"));
    EXPECT_TRUE(QDir(safety).entryList(QDir::Files).isEmpty());


    // A write failing half way (the file size limit, as a full disk) puts the old content back.
    struct sigaction ignore {};
    struct sigaction before {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &before);
    rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 1024 * 1024 + 17;
    setrlimit(RLIMIT_FSIZE, &small);
    // The same size limit makes this in-place write fail part way; the other name must read the
    // old content again.
    const FileProblem failed = replaceFile(second, big, {}, safety, &info);
    setrlimit(RLIMIT_FSIZE, &old);
    sigaction(SIGXFSZ, &before, nullptr);
    EXPECT_EQ(failed.code, EFBIG);
    EXPECT_EQ(disk(path), QByteArray("oba nazvy"));
    EXPECT_TRUE(QDir(safety).entryList(QDir::Files).isEmpty());
}

TEST_F(FileAccessTest, ExtendedAttributesGoWithTheNewFile)
{
    const QString path = file("stazeny.htm");
    put(path, "old");
    const QByteArray name = QFile::encodeName(path);
    // 21 and 2 are the value lengths in bytes; no terminating zero is stored.
    if (::setxattr(name.constData(), "user.xdg.origin.url", "https://example.org/a", 21, 0) != 0)
        GTEST_SKIP() << "this file system keeps no user attributes";
    ASSERT_EQ(::setxattr(name.constData(), "user.poznamka", "\xC4\x8D", 2, 0), 0);
    struct stat before {};
    ::stat(name.constData(), &before);
    ASSERT_TRUE(replaceFile(path, "new").ok());
    struct stat after {};
    ::stat(name.constData(), &after);
    // A changed inode shows the path now names a different file, so the attributes were copied
    // onto it.
    EXPECT_NE(before.st_ino, after.st_ino) << "replaced by a new file, as usual";
    EXPECT_EQ(userAttributes(path), (QStringList{QStringLiteral("user.poznamka=č"),
                                                 QStringLiteral("user.xdg.origin.url=https://example.org/a")}));
}

// The stamp is the opened file's before the first byte is read; a write or a replacement
// during the reading is noticed.
TEST_F(FileAccessTest, AChangeDuringTheReadIsNoticed)
{
    const QString path = file("cteny.htm");
    const QByteArray bytes(3 * 1024 * 1024, 'a');
    // Each row changes the file once during the read: nothing, an overwrite of the same inode with
    // one more byte, or a new file renamed over the name while the reader still holds the old one
    // open.
    const struct
    {
        const char *name;
        std::function<void()> change;
        bool noticed;
    } rows[] = {
        {"nothing", [] {}, false},
        {"written where it stands", [&] { put(path, QByteArray(3 * 1024 * 1024 + 1, 'b')); }, true},
        {"replaced under its name", [&] {
             put(path + QStringLiteral(".new"), "jiny");
             QFile::remove(path);
             QFile::rename(path + QStringLiteral(".new"), path);
         }, true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from the same 3 MiB content.
        put(path, bytes);
        const FileStamp before = FileStamp::of(path);
        bool changed = false;
        const FileBytes read = readRegularFile(path, kMaxDocumentBytes, [&](qint64 done, qint64) {
            // The change runs once, at the first progress call after some bytes were read.
            if (done > 0 && !changed) {
                changed = true;
                row.change();
            }
            return true;
        });
        ASSERT_TRUE(read.problem.ok());
        // The stamp matches the one taken before the read in every row; only changedWhileRead
        // tells the rows apart.
        EXPECT_EQ(read.stamp, before);
        EXPECT_EQ(read.changedWhileRead, row.noticed);
    }
}
