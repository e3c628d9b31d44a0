#pragma once

#include "editor/tagscanner.h"

#include <QString>

#include <optional>

class QTextDocument;

// The start or end tag that pairs with the tag whose name holds the caret, by HTML's rules:
// void elements (br, img, ...) and tags closed by "/>" have no partner, comments are skipped,
// and the contents of script and style are not markup. Names compare without letter case;
// nesting of the same name counts. A scan reads at most `budget` characters, so unbalanced
// or very deep markup costs a bounded time.
namespace TagMatcher {

inline constexpr int kDefaultBudget = 4'000'000;

using Tag = TagScanner::Tag;

struct Match
{
    Tag own;
    Tag partner;
};

// The caret may stand anywhere from the name's first character to just after its last.
std::optional<Match> find(const QTextDocument *document, int caret, int budget = kDefaultBudget);

bool isVoidElement(const QString &name);

} // namespace TagMatcher
