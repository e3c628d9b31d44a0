#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM and SIGHUP (a logout, a shutdown, a closed terminal) turned into a Qt signal on
// the main thread. The handler itself only writes the signal's number into a pipe, which
// is all a handler may safely do; the work happens when the event loop reads it.
class EndSignals : public QObject
{
    Q_OBJECT

public:
    // The one instance, handlers installed on first use.
    static EndSignals &instance();

signals:
    void received(int signalNumber);

private:
    EndSignals();
    void readPipe();

    QSocketNotifier *m_notifier = nullptr;
};
