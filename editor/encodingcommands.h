#pragma once

#include <functional>

class QWidget;
class frmDoc;

// "Uložit v kódování...": the encoding and line ends chosen, then the window's usual save.
namespace EncodingCommands {

// A character the chosen encoding cannot hold is refused (naming it and its line) before
// anything is written; the window keeps its old form when `save` fails or is cancelled.
void saveIn(frmDoc &doc, QWidget *parent, const std::function<bool()> &save);

} // namespace EncodingCommands
