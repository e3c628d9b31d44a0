#pragma once

#include "findfiles/findinfileshost.h"

class FindInFilesPanel;
class frmMDI;

// Searching a folder from the main frame: asks what and where, docks the matches under the
// documents and opens a match in its document window.
class FrameFindInFiles : public FindInFilesHost
{
public:
    explicit FrameFindInFiles(frmMDI &frame) : m_frame(frame) {}

    // "Hledat v souborech...": the dialog, then the search in the docked list.
    void run();
    // nullptr until the first search.
    FindInFilesPanel *panel() const { return m_panel; }

    bool openAt(const QString &path, qsizetype line, qsizetype column, qsizetype length) override;
    RichTextBox *openText(const QString &path) override;
    QString defaultFolder() const override;
    void showStatusMessage(const QString &text, int milliseconds) override;

private:
    frmMDI &m_frame;
    FindInFilesPanel *m_panel = nullptr;
};
