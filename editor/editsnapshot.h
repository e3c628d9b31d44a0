#pragma once

#include "editor/textchange.h"

#include <QString>

#include <optional>

class QTextDocument;

// The lines around the selection just before a user event (a key, an input method, a
// middle-button paste), to tell afterwards what the event changed without reading the
// whole text. Every edit such an event makes (typing over the selection, Backspace or
// Delete at a line edge, deleting a word) stays inside those lines.
class EditSnapshot
{
public:
    void take(const QTextDocument &doc, int selectionStart, int selectionEnd);
    // The run that differs since take(), in the model's positions (selStart and textLength
    // left for the caller); nothing when the text is as it was.
    std::optional<TextChange> changeSince(const QTextDocument &doc) const;

private:
    int m_from = 0;
    int m_to = 0;
    int m_documentLength = 0;
    QString m_text;
};
