#pragma once

#include "app/inifile.h"
#include "app/programfolder.h"

#include <QString>

// The keys of the settings file "\Lantix.ini" with the value each read falls back to.
// There is no settings object: every read and write goes to the file at that moment.
struct SettingKey
{
    const char *section;
    const char *key;
    const char *defaultValue; // UTF-8
};

namespace SettingsKeys {

inline QString path()
{
    return ProgramFolder::settingsFile(QStringLiteral("Lantix.ini"));
}

inline constexpr SettingKey Intro{"Main", "Intro", "0"};

inline constexpr SettingKey AppWindowState{"Application", "WindowState", "0"};
inline constexpr SettingKey ToolsMain{"Application", "ToolsMain", "True"};
inline constexpr SettingKey ToolsHtml{"Application", "ToolsHtml", "True"};
inline constexpr SettingKey ToolsWeb{"Application", "ToolsWeb", "True"};
inline constexpr SettingKey StatusBar{"Application", "StatusBar", "True"};
inline constexpr SettingKey ToolsWebWidth{"Application", "ToolsWeb_Width", "2595"};
inline constexpr SettingKey FileDirPath{"Application", "FileDirPath", "C:\\"};
inline constexpr SettingKey FilePattern{"Application", "FilePattern", "*.*"};
// The frame reads and writes these in this order.
inline constexpr SettingKey ApplicationKeys[] = {AppWindowState, ToolsMain, ToolsHtml, ToolsWeb,
                                                 StatusBar, ToolsWebWidth, FileDirPath, FilePattern};

inline constexpr SettingKey EditorWindowState{"Editor", "WindowState", "0"};
inline constexpr SettingKey FontName{"Editor", "FontName", "Arial"};
inline constexpr SettingKey FontSize{"Editor", "FontSize", "10"};
inline constexpr SettingKey FontColor{"Editor", "FontColor", "-2147483630"}; // system colour 0x80000012
inline constexpr SettingKey BGcolor{"Editor", "BGcolor", "-2147483643"};     // system colour 0x80000005

inline constexpr SettingKey Name1{"User", "Name1", "no name"};
inline constexpr SettingKey Name2{"User", "Name2", "no name"};
inline constexpr SettingKey Name3{"User", "Name3", "no name"};
inline constexpr SettingKey Name4{"User", "Name4", "no name"};
inline constexpr SettingKey Name5{"User", "Name5", "no name"};
inline constexpr SettingKey AuthorNames[] = {Name1, Name2, Name3, Name4, Name5};
inline constexpr SettingKey Copyright{"User", "Copyright", "\xC2\xA9"}; // ©

inline QString read(const SettingKey &k)
{
    return Ini::read(path(), QString::fromLatin1(k.section), QString::fromLatin1(k.key),
                     QString::fromUtf8(k.defaultValue));
}

inline bool write(const SettingKey &k, const QString &value)
{
    return Ini::write(path(), QString::fromLatin1(k.section), QString::fromLatin1(k.key), value);
}

} // namespace SettingsKeys
