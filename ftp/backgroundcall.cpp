#include "ftp/backgroundcall.h"

#include <QEventLoop>
#include <QThread>

#include <memory>

void BackgroundCall::runVoid(const std::function<void()> &work)
{
    QEventLoop loop;
    const std::unique_ptr<QThread> thread(QThread::create(work));
    // Queued to this thread: the quit may arrive before exec() starts and is still seen.
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    thread->start();
    loop.exec();
    thread->wait();
}
