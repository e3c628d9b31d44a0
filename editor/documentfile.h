#pragma once

#include "platform/fileaccess.h"
#include "editor/lineends.h"
#include "editor/textencoding.h"

#include <QByteArray>
#include <QLocale>
#include <QString>

#include <optional>

// Moving a document's text to and from its file. Inside the program a line break is
// always CR LF; on disk the file keeps the encoding and each line end it was read with.

struct DocumentFormat
{
    using Encoding = TextEncoding;
    Encoding encoding = Encoding::Utf8;
    bool crlf = false;     // the main line end is CR LF (else LF, or CR when lineEnds says so)
    LineEnds lineEnds;     // each break as read or last written; empty for a new document

    // The form of a break the file did not have before.
    LineEnds::Form newBreakForm() const
    {
        return lineEnds.mainForm(crlf ? LineEnds::Form::CrLf : LineEnds::Form::Lf);
    }

    bool operator==(const DocumentFormat &other) const
    {
        return encoding == other.encoding && crlf == other.crlf;
    }
    bool operator!=(const DocumentFormat &other) const { return !(*this == other); }
};

struct ReadResult
{
    bool ok = false;
    FileProblem problem;
    QString error;          // problem.reason(), for the user, when !ok
    bool isRtf = false;     // content starts with "{\rtf": rtf holds the raw bytes, text is empty
    QByteArray rtf;
    QString text;           // line breaks are CR LF
    DocumentFormat format;  // how to write the text back
    // Neither valid UTF-8 nor text (control bytes throughout, as in a picture): read as
    // Windows-1250 so that its bytes come back as they were, but the user should be told.
    bool binary = false;
    // Where the encoding was a guess, what the status bar says about it.
    QString encodingNote;
    // UTF-8 holding this many bytes that are not (counted in the first megabytes): they are
    // kept as they were, and the user should be told.
    qsizetype keptBadBytes = 0;
    qsizetype firstBadByteLine = 0;
    // Read from a file: its stamp before reading, and whether it changed during the read.
    FileStamp stamp;
    bool changedWhileRead = false;

    static ReadResult failed(const FileProblem &problem);
    static ReadResult cancelled() { return failed({FileProblem::Kind::Cancelled}); }
};

struct WriteResult
{
    bool ok = false;
    FileProblem problem;          // the old file is untouched when !ok (a cancel included)
    QString error;                // problem.reason(), for the user, when !ok
    bool fellBackToUtf8 = false;  // the text held a character the code page cannot, so UTF-8 was written
    DocumentFormat written;       // what is now on disk: the format to keep for the next save
    FileStamp stamp;              // the file as written
    WriteInfo::InPlace inPlace = WriteInfo::InPlace::No; // overwritten in place (see replaceFile)

    static WriteResult failed(const FileProblem &problem);
    static WriteResult cancelled() { return failed({FileProblem::Kind::Cancelled}); }
};

// Only a regular file of at most kMaxDocumentBytes; `progress` may cancel the reading.
ReadResult readDocumentFile(const QString &path, const FileProgress &progress = {});
// The same, in the given encoding (see decodeDocumentBytesAs).
ReadResult readDocumentFileAs(const QString &path, TextEncoding encoding, const FileProgress &progress = {});

// crlfText may hold any mix of CR LF, lone CR and lone LF; a break keeps the form format.lineEnds
// recorded for it, any other is written in the format's main style.
WriteResult writeDocumentFile(const QString &path, const QString &crlfText,
                              const DocumentFormat &format, const FileProgress &progress = {});

// Writes the bytes as they are (RTF), through the same safe replace.
WriteResult writeDocumentBytes(const QString &path, const QByteArray &bytes,
                               const FileProgress &progress = {});

// Decoding and encoding without the file, for callers that already hold the bytes. A cancel
// by `progress` gives the problem Cancelled, or no bytes.
ReadResult decodeDocumentBytes(const QByteArray &bytes, const FileProgress &progress = {});
// In the given encoding, whatever the bytes look like (a UTF-16 one needs its byte-order mark,
// else the bytes are read as UTF-8). Every byte comes back as it was on writing.
ReadResult decodeDocumentBytesAs(const QByteArray &bytes, TextEncoding encoding,
                                 const FileProgress &progress = {});
std::optional<QByteArray> encodeDocumentText(const QString &text, const DocumentFormat &format,
                                             DocumentFormat *written = nullptr,
                                             const FileProgress &progress = {});

// The document is saved as RTF when the path's last three characters are "RTF" in any case.
bool isRtfPath(const QString &path);

// " " + bytes / 1024 rounded to two places (a half to the even digit), without trailing zeros,
// with the locale's decimal separator, + " kB".
QString fileSizeText(qint64 bytes, const QLocale &locale = QLocale());
// " 0 kB" when there is no such file.
QString fileSizeTextForPath(const QString &path, const QLocale &locale = QLocale());
