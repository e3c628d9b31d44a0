#pragma once

#include "print/documentpagination.h"

// Program-wide print margins in inches and the flag that asks for printing after the
// page setup window closes.
struct PrintSettings
{
    double LeftMargin = 1;
    double RightMargin = 1;
    double TopMargin = 1;
    double BottomMargin = 1;
    bool PrintRequested = false;

    PageMarginsInches margins() const { return {LeftMargin, RightMargin, TopMargin, BottomMargin}; }
    void setMargins(const PageMarginsInches &m)
    {
        LeftMargin = m.left;
        RightMargin = m.right;
        TopMargin = m.top;
        BottomMargin = m.bottom;
    }
};

PrintSettings &printSettings();
