#pragma once

#include <QString>

// The large document of the crash-recovery tests, the same in the test and its victim.
namespace RecoveryText {

inline QString line(int i)
{
    return QStringLiteral("<p>Řádek %1 žluťoučkého koně</p>\r\n").arg(i, 8, 10, QLatin1Char('0'));
}

// About 50 MB in UTF-8, lines of one length.
inline QString large()
{
    const qsizetype length = line(0).size();
    const int lines = int(50'000'000 / line(0).toUtf8().size()) + 1;
    QString text;
    text.reserve(lines * length);
    for (int i = 0; i < lines; ++i)
        text += line(i);
    return text;
}

// The start of the middle line: where the victim types.
inline qint64 middle(const QString &text)
{
    const qsizetype length = line(0).size();
    return text.size() / length / 2 * length;
}

} // namespace RecoveryText
