// Opening every fill-in dialog next to an empty QDialog, and the table dialog's 100 x 20
// table next to a bare QPlainTextEdit taking the same text. Prints medians and ratios; run by
// hand (offscreen).
#include "app/programfolder.h"
#include "editor/richtextbox.h"
#include "platform/silentservices.h"
#include "tags/tabletag.h"
#include "tags/tagdialogs.h"
#include "tags/richtexttarget.h"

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

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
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
    Services::install(nullptr);
    return 0;
}
