#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// Where the caret stands for completion, told from the text before it alone (the caller
// passes a bounded stretch, never the whole document), and what may be written there.
struct CompletionContext
{
    enum class Kind { None, ElementName, EndTagName, AttributeName, AttributeValue, CssProperty, CssValue };

    Kind kind = Kind::None;
    QString prefix;      // what is typed already and the accepted entry replaces
    QString element;     // the tag's element (attribute names and values)
    QString attribute;   // AttributeValue
    QStringList written; // AttributeName: the tag's attributes so far
    QString openElement; // EndTagName: the innermost element still open
    QString property;    // CssValue

    // `css`: the whole text is a style sheet (a .css file).
    static CompletionContext at(QStringView before, bool css = false);
};

struct CompletionItem
{
    QString label;
    QString description;
    QString insert;     // replaces the prefix
    int caretBack = 0;  // the caret ends this many characters before the end of `insert`
};

namespace Completion {

// The entries for the context; `files` are offered for addresses (href, src, action).
QList<CompletionItem> items(const CompletionContext &context, const QStringList &files = {});
// Whether an attribute takes the address of a file.
bool takesAddress(const QString &attribute);

} // namespace Completion
