#pragma once

#include "colour/sourcelexer.h"

#include <QColor>
#include <array>

// Foreground colours for the source tokens, each with a hue of its own and a lightness
// chosen so that it stays readable on the given background (light or dark).
class SourcePalette
{
public:
    explicit SourcePalette(const QColor &background = QColor(Qt::white));

    QColor background() const { return m_background; }
    // Invalid for Text: plain text keeps the editor's own colour.
    QColor colour(SourceToken token) const { return m_colours[size_t(token)]; }

    // WCAG contrast ratio of two colours, 1 to 21.
    static double contrast(const QColor &a, const QColor &b);

private:
    QColor m_background;
    std::array<QColor, kSourceTokenCount> m_colours;
};
