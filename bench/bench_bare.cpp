// The bare side of the end-to-end bench's start-up and memory figures: a program that links
// only Qt Widgets, started as its own process by bench_endtoend.
//   bench_bare startup <layout file>  a QMainWindow with the menus and toolbars the file lists,
//                                     shown; ends once the event loop runs
//   bench_bare memory <file>          a QPlainTextEdit showing the UTF-8 file, one key typed,
//                                     settled; ends
// The caller reads the processor time and peak memory of the ended process.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

#include <cstdio>

namespace {

// Layout lines: "M title" a menu of the bar, "A text<TAB>shortcut" an item of the open menu,
// ">" / "<" into and out of a submenu, "T n" a toolbar of n buttons with icons.
void buildFromLayout(QMainWindow &window, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QList<QMenu *> open;
    const QStyle *style = window.style();
    int icon = 0;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        if (line.isEmpty())
            continue;
        const QChar kind = line.at(0);
        const QString rest = line.mid(2);
        if (kind == u'M') {
            open = {window.menuBar()->addMenu(rest)};
        } else if (kind == u'A' && !open.isEmpty()) {
            const QStringList parts = rest.split(u'\t');
            if (parts.value(0).isEmpty()) {
                open.last()->addSeparator();
                continue;
            }
            open.last()->addAction(parts.value(0))->setShortcut(QKeySequence(parts.value(1)));
        } else if (kind == u'>' && !open.isEmpty()) {
            open.append(open.last()->addMenu(rest));
        } else if (kind == u'<' && open.size() > 1) {
            open.removeLast();
        } else if (kind == u'T') {
            QToolBar *bar = window.addToolBar(QStringLiteral("bar"));
            const int n = rest.toInt();
            for (int i = 0; i < n; ++i) {
                const auto pixmap = QStyle::StandardPixmap(QStyle::SP_TitleBarMenuButton + icon++ % 60);
                bar->addAction(style->standardIcon(pixmap), QStringLiteral("b%1").arg(i));
            }
        }
    }
    window.setCentralWidget(new QWidget(&window));
    window.statusBar()->showMessage(QStringLiteral(" "));
}

// Until a stretch of 100 ms passes with hardly any work.
void settle()
{
    QElapsedTimer wall;
    wall.start();
    for (int i = 0; i < 600; ++i) {
        const qint64 before = wall.elapsed();
        QEventLoop loop;
        QTimer::singleShot(100, &loop, &QEventLoop::quit);
        loop.exec();
        if (wall.elapsed() - before < 130)
            return;
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QByteArray mode = argv[1];
    const QString path = QString::fromLocal8Bit(argv[2]);
    if (mode == "startup") {
        QMainWindow window;
        buildFromLayout(window, path);
        window.resize(1024, 768);
        window.show();
        QTimer::singleShot(0, &app, &QApplication::quit);
        return app.exec();
    }
    if (mode == "memory") {
        QPlainTextEdit edit;
        edit.setLineWrapMode(QPlainTextEdit::NoWrap);
        edit.resize(1024, 768);
        {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                return 1;
            edit.setPlainText(QString::fromUtf8(file.readAll()));
        }
        edit.show();
        settle();
        QTextCursor c(edit.document());
        c.setPosition(edit.document()->characterCount() / 2);
        edit.setTextCursor(c);
        edit.setFocus();
        QCoreApplication::postEvent(&edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x")));
        QCoreApplication::postEvent(&edit, new QKeyEvent(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x")));
        settle();
        std::printf("%d\n", edit.document()->characterCount());
        return 0;
    }
    return 2;
}
