#pragma once

// Width of the side web panel in twips, with the steps of Alt+Left and Alt+Right.
class SidePanelWidth
{
public:
    static constexpr double kDefault = 2595;
    static constexpr double kStep = 120;
    static constexpr double kGrowWhileAtMost = 6075;
    static constexpr double kShrinkWhileAtLeast = 1035;

    double twips() const { return m_twips; }
    // A stored width that is not a positive number keeps the default.
    bool setTwips(double twips);
    void PlusBarFile();
    void MinusBarFile();

private:
    double m_twips = kDefault;
};
