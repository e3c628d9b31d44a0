#pragma once

class RichTextBox;

// The commands of the "Hledání" menu and the main toolbar's search buttons, each acting on
// the text control of the document it is given. The search state is program-wide.
namespace SearchCommands {

// Opens the find window modally, filled from the selection or the last search text.
void ShowFindWindow(RichTextBox &box);
// One search with the find state; closes the find window on success, says so otherwise.
void FindText(RichTextBox &box);
// F3: the find window when nothing was searched yet, otherwise the next occurrence.
void FindNextWord(RichTextBox &box);

void ShowReplaceWindow(RichTextBox &box);
void FindReplaceText(RichTextBox &box);
// Replaces a non-empty selection with the replacement text, then finds the next occurrence.
void ReplaceSelection(RichTextBox &box);
// F8: the replace window when nothing was searched yet, otherwise ReplaceSelection.
void ReplaceNextWord(RichTextBox &box);
// Every occurrence of the replace window's text, each replacement one change.
void ReplaceAll(RichTextBox &box);

void GoToDocumentStart(RichTextBox &box);
void GoToDocumentEnd(RichTextBox &box);

} // namespace SearchCommands
