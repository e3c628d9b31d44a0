/*
 * Checks the Ini read and write functions against a real file, then the boolean conversion and the
 * SettingsKeys layer built on them. A fixture gives each test its own temporary folder and two
 * helpers: one plants raw bytes on disk, the other reads them back. The expectations can therefore
 * compare exact bytes, including line ends and encoding. Reads are driven by a table of small
 * files, with "DEF" as the default. The write tests check which lines are replaced, appended or
 * kept, and that a refused write leaves the file as it was.
 */
#include "settings/inifile.h"
#include "settings/programfolder.h"
#include "settings/settingskeys.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// gtest builds a new fixture for every test, so each test gets a fresh QTemporaryDir and starts
// without the ini file; the folder is removed when the fixture is destroyed.
class IniFileTest : public ::testing::Test
{
protected:
    // Every helper and every Ini call in these tests uses this one file; the SettingsKeys test
    // expects the program to build the same path once the program folder root is set to m_dir.
    QString path() const { return m_dir.filePath(QStringLiteral("Lantix.ini")); }

    // Replaces the whole file with the bytes exactly as given, with no text conversion, so a test
    // can plant any encoding or line ending. ASSERT_TRUE in a void helper returns only from the
    // helper, so the calling test goes on after a failed open with the failure recorded.
    void put(const QByteArray &bytes) const
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Gives an empty array both for a missing or unreadable file and for an empty one; the tests
    // do not need to tell these apart.
    QByteArray disk() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
};

// One read scenario: the bytes put on disk, the section and key asked for, and the text the read
// must return.
struct ReadCase
{
    const char *name;
    const char *file; // nullptr: no file
    const char *section;
    const char *key;
    // Written as UTF-8 source text and compared after QString::fromUtf8, so the non-ASCII rows
    // expect decoded characters, not the file's bytes.
    const char *expected;
};

// "DEF" as expected means the default came back, while the empty-value row shows that a key
// present with nothing after = beats the default. The encoding rows show that bytes are read as
// Windows-1250 unless the file starts with the UTF-8 byte order mark, so UTF-8 without the mark
// comes back as different characters.
const ReadCase kReadCases[] = {
    {"missing file gives default", nullptr, "Main", "Intro", "DEF"},
    {"missing section gives default", "[Other]\r\nIntro=1\r\n", "Main", "Intro", "DEF"},
    {"missing key gives default", "[Main]\r\nOutro=1\r\n", "Main", "Intro", "DEF"},
    {"section and key in any case", "[mAIN]\r\nINTRO=1\r\n", "Main", "intro", "1"},
    {"blanks around names and value are dropped", "  [ Main ]  \r\n  Intro \t=  a b \t \r\n", "Main", "Intro", "a b"},
    {"empty value is no default", "[Main]\r\nIntro=\r\n", "Main", "Intro", ""},
    {"double quotes are removed", "[Main]\r\nIntro=\"  a b  \"\r\n", "Main", "Intro", "  a b  "},
    {"single quotes are removed", "[Main]\r\nIntro='x'\r\n", "Main", "Intro", "x"},
    {"unmatched quote stays", "[Main]\r\nIntro=\"x\r\n", "Main", "Intro", "\"x"},
    {"lone quote stays", "[Main]\r\nIntro=\"\r\n", "Main", "Intro", "\""},
    {"only the first = splits", "[Main]\r\nIntro=a=b\r\n", "Main", "Intro", "a=b"},
    {"LF line ends", "[A]\nk=1\n[Main]\nIntro=2\n", "Main", "Intro", "2"},
    {"lone CR line ends", "[A]\rk=1\r[Main]\rIntro=2", "Main", "Intro", "2"},
    {"last line without a break", "[Main]\r\nIntro=3", "Main", "Intro", "3"},
    {"comment line is no key", "[Main]\r\n;Intro=1\r\n", "Main", "Intro", "DEF"},
    {"line without = is no key", "[Main]\r\nIntro\r\n", "Main", "Intro", "DEF"},
    {"key before any section is not in one", "Intro=1\r\n[Main]\r\n", "Main", "Intro", "DEF"},
    {"key of the next section is not found", "[Main]\r\n[Other]\r\nIntro=1\r\n", "Main", "Intro", "DEF"},
    {"first of two keys wins", "[Main]\r\nIntro=1\r\nintro=2\r\n", "Main", "Intro", "1"},
    {"Windows-1250 bytes", "[User]\r\nName1=\xD8\x65\x9A\xEDk \xE8\r\n", "User", "Name1", "Řešík č"},
    {"UTF-8 with BOM", "\xEF\xBB\xBF[User]\r\nName1=\xC5\x98\x65\xC5\xA1\r\n", "User", "Name1", "Řeš"},
    {"UTF-8 without BOM reads as Windows-1250", "[User]\r\nName1=\xC4\x8D\r\n", "User", "Name1", "ÄŤ"},
    {"unclosed section header is ignored", "[Main\r\nIntro=1\r\n", "Main", "Intro", "DEF"},
};

} // namespace

// All rows share one test, so SCOPED_TRACE puts the row's name on any failure raised inside the
// loop body.
TEST_F(IniFileTest, ReadTable)
{
    for (const ReadCase &c : kReadCases) {
        SCOPED_TRACE(c.name);
        // Removing the file first turns the nullptr row into a real missing file instead of
        // whatever the previous row left behind.
        QFile::remove(path());
        if (c.file)
            put(QByteArray(c.file));
        const QString got = Ini::read(path(), QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                                      QStringLiteral("DEF"));
        EXPECT_EQ(got, QString::fromUtf8(c.expected));
    }
}

// A 300-character value reads as its first 255 characters. A 300-character default is cut the same
// way when the file is missing. A 4 MiB value on a last line with no break still yields 255
// characters, without the read failing.
TEST_F(IniFileTest, LongValuesAreCutTo255)
{
    const QByteArray value(300, 'x');
    put("[Main]\r\nIntro=" + value + "\r\n");
    EXPECT_EQ(Ini::read(path(), "Main", "Intro", "0"), QString(255, QLatin1Char('x')));

    // A default longer than the buffer is cut too.
    QFile::remove(path());
    EXPECT_EQ(Ini::read(path(), "Main", "Intro", QString(300, QLatin1Char('d'))).size(), 255);

    // A huge line is no problem either.
    put("[Main]\r\nIntro=" + QByteArray(4 * 1024 * 1024, 'y'));
    EXPECT_EQ(Ini::read(path(), "Main", "Intro", "0"), QString(255, QLatin1Char('y')));
}

// Writing to a missing file creates it with the section header and the key. Every line ends in
// CRLF, and text is stored as Windows-1250 bytes. Reading back with other letter case returns the
// original text, which shows the round trip keeps every character.
TEST_F(IniFileTest, WriteCreatesFileWithCp1250AndCrLf)
{
    ASSERT_TRUE(Ini::write(path(), "User", "Name1", QStringLiteral("Příliš žluťoučký")));
    ASSERT_TRUE(Ini::write(path(), "User", "Copyright", QStringLiteral("©")));
    EXPECT_EQ(disk(), QByteArray("[User]\r\nName1=P\xF8\xED\x6C\x69\x9A \x9Elu\x9Do\x75\xE8\x6B\xFD\r\n"
                                 "Copyright=\xA9\r\n"));
    EXPECT_EQ(Ini::read(path(), "user", "NAME1", ""), QStringLiteral("Příliš žluťoučký"));
}

// The planted file uses LF endings and holds comments, blank lines and a line with no =. After
// four writes every one of those lines is still there, but the whole file now ends its lines in
// CRLF. An existing key is rewritten without the blanks around =. A new key goes after the
// section's last non-blank line, before the blank line that separates sections.
TEST_F(IniFileTest, WriteKeepsEveryOtherLine)
{
    put("; comment\n"
        "\n"
        "[Main]\n"
        "Intro = 0\n"
        "junk line\n"
        "\n"
        "[Editor]\n"
        "FontName=Arial\n"
        "  ; indented comment\n"
        "\n"
        "[User]\n"
        "Name1=\xE8\n");

    ASSERT_TRUE(Ini::write(path(), "main", "INTRO", "1"));         // replaced, file's spelling kept
    ASSERT_TRUE(Ini::write(path(), "Editor", "FontSize", "12"));   // after the section's last line
    ASSERT_TRUE(Ini::write(path(), "Application", "ToolsMain", "False")); // new section at the end
    ASSERT_TRUE(Ini::write(path(), "User", "Name2", "b"));          // section ending the file

    EXPECT_EQ(disk(), QByteArray("; comment\r\n"
                                 "\r\n"
                                 "[Main]\r\n"
                                 "Intro=1\r\n"
                                 "junk line\r\n"
                                 "\r\n"
                                 "[Editor]\r\n"
                                 "FontName=Arial\r\n"
                                 "  ; indented comment\r\n"
                                 "FontSize=12\r\n"
                                 "\r\n"
                                 "[User]\r\n"
                                 "Name1=\xE8\r\n"
                                 "Name2=b\r\n"
                                 "[Application]\r\n"
                                 "ToolsMain=False\r\n"));
}

// A second write to the same key replaces its line instead of adding another, so the file holds
// one line with the newer value.
TEST_F(IniFileTest, LastWriteWins)
{
    ASSERT_TRUE(Ini::write(path(), "Editor", "WindowState", "2"));
    ASSERT_TRUE(Ini::write(path(), "Editor", "WindowState", "0"));
    EXPECT_EQ(disk(), QByteArray("[Editor]\r\nWindowState=0\r\n"));
    EXPECT_EQ(Ini::read(path(), "Editor", "WindowState", "x"), QStringLiteral("0"));
}

// If a value has characters Windows-1250 cannot hold, the whole file is rewritten as UTF-8 with a
// byte order mark. The older lines are re-encoded too, so the existing name keeps its character
// and the new path is stored intact. Both then read back as written.
TEST_F(IniFileTest, ValueOutsideCp1250TurnsFileUtf8InsteadOfLosingIt)
{
    put("[User]\r\nName1=\xE8\r\n");
    const QString folder = QStringLiteral("/home/Иван/€");
    ASSERT_TRUE(Ini::write(path(), "Application", "FileDirPath", folder));
    EXPECT_EQ(disk(), "\xEF\xBB\xBF[User]\r\nName1=\xC4\x8D\r\n[Application]\r\nFileDirPath=" + folder.toUtf8() + "\r\n");
    EXPECT_EQ(Ini::read(path(), "Application", "FileDirPath", ""), folder);
    EXPECT_EQ(Ini::read(path(), "User", "Name1", ""), QStringLiteral("č"));
    // It stays UTF-8 from now on.
    ASSERT_TRUE(Ini::write(path(), "User", "Name2", QStringLiteral("š")));
    // This later value would fit Windows-1250, yet it is stored as UTF-8, because the file now
    // starts with the byte order mark.
    EXPECT_TRUE(disk().contains("Name1=\xC4\x8D\r\nName2=\xC5\xA1\r\n"));
}

// Each refused write returns false and leaves the bytes on disk unchanged.
TEST_F(IniFileTest, FailedWritesLeaveTheFileAlone)
{
    const QByteArray before("[Main]\r\nIntro=0\r\n");
    put(before);

    // A line break would let a value open a section of its own.
    EXPECT_FALSE(Ini::write(path(), "Main", "Intro", "1\r\n[Evil]\r\nx=1"));
    // An = in a key could not be read back under that name, because reading splits at the first =.
    EXPECT_FALSE(Ini::write(path(), "Main", "In=tro", "1"));
    EXPECT_FALSE(Ini::write(path(), "", "Intro", "1"));
    EXPECT_FALSE(Ini::write(path(), "Main", "", "1"));
    EXPECT_EQ(disk(), before);

    // Read-only file (the owner's write bit, so that this holds for root as well).
    ASSERT_TRUE(QFile::setPermissions(path(), QFile::ReadOwner | QFile::ReadGroup));
    EXPECT_FALSE(Ini::write(path(), "Main", "Intro", "1"));
    EXPECT_EQ(disk(), before);
    QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);

    // A folder that cannot exist: its parent is a file.
    EXPECT_FALSE(Ini::write(path() + QStringLiteral("/sub.ini"), "Main", "Intro", "1"));
    // The path is a folder.
    EXPECT_FALSE(Ini::write(m_dir.path(), "Main", "Intro", "1"));
    // A read whose path is a folder falls back to the default, as a missing file does.
    EXPECT_EQ(Ini::read(m_dir.path(), "Main", "Intro", "d"), QStringLiteral("d"));
}

// The explicit length keeps the embedded NUL bytes in the array. Control bytes, NUL and high bytes
// inside a value come back as characters instead of cutting the value short.
TEST_F(IniFileTest, BinaryGarbageReadsWithoutHarm)
{
    put(QByteArray("[Main]\r\nIntro=\x01\x00\x81\r\n[\x00]\r\n\xFF=\x00", 26));
    EXPECT_EQ(Ini::read(path(), "Main", "Intro", "d"), QString::fromLatin1("\x01", 1) + QChar(0) + QChar(0x81));

    // Every byte value in every position: reads answer, a write keeps the other bytes.
    QByteArray junk;
    // Because 7919 is odd, i * 7919 modulo 256 takes every byte value once in each run of 256
    // indices, and adding i / 256 shifts the pattern from one run to the next.
    for (int i = 0; i < 4096; ++i)
        junk.append(char((i * 7919 + i / 256) & 0xFF));
    put(junk);
    // The result is ignored; the call only has to return on arbitrary bytes.
    Ini::read(path(), "Main", "Intro", "d");
    ASSERT_TRUE(Ini::write(path(), "Main", "Intro", "1"));
    EXPECT_EQ(Ini::read(path(), "Main", "Intro", "d"), QStringLiteral("1"));
}

// True and False are accepted in any case and with blanks around them. Any finite number also
// counts: zero in any spelling gives false, any other value gives true. Everything else sets ok to
// false and returns false.
TEST(IniBool, Conversion)
{
    struct Case
    {
        const char *text;
        bool ok;
        bool value;
    };
    const Case cases[] = {
        {"True", true, true},   {"true", true, true},  {"TRUE", true, true},   {" tRuE ", true, true},
        {"False", true, false}, {"FALSE", true, false}, {"false", true, false},
        {"0", true, false},     {"-0", true, false},   {"0.0", true, false},   {"0e5", true, false},
        {"1", true, true},      {"-1", true, true},    {"2", true, true},      {"0.5", true, true},
        {"1e3", true, true},    {"+7", true, true},    {".5", true, true},
        {"", false, false},     {"yes", false, false}, {"Truee", false, false}, {"1x", false, false},
        {"nan", false, false},  {"inf", false, false}, {"\u0661", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // ok starts opposite to the expected flag, which proves toBool writes it in every case,
        // success or not.
        bool ok = !c.ok;
        EXPECT_EQ(Ini::toBool(QString::fromUtf8(c.text), &ok), c.value);
        EXPECT_EQ(ok, c.ok);
    }
}

// Pointing ProgramFolder at the temporary folder makes SettingsKeys use this fixture's file; with
// no file yet, every read gives the table's default. Writing one window state leaves the other at
// its default. The root is cleared at the end so later tests do not see this folder.
TEST_F(IniFileTest, SettingsKeysReadDefaultsAndWrite)
{
    ProgramFolder::setRoot(m_dir.path());
    EXPECT_EQ(SettingsKeys::path(), path());
    EXPECT_EQ(SettingsKeys::read(SettingsKeys::FontName), QStringLiteral("Arial"));
    EXPECT_EQ(SettingsKeys::read(SettingsKeys::FontColor), QStringLiteral("-2147483630"));
    EXPECT_EQ(SettingsKeys::read(SettingsKeys::BGcolor), QStringLiteral("-2147483643"));
    EXPECT_EQ(SettingsKeys::read(SettingsKeys::ToolsWebWidth), QStringLiteral("2595"));
    EXPECT_EQ(SettingsKeys::read(SettingsKeys::FileDirPath), QStringLiteral("C:\\"));
    EXPECT_EQ(SettingsKeys::read(SettingsKeys::Copyright), QStringLiteral("©"));
    EXPECT_EQ(SettingsKeys::read(SettingsKeys::AuthorNames[4]), QStringLiteral("no name"));

    ASSERT_TRUE(SettingsKeys::write(SettingsKeys::EditorWindowState, QStringLiteral("2")));
    EXPECT_EQ(SettingsKeys::read(SettingsKeys::EditorWindowState), QStringLiteral("2"));
    EXPECT_EQ(SettingsKeys::read(SettingsKeys::AppWindowState), QStringLiteral("0"));
    ProgramFolder::setRoot(QString());
}
