/*
 * Builds attribute texts and piece lists for tag writes, and carries a write out on a TagTarget.
 * insertTag is the entry point: it reads the selection, lets the caller's build turn it into a
 * TagWrite, records the selection as the saved selection, and only then applies the write.
 */
#include "tags/tagwrite.h"

namespace TagText {

QString attribute(const char *name, const QString &value)
{
    // attribute("HREF", "a.htm") gives ` HREF="a.htm"`; the name is copied as given, with no case
    // change.
    return QLatin1Char(' ') + QLatin1String(name) + QLatin1String("=\"") + value + QLatin1Char('"');
}

QString attributeIfFilled(const char *name, const QString &value)
{
    return value.isEmpty() ? QString() : attribute(name, value);
}

QString flag(const char *name, bool set)
{
    return set ? QLatin1Char(' ') + QLatin1String(name) : QString();
}

void addPiece(QStringList &pieces, const QString &piece)
{
    if (!piece.isEmpty())
        pieces << piece;
}

TagWrite wrapping(const char *tag, const QStringList &attributes, const QString &tail)
{
    // The opening "<TAG" is always the first piece, so it is the assignment that replaces the
    // selected text.
    QStringList pieces{QLatin1Char('<') + QLatin1String(tag)};
    for (const QString &a : attributes)
        addPiece(pieces, a);
    // The tail is appended even when it is empty, so it always costs one assignment.
    pieces << tail;
    return TagWrite::ofPieces(pieces);
}

TagWrite following(const QString &selection, const QString &start, const QStringList &attributes,
                   const QString &tail)
{
    // The selection is written back in front of start in the first piece, so replacing it keeps
    // it.
    QStringList pieces{selection + start};
    for (const QString &a : attributes)
        addPiece(pieces, a);
    pieces << tail;
    return TagWrite::ofPieces(pieces);
}

} // namespace TagText

void applyTagWrite(const TagWrite &w, TagTarget &target)
{
    switch (w.shape) {
    case TagWrite::Shape::Nothing:
        return;
    case TagWrite::Shape::Pieces:
        for (const QString &piece : w.pieces)
            target.assign(piece);
        return;
    case TagWrite::Shape::Anchored:
        // findAnchor selects the hit, so this assignment replaces the anchor with the text, a line
        // break and the anchor again, which puts the text just before it.
        if (target.findAnchor(w.anchor))
            target.assign(w.text + TagText::crlf + w.anchor);
        else
            target.assign(w.text + TagText::crlf);
        return;
    }
}

#include "editor/savedselection.h"

bool insertTag(TagTarget &target, const std::function<TagWrite(const QString &selection)> &build)
{
    const QString selection = target.selectedText();
    const TagWrite w = build(selection);
    // Checked before savedSelection is touched, so a build that writes nothing leaves it as it
    // was.
    if (w.writesNothing())
        return false;
    savedSelection() = selection;
    applyTagWrite(w, target);
    return true;
}
