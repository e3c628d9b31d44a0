#include "platform/filefilter.h"

QStringList fileDialogNameFilters(const QString &pipeFilter)
{
    const QStringList parts = pipeFilter.split(QLatin1Char('|'));
    QStringList result;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        // The dialog shows the description; the pattern list decides what matches.
        QString patterns = parts.at(i + 1);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        result << parts.at(i) + QLatin1String(" [") + patterns + QLatin1Char(']');
    }
    return result;
}
