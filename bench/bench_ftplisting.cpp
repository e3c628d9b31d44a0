// Listing a server folder of 50,000 entries in the FTP window (connect, log in, list the
// login folder, draw the tree), next to a bare QTreeWidget filled with the same 50,000
// names and one shared icon. Each runs in a process of its own, so that the memory it
// reports is its own. Prints entries per second, memory per entry, the longest stretch in
// which the window handled no events, and the ratios window/bare.
#include "ftp/curlftptransport.h"
#include "ftp/frmftp.h"
#include "ftp/ftptestserver.h"
#include "support/fakeservices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

// Resident memory of this process in KB: the second field of statm counts resident pages, e.g.
// 1000 pages of 4096 bytes give 4000 KB. Returns 0 when the file cannot be read or has too few
// fields.
qint64 residentKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * ::sysconf(_SC_PAGESIZE) / 1024 : 0;
}

QString entryName(int i)
{
    // Pads to five digits, e.g. 42 gives soubor00042.htm; from 100000 on the names grow longer.
    return QStringLiteral("soubor%1.htm").arg(i, 5, 10, QLatin1Char('0'));
}

// Runs work with a 5 ms timer ticking beside it; prints what one part measured.
int measure(const char *part, int entries, const std::function<int()> &work)
{
    // Pending events are handled before the baseline, so work left over from showing the window is
    // not charged to the part.
    QCoreApplication::processEvents();
    const qint64 before = residentKb();
    qint64 longestStall = 0;
    QElapsedTimer gap;
    QTimer tick;
    tick.setInterval(5);
    // The timer fires only when the event loop runs, so each gap between ticks, as returned by
    // restart, is a stretch with no event handling.
    QObject::connect(&tick, &QTimer::timeout, [&] { longestStall = std::max(longestStall, gap.restart()); });
    gap.start();
    tick.start();
    QElapsedTimer clock;
    clock.start();
    const int shown = work();
    const qint64 ms = clock.elapsed();
    // If work never yields to the event loop, no tick fires, and only this final reading records
    // the stall.
    longestStall = std::max(longestStall, gap.elapsed());
    const qint64 after = residentKb();
    // Prints one line of six fields, part name first, that runPart parses field by field.
    std::printf("%s %d %d %lld %lld %lld\n", part, entries, shown, static_cast<long long>(ms),
                static_cast<long long>(after - before), static_cast<long long>(longestStall));
    // Exit code 2 when fewer or more entries are shown than were made.
    return shown == entries ? 0 : 2;
}

// The baseline: one root item with every name as a child, all sharing one icon object.
int bare(int entries, const QString &server)
{
    QTreeWidget tree;
    tree.resize(300, 200);
    tree.show();
    return measure("bare", entries, [&] {
        const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
        auto *root = new QTreeWidgetItem(&tree, {server});
        root->setExpanded(true);
        for (int i = 0; i < entries; ++i) {
            auto *item = new QTreeWidgetItem(root, {server + QLatin1Char('/') + entryName(i)});
            item->setIcon(0, icon);
        }
        // Scrolling to the last child makes the view lay out to the end of the list inside the
        // measured time.
        tree.scrollToItem(root->child(root->childCount() - 1));
        return root->childCount();
    });
}

// Drives the real FTP window through its own buttons and fields, found by object name.
int window(int entries, const QString &server)
{
    ScopedFakeServices fake;
    frmFTP window;
    window.show();
    const auto button = [&](const char *name) { return window.findChild<QPushButton *>(QLatin1String(name)); };
    button("cmdInternetOpen")->click();
    window.findChild<QLineEdit *>(QStringLiteral("txtServer"))->setText(server);
    window.findChild<QLineEdit *>(QStringLiteral("txtUser"))->setText(QStringLiteral("anonymous"));
    auto *tree = window.findChild<QTreeWidget *>(QStringLiteral("TreeView1"));
    // Only the connect click is measured; the count is read as soon as click() returns, so a
    // listing still in progress then counts short and gives exit code 2.
    const int code = measure("window", entries, [&] {
        button("cmdConnect")->click();
        return tree->topLevelItemCount() ? tree->topLevelItem(0)->childCount() : 0;
    });
    // Messages the window showed through the fake services go to stderr, which the parent
    // forwards.
    for (const FakeServices::Shown &shown : fake->messages)
        std::fprintf(stderr, "message: %s\n", qPrintable(shown.text));
    return code;
}

// Figures read back from a child's output line; valid stays false unless all six fields arrived.
struct Figures
{
    int entries = 0;
    int shown = 0;
    double ms = 0;
    double kb = 0;
    double stallMs = 0;
    bool valid = false;
};

// Starts this same program with --part, part, count and server, so each part measures only its own
// process; stderr passes through, stdout is parsed, and the wait is capped at ten minutes.
Figures runPart(const QString &part, int entries, const QString &server)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--part"), part,
                                                          QString::number(entries), server});
    child.waitForFinished(600000);
    // fields[0] is the part name, which is skipped.
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    Figures f;
    if (fields.size() < 6)
        return f;
    f.entries = fields[1].toInt();
    f.shown = fields[2].toInt();
    f.ms = fields[3].toDouble();
    f.kb = fields[4].toDouble();
    f.stallMs = fields[5].toDouble();
    f.valid = true;
    return f;
}

void print(const char *name, const Figures &f)
{
    // Bytes per entry are KB * 1024 / shown, e.g. 48828 KB for 50000 entries gives 1000 bytes;
    // both rates fall back to 0 to avoid dividing by zero.
    std::printf("%-24s %6d entries listed in %7.0f ms = %8.0f entries/s, %7.0f bytes/entry, longest stall %5.0f ms\n",
                name, f.shown, f.ms, f.ms > 0 ? f.shown * 1000.0 / f.ms : 0.0,
                f.shown > 0 ? f.kb * 1024.0 / f.shown : 0.0, f.stallMs);
}

} // namespace

int main(int argc, char **argv)
{
    // Runs offscreen unless a platform was chosen in the environment; the child processes inherit
    // the setting.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Child mode, as started by runPart: program, --part, part name, entry count, server address.
    if (args.size() >= 5 && args.at(1) == QLatin1String("--part")) {
        const int entries = args.at(3).toInt();
        return args.at(2) == QLatin1String("bare") ? bare(entries, args.at(4)) : window(entries, args.at(4));
    }

    const int entries = args.size() > 1 ? args.at(1).toInt() : 50000;
    FtpTestServer server(FtpTestServer::Kind::Vsftpd);
    QElapsedTimer made;
    made.start();
    // Each file is created empty and is closed when QFile leaves scope.
    for (int i = 0; i < entries; ++i) {
        QFile file(server.root() + QLatin1Char('/') + entryName(i));
        if (!file.open(QIODevice::WriteOnly))
            return 1;
    }
    if (!server.start()) {
        std::fprintf(stderr, "vsftpd: %s\n", qPrintable(server.error()));
        return 1;
    }
    std::printf("%d files made in %lld ms; vsftpd on %s\n", entries, static_cast<long long>(made.elapsed()),
                qPrintable(server.address()));
    const Figures bareFigures = runPart(QStringLiteral("bare"), entries, server.address());
    const Figures windowFigures = runPart(QStringLiteral("window"), entries, server.address());
    // A child that crashed, timed out or printed too few fields makes the whole run fail.
    if (!bareFigures.valid || !windowFigures.valid) {
        std::fprintf(stderr, "a part failed\n");
        return 1;
    }
    print("bare QTreeWidget", bareFigures);
    print("FTP window (vsftpd)", windowFigures);
    const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    std::printf("ratio window/bare: time %.2f, memory per entry %.2f\n", ratio(windowFigures.ms, bareFigures.ms),
                ratio(windowFigures.kb / std::max(1, windowFigures.shown), bareFigures.kb / std::max(1, bareFigures.shown)));
    // Succeeds only when the window listed every entry.
    return windowFigures.shown == entries ? 0 : 1;
}
