#pragma once

#include <QString>

class QTextDocument;
class RichTextBox;

// The HTML commands of the Edit menu, acting on one text control.
namespace AssistCommands {

// Expands the abbreviation before the caret; with a selection, asks for the abbreviation
// that wraps it. The status-bar text when nothing was expanded, else empty.
QString expandAbbreviation(RichTextBox &box);
// Selects the element around the selection ("Vybrat prvek"); repeated, its parent.
bool selectElement(RichTextBox &box);
// Removes the start and end tag of the element around the caret, as one undo step.
bool removeTags(RichTextBox &box);

// Up to `max` characters of the document before `position`, line breaks as '\n'.
QString textBefore(const QTextDocument *document, int position, int max);

} // namespace AssistCommands
