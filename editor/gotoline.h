#pragma once

#include <QString>

// What a person types into "Přejít na řádek": a line number, optionally ":column". A number
// beyond the document goes to the nearest line (also a negative one or one too large for any
// integer); text that is no number is refused with a message.
namespace GoToLine {

struct Target
{
    bool ok = false;
    int line = 1;    // 1-based, within 1 .. lineCount
    int column = 1;  // 1-based; the caller keeps it within the line
    QString message; // why the text was refused; empty when it is only empty
};

Target parse(const QString &text, int lineCount);

// The prompt of the input box, naming the valid range.
QString prompt(int lineCount);

} // namespace GoToLine
