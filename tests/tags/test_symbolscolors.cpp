// The references of the symbols chart and the pictures of the colour picker.
#include "tags/colorpicker.h"
#include "tags/htmlsymbols.h"

#include <gtest/gtest.h>

namespace {

// Converts UTF-8 literals such as "č" and "€" for comparison with the chart's captions.
QString q(const char *s) { return QString::fromUtf8(s); }

TEST(HtmlSymbols, ReferencesCarryTheUnicodeNumber)
{
    // A code above 127 is not its own Unicode number. The reference carries the caption's number
    // behind "&#0", so 232 gives "č" and "&#0" + "269". Small numbers are padded to three digits,
    // so 65 gives "&#065;".
    const struct
    {
        int code;
        const char *caption;
        const char *reference;
    } rows[] = {
        {65, "A", "&#065;"},  {38, "&", "&#038;"},       {33, "!", "&#033;"},      {232, "č", "&#0269;"},
        {128, "€", "&#08364;"}, {233, "é", "&#0233;"}, {138, "Š", "&#0352;"},    {255, "˙", "&#0729;"},
        {160, "\u00a0", "&#0160;"},
    };
    for (const auto &r : rows) {
        EXPECT_EQ(HtmlSymbols::caption(r.code), q(r.caption)) << r.code;
        EXPECT_EQ(HtmlSymbols::reference(r.code), q(r.reference)) << r.code;
        // referenceOf runs from the caption back to the same reference, so both directions are
        // checked for every row.
        EXPECT_EQ(HtmlSymbols::referenceOf(q(r.caption)), q(r.reference)) << r.code;
    }
}

TEST(HtmlSymbols, UndefinedCodesHaveNoCaptionAndNoReference)
{
    int undefined = 0;
    // Counts the undefined codes over the whole range kFirst..kLast.
    for (int code = HtmlSymbols::kFirst; code <= HtmlSymbols::kLast; ++code) {
        if (!HtmlSymbols::defined(code)) {
            ++undefined;
            EXPECT_TRUE(HtmlSymbols::caption(code).isEmpty());
            EXPECT_TRUE(HtmlSymbols::reference(code).isEmpty());
        }
    }
    // Exactly five codes in the range are undefined, and the next loop names them.
    EXPECT_EQ(undefined, 5);
    for (int code : {129, 131, 136, 144, 152})
        EXPECT_FALSE(HtmlSymbols::defined(code)) << code;
    // Only a single character that is one of the chart's captions has a reference. Two characters,
    // or a character not in the chart, give an empty string.
    EXPECT_TRUE(HtmlSymbols::referenceOf(q("ab")).isEmpty());
    EXPECT_TRUE(HtmlSymbols::referenceOf(q("\u4e00")).isEmpty());
}

TEST(HtmlSymbols, Grid)
{
    // The chart runs 21 codes to a row from 33. Code 243 gives (243 − 33) / 21 = 10 for the row
    // and 210 % 21 = 0 for the column. Code 255 gives 222 % 21 = 12.
    EXPECT_EQ(HtmlSymbols::column(33), 0);
    EXPECT_EQ(HtmlSymbols::row(53), 0);
    EXPECT_EQ(HtmlSymbols::column(53), 20);
    EXPECT_EQ(HtmlSymbols::row(54), 1);
    EXPECT_EQ(HtmlSymbols::row(243), 10);
    EXPECT_EQ(HtmlSymbols::column(243), 0);
    EXPECT_EQ(HtmlSymbols::column(255), 12);
}

TEST(ColorPicker, PaletteCells)
{
    const struct
    {
        int row, column;
        const char *html;
    } rows[] = {{0, 0, "#000000"},  {0, 1, "#000033"},  {0, 5, "#0000FF"},  {0, 6, "#0033FF"},
                {0, 7, "#0033CC"},  {0, 11, "#003300"}, {2, 7, "#00FFCC"},  {17, 0, "#FFCC00"},
                {17, 5, "#FFCCFF"}, {17, 6, "#FFFFFF"}, {17, 11, "#FFFF00"}};
    // The palette has 18 rows of 12 cells, 16 pixels each, plus one closing line: 12 × 16 + 1 =
    // 193 wide and 18 × 16 + 1 = 289 high.
    const QImage image = ColorPicker::paletteImage();
    EXPECT_EQ(image.size(), QSize(193, 289));
    for (const auto &r : rows) {
        // paletteColor and a sample from the picture must agree for each listed cell.
        EXPECT_EQ(ColorPicker::html(ColorPicker::paletteColor(r.row, r.column)), q(r.html));
        // The middle of the cell in the picture.
        EXPECT_EQ(ColorPicker::html(ColorPicker::colorAt(image, r.column * 16 + 8, r.row * 16 + 8)), q(r.html));
    }
    // The lines between the cells are white; outside the picture counts as black.
    EXPECT_EQ(ColorPicker::html(ColorPicker::colorAt(image, 16, 5)), q("#FFFFFF"));
    // x = 500 lies past the 193-pixel width.
    EXPECT_EQ(ColorPicker::html(ColorPicker::colorAt(image, 500, 5)), q("#000000"));
}

TEST(ColorPicker, StandardColoursAndSpectrum)
{
    const QImage standard = ColorPicker::standardImage();
    // The standard colours use 14-pixel cells, 8 across and 2 down (112 × 28). Each sample is
    // taken 7 pixels into its cell.
    EXPECT_EQ(standard.size(), QSize(112, 28));
    EXPECT_EQ(ColorPicker::html(ColorPicker::colorAt(standard, 7 + 14, 7)), q("#000080"));
    EXPECT_EQ(ColorPicker::html(ColorPicker::colorAt(standard, 7 + 14 * 4, 7 + 14)), q("#FF0000"));
    const QImage spectrum = ColorPicker::spectrumImage();
    EXPECT_EQ(spectrum.size(), QSize(143, 74));
    // On the spectrum, the left edge at mid height is red, the top at x = 70 is white and the
    // bottom is black.
    EXPECT_EQ(ColorPicker::html(ColorPicker::colorAt(spectrum, 0, 37)), q("#FF0000"));
    EXPECT_EQ(ColorPicker::html(ColorPicker::colorAt(spectrum, 70, 0)), q("#FFFFFF"));
    EXPECT_EQ(ColorPicker::html(ColorPicker::colorAt(spectrum, 70, 73)), q("#000000"));
}

TEST(ColorPicker, RgbLists)
{
    EXPECT_EQ(ColorPicker::html(ColorPicker::rgbColors(q("255"), q("128"), q("0"))), q("#FF8000"));
    // Values are clamped to 0..255, and text that is not a number counts as 0: 300 gives FF, while
    // −4 and "x" give 00.
    EXPECT_EQ(ColorPicker::html(ColorPicker::rgbColors(q("300"), q("-4"), q("x"))), q("#FF0000"));
    // cellStart rounds down to a multiple of the cell size, so 37 with 16 gives 32. A negative
    // position gives 0.
    EXPECT_EQ(ColorPicker::cellStart(37, 16), 32);
    EXPECT_EQ(ColorPicker::cellStart(-3, 16), 0);
}

} // namespace
