#pragma once

#include "settings/inifile.h"
#include "settings/programfolder.h"

#include <QString>

#include <array>
#include <cstddef>
#include <limits>
#include <optional>

// The keys of the settings file "Lantix.ini": each with its type, the value a read falls back
// to and the range of values that make sense. There is no settings object: every read and
// write goes to the file at that moment. A stored value that does not parse as its type or
// lies outside its range is treated as missing, so the default is used (and only the value
// in use is ever written back).
//
// A new key is one line below; read it with the reader of its type.
enum class SettingType { Text, Integer, Number, Bool, Color };

struct SettingKey
{
    const char *section;
    const char *key;
    const char *defaultValue; // UTF-8
    SettingType type = SettingType::Text;
    double low = std::numeric_limits<int>::min(); // Integer and Number: the sane range, inclusive
    double high = std::numeric_limits<int>::max();
};

namespace SettingsKeys {

inline QString path()
{
    return ProgramFolder::settingsFile(QStringLiteral("Lantix.ini"));
}

using T = SettingType;

inline constexpr SettingKey Intro{"Main", "Intro", "0", T::Integer};
inline constexpr SettingKey MainKeys[] = {Intro};

inline constexpr SettingKey AppWindowState{"Application", "WindowState", "0", T::Integer, 0, 2};
inline constexpr SettingKey ToolsMain{"Application", "ToolsMain", "True", T::Bool};
inline constexpr SettingKey ToolsHtml{"Application", "ToolsHtml", "True", T::Bool};
inline constexpr SettingKey ToolsWeb{"Application", "ToolsWeb", "True", T::Bool};
inline constexpr SettingKey StatusBar{"Application", "StatusBar", "True", T::Bool};
// Twips; the widths the Alt+Left and Alt+Right steps can reach from the default.
inline constexpr SettingKey ToolsWebWidth{"Application", "ToolsWeb_Width", "2595", T::Number, 915, 6195};
inline constexpr SettingKey FileDirPath{"Application", "FileDirPath", "C:\\"};
inline constexpr SettingKey FilePattern{"Application", "FilePattern", "*.*"};
inline constexpr SettingKey ApplicationKeys[] = {AppWindowState, ToolsMain, ToolsHtml, ToolsWeb,
                                                 StatusBar, ToolsWebWidth, FileDirPath, FilePattern};

inline constexpr SettingKey EditorWindowState{"Editor", "WindowState", "0", T::Integer, 0, 2};
inline constexpr SettingKey FontName{"Editor", "FontName", "Arial"};
// Points; smaller is unreadable, larger does not fit a window.
inline constexpr SettingKey FontSize{"Editor", "FontSize", "10", T::Number, 4, 400};
inline constexpr SettingKey FontColor{"Editor", "FontColor", "-2147483630", T::Color}; // system colour 0x80000012
inline constexpr SettingKey BGcolor{"Editor", "BGcolor", "-2147483643", T::Color};     // system colour 0x80000005
inline constexpr SettingKey SourceColouring{"Editor", "SourceColouring", "True", T::Bool};
inline constexpr SettingKey LineNumbers{"Editor", "LineNumbers", "True", T::Bool};
// The wrapping a new window starts with: the last one chosen.
inline constexpr SettingKey WordWrap{"Editor", "WordWrap", "False", T::Bool};
// Off keeps Enter as it always was: a bare line break.
inline constexpr SettingKey KeepIndent{"Editor", "KeepIndent", "False", T::Bool};
// The preview follows the typing in half window and view modes.
inline constexpr SettingKey LivePreview{"Editor", "LivePreview", "True", T::Bool};
// Typing the '>' of a start tag writes its end tag after the caret.
inline constexpr SettingKey AutoCloseTags{"Editor", "AutoCloseTags", "True", T::Bool};
// Typing "</" writes the end tag of the innermost open element (otherwise the list offers it).
inline constexpr SettingKey WriteEndTags{"Editor", "WriteEndTags", "False", T::Bool};
inline constexpr SettingKey EditorKeys[] = {EditorWindowState, FontName, FontSize, FontColor, BGcolor, SourceColouring,
                                             LineNumbers, WordWrap, KeepIndent, LivePreview, AutoCloseTags,
                                             WriteEndTags};

// Whether the files open at the end come back at the next start (the list itself is
// kept by the session store in the same section).
inline constexpr SettingKey RestoreSession{"Session", "Restore", "True", T::Bool};
inline constexpr SettingKey SessionKeys[] = {RestoreSession};

inline constexpr SettingKey Name1{"User", "Name1", "no name"};
inline constexpr SettingKey Name2{"User", "Name2", "no name"};
inline constexpr SettingKey Name3{"User", "Name3", "no name"};
inline constexpr SettingKey Name4{"User", "Name4", "no name"};
inline constexpr SettingKey Name5{"User", "Name5", "no name"};
inline constexpr SettingKey AuthorNames[] = {Name1, Name2, Name3, Name4, Name5};
inline constexpr SettingKey Copyright{"User", "Copyright", "\xC2\xA9"}; // ©
inline constexpr SettingKey UserKeys[] = {Name1, Name2, Name3, Name4, Name5, Copyright};

// The HTML checker's options.
inline constexpr SettingKey HtmlCheckXhtml{"HtmlCheck", "Xhtml", "False", T::Bool};
inline constexpr SettingKey HtmlCheckIndentSpaces{"HtmlCheck", "IndentSpaces", "2", T::Integer, 0, 16};
inline constexpr SettingKey HtmlCheckAccessibility{"HtmlCheck", "Accessibility", "0", T::Integer, 0, 3};
inline constexpr SettingKey HtmlCheckWrapColumn{"HtmlCheck", "WrapColumn", "0", T::Integer, 0, 100000};
inline constexpr SettingKey HtmlCheckKeys[] = {HtmlCheckXhtml, HtmlCheckIndentSpaces, HtmlCheckAccessibility,
                                               HtmlCheckWrapColumn};

// Spelling: on for every window or off, and the language of text no lang attribute names.
inline constexpr SettingKey SpellingEnabled{"Spelling", "Enabled", "True", T::Bool};
inline constexpr SettingKey SpellingLanguage{"Spelling", "Language", "cs"};
inline constexpr SettingKey SpellingKeys[] = {SpellingEnabled, SpellingLanguage};

template <std::size_t... N>
constexpr std::array<SettingKey, (N + ...)> joinKeys(const SettingKey (&...tables)[N])
{
    std::array<SettingKey, (N + ...)> all{};
    std::size_t i = 0;
    auto add = [&](const auto &table) {
        for (const SettingKey &k : table)
            all[i++] = k;
    };
    (add(tables), ...);
    return all;
}

// Every key, for checks over the whole table: a new section's table joins here.
inline constexpr auto AllKeys = joinKeys(MainKeys, ApplicationKeys, EditorKeys, SessionKeys, UserKeys, HtmlCheckKeys,
                                          SpellingKeys);

// The stored text as it is (the default when the file, section or key is missing).
QString read(const SettingKey &k);
bool write(const SettingKey &k, const QString &value);
// "True" or "False", as the settings file spells them.
bool writeBool(const SettingKey &k, bool value);

// Whether the settings file holds a usable value for the key.
bool isStored(const SettingKey &k);

// Whether text is a usable value of the key: parses as its type and lies in its range.
bool isValid(const SettingKey &k, const QString &text);

// The typed value: the stored one when valid, otherwise the key's default.
int readInt(const SettingKey &k);
double readNumber(const SettingKey &k);
bool readBool(const SettingKey &k);
qint32 readColor(const SettingKey &k);

} // namespace SettingsKeys
