#pragma once

#include <QString>
#include <QtGlobal>

// One change of a document's text, in the editor's position model: 0-based indexes
// into the text in which a line break is the two characters CR LF. Raised by the text
// control for every assignment and every typed key, after the control holds the new text.
struct TextChange
{
    qint64 position = 0;   // where the removed run stood and the inserted run now stands
    QString removed;       // the run that was there before (CR LF line breaks)
    QString inserted;      // the run that is there now (CR LF line breaks)
    qint64 selStart = 0;   // caret (SelStart) just after the change
    qint64 textLength = 0; // length of the whole text just after the change
    // Made by someone else on the control's document (an accessibility client): `removed` holds
    // as many characters and line breaks as were taken out, not their text.
    bool untracked = false;
    // Typed, put in by an input method or pasted by the user (not a command's assignment).
    bool typed = false;
    // Belongs to the same undo step as the change before it (an edit made in two places).
    bool continuesStep = false;
};
