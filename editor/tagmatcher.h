#pragma once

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

struct Tag
{
    int start = -1;     // document position of '<'
    int end = -1;       // just after '>'
    int nameStart = -1;
    int nameEnd = -1;
    bool closing = false;
    QString name;
};

struct Match
{
    Tag own;
    Tag partner;
};

// The caret may stand anywhere from the name's first character to just after its last.
std::optional<Match> find(const QTextDocument *document, int caret, int budget = kDefaultBudget);

bool isVoidElement(const QString &name);

} // namespace TagMatcher
