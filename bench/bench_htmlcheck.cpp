// Checking a 5 MB page through the program's checker, next to the tidy command-line program
// on the same file in the same run. Run by hand.
#include "check/htmlchecker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Built until it holds at least 5 M UTF-16 characters; written as UTF-8, the file comes out a
    // little larger because of the non-ASCII letters.
    QString page = QStringLiteral("<!DOCTYPE html>\n<html lang=\"cs\"><head><meta charset=\"utf-8\"><title>t</title></head><body>\n<table>\n");
    for (int i = 0; page.size() < 5 * 1024 * 1024; ++i)
        page += QStringLiteral("<tr><td class=\"c\">Položka %1</td><td><a href=\"p%1.htm\">odkaz</a><img src=\"i.png\"></td></tr>\n").arg(i);
    page += QStringLiteral("</table>\n</body></html>\n");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.htm"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    f.write(page.toUtf8());
    f.close();

    QElapsedTimer t;
    t.start();
    // The checker gets the text already in memory, while tidy's time includes starting the process
    // and reading the file.
    const HtmlCheckResult ours = checkHtml(page, HtmlCheckOptions{});
    const double oursMs = t.nsecsElapsed() / 1e6;

    t.start();
    QProcess tidy;
    // -q cuts tidy's extra output and -e makes it print only errors and warnings, on stderr, which
    // is read below.
    tidy.start(QStringLiteral("tidy"), {QStringLiteral("-q"), QStringLiteral("-e"), QStringLiteral("-utf8"), path});
    tidy.waitForFinished(-1);
    const double tidyMs = t.nsecsElapsed() / 1e6;
    // Counts lines of tidy's report as a rough match for the program's finding count.
    const int tidyLines = int(tidy.readAllStandardError().count('\n'));

    std::printf("%-40s %10s %10s %8s\n", "figure (ms)", "program", "tidy", "ratio");
    // A ratio below 1 means the program checked faster than tidy.
    std::printf("%-40s %10.1f %10.1f %8.2f\n", "checking a 5 MB page", oursMs, tidyMs, oursMs / tidyMs);
    std::printf("    findings: %d (tidy printed %d lines)\n", int(ours.findings.size()), tidyLines);
    return 0;
}
