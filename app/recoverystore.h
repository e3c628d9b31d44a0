#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// Unsaved documents kept on disk so that a crash or a killed program loses nothing.
// One file per document window; the next start offers the files of ended programs back.
class RecoveryStore
{
public:
    struct Entry
    {
        QString id;       // file stem: <pid>-<window number>
        qint64 pid = 0;   // the program that wrote it
        QString caption;  // the window's file path or "Dokument N"
        bool rich = false;
        QByteArray rtf;   // rich documents: their RTF
        QString text;     // plain documents: their text, line breaks CR LF
        QDateTime written;
    };

    explicit RecoveryStore(const QString &folder) : m_folder(folder) {}

    static QString idFor(qint64 pid, int window);
    // Replaces the entry's file atomically; false when it could not be written.
    bool save(const Entry &entry) const;
    void remove(const QString &id) const;
    // Entries left by programs that no longer run, oldest first; unreadable files are skipped.
    QList<Entry> orphans() const;

    static QByteArray encode(const Entry &entry);
    static bool decode(const QByteArray &bytes, Entry *entry);

private:
    QString fileOf(const QString &id) const;

    QString m_folder;
};
