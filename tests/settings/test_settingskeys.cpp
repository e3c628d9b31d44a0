/*
 * Checks the SettingsKeys table and its typed readers, which turn stored text into numbers,
 * booleans and colours. When text is missing, malformed or outside the key's range, the readers
 * fall back to the key's default, and the stored text is left unchanged. Two tests walk
 * SettingsKeys::AllKeys directly. The others point ProgramFolder at a fresh temporary folder in
 * SetUp, write raw text with SettingsKeys::write and read it back through the typed readers.
 */
#include "settings/colornumber.h"
#include "settings/inifile.h"
#include "settings/programfolder.h"
#include "settings/settingskeys.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// SetUp runs after the fixture's QTemporaryDir exists, and TearDown clears the root, so each test
// touches only its own folder.
class SettingsKeysTest : public ::testing::Test
{
protected:
    void SetUp() override { ProgramFolder::setRoot(m_folder.path()); }
    void TearDown() override { ProgramFolder::setRoot(QString()); }
    // The ASSERT returns only from this helper; the test goes on with the failure recorded.
    void store(const SettingKey &k, const QString &value) { ASSERT_TRUE(SettingsKeys::write(k, value)); }

    QTemporaryDir m_folder;
};

} // namespace

// Each default must pass its own key's isValid, and each low bound must not exceed the high one;
// otherwise the fallback value could itself be refused.
TEST(SettingsTable, EveryDefaultIsAUsableValueOfItsKey)
{
    for (const SettingKey &k : SettingsKeys::AllKeys) {
        EXPECT_TRUE(SettingsKeys::isValid(k, QString::fromUtf8(k.defaultValue)))
            << k.section << "/" << k.key << " default " << k.defaultValue;
        EXPECT_LE(k.low, k.high) << k.key;
    }
}

// Names are compared without case, as the ini reader matches them. Each key matches itself once,
// so any duplicate pushes the count to 2 or more.
TEST(SettingsTable, KeysAreUniqueWithinTheirSection)
{
    for (const SettingKey &a : SettingsKeys::AllKeys) {
        int same = 0;
        for (const SettingKey &b : SettingsKeys::AllKeys)
            same += qstricmp(a.section, b.section) == 0 && qstricmp(a.key, b.key) == 0;
        EXPECT_EQ(same, 1) << a.section << "/" << a.key;
    }
}

TEST_F(SettingsKeysTest, MissingFileReadsTheDefaults)
{
    EXPECT_EQ(SettingsKeys::readNumber(SettingsKeys::ToolsWebWidth), 2595);
    EXPECT_EQ(SettingsKeys::readNumber(SettingsKeys::FontSize), 10);
    EXPECT_EQ(SettingsKeys::readInt(SettingsKeys::AppWindowState), 0);
    EXPECT_TRUE(SettingsKeys::readBool(SettingsKeys::ToolsWeb));
    EXPECT_EQ(SettingsKeys::readColor(SettingsKeys::FontColor), qint32(0x80000012));
}

// Non-finite, too small and out-of-range numbers read as the default, while in-range values pass
// through with their blanks trimmed. SettingsKeys::read still returns the stored text, trimmed by
// the ini reader.
TEST_F(SettingsKeysTest, ValuesOutsideTheSaneRangeReadAsTheDefault)
{
    struct Case
    {
        const SettingKey &key;
        const char *stored;
        double expected;
    };
    const Case cases[] = {
        {SettingsKeys::ToolsWebWidth, "999999", 2595},
        {SettingsKeys::ToolsWebWidth, "-120", 2595},
        {SettingsKeys::ToolsWebWidth, "nan", 2595},
        {SettingsKeys::ToolsWebWidth, "inf", 2595},
        {SettingsKeys::ToolsWebWidth, "6195", 6195},
        {SettingsKeys::ToolsWebWidth, "915", 915},
        {SettingsKeys::ToolsWebWidth, " 2715 ", 2715},
        {SettingsKeys::FontSize, "nan", 10},
        {SettingsKeys::FontSize, "inf", 10},
        {SettingsKeys::FontSize, "-inf", 10},
        {SettingsKeys::FontSize, "1e-300", 10},
        {SettingsKeys::FontSize, "100000", 10},
        {SettingsKeys::FontSize, "0", 10},
        {SettingsKeys::FontSize, "12.5", 12.5},
        {SettingsKeys::FontSize, "72", 72},
    };
    for (const Case &c : cases) {
        store(c.key, QString::fromLatin1(c.stored));
        EXPECT_EQ(SettingsKeys::readNumber(c.key), c.expected) << c.key.key << "=" << c.stored;
        EXPECT_EQ(SettingsKeys::read(c.key), QString::fromLatin1(c.stored).trimmed()) << "the file is left alone";
    }
}

// readInt gives 0 for values above 2, negative, fractional, non-numeric or eleven digits long;
// only the in-range 2 comes through.
TEST_F(SettingsKeysTest, WindowStatesOutsideZeroToTwoReadAsNormal)
{
    for (const char *stored : {"3", "-1", "2.5", "x", "99999999999"}) {
        store(SettingsKeys::EditorWindowState, QString::fromLatin1(stored));
        EXPECT_EQ(SettingsKeys::readInt(SettingsKeys::EditorWindowState), 0) << stored;
    }
    store(SettingsKeys::EditorWindowState, QStringLiteral("2"));
    EXPECT_EQ(SettingsKeys::readInt(SettingsKeys::EditorWindowState), 2);
}

// An unrecognised or empty value gives the key's default, true here, where Ini::toBool alone would
// give false.
TEST_F(SettingsKeysTest, BooleansAreWordsOrNumbersElseTheDefault)
{
    const std::pair<const char *, bool> cases[] = {
        {"False", false}, {"FALSE", false}, {"true", true}, {"0", false}, {"1", true},
        {"maybe", true}, {"", true},
    };
    for (const auto &[stored, expected] : cases) {
        store(SettingsKeys::ToolsHtml, QString::fromLatin1(stored));
        EXPECT_EQ(SettingsKeys::readBool(SettingsKeys::ToolsHtml), expected) << stored;
    }
}

// Text that is not a number reads as the key's default colour, while a number is returned as
// stored.
TEST_F(SettingsKeysTest, ColoursThatAreNotNumbersReadAsTheDefault)
{
    store(SettingsKeys::BGcolor, QStringLiteral("red"));
    EXPECT_EQ(SettingsKeys::readColor(SettingsKeys::BGcolor), qint32(0x80000005));
    store(SettingsKeys::BGcolor, QStringLiteral("255"));
    EXPECT_EQ(SettingsKeys::readColor(SettingsKeys::BGcolor), 255);
}
