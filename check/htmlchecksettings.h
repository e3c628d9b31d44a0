#pragma once

#include "app/settingskeys.h"
#include "check/htmlchecker.h"

// The HTML checker's options in the settings file's own section.
namespace HtmlCheckSettings {

using T = SettingType;
inline constexpr SettingKey Xhtml{"HtmlCheck", "Xhtml", "False", T::Bool};
inline constexpr SettingKey IndentSpaces{"HtmlCheck", "IndentSpaces", "2", T::Integer, 0, 16};
inline constexpr SettingKey Accessibility{"HtmlCheck", "Accessibility", "0", T::Integer, 0, 3};
inline constexpr SettingKey WrapColumn{"HtmlCheck", "WrapColumn", "0", T::Integer, 0, 100000};

inline HtmlCheckOptions read()
{
    HtmlCheckOptions o;
    o.xhtml = SettingsKeys::readBool(Xhtml);
    o.indentSpaces = SettingsKeys::readInt(IndentSpaces);
    o.accessibility = SettingsKeys::readInt(Accessibility);
    o.wrapColumn = SettingsKeys::readInt(WrapColumn);
    return o;
}

inline void write(const HtmlCheckOptions &o)
{
    SettingsKeys::write(Xhtml, o.xhtml ? QStringLiteral("True") : QStringLiteral("False"));
    SettingsKeys::write(IndentSpaces, QString::number(o.indentSpaces));
    SettingsKeys::write(Accessibility, QString::number(o.accessibility));
    SettingsKeys::write(WrapColumn, QString::number(o.wrapColumn));
}

} // namespace HtmlCheckSettings
