/*
 * Checks the HTML that XToHtml and convertRtfToHtml produce from RTF bodies wrapped in a shared
 * header with a font table and a colour table. A table of cases pins paragraphs, alignment, lists,
 * tables, styles, fonts, colours, escaping, pictures and Unicode text to exact output strings. A
 * shared decoding table checks plain text inside one paragraph. Further tests cover the code page
 * used for hex escapes, repeated reads of HTML(), reading errors that fail the conversion, an
 * unreadable number confined to its section, and the twips-per-pixel scale for pictures.
 */
#include "rtf/rtfconversion.h"
#include "rtf/xtohtml.h"

#include "rtfdecodingcases.h"
#include "support/fakeservices.h"

#include <gtest/gtest.h>

namespace {

// Font 0 is Arial and font 1 is Symbol; the colour table starts with an empty entry, so \cf1 is
// red (255,0,0) and \cf2 is (0,128,10).
const char kHeader[] = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}"
                       "{\\f1\\fnil Symbol;}}\r\n{\\colortbl ;\\red255\\green0\\blue0;"
                       "\\red0\\green128\\blue10;}\r\n";

// Appends the closing brace of the \rtf1 group opened by the header.
QString document(const QString &body, const QString &header = QString::fromLatin1(kHeader))
{
    return header + body + QStringLiteral("}");
}

struct Case
{
    const char *name;
    QString body;
    QString html;
};

class XToHtmlCases : public ::testing::TestWithParam<Case> {};

// Each body must convert, match its HTML exactly and show no message.
TEST_P(XToHtmlCases, ConvertsAsTheTableSays)
{
    ScopedFakeServices fake;
    XToHtml converter;
    ASSERT_TRUE(converter.ConvertRTF(document(GetParam().body)));
    EXPECT_EQ(converter.HTML(), GetParam().html);
    EXPECT_TRUE(fake->messages.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, XToHtmlCases,
    ::testing::Values(
        Case{"Paragraph", "\\pard Hello\\par", "<p align=\"left\">Hello</p>"},
        Case{"AlignmentResetsAfterParagraph", "\\pard\\qc A\\par B\\par\\qr C\\par",
             "<p align=\"center\">A</p><p align=\"left\">B</p><p align=\"right\">C</p>"},
        Case{"TextBeforeBodyDropped", "junk\\pard A\\par", "<p align=\"left\">A</p>"},
        Case{"LineBreakAfterParBeginsNextParagraph", "\\pard A\\par\r\nB\\par",
             "<p align=\"left\">A</p><p align=\"left\">\nB</p>"},
        Case{"BulletList",
             "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'B7}}a\\par"
             "{\\pntext\\f1\\'B7\\tab}b\\par\\pard c\\par",
             "<UL><li>a</li><li>b</li></ul><p align=\"left\">c</p>"},
        Case{"StyleTags", "\\pard\\b b\\b0\\i i\\i0\\ul u\\ulnone\\par",
             "<p align=\"left\"><strong>b</strong><em>i</em><u>u</u></p>"},
        Case{"FontSizeHalfToEven", "\\pard\\fs24 a\\fs21 b\\fs23 c\\par",
             "<p align=\"left\"><span style=\"font-size: 12pt;\">a</span>"
             "<span style=\"font-size: 10pt;\">b</span><span style=\"font-size: 12pt;\">c</p>"
             "</span>"},
        Case{"Colours", "\\pard\\cf1 r\\cf0 x\\cf9 y\\cf2 g\\par",
             "<p align=\"left\"><font color=\"#FF0000\">r</font>xy<font color=\"#00800A\">g</p>"
             "</font>"},
        Case{"CfZeroClosesEvenWhenNothingIsOpen", "\\pard\\cf0 x\\par",
             "<p align=\"left\"></font>x</p></font>"},
        Case{"FontFace", "\\pard\\f0 a\\f1 b\\f7 c\\par",
             "<p align=\"left\"><font face=\"Arial\">a</font><font face=\"Symbol\">bc</p></font>"},
        Case{"Escaping", "\\pard <a&b> \"\xc2\xa9\xc2\xae\\par",
             "<p align=\"left\">&lt;a&amp;b&gt; &quot;&copy;&reg;</p>"},
        Case{"LeadingSpaceBecomesNbsp", "\\pard\\b  x\\par",
             "<p align=\"left\"><strong>&nbsp;x</p>"},
        Case{"PictureGoalSize", "\\pard{\\pict\\pngblip\\picwgoal1440\\pichgoal720 0011}\\par",
             "<p align=\"left\"><img src=\"\" border=\"0\" width=\"96\" height=\"48\"></p>"},
        Case{"HexEscapeInWindows1250", "\\pard \\'e8\\'9a\\par", "<p align=\"left\">čš</p>"},
        Case{"UnicodeSkipsFallback", "\\pard\\u8364\\'80x\\u269?abc\\uc0\\u382 y\\par",
             "<p align=\"left\">€xčabcžy</p>"},
        Case{"UnicodeSurrogatePair", "\\pard\\u-10179?\\u-8704?\\par", "<p align=\"left\">\U0001F600</p>"},
        Case{"TableCellsStaySeparate", "\\pard\\intbl 24 500\\cell 0\\cell\\row\\pard x\\par",
             "<table border=\"1\"><tr><td align=\"left\">24 500</td><td align=\"left\">0</td></tr></table>"
             "<p align=\"left\">x</p>"},
        Case{"TableRowsCellParagraphsAndAlignment",
             "\\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\par b\\cell\\pard\\intbl\\qr 1\\cell\\row\r\n"
             "\\trowd\\cellx1000\\cellx2000\\pard\\intbl\\cell\\pard\\intbl\\qr 2\\cell\\row\r\n\\pard c\\par",
             "<table border=\"1\"><tr><td align=\"left\">a<br>b</td><td align=\"right\">1</td></tr>"
             "<tr><td align=\"left\"></td><td align=\"right\">2</td></tr></table><p align=\"left\">c</p>"},
        Case{"NumberedListKeepsItsNumbers",
             "\\pard{\\pntext\\f0 1.\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1\\pndec{\\pntxta.}}one\\par"
             "{\\pntext\\f0 2.\\tab}two\\par\\pard c\\par",
             "<p align=\"left\">1. one</p><p align=\"left\">2. two</p><p align=\"left\">c</p>"},
        Case{"ListTextNumberKeptBulletNot",
             "\\pard{\\listtext\\pard\\plain 1.\\tab}\\ls1 first\\par"
             "\\pard{\\listtext\\pard\\plain \\u8226\\'95\\tab}\\ls2 dot\\par",
             "<p align=\"left\">1. first</p><p align=\"left\">dot</p>"},
        Case{"TabKeepsWordsApart", "\\pard a\\tab b\\par", "<p align=\"left\">a b</p>"},
        Case{"DecodedSpecialsStayMarkup", "\\pard\\'3c\\'7b\\'5c\\'7d\\'00\\par",
             "<p align=\"left\">&lt;{\\}</p>"}),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

// Each shared decoding case is a whole document whose text must come out as one left-aligned
// paragraph.
class XToHtmlDecoding : public ::testing::TestWithParam<RtfDecodingCase> {};

TEST_P(XToHtmlDecoding, DecodesTheText)
{
    ScopedFakeServices fake;
    XToHtml converter;
    ASSERT_TRUE(converter.ConvertRTF(QString::fromLatin1(GetParam().rtf)));
    EXPECT_EQ(converter.HTML(), QStringLiteral("<p align=\"left\">") + GetParam().text + QStringLiteral("</p>"));
    EXPECT_TRUE(fake->messages.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, XToHtmlDecoding, ::testing::ValuesIn(kRtfDecodingCases),
                         [](const ::testing::TestParamInfo<RtfDecodingCase> &info) {
                             return std::string(info.param.name);
                         });

// The same two hex escapes are decoded under each row's \ansicpg value.
TEST(XToHtml, HexEscapesFollowTheDocumentCodePage)
{
    const struct
    {
        const char *codePage;
        QString text;
    } rows[] = {
        {"\\ansicpg1252", QStringLiteral("è€")},
        {"\\ansicpg1251", QStringLiteral("иЂ")},
        {"\\ansicpg1250", QStringLiteral("č€")},
        {"", QStringLiteral("č€")},                 // no code page: Windows-1250
        {"\\ansicpg99999", QStringLiteral("č€")},   // unknown: Windows-1250
    };
    for (const auto &row : rows) {
        ScopedFakeServices fake;
        // This header has no colour table, only an empty font table.
        const QString header = QStringLiteral("{\\rtf1\\ansi%1{\\fonttbl}\r\n").arg(QLatin1String(row.codePage));
        XToHtml converter;
        ASSERT_TRUE(converter.ConvertRTF(document(QStringLiteral("\\pard \\'e8\\'80\\par"), header)));
        EXPECT_EQ(converter.HTML(), QStringLiteral("<p align=\"left\">") + row.text + QStringLiteral("</p>"))
            << row.codePage;
    }
}

TEST(XToHtml, HtmlReadTwiceIsTheSame)
{
    ScopedFakeServices fake;
    XToHtml converter;
    ASSERT_TRUE(converter.ConvertRTF(document(QStringLiteral("\\pard\\f0\\fs20\\cf1 x\\par"))));
    const QString first = converter.HTML();
    EXPECT_EQ(converter.HTML(), first);
    // Tags left open are closed after </p> in the reverse of their opening order: colour, then the
    // size span, then the font face.
    EXPECT_TRUE(first.endsWith(QStringLiteral("</p></font></span></font>")));
}

// Numbers too large to read and braces that do not balance fail the whole conversion with one
// message, and the output string is not written.
TEST(XToHtml, ReadingErrorsFailTheConversionAndLeaveTheTextAlone)
{
    const QString cases[] = {
        document(QStringLiteral("\\pard\\fs99999999999999 x\\par")),
        document(QStringLiteral("\\pard\\u99999999999 x\\par")),
        document(QStringLiteral("\\pard x\\par}}")),
        QStringLiteral("{\\rtf1{\\fonttbl}\\pard x\\par"),
    };
    for (const QString &rtf : cases) {
        ScopedFakeServices fake;
        QString html = QStringLiteral("unchanged");
        EXPECT_FALSE(convertRtfToHtml(rtf, &html)) << rtf.toStdString();
        EXPECT_EQ(html, QStringLiteral("unchanged"));
        ASSERT_EQ(fake->messages.size(), 1);
        EXPECT_TRUE(fake->messages[0].text.startsWith(QStringLiteral("Soubor je:  velký")));
    }
}

// A number below the 32-bit range inside one \pict shows a message, but the conversion still
// succeeds and the rest of the document is converted.
TEST(XToHtml, UnreadableSectionNumberStopsOnlyThatSection)
{
    ScopedFakeServices fake;
    QString html;
    const QString body = QStringLiteral(
        "\\pard{\\pict\\picwgoal1440\\pichgoal720 00}{\\pict\\picwgoal-2147483649\\pichgoal15 00}x\\par");
    ASSERT_TRUE(convertRtfToHtml(document(body), &html));
    EXPECT_EQ(fake->messages.size(), 1);
    // The second picture keeps the first one's goal size.
    EXPECT_EQ(html, QStringLiteral("<p align=\"left\"><img src=\"\" border=\"0\" width=\"96\" height=\"48\">"
                                   "<img src=\"\" border=\"0\" width=\"96\" height=\"48\">x</p>"));
}

TEST(XToHtml, ScreenTwipsPerPixelScaleThePicture)
{
    ScopedFakeServices fake;
    QString html;
    // The third argument is twips per pixel; at 10, the goal size of 1440 by 720 twips becomes 144
    // by 72 pixels.
    ASSERT_TRUE(convertRtfToHtml(document(QStringLiteral("\\pard{\\pict\\picwgoal1440\\pichgoal720 0}\\par")),
                                 &html, 1440.0 / 144.0));
    EXPECT_TRUE(html.contains(QStringLiteral("width=\"144\" height=\"72\""))) << html.toStdString();
}

} // namespace
