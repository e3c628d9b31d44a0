#pragma once

#include <QString>

#include <memory>

// The lock file of one run of the program in the recovery folder. A run's recovery copies
// belong to it only while some process holds this lock; the kernel lets it go when the
// process ends in any way, so a free lock means the copies are left over.
class RunLock
{
public:
    ~RunLock();
    RunLock(const RunLock &) = delete;
    RunLock &operator=(const RunLock &) = delete;

    // Takes the lock of the run, creating its file; nothing when another process holds it.
    static std::unique_ptr<RunLock> take(const QString &path);

    QString path() const { return m_path; }
    // Removes the lock file, then lets the lock go.
    void removeFile();

private:
    RunLock(const QString &path, int fd) : m_path(path), m_fd(fd) {}

    QString m_path;
    int m_fd = -1;
};
