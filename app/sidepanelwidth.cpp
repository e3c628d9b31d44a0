/*
 * Keeps the panel width: stored values are checked, dragged widths are clamped and rounded, and
 * each Alt step moves 120 twips. For example, Plus at 6075 gives 6195 (kMost), and a further Plus
 * does nothing.
 */
#include "app/sidepanelwidth.h"

#include <algorithm>
#include <cmath>

bool SidePanelWidth::setTwips(double twips)
{
    if (!std::isfinite(twips) || twips <= 0 || twips > 1e6)
        return false;
    m_twips = twips;
    return true;
}

void SidePanelWidth::setDragged(double twips)
{
    if (std::isfinite(twips))
        m_twips = std::round(std::clamp(twips, kLeast, kMost));
}

void SidePanelWidth::PlusBarFile()
{
    if (m_twips <= kGrowWhileAtMost)
        m_twips += kStep;
}

void SidePanelWidth::MinusBarFile()
{
    if (m_twips >= kShrinkWhileAtLeast)
        m_twips -= kStep;
}
