#pragma once

#include "platform/progress.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>
#include <optional>

class QIODevice;

// The bytes of one document's recovery file: a header, then records. A record is a kind
// byte, its payload's length, the payload and a checksum of all three, so that a record
// cut short by a killed program (or damaged on disk) is recognised and everything after it
// is dropped. The file begins with a snapshot of the whole text; edit records follow as
// the user types. Meta records hold named values (the caption, ...): a reader skips names
// it does not know, so new values need no new format.
class RecoveryFile
{
public:
    using Meta = QHash<QString, QString>;
    // The meta value holding the document's origin (DocumentOrigin::toText) as it stood at
    // that point of the records; parse() carries its line-end table through the later edits.
    static inline const QString kOrigin = QStringLiteral("origin");

    // What a file brings back.
    struct Content
    {
        Meta meta;
        bool rich = false;  // rtf holds the document; otherwise text (CR LF line breaks)
        QString text;
        QByteArray rtf;
        bool modified = false;
        bool torn = false;  // a damaged or unfinished tail was dropped
    };

    // What a start needs to list a file, read without its texts.
    struct Summary
    {
        Meta meta;
        bool rich = false;
        bool modified = false;
    };

    static QByteArray header();
    static QByteArray metaRecord(const Meta &meta);
    static QByteArray snapshotRecord(const QString &text, bool modified);
    // The same record handed to `take` a megabyte or so at a time, so that a large document
    // is never held a second time whole; false as soon as `take` fails.
    using Piece = std::function<bool(const QByteArray &)>;
    static bool snapshotPieces(const QString &text, bool modified, const Piece &take);
    static QByteArray richRecord(const QByteArray &rtf, bool modified);
    // The run of removedLength characters at position is replaced by inserted.
    static QByteArray editRecord(qint64 position, qint64 removedLength, const QString &inserted);
    static QByteArray stateRecord(bool modified);

    // Nothing when the bytes are no recovery file or hold no whole snapshot.
    static std::optional<Content> parse(const QByteArray &bytes);
    // Reads a file in slices with progress, then parses it; nothing on a cancel too.
    static std::optional<Content> read(const QString &path, const FileProgress &progress = {});
    // Walks the records of an open file without reading large payloads.
    static std::optional<Summary> summarize(QIODevice &file);

    static quint32 checksum(const QByteArray &bytes, qsizetype from, qsizetype length);
};
