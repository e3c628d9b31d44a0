// Renders the main frame with one document offscreen and saves it as a PNG (for the README).
// Usage: lantora-screenshot out.png [document]
#include "app/frmmdi.h"
#include "settings/programfolder.h"
#include "app/documentfiles.h"
#include "editor/frmdoc.h"
#include "editor/richtextbox.h"
#include "platform/qtservices.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QTemporaryDir folder;
    ProgramFolder::setRoot(folder.path());
    QtServices services;
    Services::install(&services);
    frmMDI frame;
    frame.Load();
    frame.resize(1100, 700);
    frame.show();
    if (argc > 2) {
        // A file given after the picture's name is opened instead of the sample page.
        frame.files().openPath(QString::fromLocal8Bit(argv[2]));
        frame.ActiveForm()->parentWidget()->showMaximized();
    } else {
        frmDoc *doc = frame.files().NewHtml(true);
        doc->parentWidget()->showMaximized();
        doc->rtbText()->setSelStart(doc->rtbText()->lineIndex(5));
        doc->rtbText()->setSelText(QStringLiteral("<P>Vítejte na mé stránce</P>"));
    }
    QApplication::processEvents();
    return frame.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
