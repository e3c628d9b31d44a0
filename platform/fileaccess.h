#pragma once

#include "platform/progress.h"

#include <QByteArray>
#include <QString>

// Reading and replacing a document's file at the system's level, so that a failure can be
// told in the user's words: only regular files are read (never a FIFO or a device), and a
// save keeps the file's owner, group and mode where the system allows.

// Why a read or a write did not happen.
struct FileProblem
{
    enum class Kind { None, System, Folder, NotRegular, TooLarge, ShortWrite, Cancelled };
    Kind kind = Kind::None;
    int code = 0;      // errno, for System
    qint64 done = 0;   // TooLarge: the file's size; ShortWrite: the bytes written
    qint64 total = 0;  // TooLarge: the limit; ShortWrite: the bytes meant

    bool ok() const { return kind == Kind::None; }
    // Czech, with the system's own text in brackets where there is one: "Disk je plný (…)".
    QString reason() const;

    static FileProblem system(int code) { return {Kind::System, code}; }
};

// Files larger than this are not opened: the editor could not hold them anyway.
constexpr qint64 kMaxDocumentBytes = qint64(512) * 1024 * 1024;

struct FileBytes
{
    QByteArray bytes;
    FileProblem problem;
};

// The whole content of a regular file of at most `limit` bytes. The type and the size are
// checked before anything is read, on the file that was opened.
FileBytes readRegularFile(const QString &path, qint64 limit = kMaxDocumentBytes,
                          const FileProgress &progress = {});

// Writes beside the file and renames over it: a failure or a cancel leaves the old file as it
// was. A file that exists keeps its owner, group and mode (owner and group where permitted).
FileProblem replaceFile(const QString &path, const QByteArray &bytes,
                        const FileProgress &progress = {});
// replaceFile for a file the user may have made read-only or a folder: those are refused.
FileProblem writeOwnFile(const QString &path, const QByteArray &bytes, const FileProgress &progress = {});
