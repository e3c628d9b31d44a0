#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cmath>

// Reads back a PDF the program printed, with poppler's command-line tools.
namespace PdfCheck {

inline QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline int pageCount(const QString &pdf)
{
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Text of one page (1-based), lines as pdftotext lays them out.
inline QString pageText(const QString &pdf, int page)
{
    return run(QStringLiteral("pdftotext"),
               {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
}

struct Word
{
    int page;
    double xMin, yMin, xMax, yMax;  // points from the page's top left
    QString text;
};

inline QVector<Word> words(const QString &pdf)
{
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    QVector<Word> out;
    int page = 0;
    const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (const QString &line : html.split(QLatin1Char('\n'))) {
        if (line.contains(QLatin1String("<page ")))
            ++page;
        const auto m = word.match(line);
        if (m.hasMatch())
            out.push_back({page, m.captured(1).toDouble(), m.captured(2).toDouble(),
                           m.captured(3).toDouble(), m.captured(4).toDouble(), m.captured(5)});
    }
    return out;
}

// The lines a reader sees on each page: words inside [top, bottom) points, grouped by
// baseline. A PDF keeps the text a clip hides, so a line at a page boundary is in both pages'
// text streams; only its position tells where it shows.
inline QVector<QStringList> visibleLines(const QString &pdf, double top, double bottom)
{
    QVector<QStringList> pages;
    double lastY = -1;
    for (const Word &w : words(pdf)) {
        while (pages.size() < w.page)
            pages.push_back({}), lastY = -1;
        if (w.yMin < top - 0.5 || w.yMax > bottom + 0.5)
            continue;
        QStringList &lines = pages[w.page - 1];
        if (lines.isEmpty() || std::abs(w.yMin - lastY) > 1)
            lines << w.text;
        else
            lines.last() += QLatin1Char(' ') + w.text;
        lastY = w.yMin;
    }
    return pages;
}

} // namespace PdfCheck
