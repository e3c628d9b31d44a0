#pragma once

// Program-wide print margins in inches and the flag that asks for printing after the
// page setup window closes.
struct PrintSettings
{
    double LeftMargin = 1;
    double RightMargin = 1;
    double TopMargin = 1;
    double BottomMargin = 1;
    bool PrintRequested = false;
};

PrintSettings &printSettings();
