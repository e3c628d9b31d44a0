#include "app/frmmdi.h"
#include "settings/programfolder.h"
#include "app/recoveryguard.h"
#include "app/session.h"
#include "app/startup.h"
#include "app/documentfiles.h"
#include "editor/frmdoc.h"
#include "platform/qtservices.h"
#include "platform/qttranslations.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QIcon>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

namespace {

QStringList filesFromCommandLine(const QApplication &app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Editor zdrojového kódu HTML"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("soubory"),
                                 QStringLiteral("Dokumenty, které se otevřou."),
                                 QStringLiteral("[soubory...]"));
    parser.process(app);
    QStringList files;
    for (const QString &name : parser.positionalArguments())
        files << QFileInfo(name).absoluteFilePath();
    return files;
}

// The smoke run of the build scripts: prove the frame came up with its documents, then end
// the way a user does, so that the settings are written too.
void reportSmokeAndQuit(frmMDI *frame)
{
    const bool shown = frame->isVisible();
    std::printf("lantora-web smoke: main window %s\n", shown ? "shown" : "NOT shown");
    for (const frmDoc *doc : frame->documents())
        std::printf("lantora-web smoke: document %s\n", qPrintable(doc->caption()));
    std::fflush(stdout);
    frame->close();
    QCoreApplication::exit(shown ? 0 : 1);
}

} // namespace

int main(int argc, char **argv)
{
    // The browser engine refuses to run as root with its sandbox on.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lantora Web"));
    QApplication::setApplicationVersion(QStringLiteral(LANTORA_VERSION));
    // Ties the windows to the installed menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.lantora_web.LantoraWeb"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/lantora-web.png")));
    if (!installQtTranslations(app))
        std::fprintf(stderr, "lantora-web: Qt's Czech translations are missing (qt6-translations-l10n)\n");
    const QStringList files = filesFromCommandLine(app);

    QtServices services;
    Services::install(&services);
    frmMDI *frame = Startup::run();
    services.setDialogParent(frame);
    QObject::connect(frame, &frmMDI::endRequested, &app, &QApplication::quit);
    app.setQuitOnLastWindowClosed(true);
    frame->recovery().saveAtSessionEnd();
    RecoveryGuard::offer(*frame, ProgramFolder::recoveryFolder());
    // After the recovered documents, which keep priority over their files.
    Session::restore(*frame);
    for (const QString &file : files)
        frame->files().openPath(file);
    if (qEnvironmentVariableIsSet("LANTORA_SMOKE"))
        QTimer::singleShot(0, frame, [frame] { reportSmokeAndQuit(frame); });
    const int code = app.exec();
    delete frame;
    Services::install(nullptr);
    return code;
}
