#pragma once

#include <QIcon>

// The icon of a print button: the desktop theme's printer, or a drawn one where the theme
// has none (the style offers no printer among its standard icons).
QIcon printerIcon();
