#pragma once

#include "platform/filestamp.h"
#include "editor/documentfile.h"
#include "platform/services.h"

#include <QString>

#include <functional>
#include <optional>

class frmDoc;
class DocumentHost;

// The document commands shared by the frame and every document window: new, open, save,
// save as, save all, close all. They act on the frame's active document window.
class DocumentFiles
{
public:
    explicit DocumentFiles(DocumentHost &frame) : m_frame(frame) {}

    frmDoc *NewDocument();
    frmDoc *NewHtml(bool fromFrameMenu);
    frmDoc *NewXml();
    void OpenDocument();
    // Loads a file into the active document, reusing it when it is empty; a file already open
    // brings its window forward. False on failure (reported to the user, no window left).
    bool openPath(const QString &path);
    // Tells the user when another program changed or removed the window's file since it was
    // read or saved, and reloads it or keeps the text as they choose.
    void checkOnDisk(frmDoc *doc);
    // Reads the active window's file again in the given encoding (asks first when modified).
    bool reopenIn(TextEncoding encoding);
    // False when the document is still unsaved afterwards (cancelled or failed).
    bool SaveDocument();
    bool SaveDocumentAs();
    void SaveAll();
    void CloseAll();

private:
    static QString openFailure(const QString &path, const QString &reason);
    void tellEncoding(const QString &path, const ReadResult &read);
    // The one load sequence: reads the file (in `encoding` when given) with the progress
    // window, then puts it into the window `target` gives once the reading succeeded. Failures
    // other than a cancel are told. The window holds the file's text and origin, unmodified,
    // afterwards; nothing when the file was not loaded.
    frmDoc *load(const QString &path, std::optional<TextEncoding> encoding,
                 const std::function<frmDoc *()> &target, ReadResult *read = nullptr);

    static Services::FileDialog fileDialog(const QString &title);
    bool saveTo(frmDoc &doc, const QString &path);
    bool confirmSave(frmDoc &doc, const QString &path);
    frmDoc *documentFor(const QString &path) const;
    void activate(frmDoc *doc);
    void closeUnfilled();

    DocumentHost &m_frame;
    qint32 m_documentCounter = 0;
    QString m_proposedName;
    // The empty window an open made (before its dialog, or for the text): closed if the open
    // fails or is cancelled.
    frmDoc *m_unfilled = nullptr;
    bool m_checking = false;
};
