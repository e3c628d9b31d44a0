#pragma once

#include <QString>

// The file types the open and save dialogs of documents offer ("Popis (*.x)|*.x|..."), and
// the one chosen at first (HTML).
namespace DocumentDialogFilter {
QString filter();
inline constexpr int kDefaultIndex = 6;
} // namespace DocumentDialogFilter
