#include "editor/pairjump.h"

#include "editor/bracketmatcher.h"
#include "editor/tagmatcher.h"

#include <algorithm>

namespace PairJump {

std::optional<int> target(const QTextDocument *document, int caret)
{
    if (const auto tag = TagMatcher::find(document, caret)) {
        // The same offset into the partner's name, so that a second jump comes back.
        const int offset = caret - tag->own.nameStart;
        return tag->partner.nameStart + std::min(offset, tag->partner.nameEnd - tag->partner.nameStart);
    }
    if (const auto bracket = BracketMatcher::find(document, caret))
        return bracket->jumpTarget();
    return std::nullopt;
}

} // namespace PairJump
