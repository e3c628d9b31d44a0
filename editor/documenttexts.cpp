/*
 * Builds the fixed Czech interface texts and the starting contents of new HTML and XML documents;
 * dates and times follow the system locale.
 */
#include "editor/documenttexts.h"

#include <QLocale>

namespace DocumentTexts {

QString newHtml(bool splitDoctype)
{
    const QString pub = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"");
    const QString sys = QStringLiteral("\"http://www.w3.org/TR/html4/loose.dtd\">");
    const QString doctype = splitDoctype ? pub + QStringLiteral("\r\n") + sys
                                         : pub + QLatin1Char(' ') + sys;
    // Every break in the template is \r\n, as in the split doctype.
    return doctype
        + QStringLiteral("\r\n<HTML><HEAD>\r\n  <TITLE></TITLE>\r\n</HEAD>\r\n<BODY>\r\n\r\n</BODY></HTML>");
}

QString newXml()
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>");
}

QString positionPanel(qint64 line, qint64 column, qint64 selectionLength)
{
    return QStringLiteral(" Řádek: %1 / Znak: %2 / Výběr: %3 ").arg(line).arg(column).arg(selectionLength);
}

QString linesPanel(qint64 lines)
{
    return QStringLiteral(" %1 řádků").arg(lines);
}

QString caption(int documentNumber)
{
    return QStringLiteral("Dokument %1").arg(documentNumber);
}

bool isNeverSaved(const QString &caption)
{
    // Only the first eight characters are compared, the length of "Dokument", so "Dokument 3"
    // counts as never saved.
    return caption.left(8) == QLatin1String("Dokument");
}

QString closeQuestion(const QString &caption)
{
    return QStringLiteral("Chcete uložit poslední změnu v dokumentu?\r\n [ ") + caption
        + QStringLiteral(" ] ");
}

QString dateText(const QDate &date)
{
    return QLocale::system().toString(date, QLocale::ShortFormat);
}

QString timeText(const QTime &time)
{
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    // In a Qt time format 't' is the time zone; removing it and trimming also drops the space
    // before it. Example: "HH:mm:ss t" becomes "HH:mm:ss".
    format.remove(QLatin1Char('t'));
    return QLocale::system().toString(time, format.trimmed());
}

} // namespace DocumentTexts
