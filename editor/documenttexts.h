#pragma once

#include <QDate>
#include <QString>
#include <QTime>

// Texts the document commands write or show.
namespace DocumentTexts {

// The frame's menu writes the declaration on one line; the document window's menu splits it.
QString newHtml(bool splitDoctype);
QString newXml();
// Status bar panels 3 and 4.
QString positionPanel(qint64 line, qint64 column, qint64 selectionLength);
QString linesPanel(qint64 lines);
QString caption(int documentNumber);
// The one test for a never-saved document: its caption starts with "Dokument".
bool isNeverSaved(const QString &caption);
QString closeQuestion(const QString &caption);
// The system's short date and long time (without a time zone), as the status bar and
// the date commands write them.
QString dateText(const QDate &date);
QString timeText(const QTime &time);

} // namespace DocumentTexts
