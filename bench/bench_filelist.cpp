// Listing a folder of 100,000 files in the side panel's file list, next to a bare
// QListView on a QFileSystemModel doing the same. Prints, for each: how long the call that
// shows the folder blocks, how long until every file is listed, and the longest stretch in
// which the window could not handle events meanwhile.
#include "panel/filebrowserpanel.h"
#include "panel/filelistmodel.h"
#include "panel/webpanelhost.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileSystemModel>
#include <QListView>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>

namespace {

class NoHost : public WebPanelHost
{
public:
    bool hasActiveDocument() const override { return false; }
    QString selectedText() const override { return {}; }
    void replaceSelection(const QString &) override {}
    void insertTemplate(const QByteArray &, const QString &) override {}
    void openFile(const QString &) override {}
    void narrowPanel() override {}
    void widenPanel() override {}
};

struct Figures
{
    // Time the show call takes before returning; no events are handled during it.
    qint64 blockedMs = 0;
    // Time from the show call until the loop ends. When the row count never reaches the target,
    // this is about the 120 s limit.
    qint64 listedMs = 0;
    // Largest gap between two 5 ms timer ticks, taken as the longest time the window could not
    // handle events.
    qint64 longestStallMs = 0;
    // Row count read after settling. It is below the target if listing did not finish within the
    // limit.
    int rows = 0;
};

// Runs the event loop until count() reaches target, recording the longest gap between ticks.
Figures measure(const std::function<void()> &show, const std::function<int()> &count, int target)
{
    Figures f;
    QElapsedTimer total;
    total.start();
    show();
    f.blockedMs = total.elapsed();
    QElapsedTimer gap;
    gap.start();
    // A stall shows as a long gap between ticks. For example, if the loop is blocked for 40 ms,
    // the next timeout finds about 40 ms since the previous restart.
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        f.longestStallMs = std::max(f.longestStallMs, gap.restart());
    });
    tick.start();
    // Stops once all rows are counted, or after 120 s, so a listing that never completes still
    // ends the run.
    while (count() < target && total.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Let a delayed sort run too.
    const qint64 settle = total.elapsed() + 300;
    while (total.elapsed() < settle)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Counts the gap still open since the last tick, so a stall at the very end is not lost.
    f.longestStallMs = std::max(f.longestStallMs, gap.elapsed());
    // Removes the fixed 300 ms settle. The result may still include one processEvents call of
    // overshoot past the settle point.
    f.listedMs = total.elapsed() - 300;
    f.rows = count();
    return f;
}

void print(const char *name, const Figures &f)
{
    std::printf("%-28s blocks %6lld ms, all %d listed after %6lld ms, longest stall %5lld ms\n", name,
                static_cast<long long>(f.blockedMs), f.rows, static_cast<long long>(f.listedMs),
                static_cast<long long>(f.longestStallMs));
}

} // namespace

int main(int argc, char **argv)
{
    // The platform is read when QApplication is built, so it is set before that. A platform chosen
    // by the caller is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // atoi gives 0 for text that is not a number. Then no files are made, and a target of 0 ends
    // each wait at once.
    const int files = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < files; ++i) {
        QFile f(dir.filePath(QStringLiteral("soubor%1.htm").arg(i)));
        // Opening for writing creates the empty file. If it fails, the benchmark exits with 1.
        if (!f.open(QIODevice::WriteOnly))
            return 1;
    }
    std::printf("created %d files in %lld ms\n", files, static_cast<long long>(timer.elapsed()));

    Figures bare;
    {
        // Kept in its own scope, so the model and view are destroyed before the panel run starts.
        QFileSystemModel model;
        QListView view;
        view.setModel(&model);
        view.setUniformItemSizes(true);
        view.setLayoutMode(QListView::Batched);
        view.resize(300, 600);
        view.show();
        // Set inside the show lambda. The count lambda only reads it after show has run, so it is
        // never the invalid index there.
        QModelIndex root;
        bare = measure([&] { root = model.setRootPath(dir.path()); view.setRootIndex(root); },
                       [&] { return model.rowCount(root); }, files);
        print("bare QListView", bare);
    }
    Figures panel;
    {
        NoHost host;
        FileBrowserPanel browser(host);
        browser.resize(300, 600);
        browser.show();
        FileListModel *model = browser.fileModel();
        panel = measure([&] { browser.setFolder(dir.path()); }, [&] { return model->rowCount(); }, files);
        print("side panel file list", panel);
    }
    // A zero bare figure gives 0 instead of dividing by zero. For example, 12 ms against 4 ms
    // gives 3.00.
    const auto ratio = [](qint64 a, qint64 b) { return b > 0 ? double(a) / double(b) : 0.0; };
    std::printf("ratio panel/bare: blocks %.2f, all listed %.2f, longest stall %.2f\n",
                ratio(panel.blockedMs, bare.blockedMs), ratio(panel.listedMs, bare.listedMs),
                ratio(panel.longestStallMs, bare.longestStallMs));
    return 0;
}
