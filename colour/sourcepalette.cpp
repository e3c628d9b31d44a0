/*
 * Builds one foreground colour per token kind for a given background. Each token in the table
 * keeps a fixed hue and saturation, and only its lightness is searched until the WCAG contrast
 * with the background reaches 4.5:1. The constructor fills the array once, and contrast() drives
 * both that search and the choice between going light or dark.
 */
#include "colour/sourcepalette.h"

#include <cmath>

namespace {

struct TokenHue
{
    SourceToken token;
    int hue;           // 0-359
    double saturation; // 0-1
};

// Text has no entry, so its slot in the palette stays an invalid QColor.
const TokenHue kHues[] = {
    {SourceToken::Tag, 220, 0.85},           {SourceToken::AttributeName, 15, 0.75},
    {SourceToken::AttributeValue, 140, 0.70}, {SourceToken::Entity, 35, 0.90},
    {SourceToken::Comment, 90, 0.15},         {SourceToken::Doctype, 290, 0.40},
    {SourceToken::CData, 180, 0.60},          {SourceToken::Keyword, 240, 0.75},
    {SourceToken::String, 350, 0.75},         {SourceToken::Number, 30, 0.85},
    {SourceToken::Selector, 200, 0.85},       {SourceToken::Property, 275, 0.65},
    {SourceToken::AtRule, 320, 0.60},         {SourceToken::PhpDelimiter, 305, 0.85},
    {SourceToken::Variable, 175, 0.80},
};

// Readable text needs 4.5:1 against its background.
constexpr double kReadable = 4.5;

double luminance(const QColor &c)
{
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The colour of the hue nearest to middle lightness that is readable on the background,
// going towards black or white, whichever is further from the background.
QColor readableColour(int hue, double saturation, const QColor &background)
{
    // On white, black scores 21 and white 1, so the search darkens. On black it is the other way
    // round.
    const bool darker = SourcePalette::contrast(QColor(Qt::black), background)
                        >= SourcePalette::contrast(QColor(Qt::white), background);
    QColor best;
    // Lightness moves 0.01 per step away from 0.5 and reaches 0 or 1 at step 50. If no step
    // reaches the ratio, the last colour tried, black or white, is returned.
    for (int step = 0; step <= 50; ++step) {
        const double lightness = darker ? 0.5 - step * 0.01 : 0.5 + step * 0.01;
        best = QColor::fromHslF(hue / 360.0, saturation, lightness);
        if (SourcePalette::contrast(best, background) >= kReadable)
            break;
    }
    return best;
}

} // namespace

SourcePalette::SourcePalette(const QColor &background) : m_background(background.isValid() ? background : QColor(Qt::white))
{
    for (const TokenHue &h : kHues)
        m_colours[size_t(h.token)] = readableColour(h.hue, h.saturation, m_background);
}

double SourcePalette::contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
