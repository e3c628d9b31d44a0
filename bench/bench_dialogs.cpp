// Opening every fill-in dialog next to an empty QDialog, the table dialog's 100 x 20 table
// next to a bare QPlainTextEdit taking the same text, and a 10 MB style sheet in the style
// builder next to a bare QPlainTextEdit's setPlainText. Prints medians and ratios; run by hand
// (offscreen).
#include "settings/programfolder.h"
#include "editor/richtextbox.h"
#include "platform/silentservices.h"
#include "tags/tabletag.h"
#include "tags/tagdialogs.h"
#include "tags/richtexttarget.h"
#include "tags/textfeed.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Create, show and lay out; the dialog is closed afterwards.
template <class Open>
double openTime(Open open, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        QDialog *dialog = open();
        dialog->show();
        QApplication::processEvents();
        times.push_back(t.nsecsElapsed() / 1e6);
        dialog->close();
        delete dialog;
        QApplication::processEvents();
    }
    return median(times);
}

// The offscreen platform reports every window it cannot raise; the figures drown in it.
void quiet(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg && !message.startsWith(QLatin1String("This plugin")))
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

// The builder's sheet box fed piece by piece: the longest time the window does not answer,
// and the time until the whole text is in.
void sheetFigures()
{
    QString sheet;
    while (sheet.size() < 10 * 1024 * 1024)
        sheet += QStringLiteral("p.c { color: #FF8000; margin: 0; }\n");
    QPlainTextEdit bare;
    bare.resize(600, 200);
    bare.setLineWrapMode(QPlainTextEdit::NoWrap);
    bare.show();
    QApplication::processEvents();
    QElapsedTimer t;
    t.start();
    bare.setPlainText(sheet);
    QApplication::processEvents();
    const double bareMs = t.nsecsElapsed() / 1e6;

    QPlainTextEdit box;
    box.resize(600, 200);
    box.setLineWrapMode(QPlainTextEdit::NoWrap);
    box.show();
    QApplication::processEvents();
    TextFeed feed(&box);
    double longest = 0;
    t.start();
    QElapsedTimer pause;
    pause.start();
    feed.start(sheet);
    longest = pause.nsecsElapsed() / 1e6;
    while (feed.busy()) {
        pause.start();
        QApplication::processEvents();
        longest = std::max(longest, pause.nsecsElapsed() / 1e6);
    }
    const double total = t.nsecsElapsed() / 1e6;
    std::printf("10 MB style sheet: longest pause %.1f ms (bare setPlainText freezes %.0f ms, ratio %.3f); "
                "all in after %.0f ms (ratio %.2f)\n",
                longest, bareMs, bareMs > 0 ? longest / bareMs : 0, total, bareMs > 0 ? total / bareMs : 0);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    qInstallMessageHandler(quiet);
    QApplication app(argc, argv);
    SilentServices services;
    Services::install(&services);
    QTemporaryDir folder;
    ProgramFolder::setRoot(folder.path());
    const int runs = 15;

    const double bare = openTime([] { return new QDialog; }, runs);
    std::printf("%-16s %8s %8s %6s\n", "dialog", "ms", "bare ms", "ratio");
    std::printf("%-16s %8.2f\n", "QDialog (bare)", bare);
    QString slowest;
    double worst = 0;
    for (const QString &name : TagDialogs::names()) {
        // The first opening pays for fonts and styles once; it is reported on its own.
        QElapsedTimer first;
        first.start();
        QDialog *d = TagDialogs::create(name, {}, nullptr);
        d->show();
        QApplication::processEvents();
        const double firstMs = first.nsecsElapsed() / 1e6;
        delete d;
        const double ms = openTime([&name] { return TagDialogs::create(name, {}, nullptr); }, runs);
        std::printf("%-16s %8.2f %8.2f %6.1f   (first opening %.1f ms)\n", qPrintable(name), ms, bare,
                    bare > 0 ? ms / bare : 0, firstMs);
        if (ms > worst) {
            worst = ms;
            slowest = name;
        }
    }
    std::printf("slowest: %s %.2f ms, %.1f x an empty QDialog (goal < 100 ms)\n", qPrintable(slowest), worst,
                bare > 0 ? worst / bare : 0);

    // A 100 x 20 table written by the table dialog's function into the document control.
    TableFields fields;
    fields.rows = QStringLiteral("100");
    fields.columns = QStringLiteral("20");
    std::vector<double> ours, plain;
    for (int i = 0; i < runs; ++i) {
        RichTextBox box;
        QElapsedTimer t;
        t.start();
        RichTextTarget target(box);
        insertTag(target, [&fields](const QString &s) { return writeTable(fields, s); });
        ours.push_back(t.nsecsElapsed() / 1e6);
        QPlainTextEdit edit;
        const TagWrite w = writeTable(fields, QString());
        t.start();
        for (const QString &piece : w.pieces)
            edit.insertPlainText(piece);
        plain.push_back(t.nsecsElapsed() / 1e6);
    }
    const double o = median(ours), p = median(plain);
    std::printf("table 100 x 20: %.2f ms, bare QPlainTextEdit %.2f ms, ratio %.1f\n", o, p, p > 0 ? o / p : 0);
    sheetFigures();
    Services::install(nullptr);
    return 0;
}
