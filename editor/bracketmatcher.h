#pragma once

#include <optional>

class QTextDocument;

// The partner of the bracket beside the caret: ( [ { < and their closing forms. The character
// after the caret is looked at first, then the one before it. A scan reads at most `budget`
// characters, so an unbalanced bracket in a long file costs a bounded time.
namespace BracketMatcher {

inline constexpr int kDefaultBudget = 4'000'000;

struct Match
{
    int at = -1;          // document position of the bracket beside the caret
    int partner = -1;     // document position of its partner
    bool before = false;  // the bracket is the character before the caret
    // Where "go to the partner" puts the caret: on the same side of the partner.
    int jumpTarget() const { return before ? partner + 1 : partner; }
};

std::optional<Match> find(const QTextDocument *document, int caret, int budget = kDefaultBudget);

} // namespace BracketMatcher
