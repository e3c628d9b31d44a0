#pragma once

#include <optional>

class QTextDocument;

// Where "Přejít na párovou značku" puts the caret: inside the name of the tag that pairs
// with the tag under the caret, or beside the bracket that pairs with the one at the caret.
namespace PairJump {

std::optional<int> target(const QTextDocument *document, int caret);

} // namespace PairJump
