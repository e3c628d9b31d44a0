// A real program process for the crash-recovery test: a frame on the given program folder,
// one new document with the given text typed into it, "ready" once its recovery copy is on
// disk; then it waits to be killed.
#include "app/documentfiles.h"
#include "app/frmmdi.h"
#include "settings/programfolder.h"
#include "editor/frmdoc.h"
#include "editor/richtextbox.h"
#include "platform/silentservices.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    SilentServices services;
    Services::install(&services);
    ProgramFolder::setRoot(QString::fromLocal8Bit(argv[1]));
    frmMDI frame;
    frame.Load();
    frame.show();
    frmDoc *doc = frame.files().NewDocument();
    // Typed key by key, Czech letters included.
    for (const QChar c : QString::fromUtf8(argv[2]))
        QTest::sendKeyEvent(QTest::Click, doc->rtbText(), Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
    QTest::keyClick(doc->rtbText(), Qt::Key_Return);
    QTest::keyClicks(doc->rtbText(), QStringLiteral("konec"));
    const QDir folder(ProgramFolder::recoveryFolder());
    QElapsedTimer waited;
    waited.start();
    while (folder.entryList({QStringLiteral("*.lrec")}, QDir::Files).isEmpty()) {
        if (waited.elapsed() > 30000)
            return 3;
        QTest::qWait(50);
    }
    std::puts("ready");
    std::fflush(stdout);
    return app.exec();
}
