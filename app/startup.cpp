#include "app/startup.h"

#include "app/frmmdi.h"
#include "app/frmsplash.h"
#include "settings/settingskeys.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

frmMDI *Startup::run()
{
    // A value that is not a number reads as the default and shows the splash, as a fresh
    // installation does.
    const bool showSplash = SettingsKeys::readInt(SettingsKeys::Intro) == 0;
    auto *frame = new frmMDI;
    if (showSplash) {
        frmSplash splash;
        splash.setGeometry(300, 200, 243, 155);
        splash.show();
        splash.raise();
        splash.setCursor(Qt::WaitCursor);
        QApplication::processEvents();
        frame->Load();
        QApplication::processEvents();
        QElapsedTimer waited;
        waited.start();
        // The splash stands two seconds; input meanwhile is not processed.
        while (waited.elapsed() < 2000) {
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
            QThread::msleep(20);
        }
        splash.unsetCursor();
    } else {
        frame->Load();
    }
    frame->show();
    return frame;
}
