#pragma once

class RichTextBox;

// Commands that move the caret of a document's text: to a line the person names, to the
// partner of a bracket or tag, and the lines of a selection one tab in or out.
namespace TextNavigation {

// Asks for "line[:column]" and goes there; a refused text is told, a cancel does nothing.
void askForLine(RichTextBox &box);
// The caret to that line and column (1-based), each kept within the document.
void goToLine(RichTextBox &box, int line, int column = 1);
// False when the caret is at no bracket or tag with a partner.
bool goToPartner(RichTextBox &box);
// The selected lines (or the caret's line) one tab in or out, as one change.
void shiftLines(RichTextBox &box, bool in);

} // namespace TextNavigation
