#pragma once

#include "platform/filestamp.h"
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

    // An in-place write that failed half way: the old content is kept in this file.
    QString safetyCopy;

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
    // Of the opened file before its first byte was read: a change after it is a change the
    // bytes may not hold.
    FileStamp stamp;
    // Another program wrote the file, or put another under its name, while it was read.
    bool changedWhileRead = false;
};

// The whole content of a regular file of at most `limit` bytes. The type and the size are
// checked before anything is read, on the file that was opened.
FileBytes readRegularFile(const QString &path, qint64 limit = kMaxDocumentBytes,
                          const FileProgress &progress = {});

// How a write went.
struct WriteInfo
{
    // Why the file was overwritten in place rather than replaced by a new file.
    enum class InPlace { No, FolderRefused, HardLinks };
    InPlace inPlace = InPlace::No;
    FileStamp stamp; // the file as written
};

// Writes beside the file and renames over it: a failure or a cancel leaves the old file as it
// was. A file that exists keeps its owner, group, mode and extended attributes (owner and
// group where permitted). Two cases are overwritten in place instead, after a copy of the
// old content in `safetyFolder` that is removed once the write succeeded: a file with more
// than one name (so that every name sees the new content), and a writable file in a folder
// that refuses the new file. Should such a write fail, the old content is written back, and
// the copy stays when even that fails. Without a `safetyFolder` nothing is written in place.
FileProblem replaceFile(const QString &path, const QByteArray &bytes, const FileProgress &progress = {},
                        const QString &safetyFolder = {}, WriteInfo *info = nullptr);
// replaceFile for a file the user may have made read-only or a folder: those are refused.
FileProblem writeOwnFile(const QString &path, const QByteArray &bytes, const FileProgress &progress = {},
                         const QString &safetyFolder = {}, WriteInfo *info = nullptr);
