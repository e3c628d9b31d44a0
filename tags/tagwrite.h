#pragma once

#include <QString>
#include <QStringList>

// What a fill-in dialog writes into the document, and how.
//
// Pieces: each piece is one assignment to the selection, in order; the first replaces the
// selected text and each later one goes in at the caret. That covers the wrapping,
// following and single shapes: they differ only in how the pieces are built.
// Anchored: the text lands before the anchor ("</HEAD>", "</HTML>") when the selection, or
// the whole document without one, holds it; otherwise it replaces the selection.
// Every assignment is one change of the text and so one undo step.
struct TagWrite
{
    enum class Shape { Nothing, Pieces, Anchored };

    Shape shape = Shape::Nothing;
    QStringList pieces;
    QString text;   // Anchored
    QString anchor; // Anchored, in capitals

    static TagWrite nothing() { return {}; }
    static TagWrite single(const QString &text) { return {Shape::Pieces, {text}, {}, {}}; }
    static TagWrite ofPieces(const QStringList &pieces) { return {Shape::Pieces, pieces, {}, {}}; }
    static TagWrite anchored(const QString &text, const QString &anchor)
    {
        return {Shape::Anchored, {}, text, anchor};
    }
    bool writesNothing() const { return shape == Shape::Nothing; }
};

// The document a dialog writes into, as far as the dialogs need it.
class TagTarget
{
public:
    virtual ~TagTarget() = default;
    virtual QString selectedText() const = 0;
    // Replaces the selection; the caret ends after the new text with nothing selected.
    virtual void assign(const QString &text) = 0;
    // Whole word, any case, inside the selection or the whole text without one; selects the hit.
    virtual bool findAnchor(const QString &anchor) = 0;
};

namespace TagText {

inline const QString crlf = QStringLiteral("\r\n");

// " NAME="value"": the attribute form every dialog writes. No escaping: values go as typed.
QString attribute(const char *name, const QString &value);
// The attribute when the value is filled, else nothing.
QString attributeIfFilled(const char *name, const QString &value);
// " NAME" for a flag attribute that is set, else nothing.
QString flag(const char *name, bool set);

// Appends piece to pieces unless it is empty: attributes that are not filled write nothing
// and cost no assignment.
void addPiece(QStringList &pieces, const QString &piece);

// Wrapping: "<TAG", one piece per filled attribute, then tail (">" + selection + "</TAG>").
TagWrite wrapping(const char *tag, const QStringList &attributes, const QString &tail);
// Following: selection + "<TAG", one piece per filled attribute, then tail.
TagWrite following(const QString &selection, const QString &start, const QStringList &attributes,
                   const QString &tail);

} // namespace TagText

// Writes w into target assignment by assignment.
void applyTagWrite(const TagWrite &w, TagTarget &target);

#include <functional>

// One insertion: the selection is stored in the program-wide saved selection and build
// turns it into the write. A build that writes nothing (required fields empty) leaves the
// document and the saved selection alone. Returns whether anything was written.
bool insertTag(TagTarget &target, const std::function<TagWrite(const QString &selection)> &build);
