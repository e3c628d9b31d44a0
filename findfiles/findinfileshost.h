#pragma once

#include <QString>

class RichTextBox;

// What searching a folder needs of the main frame: opening a file at a match, the text of a
// file that a window holds, where to search by default, and its status line.
class FindInFilesHost
{
public:
    virtual ~FindInFilesHost() = default;

    // Opens the file (or brings its window forward) and selects the run; false when it could
    // not be opened (the user was told why).
    virtual bool openAt(const QString &path, qsizetype line, qsizetype column, qsizetype length) = 0;
    // The text control of the window holding the file; nullptr when no window does.
    virtual RichTextBox *openText(const QString &path) = 0;
    // The side panel's folder, else the active document's, else the home folder.
    virtual QString defaultFolder() const = 0;
    virtual void showStatusMessage(const QString &text, int milliseconds) = 0;
};
