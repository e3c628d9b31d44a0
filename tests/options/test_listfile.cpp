/*
 * Checks that list files are written and read as Windows-1250 text with CR LF line ends, that the
 * options code stores its fields in settings, and how it words its missing-file messages. The
 * write tests check both the result that ListFile::write returns (an ok flag and a refusal text)
 * and the exact bytes on disk, which are read through bytesOf.
 */
#include "settings/inifile.h"
#include "settings/programfolder.h"
#include "settings/settingskeys.h"
#include "options/listfile.h"
#include "options/optionsfields.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Returns the whole file, or an empty array when it cannot be opened, so a missing file simply
// fails the byte comparison.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(ListFile, WritesWindows1250WithCrLf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("HTML.TXT"));
    // The bullet • is written as the single byte 0x95, and every line ends in CR LF, the last one
    // included; read() then gives back both strings with their leading and trailing spaces.
    const auto result = ListFile::write(path, {QStringLiteral("TABLE•Tabulka"), QStringLiteral(" - WIDTH• ")});
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(bytesOf(path), QByteArray("TABLE\x95Tabulka\r\n - WIDTH\x95 \r\n"));
    EXPECT_EQ(ListFile::read(path), (QStringList{QStringLiteral("TABLE•Tabulka"), QStringLiteral(" - WIDTH• ")}));
}

TEST(ListFile, RefusesALineTheCodePageCannotHold)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("http.txt"));
    ASSERT_TRUE(ListFile::write(path, {QStringLiteral("http://a.example/")}).ok);
    // The second line cannot be encoded, so the whole write is refused before anything reaches the
    // disk. Lines are counted from 1, hence "Řádek 2" in the refusal.
    const auto result = ListFile::write(path, {QStringLiteral("ok"), QStringLiteral("http://例え.jp/")});
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.refusal.contains(QStringLiteral("Řádek 2")));
    // The old file stays as it was.
    EXPECT_EQ(bytesOf(path), QByteArray("http://a.example/\r\n"));
}

TEST(ListFile, AFailedWriteIsToldWithTheFilesName)
{
    QTemporaryDir dir;
    // A plain file named seznamy makes the parent of HTML.TXT a file, so the write below cannot
    // succeed.
    QFile blocker(dir.filePath(QStringLiteral("seznamy")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    const QString path = dir.filePath(QStringLiteral("seznamy/HTML.TXT"));
    const auto result = ListFile::write(path, {QStringLiteral("x")});
    EXPECT_FALSE(result.ok);
    // The refusal must begin with the full path in Czech quotes; when it does not, the streamed
    // text shows the whole refusal.
    EXPECT_TRUE(result.refusal.startsWith(QStringLiteral("Soubor „%1“ nelze uložit: ").arg(path)))
        << result.refusal.toStdString();
}

TEST(ListFile, WithoutAPathNothingIsWritten)
{
    // An empty path fails with an empty refusal, unlike the failures above, which always carry a
    // message.
    const auto result = ListFile::write(QString(), {QStringLiteral("x")});
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.refusal.isEmpty());
}

TEST(Options, WritesInTheWindowsOrderAndSkipsEmptyFields)
{
    QTemporaryDir dir;
    ProgramFolder::setRoot(dir.path());
    SettingsKeys::write(SettingsKeys::Name2, QStringLiteral("Stará"));
    OptionsFields f;
    f.fontName = QStringLiteral("Courier New");
    f.fontSize = QStringLiteral("12");
    f.skipIntro = true;
    f.authors[0] = QStringLiteral("Jan Novák");
    Options::writeSettings(f);
    EXPECT_EQ(SettingsKeys::read(SettingsKeys::FontName), QStringLiteral("Courier New"));
    EXPECT_EQ(SettingsKeys::read(SettingsKeys::FontSize), QStringLiteral("12"));
    EXPECT_EQ(SettingsKeys::read(SettingsKeys::FontColor), QStringLiteral("-2147483630"));
    EXPECT_EQ(SettingsKeys::read(SettingsKeys::BGcolor), QStringLiteral("-2147483643"));
    EXPECT_EQ(SettingsKeys::read(SettingsKeys::Intro), QStringLiteral("1"));
    EXPECT_EQ(SettingsKeys::read(SettingsKeys::Name1), QStringLiteral("Jan Novák"));
    EXPECT_EQ(SettingsKeys::read(SettingsKeys::Name2), QStringLiteral("Stará"));
    EXPECT_EQ(SettingsKeys::read(SettingsKeys::Copyright), QStringLiteral("©"));
    // A false flag is written as "0" rather than skipped, unlike an empty text field.
    f.skipIntro = false;
    Options::writeSettings(f);
    EXPECT_EQ(SettingsKeys::read(SettingsKeys::Intro), QStringLiteral("0"));
    ProgramFolder::setRoot(QString());
}

TEST(Options, MissingFileMessages)
{
    EXPECT_EQ(Options::missingDataMessage(QStringLiteral("JAVASCRIPT")),
              QStringLiteral("Standard nelze upravovat, soubor neexistuje!: \\data\\JAVASCRIPT.txt"));
    EXPECT_EQ(Options::missingHistoryMessage(QStringLiteral("ftp")),
              QStringLiteral("Data nelze upravovat, soubor neexistuje!: \\ftp.txt"));
}
