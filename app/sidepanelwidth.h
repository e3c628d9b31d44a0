#pragma once

// Width of the side web panel in twips, with the steps of Alt+Left and Alt+Right.
class SidePanelWidth
{
public:
    static constexpr double kDefault = 2595;
    static constexpr double kStep = 120;
    static constexpr double kGrowWhileAtMost = 6075;
    static constexpr double kShrinkWhileAtLeast = 1035;
    // The narrowest and widest the steps reach; a drag of the splitter stays within them.
    static constexpr double kLeast = kShrinkWhileAtLeast - kStep;
    static constexpr double kMost = kGrowWhileAtMost + kStep;

    double twips() const { return m_twips; }
    // A stored width that is not a positive number keeps the default.
    bool setTwips(double twips);
    // A width dragged with the mouse, kept within kLeast and kMost in whole twips.
    void setDragged(double twips);
    void PlusBarFile();
    void MinusBarFile();

private:
    double m_twips = kDefault;
};
