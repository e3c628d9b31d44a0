/*
 * Checks MailtoLink::forBody, which builds a mailto address with an empty subject and the text as
 * its percent-encoded body, and cuts the text when the address would pass a length limit. Each row
 * compares the exact address, then sends it through QUrl to show that it parses unchanged and
 * decodes back to the text. The shortened flag and charactersUsed report how much of the text got
 * in.
 */
#include "editor/mailtolink.h"

#include <QUrl>
#include <gtest/gtest.h>

TEST(MailtoLink, EncodesTheBodyAsRfc6068Asks)
{
    // Only letters, digits and - . _ ~ stay as they are. Any line break, whether CR LF, lone CR or
    // lone LF, becomes %0D%0A, and other characters become their UTF-8 bytes, e.g. the space is
    // %20.
    struct Row { const char *text; const char *body; } rows[] = {
        {"a\r\nb", "a%0D%0Ab"},
        {"a\nb\rc", "a%0D%0Ab%0D%0Ac"},
        {"x&y?z#w%v+u", "x%26y%3Fz%23w%25v%2Bu"},
        {"two words", "two%20words"},
        {"<A HREF=\"x.htm\">", "%3CA%20HREF%3D%22x.htm%22%3E"},
        {"žluťoučký", "%C5%BElu%C5%A5ou%C4%8Dk%C3%BD"},
        {"€ 😀", "%E2%82%AC%20%F0%9F%98%80"},
        {"safe-._~09AZaz", "safe-._~09AZaz"},
        {"", ""},
    };
    for (const Row &r : rows) {
        const MailtoLink link = MailtoLink::forBody(QString::fromUtf8(r.text));
        EXPECT_EQ(link.address, QStringLiteral("mailto:?subject=&body=") + QLatin1String(r.body)) << r.text;
        EXPECT_FALSE(link.shortened);
        // The desktop gets the address through QUrl: it must come out unchanged.
        EXPECT_EQ(QUrl(link.address, QUrl::TolerantMode).toString(QUrl::FullyEncoded), link.address) << r.text;
        // The expected decoded query normalizes the source breaks the same way: CR LF and lone CR
        // first become LF, then every LF becomes CR LF.
        EXPECT_EQ(QUrl(link.address).query(QUrl::FullyDecoded),
                  QStringLiteral("subject=&body=") + QString::fromUtf8(r.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n')).replace(QLatin1Char('\n'), QStringLiteral("\r\n"))) << r.text;
    }
}

TEST(MailtoLink, CutsALongTextAtACharacterBoundary)
{
    const int prefix = int(qstrlen(MailtoLink::kPrefix));
    struct Row
    {
        const char *name;
        QString text;
        int max;
        int expectedLength;
        qsizetype used;
    } rows[] = {
        {"fits exactly", QString(10, QLatin1Char('a')), prefix + 10, prefix + 10, 10},
        {"one over", QString(11, QLatin1Char('a')), prefix + 10, prefix + 10, 10},
        // "č" is 6 characters encoded; 5 left is not enough for it.
        {"no half of an encoded letter", QStringLiteral("ab") + QString::fromUtf8("č"), prefix + 7, prefix + 2, 2},
        // An emoji is two UTF-16 units and 12 encoded characters: all or nothing.
        {"no half of a surrogate pair", QStringLiteral("a") + QString::fromUtf8("😀"), prefix + 12, prefix + 1, 1},
        // CR LF is one break: never a lone %0D.
        {"no half of a line break", QStringLiteral("a\r\nb"), prefix + 4, prefix + 1, 1},
        // An accent that follows its letter goes with it.
        {"letter with combining accent", QStringLiteral("ae\u0301"), prefix + 6, prefix + 1, 1},
    };
    for (const Row &r : rows) {
        const MailtoLink link = MailtoLink::forBody(r.text, r.max);
        EXPECT_EQ(link.address.size(), r.expectedLength) << r.name;
        EXPECT_LE(link.address.size(), r.max) << r.name;
        // shortened is true exactly when fewer UTF-16 units were used than the text has, so only
        // the row that fits exactly is not shortened.
        EXPECT_EQ(link.shortened, r.text.size() != r.used) << r.name;
        EXPECT_EQ(link.charactersUsed, r.used) << r.name;
        EXPECT_TRUE(QUrl(link.address).isValid()) << r.name;
    }
}

TEST(MailtoLink, KeepsALargeDocumentUnderTheLimit)
{
    const QString text = QString::fromUtf8("Příliš žluťoučký kůň úpěl ďábelské ódy.\r\n").repeated(500);
    const MailtoLink link = MailtoLink::forBody(text);
    EXPECT_TRUE(link.shortened);
    EXPECT_LE(link.address.size(), MailtoLink::kMaxLength);
    // The cut must stop within 20 characters of the limit, not well short of it.
    EXPECT_GT(link.address.size(), MailtoLink::kMaxLength - 20);
    // mid(14) skips "subject=&body=", so the decoded body must be a start of the text: the cut
    // keeps whole characters.
    EXPECT_TRUE(text.startsWith(QUrl(link.address).query(QUrl::FullyDecoded).mid(14)));
}
