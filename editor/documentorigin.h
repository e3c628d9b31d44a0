#pragma once

#include "editor/documentfile.h"
#include "platform/filestamp.h"

#include <QList>
#include <QString>

#include <optional>

// Where a document's text came from: the form its file is written back in and what the file
// looked like then. Every document window carries one; its recovery copy keeps it with the
// text, so that a restored document is saved in its file's form and with the same questions.
struct DocumentOrigin
{
    DocumentFormat format;   // encoding (a BOM is part of it) and the line-end table
    bool rtf = false;        // read or last written as RTF: the document is rich
    bool unshownRtf = false; // holds RTF parts the editor drops on saving
    bool binary = false;     // not text: saving asks first
    FileStamp stamp;         // the file when it was read or last written; none for a new document
    // A change on disk the user kept their text over: not asked about again when activated.
    std::optional<FileStamp> dismissed;

    // What reading a file gave (the stamp is the one taken before reading).
    static DocumentOrigin ofRead(const ReadResult &read);

    // One line of text for the recovery copy, and back; nothing for text that is no origin.
    QString toText() const;
    static std::optional<DocumentOrigin> parse(const QString &text);
};

// The one rule for what becomes an RTF file: a name ending in "rtf", in any case.
inline bool savesAsRtf(const QString &path) { return isRtfPath(path); }
// A document is rich (kept as RTF, by its recovery copy too) when it was read as RTF or its
// name makes the next save write RTF.
inline bool isRichDocument(const DocumentOrigin &origin, const QString &caption)
{
    return origin.rtf || savesAsRtf(caption);
}

// What a save is about to do.
struct SavePlan
{
    bool sameFile = false; // onto the file the document came from
    bool toRtf = false;    // see savesAsRtf
    FileStamp onDisk;      // the target as it is now
};

// The questions asked before a save, each answered yes to go on, in the order asked.
enum class SaveQuestion {
    ChangedOnDisk, // another program changed the file since it was read or saved
    RtfToPlain,    // formatting is lost
    PlainToRtf,
    NotText,       // a file that looked binary
    UnshownLost,   // RTF parts the editor does not show are lost
};
QList<SaveQuestion> questionsBeforeSave(const DocumentOrigin &origin, const SavePlan &plan);
// What the question asks the person, about the file of that name.
QString saveQuestionText(SaveQuestion question, const QString &fileName);
