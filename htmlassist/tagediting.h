#pragma once

#include <QString>
#include <QStringView>

#include <optional>

class QTextDocument;

// What the editor does with tags while the user types: closing a start tag, renaming its
// partner, selecting or unwrapping an element. Positions are those of the QTextDocument (a
// line break is one character). Every scan reads at most a budget of characters, so broken
// or huge markup costs a bounded time and simply finds less.
namespace TagEditing {

inline constexpr int kDefaultBudget = 4'000'000;

// Typing '>' at the end of `before` ends a start tag: the name of its element when it
// wants an end tag (not void, not "/>", not inside a comment, script or style); empty
// otherwise. `before` is the text before the caret, as far back as the caller looks.
QString closingTagFor(QStringView before);

// The innermost element opened in `before` and not yet closed there; empty when none.
QString innermostOpen(QStringView before);

struct Element
{
    int start = -1;      // '<' of the start tag
    int startTagEnd = -1; // after its '>'
    int endTagStart = -1; // '<' of the end tag
    int end = -1;        // after the end tag's '>'
};

// The smallest element that holds [selStart, selEnd) and is larger than it: repeated on its
// own result, the parent.
std::optional<Element> around(const QTextDocument *document, int selStart, int selEnd,
                              int budget = kDefaultBudget);

struct NameEdit
{
    int position = 0;
    int length = 0;
    QString name;
};

// Follows typed changes of a tag's name and gives the same name to its partner.
class RenameTracker
{
public:
    // A typed change at `position` (removed text, inserted text) has already happened in
    // `document`: the edit that renames the partner tag, if the change renamed a tag.
    std::optional<NameEdit> follow(const QTextDocument *document, int position, const QString &removed,
                                   const QString &inserted, int budget = kDefaultBudget);
    // A change the tracker did not follow: the pair it knew may have moved.
    void reset() { m_valid = false; }
    // The partner edit was made: where the own name stands now.
    void applied(const NameEdit &edit);

private:
    bool m_valid = false;
    int m_ownStart = 0;
    int m_ownEnd = 0;
    int m_partnerStart = 0;
    int m_partnerEnd = 0;
};

} // namespace TagEditing
