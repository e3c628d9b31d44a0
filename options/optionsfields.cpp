#include "options/optionsfields.h"

#include "settings/programfolder.h"
#include "settings/settingskeys.h"

namespace Options {

OptionsFields installationDefaults()
{
    return OptionsFields();
}

void writeSettings(const OptionsFields &f)
{
    SettingsKeys::write(SettingsKeys::FontName, f.fontName);
    SettingsKeys::write(SettingsKeys::FontSize, f.fontSize);
    SettingsKeys::write(SettingsKeys::FontColor, QString::number(f.fontColor));
    SettingsKeys::write(SettingsKeys::BGcolor, QString::number(f.bgColor));
    SettingsKeys::write(SettingsKeys::Intro, f.skipIntro ? QStringLiteral("1") : QStringLiteral("0"));
    for (int i = 0; i < 5; ++i) {
        if (!f.authors[i].isEmpty())
            SettingsKeys::write(SettingsKeys::AuthorNames[i], f.authors[i]);
    }
    if (!f.copyright.isEmpty())
        SettingsKeys::write(SettingsKeys::Copyright, f.copyright);
}

QString dataFileForReading(const QString &standard)
{
    return ProgramFolder::dataFile(QStringLiteral("data/") + standard + QStringLiteral(".TXT"));
}

QString dataFileForWriting(const QString &standard)
{
    return ProgramFolder::dataFileForWriting(QStringLiteral("data/") + standard + QStringLiteral(".TXT"));
}

QString historyFileForReading(const QString &name)
{
    return ProgramFolder::settingsFileForReading(name + QStringLiteral(".txt"));
}

QString historyFileForWriting(const QString &name)
{
    return ProgramFolder::settingsFile(name + QStringLiteral(".txt"));
}

QString missingDataMessage(const QString &standard)
{
    return QStringLiteral("Standard nelze upravovat, soubor neexistuje!: \\data\\") + standard
        + QStringLiteral(".txt");
}

QString missingHistoryMessage(const QString &name)
{
    return QStringLiteral("Data nelze upravovat, soubor neexistuje!: \\") + name + QStringLiteral(".txt");
}

} // namespace Options
