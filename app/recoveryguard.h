#pragma once

#include "app/recoverystore.h"

#include <QHash>
#include <QObject>
#include <QThreadPool>

class QTimer;
class QWidget;
class frmDoc;
class frmMDI;

// Keeps a copy of every modified document window in the recovery store, written a moment
// after the last change on a worker thread, and removed when the window is saved or closed.
class RecoveryGuard : public QObject
{
    Q_OBJECT

public:
    explicit RecoveryGuard(const QString &folder, QObject *parent = nullptr);
    ~RecoveryGuard() override;

    static constexpr int kDelayMs = 2000;

    void watch(frmDoc *doc);
    // Writes what is pending now and waits until the store holds it.
    void flush();

    // At start: offers the documents of a program that ended without saving them, restores
    // the chosen ones as modified windows of the frame and forgets the rest.
    static void offer(frmMDI &frame, const QString &folder);

private:
    struct Watched
    {
        QTimer *timer = nullptr;
        QString id;
    };
    void writeNow(frmDoc *doc);
    void forget(frmDoc *doc);

    RecoveryStore m_store;
    // One writer thread keeps the writes and removals of a window in order.
    QThreadPool m_writer;
    QHash<frmDoc *, Watched> m_watched;
    int m_nextWindow = 0;
};
