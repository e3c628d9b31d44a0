/*
 * Checks the single-byte code page in both directions: Czech text comes back unchanged at one byte
 * per character, all 256 byte values survive decode then encode, and characters it cannot hold set
 * the lossy flag.
 */
#include "platform/cp1250.h"

#include <gtest/gtest.h>

TEST(Cp1250, CzechLettersRoundTrip)
{
    const QString czech = QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy ©");
    bool lossy = true;
    const QByteArray bytes = Cp1250::encode(czech, &lossy);
    EXPECT_FALSE(lossy);
    EXPECT_EQ(bytes.size(), czech.size());
    EXPECT_EQ(Cp1250::decode(bytes), czech);
    EXPECT_EQ(static_cast<unsigned char>(Cp1250::encode(QStringLiteral("č")).at(0)), 0xE8);
}

TEST(Cp1250, EveryByteDecodesAndEncodesBack)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    EXPECT_EQ(Cp1250::encode(Cp1250::decode(all)), all);
}

TEST(Cp1250, UnrepresentableIsReported)
{
    bool lossy = false;
    // The Cyrillic letter becomes '?', and lossy, preset to false, must end true.
    EXPECT_EQ(Cp1250::encode(QStringLiteral("a€ж"), &lossy), QByteArray("a\x80?"));
    EXPECT_TRUE(lossy);
}
