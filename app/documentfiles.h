#pragma once

#include "editor/documentfile.h"
#include "platform/services.h"

#include <QString>

class frmDoc;
class frmMDI;

// The document commands shared by the frame and every document window: new, open, save,
// save as, save all, close all. They act on the frame's active document window.
class DocumentFiles
{
public:
    explicit DocumentFiles(frmMDI &frame) : m_frame(frame) {}

    static QString dialogFilter();
    static constexpr int kFilterIndex = 6;

    frmDoc *NewDocument();
    frmDoc *NewHtml(bool fromFrameMenu);
    frmDoc *NewXml();
    void OpenDocument();
    // Loads a file into the active document, reusing it when it is empty. False on failure
    // (reported to the user).
    bool openPath(const QString &path);
    // False when the document is still unsaved afterwards (cancelled or failed).
    bool SaveDocument();
    bool SaveDocumentAs();
    void SaveAll();
    void CloseAll();

private:
    static Services::FileDialog fileDialog(const QString &title);
    bool saveTo(frmDoc &doc, const QString &path);

    frmMDI &m_frame;
    qint32 m_documentCounter = 0;
    QString m_proposedName;
};
