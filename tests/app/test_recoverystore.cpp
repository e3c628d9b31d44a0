#include "app/recoverystore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A pid that no process has: far above the kernel's pid limit.
constexpr qint64 kEndedPid = 4'000'000'000LL;

RecoveryStore::Entry entry(const QString &id, qint64 pid, const QString &text)
{
    RecoveryStore::Entry e;
    e.id = id;
    e.pid = pid;
    e.caption = QStringLiteral("/home/eva/stránka.htm");
    e.text = text;
    e.written = QDateTime::currentDateTimeUtc();
    return e;
}

TEST(RecoveryStore, KeepsTextOfAnEndedProgramExactly)
{
    QTemporaryDir dir;
    RecoveryStore store(dir.path());
    const QString text = QStringLiteral("a\r\nŽluťoučký kůň\r\n\u2028") + QChar(0) + QStringLiteral("z");
    ASSERT_TRUE(store.save(entry(QStringLiteral("x-1"), kEndedPid, text)));
    const auto found = store.orphans();
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].id, QStringLiteral("x-1"));
    EXPECT_EQ(found[0].text, text);
    EXPECT_EQ(found[0].caption, QStringLiteral("/home/eva/stránka.htm"));
    EXPECT_FALSE(found[0].rich);
    EXPECT_EQ(QFile(dir.filePath(QStringLiteral("x-1.lrec"))).permissions()
                  & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions());
    store.remove(QStringLiteral("x-1"));
    EXPECT_TRUE(store.orphans().isEmpty());
}

TEST(RecoveryStore, LeavesFilesOfARunningProgramAndSkipsDamagedOnes)
{
    QTemporaryDir dir;
    RecoveryStore store(dir.path());
    ASSERT_TRUE(store.save(entry(QStringLiteral("mine"), QCoreApplication::applicationPid(),
                                 QStringLiteral("živý"))));
    ASSERT_TRUE(store.save(entry(QStringLiteral("old"), kEndedPid, QStringLiteral("ok"))));
    QByteArray whole = RecoveryStore::encode(entry(QStringLiteral("cut"), kEndedPid,
                                                   QStringLiteral("useknutý text")));
    for (const QByteArray &damaged : {whole.left(whole.size() / 2), QByteArray("garbage"),
                                      QByteArray()}) {
        QFile f(dir.filePath(QStringLiteral("bad%1.lrec").arg(damaged.size())));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(damaged);
    }
    const auto found = store.orphans();
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].id, QStringLiteral("old"));
}

} // namespace
