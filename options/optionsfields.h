#pragma once

#include <QString>
#include <QtGlobal>

// What the options window writes to the settings file when OK is pressed.
struct OptionsFields
{
    QString fontName = QStringLiteral("Arial");
    QString fontSize = QStringLiteral("10");
    qint32 fontColor = qint32(0x80000012); // system colour: button text
    qint32 bgColor = qint32(0x80000005);   // system colour: window background
    bool skipIntro = false;
    bool restoreSession = true; // open the last run's files at start
    bool keepIndent = false;    // Enter repeats the line's leading spaces and tabs
    bool autoCloseTags = true;  // '>' of a start tag writes its end tag
    bool writeEndTags = false;  // "</" writes the innermost open element's end tag
    QString authors[5];
    QString copyright;
};

namespace Options {

// The installation defaults of the Program tab.
OptionsFields installationDefaults();

// The values stored in the settings file, as the window shows them when it opens.
OptionsFields readSettings();

// Writes the fields in the window's order: Editor font and colours, Main Intro, then the
// author names and the copyright, each only when its field is not empty.
void writeSettings(const OptionsFields &fields);

// Where a reference list chosen in the window ("\data\<NAME>.TXT") is read from and
// written to.
QString dataFileForReading(const QString &standard);
QString dataFileForWriting(const QString &standard);
// The same for a URL history list ("\<name>.txt").
QString historyFileForReading(const QString &name);
QString historyFileForWriting(const QString &name);

// The messages for a file that is not there.
QString missingDataMessage(const QString &standard);
QString missingHistoryMessage(const QString &name);

} // namespace Options
