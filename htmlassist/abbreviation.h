#pragma once

#include <QString>
#include <QStringList>

// Short element abbreviations such as "ul>li*3" or "div#main.box" expanded into HTML.
//
//   >  child     +  sibling     ^  climb up one level     *N  repeat     ( )  group
//   #id  .class  [name=value name2="a b" flag]  {text}  $ number of the repeat ($$ padded)
//   !  an HTML5 page
//
// The expansion is refused, never cut short, when it would be too large.
namespace Abbreviation {

inline constexpr int kMaxLength = 1000;     // characters of one abbreviation
inline constexpr int kMaxElements = 10000;  // elements one expansion may write
inline constexpr int kMaxDepth = 64;        // nested groups and children
inline constexpr int kMaxOutput = 16 << 20; // characters of the result

struct Expansion
{
    bool ok = false;
    QString text;      // lines joined by "\n", nested levels indented by one tab
    int caret = 0;     // where the caret goes in text: the first empty value or content
    QString message;   // why it was refused (status-bar text)
};

// The abbreviation that ends at `caret` of `line`; empty when none. A start tag or
// other text before it is not taken.
QString before(QStringView line, int caret);

// Expands `abbreviation`. With `selection` (lines of selected text) the selection goes
// into the innermost last element, or one line into each copy of an element repeated
// by a bare "*".
Expansion expand(const QString &abbreviation, const QStringList &selection = {});

} // namespace Abbreviation
