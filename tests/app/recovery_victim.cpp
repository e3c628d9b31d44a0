// A real program process for the crash-recovery tests, on the given program folder:
//   recovery_victim <folder> <text> [kill|term|rich-term|big|html]
// types the text and "\nkonec" into a new document ("Nový › HTML" for html), key by key,
// and waits to be ended.
// kill, html and big (a large document first) say "ready" once every edit is on disk; term and
// rich-term (the window under an .rtf name) say "typed" at once, with nothing waited for,
// and end on SIGTERM the way the program does.
//   recovery_victim <folder> <file> open
// opens the file, types "ž" at its start and says "ready" once that is on disk.
//   recovery_victim <folder> - restore
// restores what a previous run left ("Obnovit vybrané") and says "restored" at once.
#include "app/documentfiles.h"
#include "app/frmmdi.h"
#include "app/recoveryguard.h"
#include "settings/programfolder.h"
#include "editor/frmdoc.h"
#include "editor/richtextbox.h"
#include "platform/silentservices.h"
#include "recoverytext.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <cstdio>

namespace {

void say(const char *word)
{
    std::puts(word);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString mode = argc > 3 ? QString::fromLatin1(argv[3]) : QStringLiteral("kill");
    SilentServices services;
    Services::install(&services);
    ProgramFolder::setRoot(QString::fromLocal8Bit(argv[1]));
    frmMDI frame;
    frame.Load();
    frame.show();
    frame.recovery().saveAtSessionEnd();

    if (mode == QLatin1String("restore")) {
        QTimer::singleShot(0, &frame, [] {
            if (QWidget *dialog = QApplication::activeModalWidget())
                dialog->findChild<QAbstractButton *>(QStringLiteral("cbRestore"))->click();
        });
        RecoveryGuard::offer(frame, ProgramFolder::recoveryFolder());
        say("restored");
        return app.exec();
    }

    if (mode == QLatin1String("open")) {
        if (!frame.files().openPath(QString::fromLocal8Bit(argv[2])))
            return 3;
        frmDoc *opened = frame.ActiveForm();
        opened->rtbText()->setSelStart(0);
        QTest::sendKeyEvent(QTest::Click, opened->rtbText(), Qt::Key_unknown, QStringLiteral("ž"),
                            Qt::NoModifier);
        frame.recovery().flush();
        say("ready");
        return app.exec();
    }

    frmDoc *doc = mode == QLatin1String("html") ? frame.files().NewHtml(false) : frame.files().NewDocument();
    if (mode == QLatin1String("rich-term"))
        doc->setCaption(QStringLiteral("/tmp/zpráva.rtf"));
    if (mode == QLatin1String("big")) {
        const QString text = RecoveryText::large();
        doc->rtbText()->setText(text);
        doc->rtbText()->setSelStart(RecoveryText::middle(text));
    }
    // Typed key by key, Czech letters included.
    for (const QChar c : QString::fromUtf8(argv[2]))
        QTest::sendKeyEvent(QTest::Click, doc->rtbText(), Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
    QTest::keyClick(doc->rtbText(), Qt::Key_Return);
    QTest::keyClicks(doc->rtbText(), QStringLiteral("konec"));
    if (mode.endsWith(QLatin1String("term"))) {
        say("typed");
    } else {
        frame.recovery().flush();
        say("ready");
    }
    return app.exec();
}
