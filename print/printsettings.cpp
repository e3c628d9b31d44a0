/*
 * A single PrintSettings, created on the first call and shared by every caller.
 */
#include "print/printsettings.h"

PrintSettings &printSettings()
{
    static PrintSettings settings;
    return settings;
}
