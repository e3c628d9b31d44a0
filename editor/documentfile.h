#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>

// Moving a document's text to and from its file. Inside the program a line break is
// always CR LF; on disk the file keeps the encoding and line ends it was read with.

struct DocumentFormat
{
    enum class Encoding { Utf8, Utf8Bom, Windows1250 };
    Encoding encoding = Encoding::Utf8;
    bool crlf = false;

    bool operator==(const DocumentFormat &other) const
    {
        return encoding == other.encoding && crlf == other.crlf;
    }
    bool operator!=(const DocumentFormat &other) const { return !(*this == other); }
};

struct ReadResult
{
    bool ok = false;
    QString error;          // the OS's text when !ok
    bool isRtf = false;     // content starts with "{\rtf": rtf holds the raw bytes, text is empty
    QByteArray rtf;
    QString text;           // line breaks are CR LF
    DocumentFormat format;  // how to write the text back
};

struct WriteResult
{
    bool ok = false;
    QString error;                // the OS's text when !ok; the old file is then untouched
    bool fellBackToUtf8 = false;  // the text held a character Windows-1250 cannot, so UTF-8 was written
    DocumentFormat written;       // what is now on disk: the format to keep for the next save
};

ReadResult readDocumentFile(const QString &path);

// crlfText may hold any mix of CR LF, lone CR and lone LF; every break is written in format's style.
WriteResult writeDocumentFile(const QString &path, const QString &crlfText,
                                      const DocumentFormat &format);

// Writes the bytes as they are (RTF), through the same safe replace.
WriteResult writeDocumentBytes(const QString &path, const QByteArray &bytes);

// Decoding and encoding without the file, for callers that already hold the bytes.
ReadResult decodeDocumentBytes(const QByteArray &bytes);
QByteArray encodeDocumentText(const QString &text, const DocumentFormat &format,
                              DocumentFormat *written = nullptr);

// The document is saved as RTF when the path's last three characters are "RTF" in any case.
bool isRtfPath(const QString &path);

// " " + bytes / 1024 rounded to two places (a half to the even digit), without trailing zeros,
// with the locale's decimal separator, + " kB".
QString fileSizeText(qint64 bytes, const QLocale &locale = QLocale());
// " 0 kB" when there is no such file.
QString fileSizeTextForPath(const QString &path, const QLocale &locale = QLocale());
