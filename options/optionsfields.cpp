/*
 * Converts between OptionsFields and the settings keys, and builds the paths and messages for the
 * reference and history list files. readSettings and writeSettings mirror each other key for key.
 * Flags are stored as "True"/"False" text, Intro as "1"/"0" and colours as signed decimal text.
 */
#include "options/optionsfields.h"

#include "settings/programfolder.h"
#include "settings/settingskeys.h"

namespace Options {

OptionsFields installationDefaults()
{
    // The installation defaults are the member initializers of OptionsFields.
    return OptionsFields();
}

OptionsFields readSettings()
{
    OptionsFields f;
    f.fontName = SettingsKeys::read(SettingsKeys::FontName);
    f.fontSize = SettingsKeys::read(SettingsKeys::FontSize);
    f.fontColor = SettingsKeys::readColor(SettingsKeys::FontColor);
    f.bgColor = SettingsKeys::readColor(SettingsKeys::BGcolor);
    // Only a stored 1 skips the intro; any other number shows it.
    f.skipIntro = SettingsKeys::readInt(SettingsKeys::Intro) == 1;
    f.restoreSession = SettingsKeys::readBool(SettingsKeys::RestoreSession);
    f.keepIndent = SettingsKeys::readBool(SettingsKeys::KeepIndent);
    f.autoCloseTags = SettingsKeys::readBool(SettingsKeys::AutoCloseTags);
    f.writeEndTags = SettingsKeys::readBool(SettingsKeys::WriteEndTags);
    for (int i = 0; i < 5; ++i)
        f.authors[i] = SettingsKeys::read(SettingsKeys::AuthorNames[i]);
    f.copyright = SettingsKeys::read(SettingsKeys::Copyright);
    return f;
}

void writeSettings(const OptionsFields &f)
{
    SettingsKeys::write(SettingsKeys::FontName, f.fontName);
    SettingsKeys::write(SettingsKeys::FontSize, f.fontSize);
    // The qint32 is written signed, so the default 0x80000005 is stored as "-2147483643".
    SettingsKeys::write(SettingsKeys::FontColor, QString::number(f.fontColor));
    SettingsKeys::write(SettingsKeys::BGcolor, QString::number(f.bgColor));
    SettingsKeys::write(SettingsKeys::Intro, f.skipIntro ? QStringLiteral("1") : QStringLiteral("0"));
    SettingsKeys::write(SettingsKeys::RestoreSession, f.restoreSession ? QStringLiteral("True") : QStringLiteral("False"));
    SettingsKeys::write(SettingsKeys::KeepIndent, f.keepIndent ? QStringLiteral("True") : QStringLiteral("False"));
    SettingsKeys::write(SettingsKeys::AutoCloseTags, f.autoCloseTags ? QStringLiteral("True") : QStringLiteral("False"));
    SettingsKeys::write(SettingsKeys::WriteEndTags, f.writeEndTags ? QStringLiteral("True") : QStringLiteral("False"));
    for (int i = 0; i < 5; ++i) {
        // An empty field writes nothing, so the value stored earlier under that key stays in the
        // settings file.
        if (!f.authors[i].isEmpty())
            SettingsKeys::write(SettingsKeys::AuthorNames[i], f.authors[i]);
    }
    if (!f.copyright.isEmpty())
        SettingsKeys::write(SettingsKeys::Copyright, f.copyright);
}

QString dataFileForReading(const QString &standard)
{
    // Reading and writing go through separate ProgramFolder calls, so the two paths for one
    // standard need not be the same file; standard "X" names "data/X.TXT" in both.
    return ProgramFolder::dataFile(QStringLiteral("data/") + standard + QStringLiteral(".TXT"));
}

QString dataFileForWriting(const QString &standard)
{
    return ProgramFolder::dataFileForWriting(QStringLiteral("data/") + standard + QStringLiteral(".TXT"));
}

QString historyFileForReading(const QString &name)
{
    // A history list "name" becomes "name.txt", resolved by the settings-file lookups and not by
    // the data folder ones.
    return ProgramFolder::settingsFileForReading(name + QStringLiteral(".txt"));
}

QString historyFileForWriting(const QString &name)
{
    return ProgramFolder::settingsFile(name + QStringLiteral(".txt"));
}

QString missingDataMessage(const QString &standard)
{
    // The backslash-separated path is display text only; it is not used to open anything.
    return QStringLiteral("Standard nelze upravovat, soubor neexistuje!: \\data\\") + standard
        + QStringLiteral(".txt");
}

QString missingHistoryMessage(const QString &name)
{
    return QStringLiteral("Data nelze upravovat, soubor neexistuje!: \\") + name + QStringLiteral(".txt");
}

} // namespace Options
