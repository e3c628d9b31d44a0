#include "app/frmmdi.h"
#include "app/startup.h"
#include "platform/qtservices.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
    // The browser engine refuses to run as root with its sandbox on.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lantora Web"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.0"));

    QtServices services;
    Services::install(&services);
    frmMDI *frame = Startup::run();
    services.setDialogParent(frame);
    QObject::connect(frame, &frmMDI::endRequested, &app, &QApplication::quit);
    app.setQuitOnLastWindowClosed(true);
    // The smoke run of the build scripts: prove the frame came up, then end.
    if (qEnvironmentVariableIsSet("LANTORA_SMOKE")) {
        QTimer::singleShot(0, frame, [frame] {
            const bool shown = frame->isVisible();
            std::printf("lantora-web smoke: main window %s\n", shown ? "shown" : "NOT shown");
            std::fflush(stdout);
            QCoreApplication::exit(shown ? 0 : 1);
        });
    }
    const int code = app.exec();
    delete frame;
    Services::install(nullptr);
    return code;
}
