#pragma once

#include <QString>

// The program-wide text that was selected when the current insertion began. Tag commands
// and fill-in dialogs write it back inside or before the element they build.
QString &savedSelection();
