/*
 * Checks the margin helpers behind the page setup dialog: the list of offered values in the user's
 * number format, which entry a stored margin shows, and how typed text turns into margins or into
 * an error that names the field.
 */
#include "print/pagesetupfields.h"

#include <gtest/gtest.h>

namespace {

const QLocale kCzech(QLocale::Czech, QLocale::CzechRepublic);
const QSizeF kA4(8.27, 11.69);

} // namespace

TEST(PageSetupFields, ListsEightyOneMarginsInTheUsersNumberFormat)
{
    const QStringList cs = PageSetup::marginEntries(kCzech);
    // 81 entries in steps of 0.05 inch from 0 to 4: entry 20 is 20 × 0.05 = 1.00 and entry 7 is
    // 0.35.
    ASSERT_EQ(cs.size(), 81);
    EXPECT_EQ(cs.first(), QStringLiteral("0,00"));
    EXPECT_EQ(cs.at(1), QStringLiteral("0,05"));
    EXPECT_EQ(cs.at(20), QStringLiteral("1,00"));
    EXPECT_EQ(cs.last(), QStringLiteral("4,00"));
    EXPECT_EQ(PageSetup::marginEntries(QLocale::c()).at(7), QStringLiteral("0.35"));
}

TEST(PageSetupFields, ShowsTheNearestEntry)
{
    struct Row { double inches; int index; } rows[] = {
        {0, 0}, {1, 20}, {0.5, 10}, {0.024, 0}, {0.026, 1}, {3.99, 80}, {4, 80}, {9, 80}, {-1, 0},
    };
    // The nearest entry is chosen and clamped to 0–80: 0.024 / 0.05 = 0.48 gives 0, 0.026 gives
    // 0.52 and so 1, while 9 and −1 land on the ends.
    for (const Row &r : rows)
        EXPECT_EQ(PageSetup::entryIndex(r.inches), r.index) << r.inches;
    // Margins are given as left, right, top, bottom; 1.26 is shown as its nearest entry, 1,25, not
    // as stored.
    const PageSetupFields f = PageSetup::fieldsFor({0.5, 0, 1.26, 4}, kCzech);
    EXPECT_EQ(f.left, QStringLiteral("0,50"));
    EXPECT_EQ(f.right, QStringLiteral("0,00"));
    EXPECT_EQ(f.top, QStringLiteral("1,25"));
    EXPECT_EQ(f.bottom, QStringLiteral("4,00"));
}

TEST(PageSetupFields, ReadsMarginsOrSaysWhyNot)
{
    struct Row
    {
        const char *name;
        PageSetupFields fields;
        QSizeF page;
        bool ok;
        double left;
        const char *errorPart;
    } rows[] = {
        {"comma", {"0,50", "1,00", "1", "2,25"}, kA4, true, 0.5, ""},
        {"point accepted too", {"0.5", "1", "1", "1"}, kA4, true, 0.5, ""},
        {"between entries", {" 0,33 ", "1", "1", "1"}, kA4, true, 0.33, ""},
        {"zero", {"0", "0", "0", "0"}, kA4, true, 0, ""},
        {"negative", {"-0,5", "1", "1", "1"}, kA4, false, 0, "Levý okraj musí být číslo od 0,00 do 4,00"},
        {"not a number", {"1", "abc", "1", "1"}, kA4, false, 0, "Pravý okraj"},
        {"empty", {"1", "1", "", "1"}, kA4, false, 0, "Horní okraj"},
        {"huge exponent", {"1", "1", "1", "1e9"}, kA4, false, 0, "Dolní okraj"},
        {"infinity", {"inf", "1", "1", "1"}, kA4, false, 0, "Levý okraj"},
        {"above four", {"4,05", "1", "1", "1"}, kA4, false, 0, "Levý okraj"},
        {"no room across", {"4", "4", "1", "1"}, QSizeF(7.5, 10), false, 0, "nenechávají na šířku"},
        {"no room down", {"1", "1", "4", "4"}, QSizeF(8, 7.9), false, 0, "nenechávají na výšku"},
    };
    // Point and comma are both read, surrounding spaces are ignored and a value between entries
    // such as 0.33 is kept. Each failing row expects a message naming the field that holds the bad
    // value, and the two room rows compare left plus right with the page width (4 + 4 > 7.5) and
    // top plus bottom with its height (4 + 4 > 7.9).
    for (const Row &r : rows) {
        const PageSetupResult result = PageSetup::read(r.fields, r.page, kCzech);
        EXPECT_EQ(result.margins.has_value(), r.ok) << r.name;
        if (r.ok) {
            EXPECT_DOUBLE_EQ(result.margins->left, r.left) << r.name;
            EXPECT_TRUE(result.error.isEmpty()) << r.name;
        } else {
            EXPECT_TRUE(result.error.contains(QString::fromUtf8(r.errorPart)))
                << r.name << ": " << result.error.toStdString();
        }
    }
}
