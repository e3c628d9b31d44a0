/*
 * Plays the FtpTransport role with no network. Each call succeeds with a small fixed handle, and
 * connecting fails only while connectError is non-zero. Listings come from the listing field, one
 * entry per call. Tests fill listing and connectError before driving the window, then read folders
 * and gets to see which remote paths the window asked for.
 */
#pragma once

#include "ftp/ftptransport.h"

#include <QList>
#include <QStringList>

// A transport that answers from a script, for what no real server produces.
class ScriptedTransport : public FtpTransport
{
public:
    QList<FtpFindData> listing;
    QStringList folders;    // every folder changed to
    QStringList gets;       // every remote name fetched
    quint32 connectError = 0;

    Handle internetOpen(const QString &) override { return 1; }
    Handle internetConnect(Handle, const Login &) override
    {
        m_error = connectError;
        return connectError ? 0 : 2;
    }
    bool setCurrentDirectory(Handle, const QString &path) override
    {
        folders << path;
        return true;
    }
    Handle findFirstFile(Handle, FtpFindData *data) override
    {
        m_next = 0;
        if (listing.isEmpty()) {
            // An empty listing fails the first call with ErrorNoMoreFiles and handle 0. This is
            // the same signal findNextFile gives at the end of a non-empty listing. m_next is
            // reset above, so every new listing starts again from the first entry.
            m_error = ErrorNoMoreFiles;
            return 0;
        }
        *data = listing.at(m_next++);
        return 3;
    }
    bool findNextFile(Handle, FtpFindData *data) override
    {
        if (m_next >= listing.size()) {
            m_error = ErrorNoMoreFiles;
            return false;
        }
        *data = listing.at(m_next++);
        return true;
    }
    bool getFile(Handle, const QString &remoteName, const QString &, quint32) override
    {
        gets << remoteName;
        return true;
    }
    bool putFile(Handle, const QString &, const QString &, quint32) override { return true; }
    void closeHandle(Handle) override {}
    quint32 lastError() const override { return m_error; }
    QString lastErrorText() const override { return {}; }
    Response lastResponse() const override { return {}; }
    void setProgress(Progress) override {}

private:
    int m_next = 0;
    quint32 m_error = 0;
};
