/*
 * Reads and writes HtmlCheckOptions through four keys of the settings file's checker section, each
 * an alias of a key defined in SettingsKeys. read() builds a value for each check run and write()
 * stores one, with the integers written as decimal text.
 */
#pragma once

#include "settings/settingskeys.h"
#include "check/htmlchecker.h"

// The HTML checker's options in the settings file's own section.
namespace HtmlCheckSettings {

inline constexpr const SettingKey &Xhtml = SettingsKeys::HtmlCheckXhtml;
inline constexpr const SettingKey &IndentSpaces = SettingsKeys::HtmlCheckIndentSpaces;
inline constexpr const SettingKey &Accessibility = SettingsKeys::HtmlCheckAccessibility;
inline constexpr const SettingKey &WrapColumn = SettingsKeys::HtmlCheckWrapColumn;

inline HtmlCheckOptions read()
{
    HtmlCheckOptions o;
    o.xhtml = SettingsKeys::readBool(Xhtml);
    o.indentSpaces = SettingsKeys::readInt(IndentSpaces);
    // No range is enforced here; the options page bounds the level when loading it, and a run uses
    // what is stored.
    o.accessibility = SettingsKeys::readInt(Accessibility);
    o.wrapColumn = SettingsKeys::readInt(WrapColumn);
    return o;
}

inline void write(const HtmlCheckOptions &o)
{
    SettingsKeys::writeBool(Xhtml, o.xhtml);
    SettingsKeys::write(IndentSpaces, QString::number(o.indentSpaces));
    SettingsKeys::write(Accessibility, QString::number(o.accessibility));
    SettingsKeys::write(WrapColumn, QString::number(o.wrapColumn));
}

} // namespace HtmlCheckSettings
